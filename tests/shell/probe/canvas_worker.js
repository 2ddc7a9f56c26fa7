// A worker of the probe page: draws on an OffscreenCanvas and answers with the PNG's size and its
// first pixel, as the page's canvas worker puts a picture together and encodes it.
onmessage = async () => {
  try {
    const canvas = new OffscreenCanvas(4, 2);
    const context = canvas.getContext('2d');
    context.fillStyle = '#ff0000';
    context.fillRect(0, 0, 4, 2);
    const png = await canvas.convertToBlob({ type: 'image/png' });
    const pixel = context.getImageData(0, 0, 1, 1).data;
    postMessage(`${png.type} ${png.size > 0} ${pixel.join(',')}`);
  } catch (error) {
    postMessage(`error ${error}`);
  }
};
