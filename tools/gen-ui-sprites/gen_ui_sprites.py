#!/usr/bin/env python3
"""Draws the interface's sprites (panels, button faces, bars, currency icons)
into assets/GUI/Common as PNG files with their nine-slice sidecars.

The shapes are signed-distance functions sampled with one-pixel anti-aliasing,
so edges stay smooth at any size the nine-slice stretches them to. Run it from
the top of the tree after changing a shape; the PNGs are committed.

    python3 tools/gen-ui-sprites/gen_ui_sprites.py
"""
import json
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "GUI", "Common")


def write_png(path, w, h, pixels):
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        for x in range(w):
            raw.extend(pixels[y * w + x])

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def rounded_box(px, py, cx, cy, hw, hh, r):
    """Signed distance to a rounded rectangle centred at (cx, cy)."""
    qx = abs(px - cx) - (hw - r)
    qy = abs(py - cy) - (hh - r)
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def cover(d):
    return max(0.0, min(1.0, 0.5 - d))


def over(dst, src):
    """src over dst, both (r, g, b, a) floats 0..1, straight alpha."""
    sa = src[3]
    da = dst[3] * (1 - sa)
    a = sa + da
    if a <= 0:
        return (0, 0, 0, 0)
    return tuple((src[i] * sa + dst[i] * da) / a for i in range(3)) + (a,)


def render(w, h, layers):
    pixels = []
    for y in range(h):
        for x in range(w):
            c = (0.0, 0.0, 0.0, 0.0)
            for shape, colour in layers:
                a = shape(x + 0.5, y + 0.5)
                if a > 0:
                    c = over(c, colour[:3] + (colour[3] * a,))
            pixels.append(bytes(int(round(v * 255)) for v in c))
    return pixels


def hexc(s, a=1.0):
    s = s.lstrip("#")
    return (int(s[0:2], 16) / 255, int(s[2:4], 16) / 255, int(s[4:6], 16) / 255, a)


def save(name, w, h, layers, border=None):
    write_png(os.path.join(OUT, name + ".png"), w, h, render(w, h, layers))
    meta = {"pixelsPerUnit": 100}
    if border:
        meta["border"] = border
    with open(os.path.join(OUT, name + ".sprite.json"), "w") as f:
        json.dump(meta, f)
        f.write("\n")


def box(cx, cy, hw, hh, r):
    return lambda x, y: cover(rounded_box(x, y, cx, cy, hw, hh, r))


def soft_box(cx, cy, hw, hh, r, blur):
    return lambda x, y: max(0.0, min(1.0, 0.5 - rounded_box(x, y, cx, cy, hw, hh, r) / blur))


def button(name, face, lip, pressed):
    # 96 x 104: a face with a darker lip 6 px under it; pressed, the face sits 4 px lower.
    w, h = 96, 104
    drop = 4 if pressed else 0
    f = hexc(face)
    if pressed:
        f = tuple(v * 0.82 for v in f[:3]) + (1.0,)
    layers = [
        (box(48, 53 + 2, 46, 46, 28), hexc(lip)),
        (box(48, 47 + drop, 46, 46, 28), f),
        # a soft highlight on the upper half of the face
        (box(48, 30 + drop, 38, 14, 14), (1, 1, 1, 0.18 if not pressed else 0.08)),
    ]
    save(name, w, h, layers, [32, 36, 32, 32])


def main():
    os.makedirs(OUT, exist_ok=True)
    # Panels: a white face (tinted by the image colour) and a dark toast face.
    save("Panel", 96, 96, [(box(48, 48, 46, 46, 30), (1, 1, 1, 1))], [36, 36, 36, 36])
    save("PanelDark", 96, 96, [(box(48, 48, 46, 46, 30), hexc("#2b2540", 0.92))], [36, 36, 36, 36])
    save("PanelShadow", 128, 128, [(soft_box(64, 64, 48, 48, 30, 14), (0, 0, 0, 0.45))], [56, 56, 56, 56])
    save("Pill", 64, 48, [(box(32, 24, 31, 23, 23), (1, 1, 1, 1))], [26, 22, 26, 22])
    for accent, face, lip in (("Green", "#5cc46a", "#2f8a43"), ("Orange", "#ffa53c", "#c46a12"),
                              ("Blue", "#4aa8f0", "#2a6db3"), ("Pink", "#f77fb0", "#c04a7e")):
        button("Button" + accent, face, lip, False)
        button("Button" + accent + "Pressed", face, lip, True)
    button("ButtonDisabled", "#b9b9c2", "#8a8a94", False)
    # Currency icons: gold coin, diamond, brick.
    save("IconGold", 64, 64, [
        (box(32, 32, 30, 30, 30), hexc("#d99a12")),
        (box(32, 31, 26, 26, 26), hexc("#ffd23f")),
        (box(32, 31, 12, 17, 6), hexc("#f0b51e")),
    ])

    def diamond(x, y):
        d = (abs(x - 32) / 28 + abs(y - 34) / 30) - 1
        return cover(d * 28)

    def diamond_top(x, y):
        return cover((abs(x - 32) / 28 + abs(y - 34) / 30 - 1) * 28) if y < 30 else 0.0

    save("IconDiamond", 64, 64, [(diamond, hexc("#27b6e8")), (diamond_top, hexc("#9fe8ff"))])
    save("IconBrick", 64, 64, [
        (box(32, 32, 29, 22, 6), hexc("#9b3b2a")),
        (box(32, 31, 26, 19, 5), hexc("#d2553c")),
        (lambda x, y: 1.0 if 30 <= y < 33 and 8 < x < 56 else 0.0, hexc("#9b3b2a")),
        (lambda x, y: 1.0 if (31 <= x < 33 and y < 31 and y > 13) or
         (20 <= x < 22 and 33 <= y < 50) or (42 <= x < 44 and 33 <= y < 50) else 0.0, hexc("#9b3b2a")),
    ])

    def back_arrow(x, y):
        # a chevron pointing left
        d1 = abs((x - 24) - (32 - y) * 0.8) if y <= 32 else 99
        d2 = abs((x - 24) - (y - 32) * 0.8) if y > 32 else 99
        inside = x >= 20 and 12 <= y <= 52
        return cover(min(d1, d2) - 4) if inside else 0.0

    save("IconBack", 64, 64, [(back_arrow, (1, 1, 1, 1))])


if __name__ == "__main__":
    main()
