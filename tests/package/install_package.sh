#!/usr/bin/env bash
# The Debian package on this machine, as root: installed with apt-get over an older version of
# itself, installed again, checked, and removed. Checks: the dependencies come from the
# programs; both programs answer --version; rootweaver-cli reads a fixture; the desktop finds the
# document types and their handler; the shell smoke test passes against the installed program
# started through the installed desktop entry; removing the package leaves none of its files.
# It changes the system (/usr), so tools/check.sh runs it only in CI or when asked.
# usage: install_package.sh DEB_FILE REPOSITORY
set -uo pipefail
deb=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
repo=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'dpkg --purge rootweaver >/dev/null 2>&1; rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
export DEBIAN_FRONTEND=noninteractive
apt_get() { apt-get -o DPkg::Lock::Timeout=300 -y -qq "$@" > "$work/apt.log" 2>&1 || { cat "$work/apt.log"; return 1; }; }

version=$(dpkg-deb -f "$deb" Version)
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libwebkitgtk-6.0 libgtk-4 libc6 fonts-liberation2; do
  case "$depends" in *"$needed"*) ;; *) fail "Depends lacks $needed: $depends" ;; esac
done
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes, installed size $(dpkg-deb -f "$deb" Installed-Size) KiB"

# An older version of the same package: the same files under an earlier version number.
dpkg-deb -R "$deb" "$work/older"
sed -i "s/^Version: .*/Version: 0.0.1/" "$work/older/DEBIAN/control"
dpkg-deb -b --root-owner-group "$work/older" "$work/rootweaver_0.0.1.deb" > /dev/null

dpkg --purge rootweaver > /dev/null 2>&1
start=$SECONDS
apt_get install "$work/rootweaver_0.0.1.deb" || fail "installing the older version"
apt_get install "$deb" || fail "upgrading from the older version"
[ "$(dpkg-query -W -f='${Version}' rootweaver)" = "$version" ] || fail "the upgrade left version $(dpkg-query -W -f='${Version}' rootweaver)"
apt_get install "$deb" || fail "installing the same version again"
dpkg-query -L rootweaver > "$work/files"
installing=$((SECONDS - start))

[ "$(rootweaver-cli --version)" = "rootweaver-cli $version" ] || fail "rootweaver-cli --version: $(rootweaver-cli --version)"
[ "$(env -u DISPLAY rootweaver --version)" = "rootweaver $version" ] || fail "rootweaver --version: $(rootweaver --version)"
info=$(rootweaver-cli info "$repo/tests/fixtures/genopro/arpad.gno")
[ "$info" = "people: 7
families: 3
genomaps: 3" ] || fail "rootweaver-cli info arpad.gno: $info"
man -w rootweaver-cli > /dev/null 2>&1 || fail "man finds no page for rootweaver-cli"

# The system's MIME database (updated by its trigger), and the desktop entry as the handler that
# GIO (the file manager's library) finds.
desktop() { env XDG_CURRENT_DESKTOP=GNOME GIO_USE_VFS=local HOME="$work/home" "$@" 2>/dev/null; }
[ "$(desktop xdg-mime query filetype "$repo/tests/fixtures/genopro/arpad.gno")" = application/x-genopro ] ||
  fail "a .gno file is $(desktop xdg-mime query filetype "$repo/tests/fixtures/genopro/arpad.gno")"
for type in application/x-genopro application/x-rootweaver-encrypted application/x-gedcom; do
  handler=$(desktop env LC_ALL=C gio mime "$type" | sed -n '1s/^Default application for .*: //p')
  [ "$handler" = app.rootweaver.Rootweaver.desktop ] || fail "the handler of $type is '$handler'"
done

start=$SECONDS
bash "$repo/tests/shell/smoke.sh" /usr/bin/rootweaver "$repo/tests/fixtures/genopro" \
  /usr/share/applications/app.rootweaver.Rootweaver.desktop > "$work/smoke.log" 2>&1 ||
  { cat "$work/smoke.log"; fail "the shell smoke test against the installed program"; }
smoke=$((SECONDS - start))

apt_get remove rootweaver || fail "removing"
while IFS= read -r path; do
  [ -d "$path" ] && continue
  [ -e "$path" ] || [ -L "$path" ] && fail "left after removal: $path"
done < "$work/files"
dpkg-query -W -f='${Status}' rootweaver 2>/dev/null | grep -q "ok installed" && fail "still installed after removal"
[ "$(desktop xdg-mime query filetype "$repo/tests/fixtures/genopro/arpad.gno")" = application/x-genopro ] &&
  fail "the MIME type outlived the package"

if [ "$failures" -ne 0 ]; then
  echo "package: $failures failed"
  exit 1
fi
echo "package: installed, upgraded and installed again in $installing s, smoke test $smoke s, checked and removed"
