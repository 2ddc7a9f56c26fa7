#!/usr/bin/env python3
"""An independent reader and writer of Rootweaver's encrypted container (.rootweaver), written
with Python's `cryptography` package (Debian python3-cryptography), used to check that the
program's files open elsewhere and that files made elsewhere open in the program.

Container: "ROOTWEAVER-ENC1" (15 bytes), salt (16), AES-GCM IV (12), ciphertext with the 16-byte
tag appended. Key: PBKDF2-HMAC-SHA-256 of the password's UTF-8 bytes, 600000 iterations, 32 bytes.

  rootweaver_crypto.py encrypt --password-file FILE IN OUT [--salt HEX --iv HEX]
  rootweaver_crypto.py decrypt --password-file FILE IN OUT

The password is the password file's first line without its line ending. decrypt exits with 1 and
prints "Wrong password or damaged file" when the tag does not verify.
"""
import argparse
import os
import sys

from cryptography.exceptions import InvalidTag
from cryptography.hazmat.primitives import hashes
from cryptography.hazmat.primitives.ciphers.aead import AESGCM
from cryptography.hazmat.primitives.kdf.pbkdf2 import PBKDF2HMAC

SIGNATURE = b"ROOTWEAVER-ENC1"
ITERATIONS = 600000


def derive_key(password: bytes, salt: bytes) -> bytes:
    return PBKDF2HMAC(algorithm=hashes.SHA256(), length=32, salt=salt, iterations=ITERATIONS).derive(password)


def encrypt(plain: bytes, password: bytes, salt: bytes = None, iv: bytes = None) -> bytes:
    salt = salt if salt is not None else os.urandom(16)
    iv = iv if iv is not None else os.urandom(12)
    assert len(salt) == 16 and len(iv) == 12
    return SIGNATURE + salt + iv + AESGCM(derive_key(password, salt)).encrypt(iv, plain, None)


def decrypt(container: bytes, password: bytes) -> bytes:
    if len(container) <= 43 or container[:15] != SIGNATURE:
        raise ValueError("Not a Rootweaver encrypted file")
    salt, iv, sealed = container[15:31], container[31:43], container[43:]
    try:
        return AESGCM(derive_key(password, salt)).decrypt(iv, sealed, None)
    except (InvalidTag, ValueError):
        raise ValueError("Wrong password or damaged file")


def read_password(path: str) -> bytes:
    with open(path, "rb") as f:
        return f.read().split(b"\n", 1)[0].rstrip(b"\r")


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("mode", choices=["encrypt", "decrypt"])
    parser.add_argument("input")
    parser.add_argument("output")
    parser.add_argument("--password-file", required=True)
    parser.add_argument("--salt", help="fixed salt in hex (known-answer files only)")
    parser.add_argument("--iv", help="fixed IV in hex (known-answer files only)")
    args = parser.parse_args()
    password = read_password(args.password_file)
    with open(args.input, "rb") as f:
        data = f.read()
    try:
        if args.mode == "encrypt":
            out = encrypt(data, password, bytes.fromhex(args.salt) if args.salt else None,
                          bytes.fromhex(args.iv) if args.iv else None)
        else:
            out = decrypt(data, password)
    except ValueError as e:
        print(e, file=sys.stderr)
        return 1
    with open(args.output, "wb") as f:
        f.write(out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
