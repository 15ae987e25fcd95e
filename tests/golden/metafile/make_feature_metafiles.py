"""Small metafiles, one drawing feature each, whose playback tests/platform/picture compares with
the calls in expected/ and scripts/check-metafiles-libreoffice with another renderer. Python 3
standard library only; writes them into the folder given (default: inputs/ beside this file).
With --bombs it writes the oversized-bitmap files of the metafile fuzz corpus instead."""

import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "sample"))
from sample_metafiles import Emf, Wmf, colorref, dib  # noqa: E402

RED, BLUE, GREEN = colorref(200, 30, 30), colorref(40, 70, 200), colorref(40, 150, 60)


def emf_base():
    """120 x 90 pixels, one logical unit a pixel, a blue solid brush and a black pen."""
    e = Emf(120, 90)
    brush = e.handle()
    e.record(39, struct.pack("<4I", brush, 0, BLUE, 0))
    e.ints(37, brush)
    return e


def emf_region(rects):
    """RGNDATA of rectangles (left, top, right, bottom)."""
    xs = [r[0] for r in rects] + [r[2] for r in rects]
    ys = [r[1] for r in rects] + [r[3] for r in rects]
    header = struct.pack("<4I4i", 32, 1, len(rects), 16 * len(rects), min(xs), min(ys), max(xs), max(ys))
    return header + b"".join(struct.pack("<4i", *r) for r in rects)


def clip_exclude_wmf():
    """A hole excluded from the clip: the rectangle is drawn around it."""
    w = Wmf()
    brush = w.brush(0, BLUE)
    w.words(0x012D, brush)
    w.words(0x0415, 40, 30, 80, 60)                 # ExcludeClipRect
    w.words(0x041B, 10, 10, 110, 80)                # Rectangle
    return w.bytes((0, 0, 120, 90), 96)


def clip_saved_emf():
    """A clip set inside SaveDC holds until RestoreDC; the second rectangle is whole."""
    e = emf_base()
    e.ints(33)                                      # SaveDC
    e.ints(30, 20, 20, 60, 60)                      # IntersectClipRect
    e.ints(43, 10, 10, 70, 70)
    e.ints(34, -1)                                  # RestoreDC
    e.ints(43, 80, 10, 110, 80)
    return e.bytes()


def clip_twice_emf():
    """Two intersections in a row leave their overlap."""
    e = emf_base()
    e.ints(30, 10, 10, 70, 70)
    e.ints(30, 40, 30, 110, 80)
    e.ints(43, 0, 0, 120, 90)
    return e.bytes()


def clip_saved_twice_emf():
    """Two intersections in a row inside SaveDC leave their overlap until RestoreDC; the band
    drawn after it is whole."""
    e = emf_base()
    e.ints(33)                                      # SaveDC
    e.ints(30, 10, 10, 70, 70)                      # IntersectClipRect
    e.ints(30, 40, 30, 110, 80)                     # and again
    e.ints(43, 0, 0, 120, 90)
    e.ints(34, -1)                                  # RestoreDC
    e.ints(43, 5, 80, 115, 88)
    return e.bytes()


def clip_path_emf():
    """An ellipse path as the clip: the rectangle over its left half shows a half-ellipse."""
    e = emf_base()
    e.ints(59)                                      # BeginPath
    e.ints(42, 10, 10, 110, 80)                     # Ellipse
    e.ints(60)                                      # EndPath
    e.ints(67, 1)                                   # SelectClipPath, and
    e.ints(43, 0, 0, 60, 90)
    return e.bytes()


def clip_region_emf(mode):
    """Two overlapping rectangles as the clip region in one combination mode, after a first
    clip rectangle; a rectangle over everything shows what the combination left."""
    def make():
        e = emf_base()
        e.ints(30, 10, 10, 90, 70)
        region = emf_region([(40, 20, 110, 50), (40, 50, 70, 85)])
        e.record(75, struct.pack("<II", len(region), mode) + region)   # ExtSelectClipRgn
        e.ints(43, 0, 0, 120, 90)
        return e.bytes()
    return make


def slot_rule_wmf():
    """A deleted pen's slot goes to the next object made: the thick red pen lands in slot 0."""
    w = Wmf()
    thin = w.pen(0, 1, BLUE)                        # slot 0
    w.brush(1, 0)                                   # slot 1, hollow
    w.words(0x012D, 1)
    w.words(0x01F0, thin)                           # slot 0 free again
    w.record(0x02FA, struct.pack("<HhhI", 0, 6, 0, RED))   # takes slot 0, not 2
    w.words(0x012D, 0)
    w.words(0x041B, 20, 20, 100, 70)
    return w.bytes((0, 0, 120, 90), 96)


def arc_emf(clockwise):
    """Arc, chord and pie from the same points, counter-clockwise (the default) or clockwise."""
    def make():
        e = emf_base()
        if clockwise:
            e.ints(57, 2)                           # SetArcDirection clockwise
        e.ints(45, 5, 5, 45, 45, 45, 25, 25, 5)     # Arc
        e.ints(46, 45, 5, 85, 45, 85, 25, 65, 5)    # Chord
        e.ints(47, 5, 45, 45, 85, 45, 65, 25, 45)   # Pie
        return e.bytes()
    return make


def ext_pen(e, style, width, color):
    """A pen made by ExtCreatePen (geometric when STYLE has 0x10000), selected."""
    h = e.handle()
    e.record(95, struct.pack("<5I6I", h, 0, 0, 0, 0, style, width, 0, color, 0, 0))
    e.ints(37, h)
    return h


def pen_frame_emf(style):
    """A 6-pixel pen around a hollow rectangle and an ellipse: centred on the outline, or inside
    the bounds for an inside-frame pen."""
    def make():
        e = emf_base()
        ext_pen(e, 0x10000 | style, 6, RED)
        e.record(37, struct.pack("<I", 0x80000005))  # hollow stock brush
        e.ints(43, 15, 15, 55, 75)
        e.ints(42, 65, 15, 105, 75)
        return e.bytes()
    return make


def pen_wide_null_emf():
    """An 8-pixel pen around two rectangles with one drawn by the null pen between them: the
    wide outlines straddle their edges; the null pen's fill ends a pixel short on the right
    and bottom."""
    e = emf_base()
    pen = e.handle()
    e.record(38, struct.pack("<5I", pen, 0, 8, 0, RED))   # CreatePen, solid, 8 wide
    e.ints(37, pen)
    e.ints(43, 10, 15, 40, 75)
    e.record(37, struct.pack("<I", 0x80000008))    # null stock pen
    e.ints(43, 45, 15, 75, 75)
    e.ints(37, pen)
    e.ints(43, 80, 15, 110, 75)
    return e.bytes()


def pen_ends_emf(kind):
    """Three bent lines with a 10-pixel geometric pen: round, square and flat ends (each with the
    matching join), or round, bevel and mitre joins."""
    def make():
        e = emf_base()
        for k, bits in enumerate((0x0000, 0x0100, 0x0200) if kind == "caps" else (0x0000, 0x1000, 0x2000)):
            ext_pen(e, 0x10000 | bits, 10, [RED, GREEN, BLUE][k])
            e.poly32(4, [(15 + 35 * k, 75), (30 + 35 * k, 20), (40 + 35 * k, 75)])
        return e.bytes()
    return make


def escapement_emf(tenths):
    """Text whose font runs at TENTHS of a degree, on its baseline, centred on the middle."""
    def make():
        e = emf_base()
        h = e.handle()
        name = ("Arial".encode("utf-16-le") + b"\0" * 64)[:64]
        e.record(82, struct.pack("<Iiiiii8B", h, -16, 0, tenths, tenths, 400, 0, 0, 0, 0, 0, 0, 0, 0) + name)
        e.ints(37, h)
        e.ints(18, 1)                               # transparent background
        e.ints(22, 6 | 24)                          # centred on the baseline
        e.text(60, 45, "Turned")
        return e.bytes()
    return make


def pattern_emf():
    """An 8 x 8 checked pattern brush filling a rectangle and an ellipse, tiled from the
    picture's corner."""
    e = emf_base()
    pattern = dib(8, 8, lambda x, y: (200, 30, 30) if (x // 4 + y // 4) % 2 else (250, 240, 160))
    info, bits = pattern[:40], pattern[40:]
    h = e.handle()
    e.record(94, struct.pack("<6I", h, 0, 32, len(info), 32 + len(info), len(bits)) + info + bits)
    e.ints(37, h)
    e.ints(43, 10, 10, 60, 80)
    e.ints(42, 65, 10, 115, 80)
    return e.bytes()


def poly_draw_emf():
    """PolyDraw: a moved-to triangle closed by its last line's flag, then a curve; and AngleArc
    from the current position, a half circle counter-clockwise."""
    e = emf_base()
    pts = [(10, 70), (40, 20), (70, 70), (80, 10), (110, 10), (110, 40), (90, 40)]
    types = [6, 2, 2 | 1, 6, 4, 4, 4]
    e.record(92, struct.pack("<4iI", 0, 0, 0, 0, len(pts)) + b"".join(struct.pack("<hh", *p) for p in pts) +
             bytes(types))
    e.ints(27, 20, 85)                                  # MoveToEx
    e.record(41, struct.pack("<iiIff", 60, 85, 15, 180.0, -180.0))   # AngleArc, clockwise half
    return e.bytes()


def blit_mirrored_emf():
    """The same bitmap upright and with the destination's width and height negative: mirrored
    both ways."""
    e = emf_base()
    tile = dib(16, 16, lambda x, y: [(200, 40, 40), (40, 160, 60), (40, 80, 200), (230, 180, 30)][
        (y >= 8) * 2 + (x >= 8)])
    e.stretch_dib(10, 10, 40, 40, tile)
    e.stretch_dib(110, 80, -40, -40, tile)
    return e.bytes()


def clip_region_wmf():
    """A region of two scans (an L shape) selected as the clip, then moved right by 10 units."""
    w = Wmf()
    scans = [(10, 40, [(10, 100)]), (40, 80, [(10, 50)])]
    body = b"".join(struct.pack("<Hhh", 2 * len(xs), top, bottom) + b"".join(struct.pack("<hh", *x) for x in xs) +
                    struct.pack("<H", 2 * len(xs)) for top, bottom, xs in scans)
    w.create(0x06FF, struct.pack("<HHIHHH4h", 0, 6, 0, 22 + len(body), len(scans), 10, 10, 10, 100, 80) + body)
    brush = w.brush(0, BLUE)
    w.words(0x012D, brush)
    w.words(0x012D, 0)                              # the region: the clip
    w.words(0x0220, 10, 0)                          # OffsetClipRgn
    w.words(0x041B, 0, 0, 120, 90)
    return w.bytes((0, 0, 120, 90), 96)


def map_moved_emf():
    """MM_ANISOTROPIC, two logical units a pixel, the window's origin moved up and left: the
    rectangle from the window's origin lands in the top-left corner, (0, 0)-(60, 50), and the
    ellipse after it at (60, 50)-(110, 80)."""
    e = emf_base()
    e.ints(17, 8)                                   # SetMapMode anisotropic
    e.ints(9, 240, 180)                             # SetWindowExtEx
    e.ints(11, 120, 90)                             # SetViewportExtEx
    e.ints(10, -20, -40)                            # SetWindowOrgEx
    e.ints(43, -20, -40, 100, 60)
    e.ints(42, 100, 60, 200, 120)
    return e.bytes()


def map_moved_wmf():
    """A window of 180 x 240 units from (50, 100) on the 120 x 90 picture: the rectangle from
    the window's origin to (160, 340) covers (0, 0)-(73, 90) (73.3 rounded)."""
    w = Wmf()
    brush = w.brush(0, BLUE)
    w.words(0x012D, brush)
    w.words(0x0103, 8)                              # SetMapMode anisotropic
    w.words(0x020B, 50, 100)                        # SetWindowOrg
    w.words(0x020C, 180, 240)                       # SetWindowExt
    w.words(0x041B, 50, 100, 160, 340)
    return w.bytes((0, 0, 120, 90), 96)


def rop2_emf():
    """Red rectangles across a blue band in the mixes that read the pixels below: exclusive-or,
    not, and, or, not-copy and not-exclusive-or; the band shows through each as that mix of
    red and blue, white as that mix of red and white."""
    e = emf_base()
    e.ints(43, 0, 30, 120, 60)                      # the blue band, copied
    pen = e.handle()
    e.record(38, struct.pack("<5I", pen, 0, 1, 0, RED))
    e.ints(37, pen)
    brush = e.handle()
    e.record(39, struct.pack("<4I", brush, 0, RED, 0))
    e.ints(37, brush)
    for k, mix in enumerate((7, 6, 9, 15, 4, 10)):
        e.ints(20, mix)                             # SetROP2
        e.ints(43, 5 + 19 * k, 10, 20 + 19 * k, 80)
    e.ints(20, 13)
    e.ints(43, 5, 82, 115, 88)                      # copied again
    return e.bytes()


def palette_emf():
    """Colours by palette index: from a palette of three made and selected (a green brush, an
    orange pen, index 7 past its end black), then from the default palette after selecting the
    stock one (index 13 red, 16 blue); a palette-relative colour is the colour it names."""
    e = emf_base()
    pal = e.handle()
    entries = [(250, 240, 200), (40, 150, 60), (240, 140, 20)]
    e.record(49, struct.pack("<IHH", pal, 0x300, len(entries)) + b"".join(struct.pack("<4B", *c, 0) for c in entries))
    e.ints(48, pal)                                 # SelectPalette
    pen = e.handle()
    e.record(38, struct.pack("<5I", pen, 0, 1, 0, 0x01000002))
    e.ints(37, pen)
    for k, index in enumerate((1, 7)):
        brush = e.handle()
        e.record(39, struct.pack("<4I", brush, 0, 0x01000000 | index, 0))
        e.ints(37, brush)
        e.ints(43, 5 + 28 * k, 5, 30 + 28 * k, 40)
    e.record(48, struct.pack("<I", 0x8000000F))      # the default palette
    for k, colour in enumerate((0x0100000D, 0x01000010, 0x02C81E1E)):
        brush = e.handle()
        e.record(39, struct.pack("<4I", brush, 0, colour, 0))
        e.ints(37, brush)
        e.ints(43, 5 + 28 * k, 50, 30 + 28 * k, 85)
    return e.bytes()


def palette_wmf():
    """A palette of two made and selected; a brush of index 1 fills the rectangle light blue."""
    w = Wmf()
    w.create(0x00F7, struct.pack("<HH", 0x300, 2) + struct.pack("<4B", 250, 240, 200, 0) +
             struct.pack("<4B", 150, 200, 250, 0))
    w.words(0x0234, 0)                              # SelectPalette
    brush = w.brush(0, 0x01000001)
    w.words(0x012D, brush)
    w.words(0x041B, 10, 10, 110, 80)
    return w.bytes((0, 0, 120, 90), 96)


def ddb_blit_wmf():
    """Blits of device-dependent bitmaps: a one-bit 16 x 8 checker drawn in the text colour
    (0 bits, red) and the background colour (1 bits, yellow), then a 24-bit 2 x 2 bitmap
    stretched four times over."""
    w = Wmf()
    w.record(0x0209, struct.pack("<I", RED))        # SetTextColor
    w.record(0x0201, struct.pack("<I", colorref(250, 220, 60)))   # SetBkColor
    rows = b"".join(bytes([0xF0 if (y // 4) % 2 == 0 else 0x0F, 0xF0 if (y // 4) % 2 == 0 else 0x0F]) for y in range(8))
    mono = struct.pack("<hhhhBB", 0, 16, 8, 2, 1, 1) + rows
    w.record(0x0922, struct.pack("<I6h", 0x00CC0020, 0, 0, 8, 16, 10, 10)[::1] + mono)
    colour = struct.pack("<hhhhBB", 0, 2, 2, 8, 1, 24)
    colour += bytes([200, 70, 40, 60, 150, 40]) + b"\0\0"   # blue, green (blue, green, red bytes)
    colour += bytes([30, 30, 200, 240, 240, 240]) + b"\0\0" # red, white
    w.record(0x0B23, struct.pack("<I8h", 0x00CC0020, 2, 2, 0, 0, 40, 40, 30, 60) + colour)
    return w.bytes((0, 0, 120, 90), 96)


FEATURES = [
    ("clip_exclude.wmf", clip_exclude_wmf),
    ("clip_saved.emf", clip_saved_emf),
    ("clip_twice.emf", clip_twice_emf),
    ("clip_saved_twice.emf", clip_saved_twice_emf),
    ("clip_path.emf", clip_path_emf),
    ("clip_region_and.emf", clip_region_emf(1)),
    ("clip_region_or.emf", clip_region_emf(2)),
    ("clip_region_xor.emf", clip_region_emf(3)),
    ("clip_region_diff.emf", clip_region_emf(4)),
    ("clip_region_copy.emf", clip_region_emf(5)),
    ("clip_region.wmf", clip_region_wmf),
    ("slot_rule.wmf", slot_rule_wmf),
    ("arc_counterclockwise.emf", arc_emf(False)),
    ("arc_clockwise.emf", arc_emf(True)),
    ("pen_centred.emf", pen_frame_emf(0)),
    ("pen_inside_frame.emf", pen_frame_emf(6)),
    ("pen_wide_null.emf", pen_wide_null_emf),
    ("pen_caps.emf", pen_ends_emf("caps")),
    ("pen_joins.emf", pen_ends_emf("joins")),
    ("text_escapement_0.emf", escapement_emf(0)),
    ("text_escapement_45.emf", escapement_emf(450)),
    ("text_escapement_90.emf", escapement_emf(900)),
    ("brush_pattern.emf", pattern_emf),
    ("poly_draw.emf", poly_draw_emf),
    ("blit_mirrored.emf", blit_mirrored_emf),
    ("map_moved.emf", map_moved_emf),
    ("map_window_moved.wmf", map_moved_wmf),
    ("rop2_mixes.emf", rop2_emf),
    ("palette.emf", palette_emf),
    ("palette_two.wmf", palette_wmf),
    ("blit_device_bitmap.wmf", ddb_blit_wmf),
]


def rle8_dib(width, height):
    """An 8-bit run-length bitmap of WIDTH x HEIGHT: one run, then the end of the bitmap, padded
    to the fewest bytes the decoder accepts for that many pixels."""
    bits = bytes([min(width, 255), 1]) + b"\x00\x01"
    bits += b"\x00" * (width * height // 1024 + 1 - len(bits))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 1, len(bits), 0, 0, 2, 0)
    return info + struct.pack("<II", 0x0000FF, 0xFF0000) + bits


def bomb_wmf(count, width, height):
    """COUNT StretchDIB records each carrying a run-length bitmap of WIDTH x HEIGHT pixels."""
    w = Wmf()
    dib = rle8_dib(width, height)
    for _ in range(count):
        w.record(0x0F43, struct.pack("<IHhhhhhhhh", 0x00CC0020, 0, height, width, 0, 0, 90, 120, 0, 0) + dib)
    return w.bytes((0, 0, 120, 90), 96)


def main():
    args = [a for a in sys.argv[1:] if a != "--bombs"]
    if "--bombs" in sys.argv:
        folder = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                                   "fuzz", "corpus", "metafile_fuzz")
        # Fuzz inputs start with two bytes that pick the target's size.
        for name, data in [("bomb_bitmap_huge", bomb_wmf(2, 10000, 10000)),
                           ("bomb_bitmaps_many", bomb_wmf(8, 4096, 2048))]:
            with open(os.path.join(folder, name), "wb") as f:
                f.write(b"\x1e\x16" + data)
        return
    folder = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "inputs")
    os.makedirs(folder, exist_ok=True)
    for name, make in FEATURES:
        with open(os.path.join(folder, name), "wb") as f:
            f.write(make())


if __name__ == "__main__":
    main()
