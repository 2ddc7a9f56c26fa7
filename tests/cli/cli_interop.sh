#!/usr/bin/env bash
# rootweaver-cli against real files and independent ZIP readers.
# usage: cli_interop.sh CLI FIXTURES_DIR ARCHIVES_DIR
set -uo pipefail
cli=$1
fixtures=$2
archives=$3
source "$(dirname "$0")/checks.sh"

# expect_ok NAME COMMAND...: the command succeeds and prints nothing on stderr.
expect_ok() {
  local name=$1
  shift
  "$@" >/dev/null 2>"$work/err"
  local status=$?
  if [ "$status" -ne 0 ]; then fail "$name: exit status $status: $(cat "$work/err")"; return; fi
  [ -s "$work/err" ] && fail "$name: unexpected stderr: $(cat "$work/err")"
}

# expect_error NAME MESSAGE COMMAND...: the command fails with exactly one stderr line holding MESSAGE.
expect_error() {
  local name=$1 message=$2
  shift 2
  if "$@" >/dev/null 2>"$work/err"; then fail "$name: succeeded"; return; fi
  local lines
  lines=$(wc -l <"$work/err")
  [ "$lines" -eq 1 ] || fail "$name: $lines lines on stderr: $(cat "$work/err")"
  grep -qF -- "$message" "$work/err" || fail "$name: stderr '$(cat "$work/err")' lacks '$message'"
}

# expect_warnings NAME EXPECTED_STDERR_FILE COMMAND...: the command succeeds and prints exactly
# the expected lines on stderr.
expect_warnings() {
  local name=$1 expected=$2
  shift 2
  "$@" >/dev/null 2>"$work/err"
  local status=$?
  if [ "$status" -ne 0 ]; then fail "$name: exit status $status: $(cat "$work/err")"; return; fi
  cmp -s "$expected" "$work/err" || fail "$name: stderr '$(cat "$work/err")', expected '$(cat "$expected")'"
}

# check_gno FILE: Info-ZIP and Python both accept the archive and find Data.xml.
check_gno() {
  local f=$1
  unzip -tq "$f" >"$work/unzip" 2>&1 || fail "unzip -t $f: $(cat "$work/unzip")"
  [ "$(unzip -Z1 "$f")" = "Data.xml" ] || fail "$f: entries are not just Data.xml"
  python3 - "$f" <<'PY' || fail "python zipfile $f"
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    assert z.testzip() is None, "bad CRC"
    assert z.namelist() == ["Data.xml"], z.namelist()
    info = z.getinfo("Data.xml")
    assert info.compress_type == zipfile.ZIP_DEFLATED
    assert z.read("Data.xml").startswith(b"<?xml version='1.0' encoding='UTF-8'?>\n<GenoPro")
PY
}

# Counts of the fixture documents.
expect_ok "info premysl" "$cli" info "$fixtures/genopro/premysl.gno"
"$cli" info "$fixtures/genopro/premysl.gno" >"$work/info" 2>/dev/null
printf 'people: 27\nfamilies: 13\ngenomaps: 3\n' | cmp -s - "$work/info" || fail "info premysl: $(cat "$work/info")"
"$cli" info "$archives/python-multi.gno" >"$work/info" 2>/dev/null
printf 'people: 2\nfamilies: 0\ngenomaps: 0\n' | cmp -s - "$work/info" || fail "info python-multi: $(cat "$work/info")"

for name in arpad premysl; do
  src="$fixtures/genopro/$name.gno"
  expect_ok "$name to gno" "$cli" convert "$src" "$work/$name.gno"
  check_gno "$work/$name.gno"
  expect_ok "$name to xml" "$cli" convert "$src" "$work/$name.xml"
  expect_ok "$name gno to xml" "$cli" convert "$work/$name.gno" "$work/$name-again.xml"
  cmp -s "$work/$name.xml" "$work/$name-again.xml" || fail "$name: .gno written and read back differs"
  # Upper-case extensions and a .gno that holds bare XML.
  cp "$work/$name.xml" "$work/$name-bare.GNO"
  expect_ok "$name bare gno" "$cli" convert "$work/$name-bare.GNO" "$work/$name-bare.XML"
  cmp -s "$work/$name.xml" "$work/$name-bare.XML" || fail "$name: bare .gno differs"
  # The written XML keeps the document: Info-ZIP's copy of Data.xml reads to the same text.
  unzip -p "$src" Data.xml >"$work/$name-unzipped.xml"
  expect_ok "$name unzipped xml" "$cli" convert "$work/$name-unzipped.xml" "$work/$name-from-unzip.xml"
  cmp -s "$work/$name.xml" "$work/$name-from-unzip.xml" || fail "$name: differs from unzip's copy"
done

# Replacing an existing output leaves no temporary file behind.
expect_ok "overwrite output" "$cli" convert "$fixtures/genopro/arpad.gno" "$work/premysl.gno"
check_gno "$work/premysl.gno"
ls -a "$work" | grep -q '\.tmp-' && fail "temporary file left behind"

# The problem spotter: one line per problem, CATEGORY<TAB>ID<TAB>MESSAGE, in the spotter's order,
# and exit 0 also when it finds some. A tab inside a name does not split a line.
cat >"$work/problems.xml" <<'XML'
<GenoPro><Individuals>
<Individual ID="ind1"><Name><First>Old</First></Name><Birth><Date>1900</Date></Birth><Position>0,0</Position></Individual>
<Individual ID="ind2"><Birth><Date>unknown</Date></Birth><Position>0,-100</Position></Individual>
<Individual ID="ind3"><Name><Display>Tab&#9;Name</Display></Name><Position>0,0</Position></Individual>
</Individuals><Families><Family ID="fam1"><Position>0,-60</Position></Family></Families><PedigreeLinks>
<PedigreeLink PedigreeLink="Biological" Family="fam1" Individual="ind1"/>
<PedigreeLink PedigreeLink="Biological" Family="fam1" Individual="ind2"/>
</PedigreeLinks></GenoPro>
XML
expect_ok "problems" "$cli" problems "$work/problems.xml" --today 2026-12-14
"$cli" problems "$work/problems.xml" --today 2026-12-14 >"$work/problems.txt" 2>/dev/null
printf 'data\tind1\tOld is 126 years old and still alive\ndata\tind2\tThe date '"'"'unknown'"'"' is invalid for the birth of ind2\ndata\tind3\tTab Name is not linked to anyone in the family tree\ndata\tfam1\tThe family has 2 children however without parents\ndisplay\tind1\tThe child Old should appear below the family line\n' |
  cmp -s - "$work/problems.txt" || fail "problems: $(cat "$work/problems.txt")"
"$cli" problems "$work/problems.xml" --today 2026-03-01 2>/dev/null | grep -qxF "$(printf 'data\tind1\tOld is 125 years old and still alive')" ||
  fail "problems on another day"
expect_ok "problems today" "$cli" problems "$work/problems.xml"
[ "$("$cli" problems "$work/problems.xml" | wc -l)" -eq 5 ] || fail "problems today: not five lines"
"$cli" problems "$fixtures/genopro/premysl.gno" --today 2026-12-14 >"$work/problems.txt" 2>"$work/err" || fail "problems premysl"
[ -s "$work/problems.txt" ] && fail "problems premysl: $(cat "$work/problems.txt")"
# A real tree with many findings: every line has three fields and a known category.
"$cli" problems "$fixtures/gedcom/IvarKingOfDublin.ged" --today 2026-12-14 >"$work/problems.txt" 2>"$work/err" || fail "problems Ivar"
[ "$(wc -l <"$work/problems.txt")" -gt 100 ] || fail "problems Ivar: $(wc -l <"$work/problems.txt") lines"
awk -F '\t' 'NF != 3 || ($1 != "data" && $1 != "display") || $2 == "" || $3 == "" { bad = 1 } END { exit bad }' \
  "$work/problems.txt" || fail "problems Ivar: malformed lines"
expect_error "problems bad day" "Invalid date for --today: 2026-02-30 (expected YYYY-MM-DD)" \
  "$cli" problems "$work/problems.xml" --today 2026-02-30
expect_error "problems missing" "Could not open missing.gno: " "$cli" problems "$work/missing.gno"
expect_error "problems usage" "usage: rootweaver-cli problems IN" "$cli" problems
# The import arranges a GEDCOM file as `arrange` does: arranging the imported map again leaves it
# as it is.
for name in kennedy washington; do
  # The import's note on what it left out goes to stderr; the conversion itself must succeed.
  "$cli" convert "$fixtures/gedcom/$name.ged" "$work/$name-imported.xml" 2>"$work/err" ||
    fail "$name imported: $(cat "$work/err")"
  grep -q "^note: $name.ged: not imported: " "$work/err" || fail "$name imported: no note on what was left out"
  expect_ok "$name arranged" "$cli" arrange "$work/$name-imported.xml" "$work/$name-arranged.xml"
  cmp -s "$work/$name-imported.xml" "$work/$name-arranged.xml" ||
    fail "$name: arranging the imported map again moved something"
done

# Failures: one line on stderr, non-zero exit, inputs untouched.
printf 'plain words' >"$work/words.gno"
printf '\xff\xfe<\x00G\x00/\x00>\x00' >"$work/utf16.xml"
printf '' >"$work/empty.xml"
printf '<GenoPro/></x>\n<Individuals/>' >"$work/stray.xml"
printf '<GenoPro>&#x110000;</GenoPro>' >"$work/range.xml"
head -c 700 "$work/arpad.gno" >"$work/truncated.gno"
cp "$work/arpad.xml" "$work/keep.xml"
expect_error "missing input" "Could not open missing.gno: " "$cli" convert "$work/missing.gno" "$work/out.gno"
expect_error "not a zip" "Could not open words.gno: Not a .gno/zip file" "$cli" convert "$work/words.gno" "$work/out.xml"
expect_error "UTF-16" "Could not open utf16.xml: Not a .gno/zip file" "$cli" info "$work/utf16.xml"
expect_error "empty" "Could not open empty.xml: Not a .gno/zip file" "$cli" info "$work/empty.xml"
expect_error "element after the document" "Could not open stray.xml: Damaged XML: elements follow the end of the document element" "$cli" info "$work/stray.xml"
expect_error "code point" "Could not open range.xml: Invalid character reference" "$cli" info "$work/range.xml"
expect_error "truncated" "Could not open truncated.gno: Not a .gno/zip file" "$cli" info "$work/truncated.gno"
expect_error "no xml entry" "No Data.xml inside .gno" "$cli" info "$archives/python-noxml.gno"
expect_error "own input" "Could not save keep.xml: it is the input file" "$cli" convert "$work/keep.xml" "$work/keep.xml"
cmp -s "$work/arpad.xml" "$work/keep.xml" || fail "input changed"
expect_error "unknown output type" "Could not save out.doc: Unknown file type" "$cli" convert "$work/keep.xml" "$work/out.doc"
expect_error "missing folder" "Could not save out.gno: " "$cli" convert "$work/keep.xml" "$work/nowhere/out.gno"
expect_error "bad usage" "usage: rootweaver-cli convert" "$cli" convert "$work/keep.xml"
expect_error "unknown command" "Unknown command: frobnicate" "$cli" frobnicate
[ -e "$work/out.gno" ] && fail "output written after a failure"

# Damaged documents that reading repairs: the command succeeds, keeps everything, and says so
# with one warning line per kind of repair.
printf '%s\n' '<xml version="1.0" encoding="UTF-8"?>' '<GenoPro>' '<Individuals>' \
  '<Individual ID="ind1"><Name>A</Name><Position>0,0</Position></Individual>' \
  '<Name>B</Name><Position>100,0</Position></Individual>' \
  '<Individual ID="ind3"><Name>C</Name><Position>200,0</Position></Individual>' \
  '</Individuals>' '<Families><Family ID="fam1"><Position>50,0</Position></Family></Families>' \
  '<PedigreeLinks><PedigreeLink PedigreeLink="Parent" Family="fam1" Individual="ind1"/></PedigreeLinks>' >"$work/report.xml"
printf '</GenoPro>' >>"$work/report.xml"
printf '%s\n' 'warning: report.xml: the XML declaration at the start was mistyped and was read as a declaration' \
  'warning: report.xml: 1 end tag that matches no open element was ignored' >"$work/report.err"
expect_warnings "repaired document" "$work/report.err" "$cli" info "$work/report.xml"
"$cli" info "$work/report.xml" >"$work/info" 2>/dev/null
printf 'people: 2\nfamilies: 1\ngenomaps: 0\n' | cmp -s - "$work/info" || fail "info report.xml: $(cat "$work/info")"
expect_warnings "repaired document converted" "$work/report.err" "$cli" convert "$work/report.xml" "$work/report.gno"
unzip -p "$work/report.gno" Data.xml | grep -q '<PedigreeLink PedigreeLink="Parent" Family="fam1" Individual="ind1"/></PedigreeLinks>' ||
  fail "repaired document: links not written"

# A .gno whose data no longer matches its checksum opens with a warning.
cp "$fixtures/genopro/arpad.gno" "$work/flipped.gno"
printf '\x38' | dd of="$work/flipped.gno" bs=1 seek=138 conv=notrunc status=none  # was 0x3a
echo 'warning: flipped.gno is damaged: its contents do not match their checksum. Check it before saving.' >"$work/flipped.err"
expect_warnings "checksum mismatch" "$work/flipped.err" "$cli" info "$work/flipped.gno"

# A GEDCOM import says what it left out, on one line.
echo 'note: bronte.ged: not imported: 4 marriage dates, 1 other name' >"$work/bronte.err"
expect_warnings "GEDCOM left out" "$work/bronte.err" "$cli" convert "$fixtures/gedcom/bronte.ged" "$work/bronte.gno"

# Progress is printed only when asked for, one line per step before it starts.
expect_ok "no progress unasked" "$cli" convert "$fixtures/genopro/premysl.gno" "$work/quiet.xml"
printf '%s\n' 'Importing bronte.ged…' 'note: bronte.ged: not imported: 4 marriage dates, 1 other name' \
  'Writing bronte-progress.gno…' >"$work/progress.err"
expect_warnings "progress" "$work/progress.err" "$cli" convert "$fixtures/gedcom/bronte.ged" "$work/bronte-progress.gno" --progress
printf '%s\n' 'Reading premysl.gno…' >"$work/progress-info.err"
expect_warnings "progress of info" "$work/progress-info.err" "$cli" info --progress "$fixtures/genopro/premysl.gno"

finish "all CLI checks passed"
