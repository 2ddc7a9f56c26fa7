// Stand-in for the interface page: lists the documents handed over by the shell, and reports
// them when a test harness runs the shell.
const shell = window.rootweaverShell;
const list = document.getElementById('files');

function show(files) {
  for (const file of files) {
    const line = document.createElement('div');
    line.textContent = `${file.name} (${file.bytes.length} bytes)`;
    list.append(line);
  }
}

async function report(event, files) {
  if (shell.testMode) await shell.invoke('test_report', {event, names: files.map((f) => f.name)});
}

if (shell) {
  const files = await shell.invoke('initial_files');
  show(files);
  await report('initial_files', files);
  shell.listen('open-file', (file) => {
    show([file]);
    report('open-file', [file]);
  });
}
