// A canvas off the page's main thread for the image service: the page sends pieces of a large
// picture as image bitmaps, the worker draws them where they belong and encodes the whole canvas
// as PNG, so that the page keeps answering while a large picture is put together and encoded.
//   {width, height}          a new transparent canvas; answered with {ready: true}
//   {bitmap, x, y}           the bitmap drawn with its top left corner at (x, y), then closed
//   {encode: true}           answered with {png: ArrayBuffer}; the canvas is dropped
// Anything that fails is answered with {error: message}.
let canvas = null;
let context = null;

onmessage = async ({ data }) => {
  try {
    if (data.bitmap) {
      context.drawImage(data.bitmap, data.x, data.y);
      data.bitmap.close();
    } else if (data.encode) {
      const png = await canvas.convertToBlob({ type: 'image/png' });
      canvas = context = null;
      const buffer = await png.arrayBuffer();
      postMessage({ png: buffer }, [buffer]);
    } else {
      canvas = new OffscreenCanvas(data.width, data.height);
      context = canvas.getContext('2d');
      if (!context) throw new Error('The picture is too large to draw');
      postMessage({ ready: true });
    }
  } catch (error) {
    canvas = context = null;
    postMessage({ error: String(error && error.message || error) });
  }
};
