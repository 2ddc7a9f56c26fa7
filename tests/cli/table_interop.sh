#!/usr/bin/env bash
# rootweaver-cli's tables and comparison against independent readers: every table of the GenoPro
# fixtures read back by Python's csv module with the same rows and cells, and `diff` with its exit
# statuses.
# usage: table_interop.sh CLI FIXTURES_DIR
set -uo pipefail
cli=$1
fixtures=$2
source "$(dirname "$0")/checks.sh"

kinds="individuals families links twins emotional unions socialRel socialEntities labels shapes households
pictures places contacts educations occupations medical sources secrets symbols bookmarks"

# Every table of both fixtures. Python reads the CSV and, from the document's own XML (unzipped
# by Info-ZIP, parsed by ElementTree), works out the rows and the cells it must hold.
for name in arpad premysl; do
  src="$fixtures/genopro/$name.gno"
  unzip -p "$src" Data.xml >"$work/$name.xml"
  for kind in $kinds; do
    if ! "$cli" convert "$src" "$work/$name-$kind.csv" --table "$kind" 2>"$work/err"; then
      fail "$name $kind: $(cat "$work/err")"
      continue
    fi
    python3 - "$work/$name-$kind.csv" "$work/$name.xml" "$kind" <<'PY' || fail "$name $kind: read back by Python"
import csv, re, sys, xml.etree.ElementTree as ET

path, xml_path, kind = sys.argv[1:]
raw = open(path, "rb").read()
assert not raw.startswith(b"\xef\xbb\xbf"), "byte-order mark"
assert raw.endswith(b"\r\n"), "last line not ended by CR LF"
with open(path, newline="", encoding="utf-8") as f:
    rows = list(csv.reader(f))
root = ET.parse(xml_path).getroot()

def formula_safe(value):
    # The writer's apostrophe before a cell a spreadsheet would take for a formula.
    if value[:1] in ("=", "+", "-", "@", "\t", "\r") and not re.fullmatch(r"[+-]?(?=.*\d)\d*\.?\d*", value):
        return "'" + value
    return value

def own_text(element):
    return (element.text or "").strip() if element is not None else ""

people = [i for i in root.iter("Individual")
          if i.get("IsLabel") != "Y" and not i.get("IndividualInternalHyperlink")]
families = root.findall("Families/Family")
links = root.findall("PedigreeLinks/PedigreeLink")
by_id = {e.get("ID"): e for coll in root for e in coll if e.get("ID")}

def name_of(ident):
    e = by_id.get(ident)
    shown = own_text(e.find("Name/Display")) if e is not None else ""
    return shown or ident

def parents(family_id):
    return " & ".join(name_of(l.get("Individual")) for l in links
                      if l.get("Family") == family_id and l.get("PedigreeLink") == "Parent")

first_map = root.find("GenoMaps/GenoMap").get("Name")
if kind == "individuals":
    expected = [["ID", "First name", "Middle", "Last name", "Gender", "Birth Date", "Birth Place", "Death Date",
                 "Death Place", "Deceased", "Occupation", "GenoMap"]]
    for p in people:
        dead = "Y" if own_text(p.find("IsDead")) == "Y" or own_text(p.find("Death/Date")) else ""
        expected.append([p.get("ID"), own_text(p.find("Name/First")), own_text(p.find("Name/Middle")),
                         own_text(p.find("Name/Last")), own_text(p.find("Gender")), own_text(p.find("Birth/Date")),
                         own_text(p.find("Birth/Place")), own_text(p.find("Death/Date")),
                         own_text(p.find("Death/Place")), dead, own_text(p.find("Occupation")), first_map])
elif kind == "families":
    expected = [["ID", "Parents", "Relation", "Children", "Display Text", "GenoMap"]]
    for f in families:
        children = sum(1 for l in links if l.get("Family") == f.get("ID") and l.get("PedigreeLink") != "Parent")
        expected.append([f.get("ID"), parents(f.get("ID")), own_text(f.find("Relation")) or "Marriage",
                         str(children), own_text(f.find("DisplayText")), first_map])
elif kind == "links":
    expected = [["Individual", "Family", "Link"]]
    for l in links:
        expected.append([name_of(l.get("Individual")), parents(l.get("Family")) or l.get("Family"),
                         l.get("PedigreeLink") or ""])
elif kind == "twins":
    expected = [["ID", "Twins", "Type"]]
elif kind == "emotional":
    expected = [["From", "To", "Relationship"]]
else:
    expected = [[]]  # these files hold none of GenoPro's other collections
expected = [[formula_safe(cell) for cell in row] for row in expected]
assert rows == expected, "\n%r\n!=\n%r" % (rows, expected)
PY
  done
  # Without --table the table is the people's.
  "$cli" convert "$src" "$work/$name-default.csv" 2>/dev/null || fail "$name: default table"
  cmp -s "$work/$name-default.csv" "$work/$name-individuals.csv" || fail "$name: the default table is not individuals"
done

# Cells with commas, quotes, line feeds, non-Latin names and formula-like text.
cat >"$work/tricky.xml" <<'XML'
<GenoPro><Individuals>
<Individual ID="ind1"><Name><First>Anna, "Annie"</First><Last>Ångström</Last></Name><Birth><Place>Line one
line two</Place></Birth><Occupation>=cmd|' /C calc'!A0</Occupation></Individual>
<Individual ID="ind2"><Name><First>王</First><Middle>-12</Middle><Last>Ефросинья</Last></Name><Gender>F</Gender><Death><Place>@home</Place></Death></Individual>
</Individuals></GenoPro>
XML
"$cli" convert "$work/tricky.xml" "$work/tricky.csv" 2>"$work/err" || fail "tricky: $(cat "$work/err")"
python3 - "$work/tricky.csv" <<'PY' || fail "tricky cells read back by Python"
import csv, sys
with open(sys.argv[1], newline="", encoding="utf-8") as f:
    rows = list(csv.reader(f))
expected = [
    ["ID", "First name", "Middle", "Last name", "Gender", "Birth Date", "Birth Place", "Death Date", "Death Place",
     "Deceased", "Occupation", "GenoMap"],
    ["ind1", 'Anna, "Annie"', "", "Ångström", "", "", "Line one\nline two", "", "", "", "'=cmd|' /C calc'!A0",
     "GenoMap1"],
    ["ind2", "王", "-12", "Ефросинья", "F", "", "", "", "'@home", "", "", "GenoMap1"],
]
assert rows == expected, "\n%r\n!=\n%r" % (rows, expected)
PY

# An unknown table fails with one line and writes nothing.
if "$cli" convert "$work/tricky.xml" "$work/none.csv" --table people 2>"$work/err"; then fail "unknown table succeeded"; fi
[ "$(cat "$work/err")" = "Could not save none.csv: unknown table people" ] || fail "unknown table: $(cat "$work/err")"
[ -e "$work/none.csv" ] && fail "a file was written for an unknown table"

# diff: 0 same, 1 different (one line per entry, details indented by two blanks), 2 on errors.
premysl="$fixtures/genopro/premysl.gno"
"$cli" diff "$premysl" "$premysl" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 0 ] || fail "diff of a file with itself: status $status $(cat "$work/err")"
[ -s "$work/out" ] && fail "diff of a file with itself printed $(cat "$work/out")"

unzip -p "$premysl" Data.xml | sed -e 's|<Date>13 Mar 1271</Date>|<Date>14 Mar 1271</Date>|' \
  -e '0,/<Relation>Marriage</s|<Relation>Marriage</Relation>|<Relation>Divorce</Relation>|' >"$work/edited.xml"
"$cli" diff "$premysl" "$work/edited.xml" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "diff of different files: status $status $(cat "$work/err")"
printf '%s\n' "$(printf 'changed\tIndividual\tind00003\tGuta von Habsburg')" \
  '  Birth/Date: “13 Mar 1271” → “14 Mar 1271”' \
  "$(printf 'changed\tFamily\tfam00001\tVáclav II. Přemyslovec & Guta von Habsburg')" \
  '  Relation: “Marriage” → “Divorce”' | cmp -s - "$work/out" || fail "diff output: $(cat "$work/out")"

# Values with line breaks and tabs stay inside their line.
printf '<GenoPro><Labels><Label><Text>one\ttwo\nthree</Text></Label></Labels></GenoPro>' >"$work/label-old.xml"
printf '<GenoPro><Labels/></GenoPro>' >"$work/label-new.xml"
"$cli" diff "$work/label-old.xml" "$work/label-new.xml" >"$work/out" 2>/dev/null
[ "$?" -eq 1 ] || fail "diff of a removed label: wrong status"
printf 'removed\tLabel\t<?xml version='"'"'1.0'"'"' encoding='"'"'UTF-8'"'"'?>\\n<Label><Text>one\\ttwo\\nthree</Text></Label>\tone\\ttwo\n' |
  cmp -s - "$work/out" || fail "diff of a removed label: $(cat "$work/out")"

# Errors: the reader's message on one line, status 2.
head -c 700 "$premysl" >"$work/damaged.gno"
"$cli" diff "$premysl" "$work/damaged.gno" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 2 ] || fail "diff of a damaged file: status $status"
[ "$(cat "$work/err")" = "Could not open damaged.gno: Not a .gno/zip file" ] || fail "diff of a damaged file: $(cat "$work/err")"
[ -s "$work/out" ] && fail "diff of a damaged file printed $(cat "$work/out")"
"$cli" diff "$work/missing.gno" "$premysl" >/dev/null 2>"$work/err"
[ "$?" -eq 2 ] || fail "diff of a missing file: wrong status"
"$cli" diff "$premysl" >/dev/null 2>"$work/err"
[ "$?" -eq 2 ] || fail "diff with one file: wrong status"
grep -qF "usage: rootweaver-cli diff OLD NEW" "$work/err" || fail "diff usage: $(cat "$work/err")"

finish "all table and diff checks passed"
