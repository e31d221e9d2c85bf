#!/usr/bin/env python3
"""Image checks for the end-to-end run, on PNG files (standard library only: zlib).

  imagecheck.py nonuniform FILE                      the image is not one flat colour
  imagecheck.py label FILE TEXT                      the label TEXT (from FILE.labels.json) has ink in
                                                     its box, and its ink width matches the measurement
  imagecheck.py differs FILE_A FILE_B X Y W H        the two images differ inside the rect (top-left)
  imagecheck.py find FILE R G B                      prints the centre "X Y" of the pixels of that colour
  imagecheck.py darker FILE_A FILE_B RATIO           FILE_B's mean brightness is below RATIO of FILE_A's
  imagecheck.py bars FILE                            letterbox: black bars on two opposite sides, a
                                                     coloured view between them
Exit status 0 when the check holds, 1 when it does not (with the reason on stderr).
"""
import json
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG file")
    pos, idat, width, height, ctype, depth, interlace = 8, [], 0, 0, 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    channels = {2: 3, 6: 4, 0: 1, 4: 2}.get(ctype)
    if depth != 8 or channels is None or interlace:
        raise SystemExit(f"{path}: only 8-bit, non-interlaced grey/RGB/RGBA PNGs are read here")
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    rows, prev, p = [], bytearray(stride), 0
    for _ in range(height):
        ftype = raw[p]
        line = bytearray(raw[p + 1:p + 1 + stride])
        p += 1 + stride
        if ftype == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 255
        elif ftype == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif ftype == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif ftype == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = prev[i]
                c = prev[i - channels] if i >= channels else 0
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        rows.append(line)
        prev = line
    def pixel(x, y):
        r = rows[y]
        i = x * channels
        if channels >= 3:
            return (r[i], r[i + 1], r[i + 2])
        return (r[i], r[i], r[i])
    return width, height, pixel


def far(a, b, threshold=40):
    return sum(abs(x - y) for x, y in zip(a, b)) > threshold


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def nonuniform(path):
    w, h, px = read_png(path)
    colours = set()
    for y in range(0, h, 2):
        for x in range(0, w, 2):
            colours.add(px(x, y))
            if len(colours) > 64:
                break
    print(f"{path}: {w}x{h}, {len(colours)}{'+' if len(colours) > 64 else ''} colours")
    if len(colours) < 2:
        fail(f"{path}: the whole image is one colour {colours.pop()}")


def label(path, text):
    w, h, px = read_png(path)
    with open(path + ".labels.json", encoding="utf-8") as f:
        labels = json.load(f)["labels"]
    found = [l for l in labels if l["text"] == text]
    if not found:
        fail(f"{path}: no label {text!r} was drawn (labels: {[l['text'] for l in labels]})")
    l = found[0]
    ax, ay, aw, ah = l["area"]
    bx, by, bw, bh = l["box"]
    # The background: the commonest colour on the area's border.
    border = {}
    for x in range(max(0, ax), min(w, ax + aw)):
        for y in (max(0, ay), min(h - 1, ay + ah - 1)):
            c = px(x, y)
            border[c] = border.get(c, 0) + 1
    background = max(border, key=border.get)
    ink_columns = []
    ink = 0
    for x in range(max(0, bx), min(w, bx + bw)):
        column = 0
        for y in range(max(0, by), min(h, by + bh)):
            if far(px(x, y), background):
                column += 1
        ink += column
        if column:
            ink_columns.append(x)
    if ink == 0:
        fail(f"{path}: label {text!r}: no pixel in its box {l['box']} differs from the background {background}")
    ink_width = ink_columns[-1] - ink_columns[0] + 1
    measured = l["measuredWidth"]
    print(f"label {text!r} at {l['pixelSize']} px: ink {ink} pixels, ink width {ink_width} px, "
          f"FontSet width {measured} px, texture width {bw} px")
    # Ink stops short of the advance by the first glyph's left and the last glyph's right bearing.
    slack = max(6, round(0.05 * measured))
    if bw != measured or not (measured - slack <= ink_width <= measured):
        fail(f"{path}: label {text!r}: drawn width does not match FontSet's measurement")


def differs(path_a, path_b, x, y, w, h):
    wa, ha, pa = read_png(path_a)
    wb, hb, pb = read_png(path_b)
    if (wa, ha) != (wb, hb):
        fail(f"{path_a} and {path_b} differ in size")
    changed = sum(1 for yy in range(y, min(ha, y + h)) for xx in range(x, min(wa, x + w)) if far(pa(xx, yy), pb(xx, yy)))
    print(f"{changed} pixels differ in [{x}, {y}, {w}, {h}]")
    if changed == 0:
        fail(f"{path_a} and {path_b} are the same in [{x}, {y}, {w}, {h}]")


def find(path, r, g, b):
    w, h, px = read_png(path)
    sx = sy = n = 0
    for y in range(h):
        for x in range(w):
            if not far(px(x, y), (r, g, b), 30):
                sx, sy, n = sx + x, sy + y, n + 1
    if n == 0:
        fail(f"{path}: no pixel of colour ({r}, {g}, {b})")
    print(f"{sx // n} {sy // n}")


def brightness(path):
    w, h, px = read_png(path)
    total = sum(sum(px(x, y)) for y in range(0, h, 4) for x in range(0, w, 4))
    return total / (((h + 3) // 4) * ((w + 3) // 4) * 3)


def darker(path_a, path_b, ratio):
    a, b = brightness(path_a), brightness(path_b)
    print(f"mean brightness {a:.1f} then {b:.1f}")
    if not b < a * ratio:
        fail(f"{path_b} is not darker than {ratio} of {path_a}")


def bars(path):
    w, h, px = read_png(path)
    black = (0, 0, 0)
    top, bottom = px(w // 2, 1), px(w // 2, h - 2)
    left, right = px(1, h // 2), px(w - 2, h // 2)
    middle = px(w // 2, h // 2)
    print(f"{path}: top {top} bottom {bottom} left {left} right {right} middle {middle}")
    vertical = top == black and bottom == black
    horizontal = left == black and right == black
    if not (vertical or horizontal) or middle == black:
        fail(f"{path}: no letterbox bars around a drawn view")


def main(argv):
    if len(argv) < 2:
        fail(__doc__)
    cmd, args = argv[1], argv[2:]
    if cmd == "nonuniform":
        nonuniform(args[0])
    elif cmd == "label":
        label(args[0], args[1])
    elif cmd == "differs":
        differs(args[0], args[1], *map(int, args[2:6]))
    elif cmd == "find":
        find(args[0], *map(int, args[1:4]))
    elif cmd == "darker":
        darker(args[0], args[1], float(args[2]))
    elif cmd == "bars":
        bars(args[0])
    else:
        fail(f"unknown check {cmd!r}")


if __name__ == "__main__":
    main(sys.argv)
