#!/usr/bin/env python3
"""Writes the profile fuzzer's seed inputs into corpus/ (input format: profile_harness.h)."""
import pathlib
import struct

CAPACITIES = [-2**31, -1000, 125, 1000, 4096, 65536, 16777216, 2**31 - 1]


def text(s):
    if all(ord(c) <= 0xFF for c in s):
        data = s.encode("latin-1")
        assert len(data) < 0x80
        return bytes([len(data)]) + data
    data = s.encode("utf-16-le", "surrogatepass")
    assert len(data) // 2 < 0x80
    return bytes([0x80 | len(data) // 2]) + data


def read(section, key, default="", capacity=125):
    code = 0xF8 + CAPACITIES.index(capacity) if capacity in CAPACITIES else capacity + 8
    assert 0 <= code < 0xF8 or capacity in CAPACITIES
    return b"\x00" + text(section) + text(key) + text(default) + bytes([code])


def write(section, key, value):
    return b"\x01" + text(section) + text(key) + text(value)


def seed(file, *ops):
    if file is None:
        return struct.pack("<H", 0x8000) + b"".join(ops)
    return struct.pack("<H", len(file)) + file + b"".join(ops)


VB_INI = (b"; Visual Basic settings\r\n[Visual Basic]\r\nvbpath=C:\\VB\r\nRecentFile1=C:\\WORK\\TOOL.MAK\r\n"
          b"RecentFile2=C:\\VB\\SAMPLES\\CALC.MAK\r\nRecentFile3=\r\nRecentFile4 = \"D:\\OLD PROJ\\A.MAK\" \r\n"
          b"\r\n[Add-Ins]\r\nMSAccess=0\r\n\r\n[Colors]\r\nBackColor=&H8000000F&\r\n")
QBAR_INI = (b"[Settings]\nMinimize=1\nVBINI=0\nEXELevel=2\nReload=1\nCount=2\nOption1=/opt/vb/bin/vb\n"
            b"Option2=\nOption3=/home/me/bin/vb-wine\nMAK1=C:\\WORK\\TOOL.MAK\nMAK2=  D:\\BIG.MAK\n")
SEEDS = {
    "vb_ini_crlf": seed(VB_INI,
                        read("Visual Basic", "vbpath"), read("visual basic", "RECENTFILE4", "", 8),
                        read("Visual Basic", "RecentFile3", "none  "), read("Colors", "BackColor", "", 0),
                        write("Visual Basic", "RecentFile1", "C:\\NEW\\ONE.MAK"),
                        write("Visual Basic", "RecentFile5", "E:\\X.MAK"), write("Fonts", "Size", "8"),
                        read("Visual Basic", "RecentFile5")),
    "vb_ini_windows_1252": seed(b"[Visual Basic]\r\nvbpath=C:\\Programme\\M\xfcller VB\r\nRecentFile1=C:\\\x80uro\\\x81.MAK\r\n"
                                b"[Stra\xdfe]\r\nk=v\r\n",
                                read("Visual Basic", "vbpath"), read("STRASSE", "k"), read("Straße", "K", "", 1),
                                write("Visual Basic", "RecentFile2", "C:\\Jürgen\\€ 日本 \U0001F600.MAK"),
                                write("Straße", "neu", "\ud800 lone"), write("Visual Basic", "\u20acuro", "1"),
                                write("Visual Basic", "日本", "2"), write("日本", "k", "3"),
                                read("Visual Basic", "RecentFile2"), read("visual basic", "\u20acURO")),
    "qbar_ini_lf": seed(QBAR_INI,
                        read("Settings", "Count", "0", 1), read("Settings", "MAK2", "", -1),
                        read("Settings", "Option3", "", 2**31 - 1), read("Settings", "Option2", "x", -2**31),
                        write("Settings", "MAK3", "E:\\THIRD.MAK"), write("Settings", "Count", "3"),
                        write("Settings", "Option2", "  /usr/bin/vb  "), read("Settings", "MAK3", "", 4)),
    "qbar_duplicates": seed(b"[Settings]\r\nCount=1\r\nCount=5\r\n[Other]\r\nx=1\r\n[Settings]\r\nMAK1=A.MAK\r\n"
                            b"[settings]\r\nMAK2=B.MAK\r\n",
                            read("Settings", "Count"), read("Settings", "MAK1", "gone"),
                            write("Settings", "Count", "2"), write("Settings", "MAK1", "C.MAK"),
                            write("Other", "y", "2"), read("Settings", "MAK1")),
    "qbar_open_end": seed(b"[Settings]\r\nMinimize=0\r\nCount=0",
                          write("Settings", "MAK1", "X.MAK"), write("New Section", "k", "v"),
                          read("Settings", "MAK1")),
    "qbar_open_section_line": seed(b"; hand-made\n[Settings]",
                                   write("Settings", "Reload", "1"), read("Settings", "Reload")),
    "empty_file": seed(b"", write("Settings", "Count", "0"), write("Settings", "MAK1", "A.MAK"),
                       read("Settings", "MAK1", "", 3)),
    "no_file": seed(None, read("Settings", "Count", "7 ", 125), write("Settings", "Count", "1"),
                    read("Settings", "Count")),
    "awkward_values": seed(b"[Settings]\r\nMAK1=A.MAK\r\n",
                           write("Settings", "MAK1", "a\r\nMAK2=b\nc\rd"), write("Settings", "NUL", "ab\0cd"),
                           write("Settings", " spaced ", "  =[;  "), write("Settings", "q", "\"quoted\""),
                           write("Settings", "t", "\ttabs\t"), write("Settings", "k=v", "x"),
                           write("Settings", "[k", "x"), write("Settings", ";k", "x"), write("S]", "k", "x"),
                           write("", "k", "x"), write("Settings", "", "x"), write("Settings", "a\nb", "x"),
                           write("\ud800", "k", "x"), write("Settings", "\udc00", "x"), write("日本", "キー", "値"),
                           write(" Settings ", "MAK1", " back "), read("Settings", "NUL"),
                           read("Settings", "spaced"), read("Settings", "q")),
    "bom_and_cr": seed(b"\xef\xbb\xbf[Settings]\rCount=1\r;c\r\r[B]\rk='v'\r",
                       read("Settings", "Count"), read("B", "k"), write("Settings", "MAK1", "M\u00fcller"),
                       write("B", "k", "w"), read("Settings", "MAK1")),
    "qbar_utf16_le": seed("\ufeff; M\u00fcller\r\n[Settings]\r\nMAK1=C:\\J\u00fcrgen \U0001F600.MAK\r\n".encode("utf-16-le"),
                          read("Settings", "MAK1"), write("Settings", "MAK1", "日本"), write("Settings", "Count", "1"),
                          write("Other", "k", "\u20ac"), read("Settings", "MAK1")),
    "qbar_utf16_be": seed("\ufeff[Settings]\nCount=0".encode("utf-16-be"),
                          write("Settings", "MAK1", "\u00e9"), read("Settings", "MAK1")),
    "qbar_utf16_broken": seed("\ufeff[Settings]\r\nk=v\r\n".encode("utf-16-le") + b"\x00\xd8x",
                              read("Settings", "k"), write("Settings", "k", "w")),
    "qbar_utf32_be": seed("\ufeff[Settings]\r\nk=\u00fc\r\n".encode("utf-32-be"),
                          read("Settings", "k"), write("Settings", "k", "\U0001F600"), write("S", "j", "1")),
    "long_values": seed(b"[S]\r\nk=" + b"x" * 200 + b"\r\n",
                        read("S", "k", "", 125), read("S", "k", "", 1000),
                        write("S", "k", "y" * 120 + "\U0001F600"), read("S", "k", "", 122), read("S", "k", "", 123)),
}

if __name__ == "__main__":
    out = pathlib.Path(__file__).resolve().parent / "corpus"
    out.mkdir(exist_ok=True)
    for name, data in SEEDS.items():
        (out / name).write_bytes(data)
