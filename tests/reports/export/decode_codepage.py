#!/usr/bin/python3
"""Prints, as UTF-8, the 256 bytes 0..255 decoded by Python's codec of the Windows code page given
as the argument (1250, 1251 or 1252). A byte the code page leaves undefined stands for the control
character of the same value, as Windows decodes it."""
import sys

codec = "cp%s" % sys.argv[1]
chars = []
for b in range(256):
    try:
        chars.append(bytes([b]).decode(codec))
    except UnicodeDecodeError:
        chars.append(chr(b))
sys.stdout.buffer.write("".join(chars).encode("utf-8"))
