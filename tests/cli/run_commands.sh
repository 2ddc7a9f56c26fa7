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

# Photos: picture mode asks for linked photos; removePhoto takes only the primary mark.
cat > "$work/photo.xml" <<'XML'
<GenoPro><GenoMaps><GenoMap Name="Kin"/></GenoMaps>
<Individuals><Individual ID="ind00001"><Gender>F</Gender><Position>0,0</Position><Pictures Primary="pic00001">pic00001</Pictures></Individual></Individuals>
<Pictures><Picture ID="pic00001"><Path>Ann.png</Path></Picture></Pictures></GenoPro>
XML
"$cli" run "$work/photo.xml" "$work/mode.xml" pictureMode >"$work/out.txt" 2>"$work/err.txt" || fail "run pictureMode: $(cat "$work/err.txt")"
grep -qxF "Link the photo folder (File menu) to see photos." "$work/out.txt" || fail "pictureMode toast: $(cat "$work/out.txt")"
"$cli" run "$work/photo.xml" "$work/removed.xml" --select ind00001 removePhoto 2>"$work/err.txt" || fail "run removePhoto: $(cat "$work/err.txt")"
grep -qF '<Pictures>pic00001</Pictures>' "$work/removed.xml" || fail "removePhoto: $(grep -o '<Pictures[^/]*' "$work/removed.xml")"
grep -qF '<Picture ID="pic00001">' "$work/removed.xml" || fail "removePhoto removed the Picture"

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
for command in exportSvg exportPng exportEmf exportGedcom exportPdf print linkPhotos; do
  expect_refused "$command" "$command needs the window" "$command"
done
expect_refused "addPhoto" "addPhoto needs the window" --select "$first" addPhoto
expect_refused "unknown id" 'No object with the id "nobody"' --select nobody spouse
expect_refused "unknown map" 'No GenoMap named "Elsewhere"' --map Elsewhere male
if "$cli" run "$arpad" "$arpad" male >/dev/null 2>&1; then fail "run overwrote its input"; fi

finish "run: ok"
