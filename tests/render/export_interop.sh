#!/bin/bash
# The picture outputs of rootweaver-cli read back by independent tools: every fixture's EMF
# imported by Inkscape into a PNG that is not blank; PNG sizes by the scale rule, read by Python's
# zlib; PDF page counts, page sizes and title text by poppler (pdfinfo, pdftotext) for several
# page layouts; photos from --photos embedded; failures say so on one line and leave no file.
# usage: export_interop.sh CLI FIXTURE_DIR IMAGE_DIR OUT_DIR
set -u
cli=$1
fixtures=$2
images=$3
out=$4
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$out"
mkdir -p "$out"
failures=0
checks=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
for tool in inkscape pdfinfo pdftotext python3; do
  command -v "$tool" > /dev/null || { echo "FAIL: $tool is not installed (tools/install-deps.sh installs it)"; exit 1; }
done

# The viewBox numbers of an SVG picture: x y w h.
view_box() { python3 -c 'import re,sys; print(*re.search(r"viewBox=\"([^\"]*)\"", open(sys.argv[1]).read()).group(1).split())' "$1"; }

# ---- EMF: every fixture, opened by Inkscape's EMF import ----
inputs=()
for gno in "$fixtures"/genopro/*.gno; do
  for notation in mcgoldrick nsgc genopro; do inputs+=("$gno:$notation"); done
done
for ged in "$fixtures"/gedcom/*.ged; do inputs+=("$ged:mcgoldrick"); done
for entry in "${inputs[@]}"; do
  in=${entry%:*}
  notation=${entry##*:}
  base=$(basename "${in%.*}")-$notation
  checks=$((checks + 1))
  if ! "$cli" convert "$in" "$out/$base.emf" --notation "$notation" 2> "$out/$base.err"; then
    fail "convert $base.emf: $(cat "$out/$base.err")"; continue
  fi
  if [ "$(head -c 44 "$out/$base.emf" | tail -c 4)" != " EMF" ]; then fail "$base.emf has no EMF signature"; continue; fi
  if ! inkscape --export-type=png --export-width=1200 --export-filename="$out/$base.emf.png" "$out/$base.emf" \
       > "$out/$base.inkscape" 2>&1 ||
     [ ! -s "$out/$base.emf.png" ]; then
    fail "Inkscape could not import $base.emf: $(tail -n 3 "$out/$base.inkscape")"; continue
  fi
  read -r w h inked < <(python3 "$here/png_stats.py" "$out/$base.emf.png")
  if python3 -c "import sys; sys.exit(0 if float('$inked') > 0.001 else 1)"; then :; else
    fail "$base.emf imports as a blank picture ($w x $h, inked $inked)"
  fi
done

# ---- PNG: sizes by the scale rule ----
first=$(ls "$fixtures"/genopro/*.gno | head -n 1)
for in in "$first" "$fixtures/gedcom/IvarKingOfDublin.ged"; do
  base=$(basename "${in%.*}")
  checks=$((checks + 1))
  "$cli" convert "$in" "$out/$base.svg" || { fail "convert $base.svg"; continue; }
  "$cli" convert "$in" "$out/$base.png" || { fail "convert $base.png"; continue; }
  read -r vx vy vw vh < <(view_box "$out/$base.svg")
  expected=$(python3 -c "import math; w,h=$vw,$vh; s=min(3,16000/max(w,h)); print(math.ceil(w*s), math.ceil(h*s))")
  read -r w h < <(python3 "$here/png_stats.py" --size "$out/$base.png")
  [ "$w $h" = "$expected" ] || fail "$base.png is $w x $h, expected $expected"
  if [ "$in" = "$first" ]; then
    read -r w h inked < <(python3 "$here/png_stats.py" "$out/$base.png")
    python3 -c "import sys; sys.exit(0 if float('$inked') > 0.001 else 1)" || fail "$base.png is blank"
  fi
done

# ---- PDF: page counts, sizes and the title block for several layouts ----
read -r vx vy vw vh < <(view_box "$out/$(basename "${first%.*}").svg")
# paper landscape pagesWide -> expected pages (the tiles of the extent), page size in points.
pdf_case() {
  local name=$1 paper=$2 portrait=$3 wide=$4 title=$5
  shift 5
  checks=$((checks + 1))
  local args=(--paper "$paper" --pages-wide "$wide")
  [ "$portrait" = yes ] && args+=(--portrait)
  [ "$title" = no ] && args+=(--no-title)
  if ! "$cli" convert "$first" "$out/$name.pdf" "${args[@]}" 2> "$out/$name.err"; then
    fail "convert $name.pdf: $(cat "$out/$name.err")"; return
  fi
  local expected
  expected=$(python3 - "$paper" "$portrait" "$wide" "$vw" "$vh" <<'PY'
import math, sys
paper, portrait, wide, w, h = sys.argv[1], sys.argv[2] == "yes", int(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5])
sizes = {"Letter": (216, 279), "Legal": (216, 356), "Tabloid": (279, 432), "A4": (210, 297), "A3": (297, 420)}
pw, ph = sizes[paper]
page = (pw, ph) if portrait else (ph, pw)
pw, ph = page[0] - 24, page[1] - 24
pages = 1 if wide <= 1 else wide * max(1, math.ceil(h / (w / wide * ph / pw) - 1e-6))
print(pages, round(page[0] * 72 / 25.4), round(page[1] * 72 / 25.4))
PY
)
  read -r pages pw ph <<< "$expected"
  local info
  info=$(pdfinfo "$out/$name.pdf" 2>&1) || { fail "pdfinfo $name.pdf: $info"; return; }
  local got_pages size
  got_pages=$(echo "$info" | sed -n 's/^Pages: *//p')
  size=$(echo "$info" | sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p' | awk '{printf "%d %d", $1 + 0.5, $2 + 0.5}')
  [ "$got_pages" = "$pages" ] || fail "$name.pdf has $got_pages pages, expected $pages"
  [ "$size" = "$pw $ph" ] || fail "$name.pdf pages are $size pt, expected $pw $ph"
  local text
  text=$(pdftotext -f 1 -l 1 "$out/$name.pdf" - 2>/dev/null)
  local heading="$(basename "${first%.*}") — "
  if [ "$title" = yes ]; then
    echo "$text" | grep -qF "$heading" || fail "$name.pdf has no title \"$heading\" on its first page"
  else
    echo "$text" | grep -qF "$heading" && fail "$name.pdf has a title although --no-title was given"
  fi
  if [ "$pages" -gt 1 ]; then
    pdftotext -f 2 -l 2 "$out/$name.pdf" - 2>/dev/null | grep -qF "$heading" && fail "$name.pdf repeats the title on page 2"
  fi
}
pdf_case letter-landscape Letter no 1 yes
pdf_case letter-landscape-3-wide Letter no 3 yes
pdf_case a4-portrait-2-wide A4 yes 2 yes
pdf_case a3-no-title A3 no 1 no
pdf_case legal-portrait-4-wide Legal yes 4 no
pdf_case tabloid-10-wide Tabloid no 10 yes

# ---- Photos: linked from a folder and embedded ----
checks=$((checks + 1))
photos="$out/photos"
mkdir -p "$photos"
cp "$images/photo.png" "$photos/Ann.PNG"
printf 'not a picture' > "$photos/notes.txt"
printf 'broken' > "$photos/broken.jpg"
doc="$out/photos.xml"
cat > "$doc" <<'XML'
<GenoPro><GenoMaps><GenoMap Name="Family"/></GenoMaps>
<Individuals><Individual ID="ind00001"><Gender>F</Gender><Pictures Primary="pic00001">pic00001</Pictures><Position>0,0</Position></Individual></Individuals>
<Pictures><Picture ID="pic00001"><Path>C:\Photos\ann.png</Path></Picture></Pictures></GenoPro>
XML
if "$cli" convert "$doc" "$out/photos.svg" --photos "$photos" 2> "$out/photos.err"; then
  grep -q 'href="data:image/png;base64,' "$out/photos.svg" || fail "--photos: the photo is not embedded"
  grep -q "could not be decoded" "$out/photos.err" || fail "--photos: the broken file is not reported: $(cat "$out/photos.err")"
  "$cli" convert "$doc" "$out/photos.emf" --photos "$photos" 2> /dev/null || fail "--photos: no EMF"
  python3 -c "
import struct, sys
data = open(sys.argv[1], 'rb').read(); at = 0; dibs = 0
while at + 8 <= len(data):
    kind, size = struct.unpack('<II', data[at:at + 8]); dibs += kind == 81; at += size
sys.exit(0 if dibs == 1 else 1)" "$out/photos.emf" || fail "--photos: the EMF does not hold the photo once"
else
  fail "convert with --photos: $(cat "$out/photos.err")"
fi

# ---- Failures: one line on stderr, non-zero, no file left ----
check_fails() {
  local what=$1 target=$2
  shift 2
  checks=$((checks + 1))
  if "$@" > /dev/null 2> "$out/stderr.txt"; then fail "$what succeeded"
  elif [ "$(wc -l < "$out/stderr.txt")" -ne 1 ]; then fail "$what printed: $(cat "$out/stderr.txt")"
  elif [ -e "$target" ]; then fail "$what left $target"
  fi
  [ -d "$(dirname "$target")" ] && ls -a "$(dirname "$target")" | grep -q '\.tmp-' && fail "$what left a temporary file"
}
check_fails "unknown paper" "$out/bad-paper.pdf" "$cli" convert "$first" "$out/bad-paper.pdf" --paper B5
check_fails "pages wide 0" "$out/bad-wide.pdf" "$cli" convert "$first" "$out/bad-wide.pdf" --pages-wide 0
check_fails "pages wide 11" "$out/bad-wide.pdf" "$cli" convert "$first" "$out/bad-wide.pdf" --pages-wide 11
check_fails "missing photo folder" "$out/no-photos.png" "$cli" convert "$first" "$out/no-photos.png" --photos "$out/none"
check_fails "unwritable folder" "$out/missing-dir/x.emf" "$cli" convert "$first" "$out/missing-dir/x.emf"

echo "$checks export checks, $failures failures"
[ $failures -eq 0 ]
