#!/usr/bin/env python3
"""Writes the race HUD and its podium:

- the pictures under assets/GUI/Race (countdown bursts, the mini-map's track,
  markers and place badges, the sprint's speed-line rays, the podium's title
  ribbon), drawn as SVG and rendered with rsvg-convert (Debian package
  librsvg2-bin) in the system CJK font;
- the podium camera, assets/Camera/RaceRewardCamera.json (its position is from
  the podium's origin), and the reward widget, assets/GUI/GuiItem/WidgetReward.json;
- in assets/Scenes/SceneRace.json, the roots "RaceHud" (the HUD canvas) and
  "Podium" (three blocks on a cloud, far below the track); the scene's other
  roots are left as they are.

Run it from the repository root: tools/gen-race-hud.py
"""
import json
import math
import os
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "assets")
RACE = os.path.join(ROOT, "GUI", "Race")
FONT = "WenQuanYi Micro Hei"

# The podium's origin (UIRace.podiumOrigin) and where each place stands from it.
PODIUM = [0, -300, 0]
PLACES = [(0, 0.42, 0), (1, -0.06, 0), (-1, -0.28, 0)]
# The racers' colours (the player, opponent 1 and 2), as their bodies wear them.
RACER_COLOURS = ["#ff5c8c", "#4db8ff", "#8ce659"]
OUTLINE = [0.1, 0.05, 0.25, 0.85]


# --- pictures -----------------------------------------------------------------

def render(name, w, h, body, border=None):
    os.makedirs(RACE, exist_ok=True)
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s</svg>'
           % (w, h, w, h, body))
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(svg)
        src = f.name
    try:
        subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-o", os.path.join(RACE, name + ".png"), src],
                       check=True)
    finally:
        os.unlink(src)
    meta = {"pixelsPerUnit": 100}
    if border:
        meta["border"] = border
    with open(os.path.join(RACE, name + ".sprite.json"), "w") as f:
        json.dump(meta, f)
        f.write("\n")


def star(cx, cy, r_out, r_in, points):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.pi * i / points - math.pi / 2
        pts.append("%.1f,%.1f" % (cx + r * math.cos(a), cy + r * math.sin(a)))
    return " ".join(pts)


def pictures():
    # The countdown's burst behind each number: a warm star with a lighter core.
    render("CountBurst", 320, 320,
           '<polygon points="%s" fill="#ff8a3d"/><polygon points="%s" fill="#ffd447"/>'
           '<circle cx="160" cy="160" r="92" fill="#fff1b8"/>'
           % (star(160, 160, 156, 118, 14), star(160, 160, 136, 104, 14)))
    # The start signal's burst: green.
    render("GoBurst", 320, 320,
           '<polygon points="%s" fill="#2fbf71"/><polygon points="%s" fill="#7ee08f"/>'
           '<circle cx="160" cy="160" r="96" fill="#e6ffd9"/>'
           % (star(160, 160, 156, 118, 14), star(160, 160, 136, 104, 14)))
    # The mini-map: a vertical track with lane lines, the start at the bottom
    # and a chequered finish at the top.
    checks = "".join('<rect x="%d" y="%d" width="14" height="14" fill="#2b2540"/>' % (x, y)
                     for y in (4, 18) for x in range(4 + (14 if y == 18 else 0), 80, 28))
    render("MiniTrack", 84, 400,
           '<rect x="2" y="2" width="80" height="396" rx="40" fill="#ffffff" fill-opacity="0.85"/>'
           '<rect x="10" y="34" width="64" height="340" rx="10" fill="#6fb7ff"/>'
           '<line x1="31" y1="40" x2="31" y2="368" stroke="#ffffff" stroke-width="3" stroke-dasharray="14 10"/>'
           '<line x1="53" y1="40" x2="53" y2="368" stroke="#ffffff" stroke-width="3" stroke-dasharray="14 10"/>'
           '<clipPath id="c"><rect x="4" y="4" width="76" height="28" rx="14"/></clipPath>'
           '<g clip-path="url(#c)"><rect x="4" y="4" width="76" height="28" fill="#ffffff"/>%s</g>'
           '<rect x="10" y="370" width="64" height="8" rx="4" fill="#ffd447"/>' % checks, border=[0, 44, 0, 44])
    # A marker: a round face in white with a dark ring (tinted per racer).
    render("Marker", 96, 96,
           '<circle cx="48" cy="48" r="44" fill="#2b2540"/><circle cx="48" cy="48" r="36" fill="#ffffff"/>')
    # The player's face on its marker: eyes and a smile on a light face.
    render("PlayerFace", 96, 96,
           '<circle cx="48" cy="48" r="44" fill="#2b2540"/><circle cx="48" cy="48" r="37" fill="#ffe2c8"/>'
           '<path d="M14 40 Q48 0 82 40 Z" fill="#ffd447"/>'
           '<circle cx="36" cy="52" r="5" fill="#2b2540"/><circle cx="60" cy="52" r="5" fill="#2b2540"/>'
           '<path d="M34 64 Q48 76 62 64" stroke="#2b2540" stroke-width="4" fill="none" stroke-linecap="round"/>')
    # The place badges: 1 gold, 2 silver, 3 bronze.
    for n, (face, edge) in enumerate([("#ffd447", "#c98a00"), ("#e3ecf7", "#8b9bb4"), ("#f0a872", "#a4582a")]):
        render("Place%d" % (n + 1), 120, 120,
               '<polygon points="%s" fill="%s"/><circle cx="60" cy="60" r="42" fill="%s"/>'
               '<text x="60" y="79" font-family="%s" font-weight="bold" font-size="58" fill="#2b2540" '
               'text-anchor="middle">%d</text>' % (star(60, 60, 58, 48, 12), edge, face, FONT, n + 1))
    # The sprint's speed lines: thin rays from the middle of the screen that
    # leave the centre clear, in two layers turned against each other.
    for k, (seed, count) in enumerate([(5, 36), (11, 28)]):
        rays = []
        for i in range(count):
            a = 2 * math.pi * (i + ((i * seed) % 7) / 9.0) / count
            r0 = 300 + (i * seed * 37) % 160
            r1 = 1150
            wide = 0.010 + ((i * seed) % 5) * 0.003
            pts = [(540 + r0 * math.cos(a), 960 + r0 * math.sin(a)),
                   (540 + r1 * math.cos(a - wide), 960 + r1 * math.sin(a - wide)),
                   (540 + r1 * math.cos(a + wide), 960 + r1 * math.sin(a + wide))]
            rays.append('<polygon points="%s"/>' % " ".join("%.1f,%.1f" % p for p in pts))
        render("SpeedLines%d" % (k + 1), 540, 960,
               '<g transform="scale(0.5)" fill="#ffffff">%s</g>' % "".join(rays))
    # The podium's title ribbon.
    render("Ribbon", 200, 120,
           '<path d="M0 20 L30 20 L30 100 L0 100 L16 60 Z" fill="#c2335f"/>'
           '<path d="M200 20 L170 20 L170 100 L200 100 L184 60 Z" fill="#c2335f"/>'
           '<rect x="20" y="6" width="160" height="96" rx="18" fill="#ff5c8c"/>', border=[60, 0, 60, 0])


# --- layout helpers -------------------------------------------------------------

def rect(amin, amax, pos, size, pivot=None):
    f = {"anchorMin": amin, "anchorMax": amax, "anchoredPosition": pos, "sizeDelta": size}
    if pivot:
        f["pivot"] = pivot
    return {"type": "RectTransform", "fields": f}


def fill():
    return rect([0, 0], [1, 1], [0, 0], [0, 0])


def image(fields):
    return {"type": "Image", "fields": fields}


def text(fields, outline=True):
    comps = [{"type": "Text", "fields": fields}]
    if outline:
        comps.append({"type": "Outline", "fields": {"effectColor": OUTLINE}})
    return comps


def node(name, comps, children=None, active=True):
    n = {"name": name, "layer": "UI"}
    if not active:
        n["active"] = False
    n["components"] = comps
    if children:
        n["children"] = children
    return n


def button(name, pos, size, style, key):
    return node(name, [rect([0.5, 0], [0.5, 0], pos, size), image({"style": style}), {"type": "Button", "fields": {"style": style}}],
                [node(name + "_Label", [rect([0, 0], [1, 1], [0, 4], [-16, -16]),
                                        {"type": "Text", "fields": {"style": "ButtonLabel", "text": ""}},
                                        {"type": "LocalizedText", "fields": {"key": key}}])])


def hud():
    names = [node("Name%d" % i, [rect([0, 0], [0, 0], [0, 0], [360, 60], [0.5, 0])] +
                  text({"text": "", "fontSize": 40, "fontStyle": "Bold", "alignment": "MiddleCenter",
                        "color": "#ffe066" if i == 0 else "#ffffff"})) for i in range(3)]
    sprint_line = node("SprintLine", [fill(), {"type": "SprintLine", "fields": {"fx": "#RaceHud/SprintLine/fx"}}], [
        node("fx", [fill()], [
            node("Rays%d" % k, [fill(), image({"sprite": "@GUI/Race/SpeedLines%d" % k, "color": "#ffffffb0",
                                              "raycastTarget": False})]) for k in (1, 2)], active=False)])
    clock = node("Clock", [rect([0.5, 1], [0.5, 1], [0, -70], [520, 110]),
                           image({"sprite": "@GUI/Common/Pill", "type": "Sliced", "color": "#1f2a66b0"})], [
        node("ClockText", [fill()] + text({"text": "00.00.000", "fontSize": 64, "fontStyle": "Bold",
                                           "alignment": "MiddleCenter", "color": "#ffffff"}))])
    # The mini-map on the left: markers climb from the start (0) to the finish (the map's height).
    map_h = 720
    markers = []
    for i in (2, 1, 0):  # the player's marker drawn last, on top
        x = {0: 0, 1: -16, 2: 16}[i]
        size = 84 if i == 0 else 56
        if i == 0:
            markers.append(node("Avatar0", [rect([0.5, 0], [0.5, 0], [x, 0], [size, size]),
                                            {"type": "WidgetAvatar", "fields": {
                                                "icon": "#RaceHud/Racing/MiniMap/Avatar0/Icon:Image",
                                                "badge": "#RaceHud/Racing/MiniMap/Avatar0/Badge:Image",
                                                "numberSprites": ["@GUI/Race/Place1", "@GUI/Race/Place2",
                                                                  "@GUI/Race/Place3"]}}], [
                node("Icon", [fill(), image({"sprite": "@GUI/Race/PlayerFace", "raycastTarget": False})]),
                node("Badge", [rect([1, 0.5], [1, 0.5], [44, 0], [92, 92]),
                               image({"sprite": "@GUI/Race/Place1", "raycastTarget": False})])]))
        else:
            markers.append(node("Avatar%d" % i, [rect([0.5, 0], [0.5, 0], [x, 0], [size, size]),
                                                 image({"sprite": "@GUI/Race/Marker", "color": RACER_COLOURS[i],
                                                        "raycastTarget": False})]))
    mini = node("MiniMap", [rect([0, 0.5], [0, 0.5], [80, -40], [20, map_h]),
                            {"type": "WidgetMiniMap", "fields": {
                                "avatars": ["#RaceHud/Racing/MiniMap/Avatar0:RectTransform",
                                            "#RaceHud/Racing/MiniMap/Avatar1:RectTransform",
                                            "#RaceHud/Racing/MiniMap/Avatar2:RectTransform"],
                                "playerAvatar": "#RaceHud/Racing/MiniMap/Avatar0:WidgetAvatar"}}], [
        node("MiniTrack", [rect([0.5, 0], [0.5, 1], [0, 0], [84, 100]),
                           image({"sprite": "@GUI/Race/MiniTrack", "type": "Sliced", "raycastTarget": False})])] +
        markers)
    energy = node("Energy", [rect([0.5, 0], [0.5, 0], [0, 150], [640, 46]), {"type": "CanvasGroup"},
                             image({"sprite": "@GUI/Common/Pill", "type": "Sliced", "color": "#0d0d33b0"})], [
        node("EnergyBar", [rect([0, 0], [1, 1], [0, 0], [-10, -10]),
                           image({"sprite": "@GUI/Common/Pill", "type": "Filled", "fillMethod": "Horizontal",
                                  "fillAmount": 0, "color": "#4fe8ff"})]),
        node("EnergyText", [rect([0.5, 1], [0.5, 1], [0, 30], [400, 50])] +
             text({"text": "", "fontSize": 32, "fontStyle": "Bold", "alignment": "MiddleCenter",
                   "color": "#ffffff"}) + [{"type": "LocalizedText", "fields": {"key": "Text_10011"}}])])
    sprint = button("BtnSprint", [0, 170], [360, 140], "ButtonOrange", "Text_10011")
    counts = []
    for n in (3, 2, 1, 0):
        label = {"text": str(n) if n else "", "fontSize": 200 if n else 110, "fontStyle": "Bold",
                 "alignment": "MiddleCenter", "color": "#c2335f" if n else "#1d7a45"}
        kids = [node("CountDown%dText" % n, [fill()] + text(label, outline=False) +
                     ([{"type": "LocalizedText", "fields": {"key": "Text_22403"}}] if n == 0 else []))]
        counts.append(node("CountDown%d" % n, [rect([0.5, 0.5], [0.5, 0.5], [0, 420], [380, 380]),
                                               image({"sprite": "@GUI/Race/GoBurst" if n == 0 else "@GUI/Race/CountBurst",
                                                      "raycastTarget": False})], kids, active=False))
    wait = node("WaitText", [rect([0.5, 0.5], [0.5, 0.5], [0, 0], [900, 120])] +
                text({"text": "", "fontSize": 56, "fontStyle": "Bold", "alignment": "MiddleCenter",
                      "color": "#ffffff"}))
    # The result: the podium camera fills the screen; over it a title, each
    # racer's name and time under its block, the reward and the two buttons.
    scores = []
    # On the blocks' faces as the podium camera sees them (second place on the
    # right, third on the left).
    for i, (x, y) in enumerate([(0, -80), (250, -160), (-249, -185)]):
        scores.append(node(["First", "Second", "Third"][i],
                           [rect([0.5, 0.5], [0.5, 0.5], [x, y], [236, 130]),
                            image({"sprite": "@GUI/Common/Pill", "type": "Sliced",
                                   "color": ["#ffd447e6", "#e3ecf7e6", "#f0a872e6"][i]})], [
            node(["FirstText", "SecondText", "ThirdText"][i], [rect([0, 0], [1, 1], [0, 0], [-24, -12])] +
                 text({"text": "", "fontSize": 32, "fontStyle": "Bold", "alignment": "MiddleCenter",
                       "color": "#2b2540", "lineSpacing": 1.1}, outline=False))]))
    result = node("Result", [fill()], [
        node("Title", [rect([0.5, 1], [0.5, 1], [0, -230], [640, 150]),
                       image({"sprite": "@GUI/Race/Ribbon", "type": "Sliced"})], [
            node("TitleText", [rect([0, 0], [1, 1], [0, 10], [-120, -20])] +
                 text({"style": "Title", "text": ""}, outline=False) +
                 [{"type": "LocalizedText", "fields": {"key": "Text_22401"}}])]),
        node("Scores", [fill()], scores),
        node("RewardPanel", [rect([0.5, 0], [0.5, 0], [0, 430], [620, 180]),
                             image({"style": "Panel"})], [
            node("RewardTitle", [rect([0, 0], [0.4, 1], [0, 0], [0, 0])] +
                 text({"style": "Body", "text": ""}, outline=False) +
                 [{"type": "LocalizedText", "fields": {"key": "Text_22402"}}]),
            node("RewardRow", [rect([0.4, 0], [1, 1], [0, 0], [-24, -24]),
                               {"type": "GridLayoutGroup", "fields": {"cellSize": [300, 150], "spacing": [16, 0],
                                                                        "childAlignment": "MiddleLeft"}}])]),
        button("BtnReady", [-220, 230], [380, 130], "ButtonPink", "Text_22215"),
        button("BtnBack", [220, 230], [380, 130], "ButtonOrange", "Text_00088"),
    ], active=False)
    ui = {"type": "UIRace", "fields": {
        "txtRaceTime": "#RaceHud/Racing/Clock/ClockText:Text",
        "racePanel": "#RaceHud/Racing",
        "btnReady": "#RaceHud/Result/BtnReady:Button",
        "textRestart": "#RaceHud/Result/BtnReady/BtnReady_Label:Text",
        "btnBack": "#RaceHud/Result/BtnBack:Button",
        "energyBar": "#RaceHud/Racing/Energy/EnergyBar:Image",
        "energyRoot": "#RaceHud/Racing/Energy:CanvasGroup",
        "btnSprint": "#RaceHud/Racing/BtnSprint:Button",
        "miniMap": "#RaceHud/Racing/MiniMap:WidgetMiniMap",
        "countDownImg": ["#RaceHud/CountDown0", "#RaceHud/CountDown1", "#RaceHud/CountDown2",
                         "#RaceHud/CountDown3"],
        "resultPanel": "#RaceHud/Result",
        "widgetReward": "@GUI/GuiItem/WidgetReward",
        "containerReward": "#RaceHud/Result/RewardPanel/RewardRow",
        "rewardCameraPrefab": "@Camera/RaceRewardCamera",
        "textScores": ["#RaceHud/Result/Scores/First/FirstText:Text",
                       "#RaceHud/Result/Scores/Second/SecondText:Text",
                       "#RaceHud/Result/Scores/Third/ThirdText:Text"],
        "nameLabels": ["#RaceHud/Name0:Text", "#RaceHud/Name1:Text", "#RaceHud/Name2:Text"],
        "podiumOrigin": PODIUM,
        "skyFrame": "@GUI/GuiWrapper/SkyFrameWrapper",
        "waitText": "#RaceHud/WaitText:Text"}}
    canvas = {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "scaleMode": "ScaleWithScreenSize",
                                           "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}}
    return {"name": "RaceHud", "layer": "UI", "components": [{"type": "RectTransform"}, canvas, ui],
            # The names over the mini-map, which a name at the screen's left edge may cross.
            "children": [sprint_line, node("Racing", [fill()], [clock, mini, energy, sprint])] + names + counts +
            [wait, result]}


def mesh(name, kind, pos, scale, colour):
    return {"name": name, "transform": {"position": pos, "scale": scale},
            "components": [{"type": "MeshRenderer", "fields": {"mesh": kind, "shader": "Lit", "color": colour}}]}


def podium():
    # Three blocks whose tops are where the places stand, on a cloud, with a
    # rim of lighter puffs; it stands far below the track, out of the race's sight.
    blocks = []
    for i, ((x, top, z), colour) in enumerate(zip(PLACES, ["#ffc933", "#b9c8e0", "#e0935a"])):
        bottom = -1.6
        h = top - bottom
        blocks.append(mesh("Block%d" % (i + 1), "Cube", [x, bottom + h / 2, z], [0.96, h, 0.96], colour))
        blocks.append(mesh("Block%dTrim" % (i + 1), "Cube", [x, top - 0.04, z - 0.02], [1.0, 0.08, 1.0], "#ffffff"))
    puffs = [mesh("Cloud", "Sphere", [0, -1.75, 0], [5.2, 0.7, 3.2], "#ffffff")]
    for k, (x, z, s) in enumerate([(-2.3, 0.8, 1.1), (2.4, 0.6, 1.2), (-1.4, -1.1, 1.0), (1.6, -1.2, 0.9),
                                   (0.2, 1.3, 0.8)]):
        puffs.append(mesh("Puff%d" % k, "Sphere", [x, -1.55, z], [s, s * 0.7, s], "#f4f8ff"))
    return {"name": "Podium", "transform": {"position": PODIUM}, "children": blocks + puffs}


def reward_camera():
    # From the podium's origin: in front of the blocks on the side the sun
    # lights, looking at the racers, who turn round to face it.
    cam = {"kind": "template", "name": "RaceRewardCamera",
           "transform": {"position": [0, 0.4, -10], "rotation": [4, 0, 0]},
           "components": [{"type": "Camera", "fields": {
               "fieldOfView": 44, "nearClip": 0.3, "farClip": 40, "depth": 5, "clearFlags": "SolidColor",
               "backgroundColor": "#bfe3ff", "skyGradient": True, "skyTopColor": "#5a9cf0"}}]}
    with open(os.path.join(ROOT, "Camera", "RaceRewardCamera.json"), "w", encoding="utf-8") as f:
        json.dump(cam, f, ensure_ascii=False, indent=2)
        f.write("\n")


def reward_widget():
    w = {"kind": "template", "name": "WidgetReward", "layer": "UI",
         "components": [rect([0.5, 0.5], [0.5, 0.5], [0, 0], [300, 150]),
                        {"type": "WidgetReward", "fields": {"icon": "#Icon:Image",
                                                            "info": "#Info:Text"}}],
         "children": [
             node("Icon", [rect([0, 0.5], [0, 0.5], [70, 0], [110, 110], [0.5, 0.5]),
                           image({"preserveAspect": True, "raycastTarget": False})]),
             node("Info", [rect([0, 0], [1, 1], [70, 0], [-140, 0])] +
                  text({"text": "", "fontSize": 56, "fontStyle": "Bold", "alignment": "MiddleLeft",
                        "color": "#e89a00"}, outline=False))]}
    with open(os.path.join(ROOT, "GUI", "GuiItem", "WidgetReward.json"), "w", encoding="utf-8") as f:
        json.dump(w, f, ensure_ascii=False, indent=2)
        f.write("\n")


def scene():
    path = os.path.join(ROOT, "Scenes", "SceneRace.json")
    with open(path, encoding="utf-8") as f:
        s = json.load(f)
    roots = [r for r in s["roots"] if r["name"] not in ("RaceHud", "Podium")]
    # The HUD where it was (after the race root), the podium after it.
    at = next((i + 1 for i, r in enumerate(roots) if r["name"] == "RaceRoot"), len(roots))
    roots[at:at] = [hud(), podium()]
    s["roots"] = roots
    with open(path, "w", encoding="utf-8") as f:
        json.dump(s, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    pictures()
    reward_camera()
    reward_widget()
    scene()


if __name__ == "__main__":
    main()
