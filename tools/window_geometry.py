#!/usr/bin/env python3
"""The window's geometry as the memory file (CONF) holds it: QWidget::saveGeometry's bytes,
which QSettings writes as @ByteArray(...) with C-like escapes.

usage: window_geometry.py CONF            prints the frame's width and height, the restored
                                          (normal) width and height, and 1 when maximized
       window_geometry.py --restore CONF  rewrites CONF so the next start is not maximized
"""
import re
import struct
import sys

LINE = re.compile(r'^geometry="?@ByteArray\((.*)\)"?$', re.M)
ESCAPES = {"0": 0, "a": 7, "b": 8, "f": 12, "n": 10, "r": 13, "t": 9, "v": 11}
MAXIMIZED = 44  # after the magic, the version, the frame, the normal rectangle and the screen


def unescape(text):
    out = bytearray()
    i = 0
    while i < len(text):
        if text[i] != "\\":
            out += text[i].encode("latin-1")
            i += 1
        elif text[i + 1] == "x":
            digits = re.match(r"[0-9a-fA-F]{1,2}", text[i + 2:]).group(0)
            out.append(int(digits, 16))
            i += 2 + len(digits)
        else:
            out.append(ESCAPES.get(text[i + 1], ord(text[i + 1])))
            i += 2
    return bytes(out)


def escape(data):
    # Every byte outside plain ASCII letters as \xHH, so no hex digit can run into an escape.
    return "".join(chr(b) if chr(b).isalpha() and b < 0x80 and chr(b) not in "abcdefABCDEF"
                   else "\\x%x" % b for b in data)


def read(path):
    with open(path, encoding="utf-8") as conf:
        text = conf.read()
    match = LINE.search(text)
    if not match:
        sys.exit("window_geometry: no geometry in " + path)
    data = unescape(match.group(1))
    if struct.unpack(">IH", data[:6]) < (0x1D9D0CB, 2):
        sys.exit("window_geometry: not a saved geometry")
    return text, match, data


def main():
    restore = sys.argv[1] == "--restore"
    path = sys.argv[-1]
    text, match, data = read(path)
    if restore:
        # The frame becomes the restored rectangle, as a window saved while restored has it.
        data = data[:8] + data[24:40] + data[24:MAXIMIZED] + b"\0" + data[MAXIMIZED + 1:]
        line = 'geometry="@ByteArray(%s)"' % escape(data)
        with open(path, "w", encoding="utf-8") as conf:
            conf.write(text[:match.start()] + line + text[match.end():])
        return
    size = lambda r: "%d %d" % (r[2] - r[0] + 1, r[3] - r[1] + 1)
    print(size(struct.unpack(">4i", data[8:24])), size(struct.unpack(">4i", data[24:40])),
          1 if data[MAXIMIZED] else 0)


main()
