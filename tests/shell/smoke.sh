#!/bin/sh
# Smoke test of the desktop shell under a virtual display, with a private session bus and fresh
# home folders:
#   1. rootweaver starts with a document, an option and a GEDCOM file on its command line; the page
#      reports that initial_files delivered exactly the document;
#   2. later launches hand their documents to the running window and exit; the page reports an
#      open-file event for each readable one, whatever its extension;
#   3. closed and started again, the window opens the recovery copy; when DESKTOP_ENTRY is given,
#      this start goes through the desktop entry (gio launch) with a GEDCOM file, which the entry
#      hands over as the desktop's open request, so the page receives it.
# The page reports through the shell's test_report command (ROOTWEAVER_TEST_REPORT).
# Usage: smoke.sh ROOTWEAVER_BINARY FIXTURE_FOLDER [DESKTOP_ENTRY]. Exits 77 (skipped) when the
# tools or the binary are missing.
set -u
binary=$1
fixtures=$2
entry=${3:-}
. "$(dirname "$0")/virtual_display.sh"

if [ "${RW_DISPLAY_INNER:-}" != 1 ]; then
  require_tools smoke xvfb-run dbus-run-session timeout
  require_binary smoke "$binary"
  binary=$(absolute "$binary")
  [ -z "$entry" ] || entry=$(absolute "$entry")
  make_work_folder smoke
  mkdir -p "$work/docs" "$work/other"
  # Without any display the window cannot be built: one fatal line and a failure status.
  message=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" \
    XDG_RUNTIME_DIR="$work/run" timeout 30 "$binary" x.gno 2>&1)
  status=$?
  if [ "$status" -eq 0 ] || [ "$message" != "error while building Rootweaver" ]; then
    echo "smoke: FAILED: without a display: status $status, output: $message"
    exit 1
  fi
  run_inside 200 "$0" "$binary" "$(absolute "$fixtures")" "$entry"
  exit $?
fi

work=$RW_DISPLAY_WORK
here=$(cd "$(dirname "$0")" && pwd)
report=$work/report.txt
export ROOTWEAVER_TEST_REPORT="$report"
cp "$fixtures/arpad.gno" "$work/docs/arpad.gno"
cp "$fixtures/premysl.gno" "$work/other/premysl.gno"
printf '0 HEAD\n0 TRLR\n' > "$work/docs/notes.ged"

fail() {
  echo "smoke: FAILED: $1"
  echo "--- report"; cat "$report" 2>/dev/null
  echo "--- first instance (last lines)"; tail -n 30 "$work/first.log" 2>/dev/null
  echo "--- second instance"; cat "$work/second.log" 2>/dev/null
  [ -n "${first:-}" ] && kill "$first" 2>/dev/null
  exit 1
}

# Waits until the report holds exactly the given line.
wait_for() {
  tries=0
  while ! grep -qxF "$1" "$report" 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -gt $(($2 * 4)) ] && fail "no \"$1\" after $2 s"
    kill -0 "$first" 2>/dev/null || fail "the first instance ended"
    sleep 0.25
  done
}

cd "$work/docs" || exit 1
# A relative document path, an option and a GEDCOM file: only the document is taken.
"$binary" arpad.gno --verbose notes.ged > "$work/first.log" 2>&1 &
first=$!
wait_for "initial_files arpad.gno" 90
[ "$(grep -c '^initial_files' "$report")" -eq 1 ] || fail "initial_files reported more than once"
# The document was opened and drawn: the status line counts its people and families.
tries=0
while ! grep -qE '^drawn arpad.gno [1-9][0-9]* people on .* 7 in document · 3 families$' "$report" 2>/dev/null; do
  tries=$((tries + 1))
  [ "$tries" -gt 120 ] && fail "arpad.gno was not drawn"
  sleep 0.25
done

# The window's title and sizes, when the X tools are at hand.
if command -v xwininfo >/dev/null 2>&1 && command -v xprop >/dev/null 2>&1; then
  window=$(xwininfo -root -tree | awk '/"Rootweaver": \("rootweaver"/ && / 1280x820\+/ {print $1; exit}')
  [ -n "$window" ] || fail "no 1280x820 window titled Rootweaver: $(xwininfo -root -tree | grep -i rootweaver)"
  xprop -id "$window" WM_NORMAL_HINTS | grep -q "minimum size: 900 by 600" ||
    fail "minimum size: $(xprop -id "$window" WM_NORMAL_HINTS)"
  # A picture of the window, kept for looking at (RW_SMOKE_SHOT), whose canvas must show the
  # drawing.
  if command -v xwd >/dev/null 2>&1 && command -v python3 >/dev/null 2>&1; then
    # The web view paints a moment after the page has drawn: a few tries.
    shot=${RW_SMOKE_SHOT:-$work/window.png}
    tries=0
    until xwd -silent -id "$window" -out "$work/window.xwd" &&
        python3 "$here/window_shot.py" "$work/window.xwd" "$shot"; do
      tries=$((tries + 1))
      [ "$tries" -gt 20 ] && fail "the canvas shows no drawing (see $shot)"
      sleep 1
    done
  fi
fi

# Later launches hand their documents to the running window and end. A missing file produces
# nothing; on this road a GEDCOM file is handed over too.
launch() {
  timeout 60 "$binary" "$@" >> "$work/second.log" 2>&1
  status=$?
  [ "$status" -eq 0 ] || fail "the launch with $* exited with $status"
}
cd "$work/other" || exit 1
launch missing.gno premysl.gno
wait_for "open-file premysl.gno" 60
launch ../docs/notes.ged
wait_for "open-file notes.ged" 60
[ "$(grep '^open-file' "$report")" = "open-file premysl.gno
open-file notes.ged" ] || fail "unexpected open-file events"

# Closing the window as a window manager does ends the program; the next start opens the
# recovery copy of the last document (premysl.gno: notes.ged waits for the import's confirmation).
if [ -n "${window:-}" ]; then
  python3 "$here/close_window.py" "$window" || fail "could not ask the window to close"
  tries=0
  while kill -0 "$first" 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -gt 40 ] && fail "the window did not close"
    sleep 0.25
  done
  wait "$first"
  status=$?
  [ "$status" -eq 0 ] || fail "closing the window ended the program with $status"
  if [ -n "$entry" ] && command -v gio >/dev/null 2>&1; then
    # As the desktop starts it: the entry's command line finds the program on the PATH.
    PATH="$(dirname "$binary"):$PATH" GIO_USE_VFS=local gio launch "$entry" "$work/docs/notes.ged" \
      > "$work/third.log" 2>&1 || fail "gio launch of $entry failed: $(cat "$work/third.log")"
    tries=0
    while ! grep -qxF "initial_files notes.ged" "$report"; do
      tries=$((tries + 1))
      [ "$tries" -gt 240 ] && fail "the desktop entry's GEDCOM file did not reach the page"
      sleep 0.25
    done
    # The launched program is not this script's child: its window names its process.
    window=$(xwininfo -root -tree | awk '/"Rootweaver": \("rootweaver"/ && / 1280x820\+/ {print $1; exit}')
    first=$(xprop -id "$window" _NET_WM_PID 2>/dev/null | awk '{print $3}')
    [ -n "$first" ] || fail "no window of the program started through the desktop entry"
  else
    "$binary" > "$work/third.log" 2>&1 &
    first=$!
  fi
  tries=0
  while [ "$(grep -c '^drawn premysl.gno 27 people on' "$report")" -lt 2 ]; do
    tries=$((tries + 1))
    [ "$tries" -gt 240 ] && fail "the next start did not open the recovery copy of premysl.gno"
    kill -0 "$first" 2>/dev/null || fail "the third instance ended"
    sleep 0.25
  done
fi
kill "$first"
wait "$first" 2>/dev/null
tries=0
while kill -0 "$first" 2>/dev/null && [ "$tries" -lt 20 ]; do
  tries=$((tries + 1))
  sleep 0.25
done
echo "smoke: passed"
cat "$report"
exit 0
