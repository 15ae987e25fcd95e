"""Metafiles for the demo snapshots, written record by record: a placeable Windows metafile with
every drawing record the view plays, a plain one, and an enhanced metafile with world transforms,
paths, bitmaps and an EMF+ comment. Python 3 standard library only; running this file writes
them to the folder given (the metafile check compares them with another renderer)."""

import math
import os
import struct
import sys

from sample_pictures import bmp

# Set by --comparable: leave out what another renderer is known to draw unlike Windows (hatched
# brushes, mix modes, round rectangles of enhanced metafiles, EMF+ comments, after which it
# draws the EMF+ records alone), so that the rest can be compared.
COMPARABLE = False


def gbk(text):
    return text.encode("gbk")


def dib(width, height, pixel):
    """A bitmap without its 14-byte file header, as metafiles embed it."""
    return bmp(width, height, pixel)[14:]


def tile_pixel(x, y):
    # Four coloured quarters and a white cross, so that a flipped or cropped blit shows.
    if x in (7, 8) or y in (7, 8):
        return (255, 255, 255)
    return [(200, 40, 40), (40, 160, 60), (40, 80, 200), (230, 180, 30)][(y >= 8) * 2 + (x >= 8)]


def colorref(r, g, b):
    return r | g << 8 | b << 16


# --- Windows metafiles ------------------------------------------------------------------------

class Wmf:
    """Records of a Windows metafile; parameters are given in the order the call takes them and
    stored last first, as the format keeps them."""

    def __init__(self):
        self.records = []
        self.objects = 0

    def record(self, function, payload=b""):
        if len(payload) % 2:
            payload += b"\0"
        self.records.append(struct.pack("<IH", 3 + len(payload) // 2, function) + payload)

    def words(self, function, *values):
        self.record(function, struct.pack("<%dh" % len(values), *reversed(values)))

    def create(self, function, payload):
        self.record(function, payload)
        self.objects += 1
        return self.objects - 1

    def pen(self, style, width, color):
        return self.create(0x02FA, struct.pack("<HhhI", style, width, 0, color))

    def brush(self, style, color, hatch=0):
        return self.create(0x02FC, struct.pack("<HIH", style, color, hatch))

    def font(self, height, face, charset=0, weight=400, italic=0, underline=0):
        name = (gbk(face) + b"\0" * 32)[:32]
        return self.create(0x02FB, struct.pack("<hhhhhBBBBBBBB", height, 0, 0, 0, weight, italic, underline,
                                               0, charset, 0, 0, 0, 0) + name)

    def text_out(self, x, y, text):
        data = gbk(text)
        self.record(0x0521, struct.pack("<H", len(data)) + data + b"\0" * (len(data) % 2) +
                    struct.pack("<hh", y, x))

    def ext_text_out(self, x, y, text, dx=None, options=0, rect=None):
        data = gbk(text)
        out = struct.pack("<hhHH", y, x, len(data), options)
        if rect:
            out += struct.pack("<hhhh", *rect)
        out += data + b"\0" * (len(data) % 2)
        if dx:
            out += struct.pack("<%dh" % len(dx), *dx)
        self.record(0x0A32, out)

    def points(self, function, pts):
        self.record(function, struct.pack("<H", len(pts)) + b"".join(struct.pack("<hh", *p) for p in pts))

    def poly_polygon(self, figures):
        out = struct.pack("<H", len(figures)) + b"".join(struct.pack("<H", len(f)) for f in figures)
        out += b"".join(struct.pack("<hh", *p) for f in figures for p in f)
        self.record(0x0538, out)

    def bytes(self, bbox=None, units_per_inch=1440):
        body = b"".join(self.records) + struct.pack("<IH", 3, 0)
        largest = max(len(r) // 2 for r in self.records)
        header = struct.pack("<HHHIHIH", 1, 9, 0x0300, (18 + len(body)) // 2, self.objects, largest, 0)
        if bbox is None:
            return header + body
        placeable = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, *bbox, units_per_inch, 0)
        checksum = 0
        for (word,) in struct.iter_unpack("<H", placeable):
            checksum ^= word
        return placeable + struct.pack("<H", checksum) + header + body


def star(cx, cy, r):
    return [(int(cx + r * math.sin(k * 4 * math.pi / 5)), int(cy - r * math.cos(k * 4 * math.pi / 5)))
            for k in range(5)]


def shapes_wmf():
    """240 x 160 pixels: every shape record, the object table, clipping, text and bitmaps."""
    w = Wmf()
    w.words(0x0103, 8)                      # SetMapMode anisotropic
    w.words(0x020B, 0, 0)                   # SetWindowOrg
    w.words(0x020C, 3600, 2400)             # SetWindowExt
    blue_pen = w.pen(0, 30, colorref(30, 60, 160))
    yellow = w.brush(0, colorref(255, 240, 150))
    hatched = w.brush(0 if COMPARABLE else 2, colorref(40, 140, 60), 5)
    latin = w.font(-240, "Arial", 0, 700)
    chinese = w.font(-300, "宋体", 134)
    w.create(0x00F7, struct.pack("<HH", 0x300, 1) + struct.pack("<BBBB", 255, 0, 0, 0))  # a palette
    dotted = w.pen(2, 0, colorref(200, 0, 0))
    w.words(0x012D, blue_pen)
    w.words(0x012D, yellow)
    w.words(0x041B, 100, 100, 1100, 800)            # Rectangle
    w.words(0x012D, hatched)
    w.words(0x0418, 1250, 100, 2250, 800)           # Ellipse
    w.words(0x012D, yellow)
    w.words(0x061C, 2400, 100, 3500, 800, 400, 300)  # RoundRect
    w.words(0x0817, 100, 900, 900, 1500, 900, 1200, 500, 900)   # Arc
    w.words(0x0830, 1000, 900, 1800, 1500, 1800, 1200, 1400, 900)  # Chord
    w.words(0x081A, 1900, 900, 2700, 1500, 2700, 1200, 2300, 900)  # Pie
    w.words(0x001E)                                 # SaveDC
    w.words(0x0416, 2800, 900, 3500, 1400)          # IntersectClipRect
    w.words(0x0106, 2)                              # winding: the star fills whole
    w.points(0x0324, star(3150, 1200, 330))         # Polygon
    w.words(0x0127, -1)                             # RestoreDC
    w.words(0x0106, 1)                              # alternate: the inner square is a hole
    w.poly_polygon([[(2850, 1550), (3450, 1550), (3450, 2300), (2850, 2300)],
                    [(3000, 1700), (3300, 1700), (3300, 2150), (3000, 2150)]])
    w.words(0x012D, dotted)
    w.words(0x0214, 100, 1600)                      # MoveTo
    w.words(0x0213, 1300, 1600)                     # LineTo
    w.points(0x0325, [(100, 1700), (400, 1650), (700, 1750), (1000, 1650), (1300, 1700)])  # Polyline
    w.record(0x0209, struct.pack("<I", colorref(20, 20, 20)))   # SetTextColor
    w.words(0x0102, 1)                              # transparent background
    w.words(0x012E, 24)                             # baseline alignment
    w.words(0x012D, latin)
    w.text_out(100, 2000, "Hello, metafile")
    w.words(0x012D, chinese)
    text = "你好，世界"
    w.ext_text_out(100, 2330, text, [150] * len(gbk(text)))
    w.record(0x0201, struct.pack("<I", colorref(255, 220, 220)))  # SetBkColor
    w.words(0x0102, 2)                              # opaque background
    w.words(0x012E, 0)
    w.words(0x012D, latin)
    w.ext_text_out(2800, 80, "OK", None, 6, (2800, 80, 3150, 330))
    if not COMPARABLE:
        w.words(0x0104, 11)                         # SetROP2 no-op: this rectangle leaves no trace
        w.words(0x041B, 0, 0, 3600, 2400)
        w.words(0x0104, 13)
    w.words(0x012D, blue_pen)
    w.words(0x01F0, blue_pen)                       # deleted while selected: the stock pen draws on
    w.words(0x0214, 1400, 2200)
    w.words(0x0213, 1800, 2200)
    tile = dib(16, 16, tile_pixel)
    # DIBStretchBlt: rop, source height/width/y/x, destination height/width/y/x, then the bitmap.
    w.record(0x0B41, struct.pack("<Ihhhhhhhh", 0x00CC0020, 16, 16, 0, 0, 360, 360, 1900, 1900) + tile)
    # StretchDIB: the same with a colour-usage word after the operation.
    w.record(0x0F43, struct.pack("<IHhhhhhhhh", 0x00CC0020, 0, 16, 16, 0, 0, 360, 360, 1900, 2350) + tile)
    w.record(0x061D, struct.pack("<Ihhhh", 0x00F00021, 120, 120, 2250, 2400 - 200))  # PatBlt
    w.record(0x041F, struct.pack("<Ihh", colorref(255, 0, 0), 2300, 3500))        # SetPixel
    return w.bytes((0, 0, 3600, 2400), 1440)


def plain_wmf():
    """A metafile without the placeable header: its window gives its size (1440 units an inch)."""
    w = Wmf()
    w.words(0x0103, 8)
    w.words(0x020C, 2880, 1440)                     # 192 x 96 pixels
    w.words(0x020B, 0, 0)
    bar = w.brush(0, colorref(70, 130, 200))
    pen = w.pen(0, 0, colorref(0, 0, 0))
    w.words(0x012D, bar)
    w.words(0x012D, pen)
    for k, height in enumerate((400, 900, 650, 1200, 800)):
        w.words(0x041B, 200 + k * 500, 1400 - height, 550 + k * 500, 1400)
    w.words(0x0214, 100, 1400)
    w.words(0x0213, 2800, 1400)
    w.words(0x012D, w.font(-200, "Arial"))
    w.words(0x012E, 0)
    w.words(0x0102, 1)
    w.text_out(200, 60, "Sales 2024")
    return w.bytes()


# --- Enhanced metafiles -----------------------------------------------------------------------

class Emf:
    def __init__(self, width_px, height_px):
        self.records = []
        self.handles = 1  # handle 0 is the metafile itself
        self.size = (width_px, height_px)

    def record(self, kind, payload=b""):
        payload += b"\0" * (-len(payload) % 4)
        self.records.append(struct.pack("<II", kind, 8 + len(payload)) + payload)

    def ints(self, kind, *values):
        self.record(kind, struct.pack("<%di" % len(values), *values))

    def handle(self):
        self.handles += 1
        return self.handles - 1

    def poly16(self, kind, pts):
        self.record(kind, struct.pack("<4iI", 0, 0, 0, 0, len(pts)) + b"".join(struct.pack("<hh", *p) for p in pts))

    def poly32(self, kind, pts):
        self.record(kind, struct.pack("<4iI", 0, 0, 0, 0, len(pts)) + b"".join(struct.pack("<ii", *p) for p in pts))

    def font(self, height, face, charset=0, weight=400):
        h = self.handle()
        name = (face.encode("utf-16-le") + b"\0" * 64)[:64]
        self.record(82, struct.pack("<Iiiiii8B", h, height, 0, 0, 0, weight, 0, 0, 0, charset, 0, 0, 0, 0) + name)
        return h

    def text(self, x, y, text, dx=None):
        chars = text.encode("utf-16-le")
        count = len(text)
        fixed = 8 + 16 + 12 + 8 + 4 + 4 + 4 + 16 + 4  # through offDx
        off_string = fixed
        off_dx = off_string + len(chars) + (-len(chars) % 4)
        payload = struct.pack("<4iIff", 0, 0, 0, 0, 1, 0.0, 0.0)
        payload += struct.pack("<iiIII4iI", x, y, count, off_string, 0, 0, 0, -1, -1, off_dx if dx else 0)
        payload += chars + b"\0" * (-len(chars) % 4)
        if dx:
            payload += struct.pack("<%di" % count, *dx)
        self.record(84, payload)

    def stretch_dib(self, x, y, cx, cy, bitmap):
        info = bitmap[:40]
        bits = bitmap[40:]
        off_bmi = 8 + 16 + 4 * 12 + 8
        payload = struct.pack("<4i6i4I2I2i", 0, 0, 0, 0, x, y, 0, 0, 16, 16, off_bmi, len(info),
                              off_bmi + len(info), len(bits), 0, 0x00CC0020, cx, cy)
        self.record(81, payload + info + bits)

    def bytes(self):
        w, h = self.size
        body = b"".join(self.records) + struct.pack("<IIIII", 14, 20, 0, 16, 20)
        # A 96-dpi reference device 960 pixels (254 mm) square: one pixel is 2540/96 hundredths mm.
        frame = (0, 0, round(w * 2540 / 96), round(h * 2540 / 96))
        header_size = 88
        total = header_size + len(body)
        header = struct.pack("<II4i4iIIIIHHIII2i2i", 1, header_size, 0, 0, w - 1, h - 1, *frame, 0x464D4520,
                             0x10000, total, len(self.records) + 2, self.handles, 0, 0, 0, 0, 960, 960, 254, 254)
        return header + body


def xform(m11, m12, m21, m22, dx, dy):
    return struct.pack("<6f", m11, m12, m21, m22, dx, dy)


def transformed_emf():
    """240 x 180 pixels in MM_ANISOTROPIC with a window of 2400 x 1800: rotated and sheared
    shapes, a path of curves, text in two scripts, a bitmap and an EMF+ comment."""
    e = Emf(240, 180)
    # An EMF+ comment: its records are passed over, the GDI ones after it draw. (A renderer of
    # EMF+ draws only the EMF+ records of such a file, here none.)
    if not COMPARABLE:
        e.record(70, struct.pack("<II", 16, 0x2B464D45) + struct.pack("<HHII", 0x4001, 1, 12, 0))
    e.ints(17, 8)                        # SetMapMode anisotropic
    e.ints(9, 2400, 1800)                # SetWindowExtEx
    e.ints(10, 0, 0)                     # SetWindowOrgEx
    e.ints(11, 240, 180)                 # SetViewportExtEx
    e.ints(12, 0, 0)                     # SetViewportOrgEx
    pen = e.handle()
    # ExtCreatePen: geometric solid pen 20 units wide, dark red.
    e.record(95, struct.pack("<5I6I", pen, 0, 0, 0, 0, 0x00010000, 20, 0, colorref(150, 20, 20), 0, 0))
    fill = e.handle()
    e.record(39, struct.pack("<4I", fill, 0, colorref(180, 220, 250), 0))
    hatch = e.handle()
    e.record(39, struct.pack("<4I", hatch, 0 if COMPARABLE else 2, colorref(120, 60, 160), 3))
    thin = e.handle()
    e.record(38, struct.pack("<5I", thin, 0, 0, 0, colorref(0, 0, 0)))
    e.ints(37, pen)
    e.ints(37, fill)
    e.ints(33)                                                          # SaveDC
    c, s = math.cos(math.radians(20)), math.sin(math.radians(20))
    e.record(35, xform(c, s, -s, c, 500, 100))                          # SetWorldTransform
    e.ints(43, 0, 0, 600, 400)                                          # Rectangle, rotated
    e.record(36, xform(1, 0, 0.4, 1, 0, 0) + struct.pack("<I", 2))      # ModifyWorldTransform, shear
    e.ints(42, 700, 0, 1300, 400)                                       # Ellipse, rotated and sheared
    e.ints(34, -1)                                                      # RestoreDC
    e.ints(37, hatch)
    if COMPARABLE:
        e.ints(43, 1500, 100, 2300, 600)
    else:
        e.ints(44, 1500, 100, 2300, 600, 200, 200)                      # RoundRect
    e.ints(37, fill)
    e.ints(59)                                                          # BeginPath
    e.ints(27, 100, 1000)                                               # MoveToEx
    e.poly16(88, [(300, 700), (600, 1300), (800, 1000)])                # PolyBezierTo16
    e.ints(54, 800, 1300)                                               # LineTo
    e.ints(61)                                                          # CloseFigure
    e.ints(60)                                                          # EndPath
    e.ints(63, 0, 0, 0, 0)                                              # StrokeAndFillPath
    e.ints(37, thin)
    e.poly16(86, [(1000, 800), (1300, 700), (1400, 1000), (1100, 1100)])  # Polygon16
    e.poly32(4, [(1500, 800), (1700, 1100), (1900, 800), (2100, 1100)])  # Polyline
    e.poly16(85, [(1500, 1200), (1700, 1000), (1900, 1400), (2300, 1200)])  # PolyBezier16
    e.ints(45, 100, 1300, 500, 1700, 500, 1500, 100, 1500)              # Arc
    e.ints(46, 550, 1300, 950, 1700, 950, 1500, 550, 1500)              # Chord
    e.ints(47, 1000, 1300, 1400, 1700, 1400, 1500, 1200, 1300)          # Pie
    e.ints(33)
    e.ints(30, 1450, 1250, 2350, 1750)                                  # IntersectClipRect
    e.ints(24, colorref(10, 10, 90))                                    # SetTextColor
    e.ints(18, 1)                                                       # transparent background
    e.ints(22, 24)                                                      # baseline alignment
    e.ints(37, e.font(-160, "Arial", 0, 700))
    e.text(1450, 1450, "EMF text")
    e.ints(37, e.font(-180, "宋体", 134))
    e.text(1450, 1700, "图片与文字", [180] * 5)
    e.ints(34, -1)
    e.stretch_dib(2000, 300, 300, 300, dib(16, 16, tile_pixel))         # StretchDIBits
    e.record(15, struct.pack("<iiI", 2390, 1790, colorref(255, 0, 0)))  # SetPixelV
    e.ints(40, thin)                                                    # DeleteObject
    return e.bytes()


SAMPLES = [
    ("shapes.wmf", shapes_wmf),
    ("plain.wmf", plain_wmf),
    ("transformed.emf", transformed_emf),
]


def main():
    global COMPARABLE
    COMPARABLE = "--comparable" in sys.argv
    args = [a for a in sys.argv[1:] if a != "--comparable"]
    folder = args[0] if args else "."
    os.makedirs(folder, exist_ok=True)
    for name, make in SAMPLES:
        with open(os.path.join(folder, name), "wb") as f:
            f.write(make())


if __name__ == "__main__":
    main()
