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
