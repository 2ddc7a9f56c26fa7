#!/usr/bin/env bash
# Installs the native build into a temporary DESTDIR (prefix /usr) and checks every installed file
# with the desktop's own tools:
#   - exactly the expected files are installed;
#   - both programs answer --help and --version (the configured version) on stdout, with status 0
#     and without a display;
#   - the desktop entry passes desktop-file-validate, names an installed program and icon, and
#     handles exactly the types the MIME file declares;
#   - the icon is SVG that rsvg-convert draws; the manual pages format without warnings, and the
#     command-line tool's page lists every command of its --help;
#   - the MIME file, compiled by update-mime-database into the temporary tree, gives the declared
#     types to the fixtures (by name, and by content for an encrypted copy without its extension),
#     and the desktop entry is their default handler.
# usage: installed_files.sh BUILD_DIR VERSION TESTS_DIR. Exits 77 (skipped) when a tool is missing
# or the page was not built (the install refuses a desktop program without it).
set -uo pipefail
build=$1
version=$2
tests=$3

for tool in desktop-file-validate update-mime-database update-desktop-database xdg-mime gio \
            rsvg-convert man python3; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "install: $tool is not installed; skipped"
    exit 77
  fi
done
if ! grep -q . "$build/src/shell/rootweaver-assets/bundled-from" 2>/dev/null ||
   grep -q placeholder "$build/src/shell/rootweaver-assets/bundled-from"; then
  echo "install: the page was not built into the desktop program; skipped"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

if ! DESTDIR=$root cmake --install "$build" --prefix /usr > "$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi
usr=$root/usr
entry=$usr/share/applications/app.rootweaver.Rootweaver.desktop

# Exactly these files.
expected="./usr/bin/rootweaver
./usr/bin/rootweaver-cli
./usr/share/applications/app.rootweaver.Rootweaver.desktop
./usr/share/icons/hicolor/scalable/apps/app.rootweaver.Rootweaver.svg
./usr/share/man/man1/rootweaver-cli.1.gz
./usr/share/man/man1/rootweaver.1.gz
./usr/share/mime/packages/app.rootweaver.Rootweaver.xml"
installed=$(cd "$root" && find . ! -type d | sort)
[ "$installed" = "$expected" ] || fail "installed files:
$installed"

# --help and --version, on stdout, with status 0, without a display.
for program in rootweaver rootweaver-cli; do
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$usr/bin/$program" --version 2>"$work/err")
  status=$?
  [ "$status" -eq 0 ] && [ "$out" = "$program $version" ] && [ ! -s "$work/err" ] ||
    fail "$program --version: status $status, output '$out', errors '$(cat "$work/err")'"
  env -u DISPLAY -u WAYLAND_DISPLAY "$usr/bin/$program" --help > "$work/help-$program" 2>"$work/err"
  status=$?
  [ "$status" -eq 0 ] && head -n 1 "$work/help-$program" | grep -q "^Usage: $program " &&
    [ ! -s "$work/err" ] || fail "$program --help: status $status, errors '$(cat "$work/err")'"
done

# The desktop entry: valid without even a hint, its program and icon installed, its types those
# of the MIME file.
report=$(desktop-file-validate "$entry" 2>&1)
[ -z "$report" ] || fail "desktop-file-validate: $report"
key() { sed -n "s/^$1=//p" "$entry"; }
exec_program=$(key Exec | cut -d' ' -f1)
[ -x "$usr/bin/$exec_program" ] || fail "Exec names '$exec_program', which is not installed"
[ -f "$usr/share/icons/hicolor/scalable/apps/$(key Icon).svg" ] || fail "no icon named $(key Icon)"
entry_types=$(key MimeType | tr ';' '\n' | sed '/^$/d' | sort)
declared_types=$(python3 - "$usr/share/mime/packages/app.rootweaver.Rootweaver.xml" <<'PY'
import sys, xml.etree.ElementTree as ET
ns = '{http://www.freedesktop.org/standards/shared-mime-info}'
for t in sorted(e.get('type') for e in ET.parse(sys.argv[1]).getroot().iter(ns + 'mime-type')):
    print(t)
PY
)
[ -n "$entry_types" ] && [ "$entry_types" = "$declared_types" ] ||
  fail "the entry handles '$entry_types', the MIME file declares '$declared_types'"

# The icon draws.
rsvg-convert -w 64 -h 64 "$usr/share/icons/hicolor/scalable/apps/app.rootweaver.Rootweaver.svg" \
  -o "$work/icon.png" 2>"$work/err" && [ -s "$work/icon.png" ] || fail "the icon does not draw: $(cat "$work/err")"

# The manual pages format without warnings; the tool's page lists every command of its help.
for page in rootweaver rootweaver-cli; do
  LC_ALL=C MANWIDTH=200 man --warnings -l "$usr/share/man/man1/$page.1.gz" > "$work/man-$page" 2>"$work/err"
  status=$?
  [ "$status" -eq 0 ] && [ ! -s "$work/err" ] && grep -q "Rootweaver $version" "$work/man-$page" ||
    fail "man $page: status $status, warnings '$(cat "$work/err")'"
done
commands=$(sed -n '/^Commands:$/,/^$/p' "$work/help-rootweaver-cli" | sed -n 's/^  \([^ ].*\)$/\1/p')
[ -n "$commands" ] || fail "rootweaver-cli --help lists no commands"
while IFS= read -r usage; do
  grep -qF -- "$usage" "$work/man-rootweaver-cli" || fail "the manual page lacks '$usage'"
done <<< "$commands"

# The MIME database made from the installed file alone, and the desktop entry index.
update-mime-database "$usr/share/mime" || fail "update-mime-database"
update-desktop-database "$usr/share/applications" || fail "update-desktop-database"
cp "$tests/model/data/crypto-known.rootweaver" "$work/sealed-copy"
desktop() {
  env -u XDG_CONFIG_DIRS HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" \
    XDG_DATA_HOME="$work/home/data" XDG_DATA_DIRS="$usr/share" XDG_CURRENT_DESKTOP=GNOME \
    GIO_USE_VFS=local "$@" 2>/dev/null
}
while read -r file type; do
  found=$(desktop xdg-mime query filetype "$file")
  [ "$found" = "$type" ] || fail "xdg-mime query filetype $(basename "$file"): '$found', not $type"
  handler=$(desktop xdg-mime query default "$type")
  [ "$handler" = app.rootweaver.Rootweaver.desktop ] || fail "the handler of $type is '$handler'"
done <<EOF_CASES
$tests/fixtures/genopro/arpad.gno application/x-genopro
$tests/model/data/crypto-known.rootweaver application/x-rootweaver-encrypted
$work/sealed-copy application/x-rootweaver-encrypted
$tests/fixtures/gedcom/bronte.ged application/x-gedcom
EOF_CASES

if [ "$failures" -ne 0 ]; then
  echo "install: $failures failed"
  exit 1
fi
echo "install: every installed file checked"
