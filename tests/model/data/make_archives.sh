#!/usr/bin/env bash
# Makes the ZIP archives the container tests read, with Info-ZIP's zip and Python's zipfile.
# The outputs are committed; run again only to change them.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/Data.xml" <<'XML'
<?xml version='1.0' encoding='UTF-8'?>
<GenoPro>
<Individuals>
<Individual ID="ind00001"><Name>Anna Berg<First>Anna</First><Last>Berg</Last></Name><Gender>F</Gender></Individual>
<Individual ID="ind00002"><Name>Jörg Berg<First>Jörg</First><Last>Berg</Last></Name><Gender>M</Gender></Individual>
</Individuals>
</GenoPro>
XML
cp "$work/Data.xml" sample.xml

# Info-ZIP, deflated, with its usual extra fields (extended time stamp and Unix ids); the local
# header's extra field is longer than the central directory's.
(cd "$work" && TZ=UTC zip -q -9 ../infozip.zip Data.xml) && mv "$work/../infozip.zip" infozip.gno
# Info-ZIP, stored (method 0), no extra fields.
(cd "$work" && TZ=UTC zip -q -0 -X ../stored.zip Data.xml) && mv "$work/../stored.zip" infozip-stored.gno
# Info-ZIP writing to a pipe: sizes and CRC follow the data in data descriptors.
(cd "$work" && TZ=UTC zip -q - Data.xml | cat > ../stream.zip) && mv "$work/../stream.zip" infozip-descriptor.gno

python3 - <<'PY'
import io, zipfile

xml = open("sample.xml", "rb").read()

# Several entries: the document is the first whose name ends in ".xml", in any letter case,
# inside a folder and not named Data.xml.
with zipfile.ZipFile("python-multi.gno", "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("readme.txt", "not the document")
    z.writestr("pictures/photo.jpg", b"\xff\xd8\xff")
    z.writestr("folder/Family.XML", xml)
    z.writestr("Data.xml", b"<GenoPro><Individuals/></GenoPro>")
    z.comment = b"archive comment"

# Written to a stream that cannot seek: data descriptors after each entry.
class Unseekable(io.RawIOBase):
    def __init__(self):
        self.buf = bytearray()
    def writable(self):
        return True
    def write(self, b):
        self.buf += b
        return len(b)
    def seekable(self):
        return False
out = Unseekable()
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
    with z.open("Data.xml", "w") as f:
        f.write(xml)
open("python-descriptor.gno", "wb").write(bytes(out.buf))

# No XML entry at all.
with zipfile.ZipFile("python-noxml.gno", "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("Data.txt", xml)
PY
ls -l
