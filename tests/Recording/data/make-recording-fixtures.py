#!/usr/bin/env python3
"""Writes the small recording fixtures of the recording tests.

Each file is built here from the format itself (field = 32-bit little-endian
length + text; readable sequence notation; frames with XOR check digits;
the state block as Base64 of UTF-8 INI text), independently of the C++ code
under test. Run it from this folder; the outputs are committed.
"""
import base64
import struct

NAMES = {0x01: "<SOH>", 0x02: "<STX>", 0x03: "<ETX>", 0x04: "<EOT>", 0x05: "<ENQ>", 0x06: "<ACK>",
         0x07: "<BEL>", 0x08: "<BS>", 0x09: "<WCK>", 0x0A: "<LF>", 0x0C: "<FF>", 0x0D: "<CR>",
         0x0E: "<SO>", 0x10: "<DLE>", 0x11: "<DC1>", 0x13: "<DC3>", 0x14: "<DC4>", 0x15: "<NAK>",
         0x17: "<ETB>", 0x18: "<CAN>", 0x1A: "<SUB>", 0x1B: "<ESC>", 0x1C: "<FS>"}


def notation_chars(text):
    out = []
    for ch in text:
        code = ord(ch)
        if 32 <= code <= 122 or code >= 256:
            out.append(ch)
        elif code in NAMES:
            out.append(NAMES[code])
        else:
            out.append("<#$%02X>" % (code & 0xFF))
    return "".join(out)


def notation(data: bytes):
    return notation_chars(data.decode("latin-1"))


def check(payload: bytes):
    value = 0xFF
    for b in payload:
        value ^= b
    return b"%02X" % value


def frame(payload: bytes, with_check=True):
    return b"\x1bP" + payload + (check(payload) if with_check else b"") + b"\x1b\\"


def field(text, utf16=False):
    if utf16:
        data = text.encode("utf-16-le")
        return struct.pack("<i", len(data) // 2) + data
    data = text.encode("cp1250")
    return struct.pack("<i", len(data)) + data


# kinds: 0 send, 1 read, 2 raw, 3 packet, 4 framed send, 5 framed exchange, 6 status byte, 7 status packet
def wire(commands):
    out = b""
    for data, kind, req, resp, pc2 in commands:
        if kind in (2, 6, 7):
            out += data
        else:
            out += frame(data, req)
    return out


def state_block(op):
    lines = ["[Pelmar3]", "Wersja=1", "Id=%d" % op["id"], "TagLegacy=%d" % op["tag"],
             "Odczyt=%d" % op["read"], "Komend=%d" % len(op["commands"])]
    for i, (data, kind, req, resp, pc2) in enumerate(op["commands"]):
        lines += ["K%d.Dane=%s" % (i, notation(data)), "K%d.Typ=%d" % (i, kind),
                  "K%d.ReqCRC=%d" % (i, req), "K%d.RespCRC=%d" % (i, resp), "K%d.PC2=%d" % (i, pc2)]
    lines.append("Stan=%d" % len(op["state"]))
    for i, line in enumerate(op["state"]):
        lines.append("S%d=%s" % (i, notation_chars(line)))
    text = "".join(line + "\r\n" for line in lines)
    return base64.b64encode(text.encode("utf-8")).decode("ascii")


def own_record(op):
    title = op["title"].replace("\r", " ").replace("\n", " ")
    page = op["tag"] if op["tag"] else op["id"]
    out = field("SequenceName = " + title + "\r\n")
    out += field("Interval = %d\r\n" % op["interval"])
    out += field("Sequence = " + notation(wire(op["commands"])) + "\r\n")
    out += field("PageNumber = %d\r\n" % page)
    out += struct.pack("<i", 1)
    out += field("_Pelmar3") + field("object _Pelmar3: TComponent\r\nend\r\n") + field(state_block(op))
    return out


OWN = [
    {"id": 42, "tag": 0, "title": "Wysuw papieru", "interval": 0, "read": 0,
     "commands": [(b"3;1#l", 0, 1, 0, 0)],
     "state": ["[Operacja.TEditCheckView.42]", "ValueEdit=3", "CheckOption=1"]},
    {"id": 123, "tag": 0, "title": "Zażółć\r\ngęślą", "interval": 1500, "read": 1,
     "commands": [(b"#v", 1, 1, 1, 0), (b"\x10", 6, 0, 0, 0), (b"\x1a", 7, 0, 1, 0),
                  (b"1#t\xa5{x}", 4, 0, 0, 1)],
     "state": ["[Operacja.TReadJPKView]", "Nazwa= Łódź ", "Opis=a;b{c}~"]},
]

with open("own.opr", "wb") as f:
    f.write(b"".join(own_record(op) for op in OWN))


def legacy_record(title, interval, sequence, page, controls, utf16=False):
    out = field("SequenceName = " + title + "\r\n", utf16)
    out += field("Interval = %s\r\n" % interval, utf16)
    out += field("Sequence = " + sequence + "\r\n", utf16)
    out += field("PageNumber = %s\r\n" % page, utf16)
    out += struct.pack("<i", len(controls))
    for name, props, extra in controls:
        out += field(name, utf16) + field(props, utf16) + field(extra, utf16)
    return out


FEED_PROPS = ("object FeedLinesCountEd: TEdit\r\n  Left = 8\r\n  Top = 4\r\n  Text = '5'\r\nend\r\n")
CUT_PROPS = ("object CutAfterFeed: TCheckBox\r\n  Caption = 'Obci'#281'cie'\r\n  Checked = True\r\nend\r\n")
GRID_EXTRA = "ColCount = 2\r\nRowCount = 2\r\nCells[0, 1] = abc\r\nCells [1, 1] = d e\r\n"


def legacy_records(utf16):
    # 42: a frame with lower-case check digits (repaired), one without check
    # digits (kept), and an ENQ between them.
    payload = b"5#l"
    lower = b"\x1bP" + payload + check(payload).lower() + b"\x1b\\"
    seq1 = notation(lower + b"\x05" + frame(b"#e", False))
    rec1 = legacy_record("Wysuw papieru", "250", seq1, "42",
                         [("FeedLinesCountEd", FEED_PROPS, ""), ("CutAfterFeed", CUT_PROPS, ""),
                          ("TrsLnLinesSG", "object TrsLnLinesSG: TStringGrid\r\nend\r\n", GRID_EXTRA)], utf16)
    # Page 999 has no operation of its own; the interval is no number.
    rec2 = legacy_record("Stara strona", "x", notation(frame(b"#s")), "999", [], utf16)
    return rec1 + rec2


with open("legacy.opr", "wb") as f:
    f.write(legacy_records(False))
with open("legacy-utf16.opr", "wb") as f:
    f.write(legacy_records(True))

WOP = """[Lista]
Liczba=2

[Operacja.0]
Tytul=Wysuw papieru
Interwal=100
Id=42
TagLegacy=0
Odczyt=0
Komend=1
K0.Dane=3;1#l
K0.Typ=0
K0.ReqCRC=1
K0.RespCRC=0
K0.PC2=0
Stan=2
S0=[Operacja.TEditCheckView.42]
S1=ValueEdit=3

[Operacja.1]
Tytul=Stan kasy
Id=14
Odczyt=1
Komend=1
K0.Dane=#k
K0.Typ=1
Stan=0
"""
with open("list.wop", "wb") as f:
    f.write(WOP.replace("\n", "\r\n").encode("utf-8"))
