#!/usr/bin/env bash
# Makes the known-answer encrypted container with the independent Python implementation
# (tools/interop/rootweaver_crypto.py): crypto-known.gno (a .gno made with Python's zipfile) sealed
# with the password "correct horse battery staple", salt 00..0f and IV a0..ab, as
# crypto-known.rootweaver. The outputs are committed; run again only to change them.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import sys, zipfile
xml = ('<?xml version="1.0" encoding="UTF-8"?>\n<GenoPro>\n<Individuals>\n'
       '<Individual ID="ind00001"><Name>Ada Kowalsk\u00e1<First>Ada</First><Last>Kowalsk\u00e1</Last></Name>'
       '<Gender>F</Gender></Individual>\n</Individuals>\n</GenoPro>\n')
with zipfile.ZipFile('crypto-known.gno', 'w', zipfile.ZIP_DEFLATED) as z:
    info = zipfile.ZipInfo('Data.xml', date_time=(2025, 3, 14, 9, 26, 52))
    info.compress_type = zipfile.ZIP_DEFLATED
    z.writestr(info, xml.encode('utf-8'))
PY
printf 'correct horse battery staple\n' > "$work/password"
python3 ../../../tools/interop/rootweaver_crypto.py encrypt --password-file "$work/password" \
  --salt 000102030405060708090a0b0c0d0e0f --iv a0a1a2a3a4a5a6a7a8a9aaab crypto-known.gno crypto-known.rootweaver
