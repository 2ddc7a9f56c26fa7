#!/usr/bin/env bash
# rootweaver-cli run: the editor's commands without a window, their toasts on stdout, and the
# runs that must fail without writing anything.
# usage: run_commands.sh CLI FIXTURES
set -uo pipefail
cli=$1
fixtures=$2
source "$(dirname "$0")/checks.sh"

arpad="$fixtures/genopro/arpad.gno"
info() { "$cli" info "$1" | sed -n "s/^$2: //p"; }

# A man, his son and the son's parents' family; each command is one change.
"$cli" run "$arpad" "$work/grown.gno" male son >"$work/out.txt" 2>"$work/err.txt" || fail "run male son: $(cat "$work/err.txt")"
[ "$(info "$work/grown.gno" people)" -eq $(( $(info "$arpad" people) + 2 )) ] || fail "male son adds two people"
[ ! -s "$work/out.txt" ] || fail "no toast for male son: $(cat "$work/out.txt")"

# A guard message is printed and the document is written unchanged.
"$cli" run "$arpad" "$work/guarded.xml" spouse >"$work/out.txt" 2>"$work/err.txt" || fail "a guarded command still writes"
grep -qxF "Select a person first." "$work/out.txt" || fail "guard toast: $(cat "$work/out.txt")"
[ "$(info "$work/guarded.xml" people)" -eq "$(info "$arpad" people)" ] || fail "the guard changed nothing"

# --select and --map: parents of a selected person.
first=$(unzip -p "$arpad" Data.xml | grep -o '<Individual ID="[^"]*"' | head -n 1 | sed 's/.*ID="\([^"]*\)"/\1/')
"$cli" run "$arpad" "$work/mate.gno" --select "$first" spouse 2>"$work/err.txt" || fail "spouse of $first: $(cat "$work/err.txt")"
[ "$(info "$work/mate.gno" people)" -eq $(( $(info "$arpad" people) + 1 )) ] || fail "spouse adds one person"

# Failures write nothing.
expect_refused() {  # NAME MESSAGE ARGS...
  local name=$1 message=$2
  shift 2
  rm -f "$work/refused.gno"
  if "$cli" run "$arpad" "$work/refused.gno" "$@" >/dev/null 2>"$work/err.txt"; then fail "$name: succeeded"; fi
  grep -qF "$message" "$work/err.txt" || fail "$name: stderr was $(cat "$work/err.txt")"
  [ ! -e "$work/refused.gno" ] || fail "$name: wrote a file"
}
expect_refused "unknown command" "Unknown command: frobnicate" male frobnicate
expect_refused "a dialog" "open needs the window" open
expect_refused "a save" "save needs the window" save
expect_refused "unknown id" 'No object with the id "nobody"' --select nobody spouse
expect_refused "unknown map" 'No GenoMap named "Elsewhere"' --map Elsewhere male
if "$cli" run "$arpad" "$arpad" male >/dev/null 2>&1; then fail "run overwrote its input"; fi

finish "run: ok"
