#!/bin/sh
# Printing in the desktop shell under a virtual display, with a private session bus and a fresh
# home folder: the shell starts with a document, Ctrl+P prepares the print sheet and opens the
# system's print dialog through WebKitGTK's print operation, with the paper of the page layout
# (Letter landscape). Escape cancels it (the page hears "cancelled"); the second time the dialog
# prints to a file (GTK's "Print to File" printer, the only one here, which writes output.pdf in
# the working folder), and the PDF written has one Letter landscape page with the title and the
# drawing. Keys reach the dialog through XTEST once it has the focus (GTK ignores keys sent to a
# window directly).
# The page reports through the shell's test_report command (ROOTWEAVER_TEST_REPORT).
# Usage: print.sh ROOTWEAVER_BINARY FIXTURE_FOLDER. Exits 77 (skipped) when the tools or the
# binary are missing.
set -u
binary=$1
fixtures=$2
. "$(dirname "$0")/virtual_display.sh"

if [ "${RW_DISPLAY_INNER:-}" != 1 ]; then
  require_tools print xvfb-run dbus-run-session timeout xwininfo xdotool pdfinfo pdftotext
  require_binary print "$binary"
  make_work_folder print
  mkdir -p "$work/docs"
  run_inside 200 "$0" "$(absolute "$binary")" "$(absolute "$fixtures")"
  exit $?
fi

work=$RW_DISPLAY_WORK
report=$work/report.txt
cp "$fixtures/arpad.gno" "$work/docs/arpad.gno"
pid=

fail() {
  echo "print: FAILED: $1"
  echo "--- report"; cat "$report" 2>/dev/null
  echo "--- shell output (last lines)"; tail -n 30 "$work/shell.log" 2>/dev/null
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  exit 1
}

# Waits until the report holds a line matching the pattern.
wait_for() {
  tries=0
  while ! grep -qE "$1" "$report" 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -gt $(($2 * 4)) ] && fail "no \"$1\" after $2 s"
    kill -0 "$pid" 2>/dev/null || fail "the shell ended"
    sleep 0.25
  done
}

# The print dialog: a mapped top-level window of the program other than the main one.
dialog_window() {
  for id in $(xwininfo -root -tree 2>/dev/null | awk '/\("rootweaver" "rootweaver"\)/ {
        split($0, parts, ")  "); split(parts[2], geometry, /[x+]/);
        if (geometry[1] >= 300 && !(geometry[1] == 1280 && geometry[2] == 820)) print $1 }'); do
    info=$(xwininfo -id "$id" 2>/dev/null)
    if printf '%s' "$info" | grep -q IsViewable &&
       printf '%s' "$info" | grep -q "Override Redirect State: no"; then
      echo "$id"
      return
    fi
  done
}

wait_for_dialog() {
  tries=0
  dialog=
  while [ -z "$dialog" ]; do
    dialog=$(dialog_window)
    tries=$((tries + 1))
    [ "$tries" -gt 120 ] && fail "no print dialog appeared"
    [ -n "$dialog" ] || sleep 0.25
  done
  sleep 1  # the dialog finds its printers
}

(cd "$work/docs" && ROOTWEAVER_TEST_REPORT="$report" exec "$binary" arpad.gno) > "$work/shell.log" 2>&1 &
pid=$!
wait_for '^drawn arpad\.gno [1-9]' 90
map=$(sed -n 's/^drawn arpad\.gno [0-9]* people on “\(.*\)” · .*/\1/p' "$report" | tail -n 1)
window=$(xwininfo -root -tree | awk '/"Rootweaver": \("rootweaver"/ && / 1280x820\+/ {print $1; exit}')
[ -n "$window" ] || fail "no Rootweaver window"

press_print() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key --window "$window" ctrl+p
}

# Cancelled: nothing is printed and the page hears so.
press_print
wait_for_dialog
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
xdotool key Escape
wait_for '^print cancelled$' 30
[ -z "$(find "$work/docs" -name '*.pdf')" ] || fail "a cancelled dialog printed"

# Printed to a file: the first printer of the list chosen, then the Print button (Alt+P).
press_print
wait_for_dialog
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
xdotool key Tab
sleep 0.5
xdotool key Down
sleep 1
xdotool key alt+p
wait_for '^print printed$' 60
sleep 1  # the file is closed a moment after the operation finishes
pdf=$(find "$work/docs" -name '*.pdf' -type f | head -n 1)
[ -n "$pdf" ] || fail "no PDF was printed"
info=$(pdfinfo "$pdf") || fail "$pdf is no PDF"
echo "$info" | grep -qE '^Pages: +1$' || fail "pages: $(echo "$info" | grep Pages)"
size=$(echo "$info" | sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p' | awk '{printf "%d %d", $1 + 0.5, $2 + 0.5}')
[ "$size" = "792 612" ] || fail "the page is $size pt, not Letter landscape"
text=$(pdftotext "$pdf" -)
echo "$text" | grep -qF "arpad — $map" || fail "no title \"arpad — $map\" in: $text"
kill "$pid"
wait "$pid" 2>/dev/null
echo "print: passed"
cat "$report"
exit 0
