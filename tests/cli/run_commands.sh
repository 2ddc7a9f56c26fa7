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

# Legends of every kind: label objects that no count and no check sees.
"$cli" problems "$arpad" --today 2026-01-01 >"$work/problems-before.txt" 2>/dev/null
for kind in analyze common family emotional illness conditions; do
  legend="$work/legend-$kind.gno"
  "$cli" run "$arpad" "$legend" "legend:$kind" >"$work/out.txt" 2>"$work/err.txt" || fail "legend:$kind: $(cat "$work/err.txt")"
  [ ! -s "$work/out.txt" ] || fail "legend:$kind says: $(cat "$work/out.txt")"
  labels=$(unzip -p "$legend" Data.xml | grep -o 'IsLabel="Y"' | wc -l)
  [ "$labels" -gt 0 ] || fail "legend:$kind adds no sample"
  [ "$(info "$legend" people)" -eq "$(info "$arpad" people)" ] || fail "legend:$kind changes the people count"
  [ "$(info "$legend" families)" -eq "$(info "$arpad" families)" ] || fail "legend:$kind changes the family count"
  "$cli" problems "$legend" --today 2026-01-01 2>/dev/null | cmp -s - "$work/problems-before.txt" ||
    fail "legend:$kind changes the problems"
done
"$cli" run "$arpad" "$work/legend-plain.gno" legend 2>"$work/err.txt" || fail "legend: $(cat "$work/err.txt")"
unzip -p "$work/legend-plain.gno" Data.xml | grep -q 'Genogram Symbols' || fail "legend without a kind analyses"
"$cli" run "$arpad" "$work/legend-bogus.gno" legend:bogus >"$work/out.txt" 2>"$work/err.txt" || fail "legend:bogus still writes"
grep -qxF "There is no legend of that kind." "$work/out.txt" || fail "legend:bogus: $(cat "$work/out.txt")"
# A preset and the index person on the selected person; the panel commands need no window.
"$cli" run "$arpad" "$work/marked.xml" --select "$first" preset:790 index properties problems >"$work/out.txt" 2>"$work/err.txt" \
  || fail "preset:790 index: $(cat "$work/err.txt")"
person=$(tr -d '\n' <"$work/marked.xml" | grep -o "<Individual ID=\"$first\".*" | sed 's#</Individual>.*##')
grep -q '<Fill Mask="5"><Top Left="#000000"/><Bottom Left="#000000"/></Fill>' <<<"$person" || fail "preset:790 fills the left half"
grep -q 'Enable="[^"]*b' <<<"$person" || fail "index marks the index person"
"$cli" run "$work/marked.xml" "$work/unmarked.xml" --select "$first" preset:0 index 2>"$work/err.txt" || fail "preset:0: $(cat "$work/err.txt")"
person=$(tr -d '\n' <"$work/unmarked.xml" | grep -o "<Individual ID=\"$first\".*" | sed 's#</Individual>.*##')
! grep -q '<Fill Mask=' <<<"$person" || fail "preset:0 clears the fill"
! grep -q 'Enable="[^"]*b' <<<"$person" || fail "index again unmarks"
# Without people selected: the guard message, and the document unchanged.
"$cli" run "$arpad" "$work/unpreset.xml" preset:790 >"$work/out.txt" 2>"$work/err.txt" || fail "a guarded preset still writes"
grep -qxF "Select one or more people first." "$work/out.txt" || fail "preset guard: $(cat "$work/out.txt")"
"$cli" diff "$arpad" "$work/unpreset.xml" >/dev/null || fail "a refused preset changes nothing"
# showObject: selects its object for the commands after it; an id that does not resolve selects
# nothing, so the guard speaks.
"$cli" run "$arpad" "$work/shown.xml" showObject:"$first" index >"$work/out.txt" 2>"$work/err.txt" || fail "showObject: $(cat "$work/err.txt")"
person=$(tr -d '\n' <"$work/shown.xml" | grep -o "<Individual ID=\"$first\".*" | sed 's#</Individual>.*##')
grep -q 'Enable="[^"]*b' <<<"$person" || fail "showObject:$first then index marks that person"
"$cli" run "$arpad" "$work/unshown.xml" showObject:nobody index >"$work/out.txt" 2>"$work/err.txt" || fail "showObject:nobody: $(cat "$work/err.txt")"
grep -qxF "Select one or more people first." "$work/out.txt" || fail "showObject:nobody selects nothing: $(cat "$work/out.txt")"
# An unknown table is said and changes nothing.
"$cli" run "$arpad" "$work/table.xml" table:nonsense >"$work/out.txt" 2>"$work/err.txt" || fail "run table:nonsense: $(cat "$work/err.txt")"
grep -qxF "unknown table nonsense" "$work/out.txt" || fail "unknown table toast: $(cat "$work/out.txt")"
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
expect_refused_on() {  # IN NAME MESSAGE ARGS...
  local input=$1 name=$2 message=$3
  shift 3
  rm -f "$work/refused.gno"
  if "$cli" run "$input" "$work/refused.gno" "$@" >/dev/null 2>"$work/err.txt"; then fail "$name: succeeded"; fi
  grep -qF -- "$message" "$work/err.txt" || fail "$name: stderr was $(cat "$work/err.txt")"
  [ ! -e "$work/refused.gno" ] || fail "$name: wrote a file"
}
expect_refused() { expect_refused_on "$arpad" "$@"; }  # NAME MESSAGE ARGS...
expect_refused "unknown command" "Unknown command: frobnicate" male frobnicate
expect_refused "a dialog" "open needs the window" open
expect_refused "a save" "save needs the window" save
expect_refused "a report" "report needs the window" report
# Table Layout, its CSV export, the comparison and the Tag Editor all need a window.
expect_refused "table layout" "table needs the window" table
expect_refused "a table kind" "table:places needs the window" table:places
expect_refused "the CSV export" "exportText needs the window" exportText
expect_refused "the comparison" "xmlDiff needs the window" xmlDiff
expect_refused "the tag editor" "tagEditor needs the window" tagEditor
for command in exportSvg exportPng exportEmf exportGedcom exportPdf print linkPhotos; do
  expect_refused "$command" "$command needs the window" "$command"
done
expect_refused "addPhoto" "addPhoto needs the window" --select "$first" addPhoto
expect_refused "unknown id" 'No object with the id "nobody"' --select nobody spouse
expect_refused "unknown map" 'No GenoMap named "Elsewhere"' --map Elsewhere male
if "$cli" run "$arpad" "$arpad" male >/dev/null 2>&1; then fail "run overwrote its input"; fi

# The editing commands on a small household (tests/ui/data/household.xml): Adam (1) and Eve (2)
# with their son Cain (3) in fam00001, Adam and Lilith (5) in fam00002, Abel (4) alone, Seth (6)
# the only parent of fam00003.
home="$(dirname "$0")/../ui/data/household.xml"
runs() {  # NAME OUT ARGS...: a run that must succeed; its toasts in $work/out.txt
  local name=$1 out=$2
  shift 2
  "$cli" run "$home" "$out" "$@" >"$work/out.txt" 2>"$work/err.txt" || fail "$name: $(cat "$work/err.txt")"
}

runs "delete" "$work/deleted.xml" --select ind00006 delete
! grep -q 'ind00006\|fam00003' "$work/deleted.xml" || fail "delete leaves the person or its orphaned family"
grep -q 'ind00003' "$work/deleted.xml" || fail "delete took too much"

runs "copy and paste twice" "$work/pasted.xml" --select ind00001,ind00003 copy paste paste
[ "$(cat "$work/out.txt")" = "Copied 2 people" ] || fail "copy toast: $(cat "$work/out.txt")"
grep -q '<Individual ID="ind00010">' "$work/pasted.xml" || fail "the second paste counts the ids up"
grep -q '<Family ID="fam00005">' "$work/pasted.xml" || fail "the family of the second paste"

runs "link as child by pick" "$work/linked.xml" --select ind00004 linkChild pick:fam00001
[ "$(cat "$work/out.txt")" = "Click the family (couple line) to link as its child. Esc cancels." ] ||
  fail "the pick's prompt: $(cat "$work/out.txt")"
grep -q 'PedigreeLink="Biological" Family="fam00001" Individual="ind00004"' "$work/linked.xml" ||
  fail "linkChild pick:fam00001 links the child"

runs "a mark at a point" "$work/marked.xml" --at 30,0 mark:d pick:fam00001
grep -q '<Relationships>d30</Relationships>' "$work/marked.xml" || fail "mark:d at x 30"

runs "a pick answered with a toast" "$work/same.xml" --select ind00004 linkMate pick:ind00004
[ "$(tail -n 1 "$work/out.txt")" = "Pick another person." ] || fail "same person: $(cat "$work/out.txt")"
[ "$(wc -l <"$work/out.txt")" -eq 2 ] || fail "each toast is one line: $(cat "$work/out.txt")"

runs "twins refused" "$work/twins.xml" --select ind00001,ind00004 twins
grep -qxF "Select two or more siblings of the same family." "$work/out.txt" || fail "twins toast: $(cat "$work/out.txt")"
! grep -q '<Twin ' "$work/twins.xml" || fail "refused twins made a Twin"

runs "shaping" "$work/shaped.xml" --select ind00001,ind00002 enlarge zorder:front scale:1.25 deceased
grep -q '<Position Size="L" z="101">' "$work/shaped.xml" || fail "enlarge and zorder:front"
[ "$(grep -c '<IsDead>Y</IsDead>' "$work/shaped.xml")" -eq 2 ] || fail "deceased marks both"

expect_home_refused() { expect_refused_on "$home" "$@"; }  # NAME MESSAGE ARGS...
expect_home_refused "a mark without a point" "pick:fam00001 needs --at X,Y" mark:d pick:fam00001
expect_home_refused "a pick with none waiting" "pick:fam00001: no pick is waiting" pick:fam00001
expect_home_refused "a pick left waiting" "A pick is still waiting" --select ind00004 linkChild
expect_home_refused "a pick of nothing" 'No object with the id "fam09999"' --select ind00004 linkChild pick:fam09999
expect_home_refused "a bad point" "--at takes one point X,Y" --at 30 male
expect_home_refused "a new GenoMap's name" "hyperlink:*new needs the window" --select ind00001 'hyperlink:*new'
expect_home_refused "a bookmark's name" "bookmarkNew needs the window" bookmarkNew

finish "run: ok"
