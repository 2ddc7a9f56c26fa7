#!/usr/bin/env bash
# rootweaver-cli against real files and independent ZIP readers.
# usage: cli_interop.sh CLI FIXTURES_DIR ARCHIVES_DIR
set -uo pipefail
cli=$1
fixtures=$2
archives=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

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

# The import arranges a GEDCOM file as `arrange` does: arranging the imported map again leaves it
# as it is.
for name in kennedy washington; do
  expect_ok "$name imported" "$cli" convert "$fixtures/gedcom/$name.ged" "$work/$name-imported.xml"
  expect_ok "$name arranged" "$cli" arrange "$work/$name-imported.xml" "$work/$name-arranged.xml"
  cmp -s "$work/$name-imported.xml" "$work/$name-arranged.xml" ||
    fail "$name: arranging the imported map again moved something"
done

# Failures: one line on stderr, non-zero exit, inputs untouched.
printf 'plain words' >"$work/words.gno"
printf '\xff\xfe<\x00G\x00/\x00>\x00' >"$work/utf16.xml"
printf '' >"$work/empty.xml"
printf '<GenoPro/></x>\n' >"$work/stray.xml"
printf '<GenoPro>&#x110000;</GenoPro>' >"$work/range.xml"
head -c 700 "$work/arpad.gno" >"$work/truncated.gno"
cp "$work/arpad.xml" "$work/keep.xml"
expect_error "missing input" "Could not open missing.gno: " "$cli" convert "$work/missing.gno" "$work/out.gno"
expect_error "not a zip" "Could not open words.gno: Not a .gno/zip file" "$cli" convert "$work/words.gno" "$work/out.xml"
expect_error "UTF-16" "Could not open utf16.xml: Not a .gno/zip file" "$cli" info "$work/utf16.xml"
expect_error "empty" "Could not open empty.xml: Not a .gno/zip file" "$cli" info "$work/empty.xml"
expect_error "stray end tag" "Could not open stray.xml: Malformed XML" "$cli" info "$work/stray.xml"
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

if [ "$failures" -ne 0 ]; then
  echo "$failures failures" >&2
  exit 1
fi
echo "all CLI checks passed"
