#!/usr/bin/env python3
"""Benchmark of the desktop program's start: from the command to the page's report that it has
drawn the document named on the command line (the shell's test report, ROOTWEAVER_TEST_REPORT:
"drawn NAME ..." after "initial_files NAME"), under a virtual display (xvfb-run) with a session
bus of its own. Every run starts the program anew with the same profile folder, as a user's
later starts do (the page first restores its recovery copy, then opens the document), and ends
it once the report is there. As the baseline, in the same run and interleaved: the program
started without a document, to its first drawing. One start of each comes first and is not
counted (it makes the profile).
  python3 tools/bench/shell-start.py [BINARY] [RUNS] [DOCUMENT]
BINARY defaults to build/native/bin/rootweaver (the installed program is /usr/bin/rootweaver),
DOCUMENT to the fixture arpad.gno.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

repo = Path(__file__).resolve().parents[2]


def start(binary, work, document):
    """Seconds from starting the program to its report of the drawing, then ends it."""
    report = work / 'report.txt'
    report.unlink(missing_ok=True)
    name = document.name if document else None
    env = dict(os.environ, ROOTWEAVER_TEST_REPORT=str(report))
    began = time.monotonic()
    program = subprocess.Popen([binary] + ([str(document)] if document else []), cwd=work, env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while True:
            lines = report.read_text().splitlines() if report.exists() else []
            if name:
                opened = [i for i, line in enumerate(lines) if line == f'initial_files {name}']
                if opened and any(line.startswith(f'drawn {name} ') for line in lines[opened[0]:]):
                    break
            elif any(line.startswith('drawn ') for line in lines):
                break
            if program.poll() is not None:
                raise RuntimeError(f'{binary} ended with {program.returncode}')
            if time.monotonic() - began > 60:
                raise RuntimeError('no drawing after 60 s')
            time.sleep(0.005)
        return time.monotonic() - began
    finally:
        program.terminate()
        program.wait()
        time.sleep(0.5)  # the web view's helper processes end with it


def inner(binary, runs, document):
    work = Path(os.environ['RW_BENCH_WORK'])
    start(binary, work, document)
    start(binary, work, None)
    times = {'with the document': [], 'without a document (baseline)': []}
    for _ in range(runs):
        times['with the document'].append(start(binary, work, document))
        times['without a document (baseline)'].append(start(binary, work, None))
    for label, values in times.items():
        each = ', '.join(f'{v * 1000:.0f}' for v in values)
        print(f'{binary} start {label} to its drawing, median of {runs}: '
              f'{statistics.median(values) * 1000:.0f} ms ({each})')
    ratio = statistics.median(times['with the document']) / statistics.median(times['without a document (baseline)'])
    print(f'with the document / without: {ratio:.2f}')


def main():
    binary = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else str(repo / 'build/native/bin/rootweaver')
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    document = Path(sys.argv[3] if len(sys.argv) > 3 else repo / 'tests/fixtures/genopro/arpad.gno').resolve()
    if os.environ.get('RW_BENCH_WORK'):
        inner(binary, runs, document)
        return
    work = Path(tempfile.mkdtemp(prefix='rw-shell-start-'))
    try:
        shutil.copy(document, work / document.name)
        home = work / 'home'
        (work / 'run').mkdir(mode=0o700)
        env = dict(os.environ, RW_BENCH_WORK=str(work), HOME=str(home), XDG_DATA_HOME=str(home / 'data'),
                   XDG_CACHE_HOME=str(home / 'cache'), XDG_CONFIG_HOME=str(home / 'config'),
                   XDG_RUNTIME_DIR=str(work / 'run'), GTK_A11Y='none', NO_AT_BRIDGE='1')
        command = ['dbus-run-session', '--', 'xvfb-run', '-a', sys.executable, __file__, binary, str(runs),
                   str(work / document.name)]
        sys.exit(subprocess.run(command, env=env, stderr=subprocess.DEVNULL).returncode)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
