#!/bin/sh
# Runs the shell with the probe page (tests/shell/probe) under a virtual display and checks what
# the page found out from inside the web view: content types, the content-security policy sent
# and enforced, refused remote loads and navigation, refused file access and commands, storage
# that survives a restart, downloads that wait for the save dialog. It drives the native open,
# save and folder dialogs with xdotool and checks the granted reads and writes.
# Usage: probe.sh PROBE_BINARY FIXTURE_FOLDER. Exits 77 (skipped) when the tools or the binary are
# missing.
set -u
binary=$1
fixtures=$2
. "$(dirname "$0")/virtual_display.sh"

if [ "${RW_DISPLAY_INNER:-}" != 1 ]; then
  require_tools probe xvfb-run dbus-run-session timeout xwininfo xdotool
  require_binary probe "$binary"
  make_work_folder probe
  mkdir -p "$work/docs" "$work/out" "$work/pics/sub"
  run_inside 220 "$0" "$(absolute "$binary")" "$(absolute "$fixtures")"
  exit $?
fi

work=$RW_DISPLAY_WORK
cp "$fixtures/arpad.gno" "$work/docs/arpad.gno"
cp "$fixtures/arpad.gno" "$work/docs/dialogs.gno"
printf 'PNG' > "$work/pics/photo.png"
printf 'notes' > "$work/pics/notes.txt"
pid=

fail() {
  echo "probe: FAILED: $1"
  echo "--- report"; cat "$report" 2>/dev/null
  echo "--- shell output (last lines)"; tail -n 30 "$work/shell.log" 2>/dev/null
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  exit 1
}

# start REPORT ARGS...: starts the shell in the docs folder, reporting to REPORT.
start() {
  report=$1
  shift
  seen=  # window ids of an earlier run may come back for this run's windows
  (cd "$work/docs" && ROOTWEAVER_TEST_REPORT="$report" exec "$binary" "$@") > "$work/shell.log" 2>&1 &
  pid=$!
}

stop() {
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=
}

# Waits until the report holds exactly the given line.
wait_for() {
  tries=0
  while ! grep -qxF "$1" "$report" 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -gt $(($2 * 4)) ] && fail "no \"$1\" after $2 s"
    kill -0 "$pid" 2>/dev/null || fail "the shell ended"
    sleep 0.25
  done
}

expect() {
  grep -qxF "$1" "$report" || fail "expected the line \"$1\""
}

seen=
# The next dialog window: a viewable shell window other than the main one.
next_dialog() {
  tries=0
  while :; do
    for id in $(xwininfo -root -tree 2>/dev/null | awk '/\("rootweaver" "rootweaver"\)/ {
          split($0, parts, ")  "); split(parts[2], geometry, /[x+]/);
          if (geometry[1] >= 300 && !(geometry[1] == 1280 && geometry[2] == 820)) print $1 }'); do
      case " $seen " in *" $id "*) continue ;; esac
      # A dialog is a mapped top-level window; pop-ups (override-redirect) are passed over.
      info=$(xwininfo -id "$id" 2>/dev/null)
      if printf '%s' "$info" | grep -q IsViewable &&
         printf '%s' "$info" | grep -q "Override Redirect State: no"; then
        seen="$seen $id"
        dialog=$id
        sleep 1
        return
      fi
    done
    tries=$((tries + 1))
    [ "$tries" -gt 120 ] && fail "no dialog appeared"
    sleep 0.25
  done
}
# Closes the next dialog with Escape typed on the keyboard (XTEST, to the focused window), as a
# user would. An Escape sent to the window as a synthetic event closes it too, but then the next
# dialog to appear is closed at once with a delete event (seen with GTK 4.8 under Xvfb).
dismiss() {
  next_dialog
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  xdotool key Escape
}
# Types a location into the dialog and confirms it.
choose() {
  next_dialog
  xdotool key --window "$dialog" ctrl+l
  sleep 0.5
  xdotool key --window "$dialog" ctrl+a
  xdotool type --window "$dialog" --delay 20 "$1"
  sleep 0.5
  xdotool key --window "$dialog" Return
}

policy="default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self' 'unsafe-inline'; img-src 'self' blob: data:; font-src 'self' data:; connect-src 'self' blob: data:; object-src 'none'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'"

# First run: what the page may and may not do.
start "$work/report1.txt" arpad.gno
wait_for done 90
# The page's download waits in the save dialog; nothing was written without it.
dismiss
stop
[ -z "$(find "$work" -name '*fallback.gno*' 2>/dev/null)" ] || fail "the page's download was written without the save dialog"
for line in \
    "start 42 true true object" \
    "wasm ok application/wasm true" \
    "types ok text/html text/javascript text/javascript" \
    "policy ok $policy" \
    "navigate ok rootweaver://app/index.html" \
    "storage ok none none" \
    "read-other error path not allowed: /etc/hostname" \
    "list-other error path not allowed: /" \
    "write-other error path not allowed: /tmp/rw-probe-never" \
    "unknown error unknown command: remove_file" \
    "address error address not allowed: https://example.com/" \
    "download ok rootweaver://app/index.html" \
    "initial_files arpad.gno:1432"; do
  expect "$line"
done
grep -q '^missing error ' "$report" || fail "a missing asset was served"
grep -q '^service-worker \(ok none$\|error \)' "$report" || fail "a service worker on the shell's scheme: $(grep '^service-worker' "$report")"
grep -q '^remote error ' "$report" || fail "a remote address was fetched"
grep -q '^inline-ran' "$report" && fail "an inline script ran despite the policy"
[ -e /tmp/rw-probe-never ] && fail "a refused write created a file"

# Second run: local storage and IndexedDB kept their values.
start "$work/report2.txt"
wait_for done 90
stop
expect "storage ok 1 1"
expect "initial_files"

# Third run: the native dialogs, driven with xdotool.
start "$work/report3.txt" dialogs.gno
choose "$work/docs/arpad.gno"
choose "$work/out/saved.gno"
choose "$work/pics/"
sleep 1
# Typing a folder's path may only enter it; then the second Return selects it.
if xwininfo -id "$dialog" 2>/dev/null | grep -q IsViewable; then
  xdotool key --window "$dialog" Return
fi
dismiss
# The page's download: saved where the user says.
choose "$work/out/fallback.gno"
wait_for done 60
tries=0
until [ -s "$work/out/fallback.gno" ]; do
  tries=$((tries + 1))
  [ "$tries" -gt 40 ] && fail "the download was not saved where the dialog said"
  sleep 0.25
done
stop
for line in \
    "initial_files dialogs.gno:1432" \
    "open ok arpad.gno" \
    "read ok 1432" \
    "save ok saved.gno" \
    "write ok true" \
    "folder ok pics" \
    "list ok photo.png:true" \
    "read-in-folder ok 3" \
    "cancel ok null"; do
  expect "$line"
done
grep -q '^read-outside-filter error path not allowed: .*/pics/notes.txt$' "$report" ||
  fail "a file outside the folder's filter was read"
grep -q '^write-again error path not allowed: .*/out/saved.gno$' "$report" || fail "a save grant was used twice"
[ "$(od -An -tx1 "$work/out/fallback.gno" | tr -d ' \n')" = "010203" ] || fail "the download holds the wrong bytes"
[ "$(od -An -tx1 "$work/out/saved.gno" | tr -d ' \n')" = "504b0506" ] || fail "saved.gno holds the wrong bytes"
echo "probe: passed"
exit 0
