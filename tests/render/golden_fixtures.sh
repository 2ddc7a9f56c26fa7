#!/bin/sh
# Draws every GenoPro fixture in the three notations through rootweaver-cli, both as the render
# markup and as a stand-alone SVG picture; checks that each picture is well-formed XML and that
# librsvg turns it into a PNG without printing anything.
# usage: golden_fixtures.sh CLI FIXTURE_DIR OUT_DIR
set -u
cli=$1
fixtures=$2
out=$3
mkdir -p "$out"
failures=0
count=0
for gno in "$fixtures"/*.gno; do
  base=$(basename "$gno" .gno)
  for notation in mcgoldrick nsgc genopro; do
    count=$((count + 1))
    svg="$out/$base-$notation.svg"
    png="$out/$base-$notation.png"
    rm -f "$svg" "$png"
    if ! "$cli" convert "$gno" "$svg" --notation "$notation"; then
      echo "FAIL: convert $base $notation"; failures=$((failures + 1)); continue
    fi
    if ! xmllint --noout "$svg"; then
      echo "FAIL: $svg is not well-formed"; failures=$((failures + 1)); continue
    fi
    messages=$(rsvg-convert "$svg" -o "$png" 2>&1)
    status=$?
    if [ $status -ne 0 ] || [ -n "$messages" ] || [ ! -s "$png" ]; then
      echo "FAIL: rsvg-convert $svg (status $status): $messages"; failures=$((failures + 1)); continue
    fi
    # The canvas markup: a fragment that is well-formed inside one element.
    markup="$out/$base-$notation.markup.xml"
    { printf '<g xmlns="http://www.w3.org/2000/svg">'; "$cli" render "$gno" --notation "$notation"; printf '</g>'; } > "$markup"
    if ! xmllint --noout "$markup"; then
      echo "FAIL: render markup of $base $notation is not well-formed"; failures=$((failures + 1)); continue
    fi
    if ! grep -q 'class="obj ind"' "$markup"; then
      echo "FAIL: render markup of $base $notation draws no person"; failures=$((failures + 1)); continue
    fi
  done
done
# Options of the render command and the .svg output.
first=$(ls "$fixtures"/*.gno | head -n 1)
check_fails() {  # a failing command must exit non-zero with exactly one line on stderr
  what=$1; shift
  if "$@" > /dev/null 2> "$out/stderr.txt"; then
    echo "FAIL: $what succeeded"; failures=$((failures + 1))
  elif [ "$(wc -l < "$out/stderr.txt")" -ne 1 ]; then
    echo "FAIL: $what printed:"; cat "$out/stderr.txt"; failures=$((failures + 1))
  fi
}
check_fails "unknown notation" "$cli" render "$first" --notation GenoPro
check_fails "unknown GenoMap" "$cli" render "$first" --map "No such map"
check_fails "missing input" "$cli" render "$out/missing.gno"
check_fails "overwriting the input" "$cli" convert "$first" "$first"
id=$("$cli" render "$first" | grep -o 'class="obj ind" data-id="[^"]*"' | head -n 1 | sed 's/.*data-id="//; s/"$//')
if ! "$cli" render "$first" --select "$id" | grep -q "class=\"obj ind sel\" data-id=\"$id\"><rect class=\"selbox\""; then
  echo "FAIL: --select $id does not select"; failures=$((failures + 1))
fi
if "$cli" render "$first" | grep -q 'class="obj ind sel"'; then
  echo "FAIL: something is selected without --select"; failures=$((failures + 1))
fi

if [ $count -eq 0 ]; then
  echo "FAIL: no fixtures in $fixtures"; exit 1
fi
echo "$count pictures checked, $failures failures"
[ $failures -eq 0 ]
