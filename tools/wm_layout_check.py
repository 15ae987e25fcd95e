#!/usr/bin/python3
# The screenshot half of tools/wm_layout_check.sh: in a PPM of the screen, finds the window's
# bottom group box in the client area at X,Y of size W x H and checks that it is whole: its
# bottom frame line lies inside the client area, 4 pixels above its bottom as the layout puts
# it, with only background below it, and the three lines of text inside the box are drawn.
# Prints what it found; the exit code is the number of failures.
#
# usage: wm_layout_check.py SCREEN.ppm X Y W H
import sys

path, cx, cy, cw, ch = sys.argv[1], *map(int, sys.argv[2:6])


def read_ppm(path):
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    assert fields[0] == b"P6" and fields[3] == b"255", "not an 8-bit P6 file"
    return int(fields[1]), int(fields[2]), data[pos + 1:]


width, height, pixels = read_ppm(path)
failures = 0


def check(ok, what):
    global failures
    print(("ok: " if ok else "FAIL: ") + what)
    failures += 0 if ok else 1


def pixel(x, y):
    i = 3 * (y * width + x)
    return pixels[i], pixels[i + 1], pixels[i + 2]


def differs(a, b):
    return max(abs(p - q) for p, q in zip(a, b)) > 8


check(cx >= 0 and cy >= 0 and cx + cw <= width and cy + ch <= height,
      "the client area %dx%d at %d,%d lies on the %dx%d screen" % (cw, ch, cx, cy, width, height))
background = pixel(cx + cw // 2, min(cy + ch, height) - 2)
xs = range(cx + 20, cx + cw - 20)


def line_share(y):
    return sum(differs(pixel(x, y), background) for x in xs) / len(xs)


# The lowest row drawn across the width: the bottom edge of the group box's frame.
bottom = next((y for y in range(min(cy + ch, height) - 1, cy, -1) if line_share(y) > 0.9), None)
check(bottom is not None and bottom - cy == ch - 5,
      "the bottom group box's frame ends at client row %s, 4 pixels above the client's bottom (%d)"
      % (None if bottom is None else bottom - cy, ch))
if bottom is not None:
    # Text lines: bands of rows holding dark pixels, from the box's label down to its frame.
    dark = [any(max(pixel(x, y)) < 110 for x in range(cx + 12, cx + cw - 12, 2))
            for y in range(bottom - 58, bottom)]
    bands = sum(1 for i, d in enumerate(dark) if d and (i == 0 or not dark[i - 1]))
    check(bands == 3, "three lines of text inside the box above its frame (%d)" % bands)
sys.exit(failures)
