#!/usr/bin/env bash
# The HTML report through convert: every real document's report read back by Python's
# html.parser (report_check.py: balanced elements, the policy first, nothing loaded, no script,
# one row per person and per family, links that lead to rows), names holding markup kept as text,
# legends left out, the notation option and its failure.
# usage: report_interop.sh CLI FIXTURES
set -uo pipefail
cli=$1
fixtures=$2
here=$(dirname "$0")
source "$here/checks.sh"

info() { "$cli" info "$1" 2>/dev/null | sed -n "s/^$2: //p"; }

checked=0
for file in "$fixtures"/genopro/*.gno "$fixtures"/gedcom/*.ged; do
  name=$(basename "$file")
  out="$work/${name%.*}.html"
  if ! "$cli" convert "$file" "$out" 2>"$work/err.txt"; then
    fail "convert $name: $(cat "$work/err.txt")"
    continue
  fi
  python3 "$here/report_check.py" "$out" "$(info "$file" people)" "$(info "$file" families)" || fail "report of $name"
  checked=$((checked + 1))
done
[ "$checked" -gt 0 ] || fail "no fixture was read"

# Names, notes and ids holding markup stay text; a legend adds no row.
cat > "$work/markup.xml" <<'XML'
<GenoPro><GenoMaps><GenoMap Name="&lt;script&gt;map&lt;/script&gt;"/></GenoMaps><Individuals>
<Individual ID="ind1"><Name><Display>&lt;script&gt;alert(1)&lt;/script&gt;</Display></Name><Gender>F</Gender>
<Comment>&lt;img src=x onerror=alert(2)&gt;</Comment><Position>0,0</Position></Individual>
<Individual ID="ind2"><Name><Display>Bob</Display></Name><Gender>M</Gender><Position>80,0</Position></Individual>
</Individuals><Families><Family ID="fam1"><Relation>Marriage</Relation><Position>40,-60</Position></Family></Families>
<PedigreeLinks><PedigreeLink PedigreeLink="Parent" Family="fam1" Individual="ind1"/>
<PedigreeLink PedigreeLink="Parent" Family="fam1" Individual="ind2"/>
<PedigreeLink PedigreeLink="Biological" Family="fam1" Individual="&quot;&gt;&lt;script&gt;x"/></PedigreeLinks></GenoPro>
XML
"$cli" run "$work/markup.xml" "$work/legend.xml" legend:common legend:emotional >/dev/null 2>"$work/err.txt" ||
  fail "legends: $(cat "$work/err.txt")"
if "$cli" convert "$work/legend.xml" "$work/markup.html" 2>"$work/err.txt"; then
  python3 "$here/report_check.py" "$work/markup.html" 2 1 || fail "report of names holding markup"
  grep -qF '<td>&lt;script&gt;alert(1)&lt;/script&gt;</td>' "$work/markup.html" || fail "the name is not escaped text"
  grep -qF '<td>&lt;img src=x onerror=alert(2)&gt;</td>' "$work/markup.html" || fail "the note is not escaped text"
  grep -qF '&quot;&gt;&lt;script&gt;x</td>' "$work/markup.html" || fail "an id naming nothing is not plain text"
  grep -qF '<title>legend</title>' "$work/markup.html" || fail "the title is not the input's base name"
else
  fail "convert with markup: $(cat "$work/err.txt")"
fi

# The notation of the drawings, and an unknown one.
arpad="$fixtures/genopro/arpad.gno"
"$cli" convert "$arpad" "$work/nsgc.html" --notation nsgc 2>"$work/err.txt" || fail "--notation nsgc: $(cat "$work/err.txt")"
grep -q 'NSGC medical pedigree' "$work/nsgc.html" || fail "--notation nsgc: the drawings are not in NSGC"
if "$cli" convert "$arpad" "$work/bad.html" --notation bogus 2>"$work/err.txt"; then fail "--notation bogus succeeded"; fi
grep -qF 'Unknown notation "bogus"' "$work/err.txt" || fail "--notation bogus: $(cat "$work/err.txt")"
[ ! -e "$work/bad.html" ] || fail "--notation bogus wrote a file"

finish "report: ok ($checked documents)"
