#!/usr/bin/env python3
"""Writes the small RVF documents (and the image strip) that the render draw-call goldens read.

Each document holds one kind of item or one edge case of its painting. Pictures other than the
generated bitmaps are the seeds of the picture decoder's fuzz corpus. Running it twice gives the
same bytes. Python 3 standard library only.
"""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "..", "..", "..", "..", "fuzz", "corpus", "picture_fuzz")
CRLF = b"\r\n"
CONTINUES = 1  # the item continues the previous item's paragraph and line (ParaNo -1)


def corpus(name):
    with open(os.path.join(CORPUS, name), "rb") as f:
        return f.read()[1:]  # the first byte picks the decoder's format


def bmp(width, height, pixel):
    """A 24-bit bottom-up BMP; PIXEL(x, y) gives (r, g, b) with y counted from the top."""
    stride = (width * 3 + 3) // 4 * 4
    rows = b""
    for y in reversed(range(height)):
        row = b"".join(bytes((b, g, r)) for r, g, b in (pixel(x, y) for x in range(width)))
        rows += row + b"\0" * (stride - len(row))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 3780, 3780, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(info) + len(rows), 0, 0, 14 + len(info)) + info + rows


def header(style, lines, para=0, options=0, mode=0, rest=""):
    if options & CONTINUES:
        para, options = -1, options & ~CONTINUES
    text = "%d %d %d %d %d 0" % (style, lines, para, options, mode)
    return (text + (" " + rest if rest else "")).encode() + CRLF


def text(s, options=0, style=0):
    return header(style, 1, 0, options) + s.encode() + CRLF


def picture(klass, body, extras=(), options=CONTINUES, kind=-3):
    lines = [b"pic", klass.encode()] + [e.encode() for e in extras] + [body.hex().upper().encode()]
    return header(kind, len(lines), 0, options) + CRLF.join(lines) + CRLF


def line(color, kind, thickness):
    return header(-1, 0, 0, 0, 0, "%d %d %d" % (color, kind, thickness))


def bullet(tag, image, extras=(), hot=None, options=CONTINUES):
    style, rest = (-6, "%d %d" % (tag, image)) if hot is None else (-4, "%d %d %d" % (tag, image, hot))
    lines = [b"b"] + [e.encode() for e in extras]
    return header(style, len(lines), 0, options, 0, rest) + CRLF.join(lines) + CRLF


def label(caption, align, min_width=60, options=CONTINUES):
    lines = [caption, "0", str(min_width), str(align), "no-protect", "lbl"]
    return header(-200, 6, 0, options) + CRLF.join(l.encode() for l in lines) + CRLF


def sequence(name, align, options=CONTINUES):
    lines = [name, "0", "0", "1", "0", "40", str(align), "no-protect", "seq", "(%s)"]
    return header(-202, 10, 0, options) + CRLF.join(l.encode() for l in lines) + CRLF


def footnote(align, note_text, options=CONTINUES):
    note = b"-8 1 3" + CRLF + text(note_text)
    lines = ["0", "30", str(align), "no-protect", "0", "1", "fn"]
    body = CRLF.join(l.encode() for l in lines) + CRLF + note.hex().upper().encode()
    return header(-203, 8, 0, options) + body + CRLF


def document(*records):
    return b"-8 1 3" + CRLF + b"".join(records)


def wide_bitmap(x, y):
    return (200, 40 + x, 120) if y < 25 else (30, 60, 90 + x)


def keyed(x, y):
    # A frame of the key colour (the bottom-left pixel's) around a blue square.
    return (0, 255, 0) if x in (0, 5) or y in (0, 5) else (0, 0, 255)


def strip(x, y):
    # Three 8 x 8 images on white: red, green and blue squares inset by two pixels.
    inside = 2 <= x % 8 < 6 and 2 <= y < 6
    colour = [(255, 0, 0), (0, 160, 0), (0, 0, 255)][x // 8]
    return colour if inside else (255, 255, 255)


INPUTS = {
    "picture_stretch_width": document(
        text("a"), picture("TBitmap", bmp(100, 50, wide_bitmap), ["width=200"])),
    "picture_spacing_own_size": document(
        text("a"), picture("TBitmap", bmp(100, 50, wide_bitmap), ["spacing=4"])),
    "picture_kinds": document(
        text("jpeg"), picture("TJPEGImage", corpus("jpeg_baseline")),
        text("icon"), picture("TIcon", corpus("ico_alpha")),
        text("metafile"), picture("TMetafile", corpus("wmf_placeable"), ["width=60", "height=30"]),
        text("invalid"), picture("TBitmap", b"BM not a bitmap")),
    "picture_transparent": document(
        text("auto"), picture("TBitmap", bmp(6, 6, keyed), ["transparent=1", "tmode=0"]),
        text("fixed"), picture("TBitmap", bmp(6, 6, keyed), ["transparent=1", "tmode=1", "tcolor=16711680"]),
        text("off"), picture("TBitmap", bmp(6, 6, keyed))),
    "picture_huge_sizes": document(
        text("a"), picture("TBitmap", bmp(4, 4, keyed), ["width=2147483647", "height=10", "spacing=0"]),
        text("b"), picture("TBitmap", bmp(4, 4, keyed), ["width=2147483647", "height=2147483647",
                                                         "spacing=2147483647"])),
    "line_single": document(text("above"), line(255, 0, 1), text("below")),
    "line_kinds": document(
        text("kinds"), line(255, 0, 1), line(255, 1, 3), line(255, 2, 3), line(255, 3, 1), line(255, 3, 2),
        line(255, 3, 3), line(255, 4, 1), line(255, 4, 2), line(255, 4, 3), line(255, 7, 2),
        line(536870911, 0, 2), line(255, 3, 0), line(255, 4, 0)),
    "bullets": document(
        text("b"), bullet(5, 0), bullet(5, 2, ["spacing=3"]), bullet(5, 1, hot=2), bullet(9, 0)),
    "captions": document(
        text("labels"), label("L", 0), label("R", 1), label("C", 2),
        text("sequences", 0), sequence("Fig", 0), sequence("Fig", 1), sequence("Fig", 2),
        text("notes", 0), footnote(0, "first"), footnote(1, "second"), footnote(2, "third")),
    "every_kind": document(
        text("text"), picture("TBitmap", bmp(6, 6, keyed)), bullet(5, 0), bullet(5, 1, hot=2),
        header(-12, 0, 0, CONTINUES), label("L", 0), sequence("Fig", 0), footnote(0, "note"),
        line(255, 0, 1), line(255, 3, 2), text("end")),
}


def main():
    for name, data in INPUTS.items():
        with open(os.path.join(HERE, name + ".rvf"), "wb") as f:
            f.write(data)
    with open(os.path.join(HERE, "strip.bmp"), "wb") as f:
        f.write(bmp(24, 8, strip))


if __name__ == "__main__":
    main()
