#!/usr/bin/env python3
"""Writes the sky frame: its four layer pictures (near and far clouds, near and
far city silhouettes) into assets/GUI/Sky as PNG files, and its layout,
assets/GUI/GuiWrapper/SkyFrameWrapper.json.

The pictures are white silhouettes (the layout tints each layer) whose left
and right edges meet, so a row of two side by side wraps round without a seam.
Each layer is two pictures of the canvas width (1080) anchored at the left
edge of the screen, the second one screen to the right; the frame scrolls them.

Run it from the repository root: tools/gen-sky-frame.py
"""
import json
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "gen-ui-sprites"))
import gen_ui_sprites as ui  # noqa: E402

ROOT = os.path.join(HERE, "..", "assets")
SKY = os.path.join(ROOT, "GUI", "Sky")
W = 540  # picture width; drawn at 1080 on the canvas


def union_circles(circles):
    """Cover of the union of circles (cx, cy, r), repeated one picture to each
    side so the silhouette continues across the seam."""
    rep = [(cx + dx, cy, r) for cx, cy, r in circles for dx in (-W, 0, W)]

    def f(x, y):
        d = min(math.hypot(x - cx, y - cy) - r for cx, cy, r in rep)
        return ui.cover(d)
    return f


def cloud_band(seed, h, count, rmin, rmax, base):
    rnd = random.Random(seed)
    circles = []
    for i in range(count):
        cx = (i + rnd.random() * 0.6) * W / count
        r = rnd.uniform(rmin, rmax)
        circles.append((cx, base - r * rnd.uniform(0.2, 0.7), r))
        # a flat underside: a row of small circles along the base
        circles.append((cx + r * 0.5, base + rmin * 0.3, rmin * 0.9))
    return union_circles(circles)


def skyline(seed, h, widths, heights):
    """Blocks standing on the bottom edge, some with a roof step or a spire."""
    rnd = random.Random(seed)
    blocks = []
    x = 0.0
    while x < W:
        w = rnd.uniform(*widths)
        top = h - rnd.uniform(*heights)
        blocks.append((x, min(W, x + w), top))
        if rnd.random() < 0.35:  # a narrower top storey
            blocks.append((x + w * 0.25, x + w * 0.75, top - rnd.uniform(12, 30)))
        if rnd.random() < 0.2:  # a spire
            blocks.append((x + w * 0.45, x + w * 0.55, top - rnd.uniform(40, 70)))
        x += w + rnd.uniform(0, 6)

    def f(x, y):
        for x0, x1, top in blocks:
            if x0 <= x < x1 and y >= top:
                return 1.0
        return 0.0
    return f


def save(name, h, shape):
    os.makedirs(SKY, exist_ok=True)
    ui.write_png(os.path.join(SKY, name + ".png"), W, h, ui.render(W, h, [(shape, (1, 1, 1, 1))]))
    with open(os.path.join(SKY, name + ".sprite.json"), "w") as f:
        json.dump({"pixelsPerUnit": 100}, f)
        f.write("\n")


# name, picture height, canvas height, y of its bottom, tint, speed field, speed
LAYERS = [
    ("CloudFar", 150, 300, 1380, "#e8f3ffcc", "cloudFarSpeed", 18),
    ("CityFar", 200, 400, 0, "#b9b3e6", "cityFarSpeed", 36),
    ("CityNear", 150, 300, 0, "#7d6fc4", "cityNearSpeed", 80),
    ("CloudNear", 180, 360, 820, "#ffffffe6", "cloudNearSpeed", 55),
]


def layout():
    children = [{"name": "SkyBg", "layer": "UI", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0],
                                             "sizeDelta": [0, 0]}},
        {"type": "Image", "fields": {"color": "#8fd0ff", "raycastTarget": False}}]}]
    for name, _, ch, y, tint, _, _ in LAYERS:
        for k in range(2):
            children.append({"name": "%sBg%d" % (name, k + 1), "layer": "UI", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0],
                                                     "anchoredPosition": [1080 * k, y], "sizeDelta": [1080, ch],
                                                     "pivot": [0, 0]}},
                {"type": "Image", "fields": {"sprite": "@GUI/Sky/" + name, "color": tint, "raycastTarget": False}}]})
    frame = {"type": "SkyFrameWrapper", "fields": {"id": "SkyFrameWrapper"}}
    for _, _, _, _, _, field, speed in LAYERS:
        frame["fields"][field] = speed
    obj = {"kind": "template", "name": "SkyFrameWrapper", "layer": "UI", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0],
                                             "sizeDelta": [0, 0]}}, frame], "children": children}
    with open(os.path.join(ROOT, "GUI", "GuiWrapper", "SkyFrameWrapper.json"), "w", encoding="utf-8") as f:
        json.dump(obj, f, ensure_ascii=False, indent=2)
        f.write("\n")


def main():
    save("CloudFar", 150, cloud_band(3, 150, 7, 16, 34, 120))
    save("CloudNear", 180, cloud_band(7, 180, 5, 24, 48, 150))
    save("CityFar", 200, skyline(11, 200, (26, 48), (60, 150)))
    save("CityNear", 150, skyline(17, 150, (36, 70), (40, 110)))
    layout()


if __name__ == "__main__":
    main()
