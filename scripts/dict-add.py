#!/usr/bin/env python3
"""Appends Polish/English groups to resources/DICT.TXT, skipping Polish texts
the dictionary already holds.

    scripts/dict-add.py "Polski tekst" "English text" ["Polski 2" "English 2" ...]

Line breaks are written as <CRLF>, no-break spaces as <NBSP>. The file stays
UTF-8 with a byte-order mark and CR LF line ends, every group ending with its
empty line.
"""
import pathlib
import sys

DICT = pathlib.Path(__file__).resolve().parent.parent / "resources" / "DICT.TXT"


def escape(text):
    return text.replace("\r\n", "<CRLF>").replace("\n", "<CRLF>").replace("\u00a0", "<NBSP>")


def main(args):
    if len(args) % 2:
        sys.exit("pairs of Polish and English texts expected")
    raw = DICT.read_bytes().decode("utf-8-sig")
    known = {line[6:-1] for line in raw.split("\r\n") if line.startswith('PLK: "')}
    if raw and not raw.endswith("\r\n\r\n"):
        raw = raw.rstrip("\r\n") + "\r\n\r\n"
    added = 0
    for pl, en in zip(args[0::2], args[1::2]):
        pl, en = escape(pl), escape(en)
        if pl in known:
            continue
        known.add(pl)
        raw += 'PLK: "%s"\r\nENU: "%s"\r\n\r\n' % (pl, en)
        added += 1
    DICT.write_bytes(b"\xef\xbb\xbf" + raw.encode("utf-8"))
    print("added %d group(s)" % added)


if __name__ == "__main__":
    main(sys.argv[1:])
