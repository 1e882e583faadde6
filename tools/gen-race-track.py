#!/usr/bin/env python3
"""Writes the race track's content: the track section every race lays end to
end (assets/Pattern/Race/TrackSection.json), the looks of the race items with
what each item is to the racers (assets/Pattern/Race/Item), the roadside
scenery of the sky track (assets/Pattern/Race/Building), the racers' sprint and
speed-up effects (assets/Effect/Race), and the section patterns themselves
(assets/Pattern/Race/Track/RaceTrackNN.json) built from their sketches in
tools/race-track/RaceTrackNN.txt.

A sketch is what the track builder's pattern tool reads (TrackPatternBuilder):
one line per unit of the 64-unit section from the start on, tab-separated,
a row label then the item numbers of the left, middle and right lane
(0: nothing). The numbers are the two-digit prefixes of the item looks below;
the game's TrackPatternBuilder turns the same sketches into the same patterns
(a test holds them equal).

The sky track: a white cloud road with pale lane lines and gold rails, in
a blue sky, with floating islands, balloons, rainbow arches and cloud
towers drifting beside it. Obstacles in warning colours (coral walls, orange
barriers with stripes, pink bars on white posts), pads in green and wine,
energy beans cyan.

Run it from the repository root: tools/gen-race-track.py
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "assets")
SKETCHES = os.path.join(HERE, "race-track")

LANE_X = (-1.5, 0.0, 1.5)  # the racers' lane centres
SECTION = 64


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


def mesh(name, shape, pos, scale, color, rot=None, shader="Track"):
    t = {"position": list(pos), "scale": list(scale)}
    if rot:
        t["rotation"] = list(rot)
    return {"name": name, "transform": t,
            "components": [{"type": "MeshRenderer", "fields": {"mesh": shape, "shader": shader, "color": color}}]}


def node(name, children, pos=(0, 0, 0), rot=None, scale=None, active=True, components=None):
    t = {"position": list(pos)}
    if rot:
        t["rotation"] = list(rot)
    if scale:
        t["scale"] = list(scale)
    n = {"name": name, "transform": t}
    if children:
        n["children"] = children
    if not active:
        n["active"] = False
    if components:
        n["components"] = components
    return n


def template(components, children, tag=None):
    t = {"kind": "template", "components": components, "children": children}
    if tag:
        t["tag"] = tag
    return t


# ------------------------------------------------------------------ items
# Each look stands where its item stands: x the lane centre, y the item's
# bottom, z its centre; it is made at the item's own size. The RaceItemLook
# component says what the item is to the racers.

WHITE, CLOUD, CLOUD_SHADE = "#ffffff", "#f4f8ff", "#dfe8ff"


def look(kind, size, children, y=0.0, name="", value=None, mover=None):
    fields = {"kind": kind, "size": list(size), "y": y}
    if name:
        fields["itemName"] = name
    if value is not None:
        fields["value"] = value
    if mover:
        fields.update(mover)
    return template([{"type": "RaceItemLook", "fields": fields}], children)


def wall():
    # A coral block to go round, with a darker cap and warning chevrons.
    return look("Obstacle", (1.2, 2.0, 0.6), [
        mesh("Mesh_Block", "Cube", (0, 0.95, 0), (1.2, 1.9, 0.6), "#ff5f6d"),
        mesh("Mesh_Cap", "Cube", (0, 1.95, 0), (1.26, 0.1, 0.66), "#c23a4c"),
        mesh("Mesh_StripeA", "Cube", (-0.3, 1.0, -0.31), (0.16, 1.5, 0.02), "#fff3c4", rot=(0, 0, 30)),
        mesh("Mesh_StripeB", "Cube", (0.3, 1.0, -0.31), (0.16, 1.5, 0.02), "#fff3c4", rot=(0, 0, 30)),
    ], name="Block")


def barrier():
    # A low orange barrier with a clear white top edge: jump it.
    return look("Obstacle", (1.2, 0.7, 0.4), [
        mesh("Mesh_Board", "Cube", (0, 0.4, 0), (1.2, 0.5, 0.2), "#ff9a1f"),
        mesh("Mesh_Top", "Cube", (0, 0.68, 0), (1.24, 0.06, 0.24), WHITE),
        mesh("Mesh_Stripe0", "Cube", (-0.36, 0.4, -0.11), (0.14, 0.5, 0.02), "#3a2a55", rot=(0, 0, 35)),
        mesh("Mesh_Stripe1", "Cube", (0.0, 0.4, -0.11), (0.14, 0.5, 0.02), "#3a2a55", rot=(0, 0, 35)),
        mesh("Mesh_Stripe2", "Cube", (0.36, 0.4, -0.11), (0.14, 0.5, 0.02), "#3a2a55", rot=(0, 0, 35)),
        mesh("Mesh_LegL", "Cube", (-0.5, 0.08, 0), (0.1, 0.16, 0.4), "#c96a00"),
        mesh("Mesh_LegR", "Cube", (0.5, 0.08, 0), (0.1, 0.16, 0.4), "#c96a00"),
    ], name="Barrier")


def bar():
    # A pink bar from y 1.0 to 2.2 on two white posts: roll under it.
    return look("Obstacle", (1.2, 1.2, 0.3), [
        mesh("Mesh_Bar", "Cube", (0, 1.6, 0), (1.2, 1.2, 0.3), "#ff5fa8"),
        mesh("Mesh_Edge", "Cube", (0, 1.02, 0), (1.24, 0.06, 0.34), WHITE),
        mesh("Mesh_PostL", "Cube", (-0.56, 0.5, 0), (0.1, 1.0, 0.12), WHITE),
        mesh("Mesh_PostR", "Cube", (0.56, 0.5, 0), (0.1, 1.0, 0.12), WHITE),
        mesh("Mesh_Stripe", "Cube", (0, 1.6, -0.16), (1.0, 0.14, 0.02), "#fff3c4"),
    ], y=1.0, name="Bar")


def mover(speed, start_dir):
    # A spiky magenta roller that sweeps from side to side.
    return look("PingPang", (1.0, 0.6, 0.4), [
        mesh("Mesh_Drum", "Cylinder", (0, 0.3, 0), (0.5, 0.5, 0.5), "#ff3d6e", rot=(0, 0, 90)),
        mesh("Mesh_BandL", "Cylinder", (-0.35, 0.3, 0), (0.62, 0.06, 0.62), "#ffe14d", rot=(0, 0, 90)),
        mesh("Mesh_BandR", "Cylinder", (0.35, 0.3, 0), (0.62, 0.06, 0.62), "#ffe14d", rot=(0, 0, 90)),
        mesh("Mesh_Axle", "Cube", (0, 0.3, 0), (1.0, 0.08, 0.08), "#3a2a55"),
    ], name="Mover", mover={"minX": -1.5, "maxX": 1.5, "speed": speed, "startDir": start_dir})


def pad(kind, value, face, arrow, rot_y):
    # A flat pad with three chevrons pointing the way it pushes.
    chevrons = []
    for i, z in enumerate((-0.3, 0.0, 0.3)):
        chevrons.append(mesh("Mesh_ChevronL%d" % i, "Cube", (-0.16, 0.07, z), (0.4, 0.02, 0.1), arrow,
                             rot=(0, rot_y + 35, 0), shader="Unlit"))
        chevrons.append(mesh("Mesh_ChevronR%d" % i, "Cube", (0.16, 0.07, z), (0.4, 0.02, 0.1), arrow,
                             rot=(0, rot_y - 35, 0), shader="Unlit"))
    return look(kind, (1.2, 0.1, 1.0), [
        mesh("Mesh_Pad", "Cube", (0, 0.03, 0), (1.2, 0.06, 1.0), face, shader="Unlit"),
        mesh("Mesh_Rim", "Cube", (0, 0.02, 0), (1.3, 0.04, 1.1), WHITE),
    ] + chevrons, value=value)


def bean():
    # A glowing cyan energy bean with a white shine.
    return look("EnergyBean", (0.6, 0.6, 0.6), [
        mesh("Mesh_Bean", "Capsule", (0, 0.3, 0), (0.34, 0.26, 0.34), "#4fe8ff", rot=(0, 0, 35), shader="Unlit"),
        mesh("Mesh_Shine", "Sphere", (-0.07, 0.4, -0.12), (0.09, 0.09, 0.09), WHITE, shader="Unlit"),
        mesh("Mesh_Halo", "Torus", (0, 0.3, 0), (0.5, 0.5, 0.06), "#b8f6ff", rot=(90, 0, 0), shader="Unlit"),
    ], y=0.4, value=0.3)


def coin():
    return look("Coin", (0.5, 0.5, 0.5), [
        mesh("Mesh_Face", "Cylinder", (0, 0.25, 0), (0.5, 0.05, 0.5), "#ffc21a", rot=(90, 0, 0)),
        mesh("Mesh_Rim", "Torus", (0, 0.25, 0), (0.5, 0.5, 0.1), "#e39a00", rot=(90, 0, 0)),
    ], y=0.5)


def finish_line():
    # A gate over all three lanes: two white posts, a chequered banner and a
    # chequered strip on the road.
    kids = [
        mesh("Mesh_PostL", "Cube", (-2.8, 1.6, 0), (0.25, 3.2, 0.25), WHITE),
        mesh("Mesh_PostR", "Cube", (2.8, 1.6, 0), (0.25, 3.2, 0.25), WHITE),
        mesh("Mesh_Banner", "Cube", (0, 3.0, 0), (5.8, 0.6, 0.1), "#ff4f8b", shader="Unlit"),
    ]
    for i in range(12):
        x = -2.2 + i * 0.4
        kids.append(mesh("Mesh_CheckTop%d" % i, "Cube", (x, 3.0, -0.06), (0.2, 0.2, 0.02),
                         "#1d1d3a" if i % 2 == 0 else WHITE, shader="Unlit"))
        kids.append(mesh("Mesh_CheckRoad%d" % i, "Cube", (x, 0.02, 0), (0.4, 0.04, 0.2),
                         "#1d1d3a" if i % 2 == 0 else WHITE, shader="Unlit"))
    return look("FinishLine", (6.0, 4.0, 0.2), kids, name="FinishLine")


# Numbers are what the sketches write in a lane.
ITEMS = [
    ("01_Bean", bean()),
    ("02_Barrier", barrier()),
    ("03_Wall", wall()),
    ("04_Bar", bar()),
    ("05_PadUp", pad("AcceleratorUp", 0.2, "#3dff9a", "#e9fff2", 0)),
    ("06_PadDown05", pad("AcceleratorDown", 0.5, "#9a2a4a", "#ffc7d6", 180)),
    ("07_PadDown10", pad("AcceleratorDown", 1.0, "#9a2a4a", "#ffc7d6", 180)),
    ("08_PadDown15", pad("AcceleratorDown", 1.5, "#9a2a4a", "#ffc7d6", 180)),
    ("09_Mover10", mover(1.0, 1)),
    ("10_Mover15", mover(1.5, 1)),
    ("11_Mover20", mover(2.0, -1)),
    ("12_Coin", coin()),
    ("13_FinishLine", finish_line()),
]


# ------------------------------------------------------------------ scenery

def island(name, pos, radius, top, kids):
    # A floating island: a grassy disc over an upturned cone of rock.
    return node(name, [
        mesh("Mesh_Grass", "Cylinder", (0, 0, 0), (radius, 0.3, radius), top),
        mesh("Mesh_Rock", "Cone", (0, -radius * 0.75, 0), (radius * 0.9, radius * 1.3, radius * 0.9),
             "#b79a86", rot=(180, 0, 0)),
    ] + kids, pos=pos)


def tree(name, pos, leaf):
    return node(name, [
        mesh("Mesh_Trunk", "Cylinder", (0, 0.6, 0), (0.25, 0.6, 0.25), "#a0705a"),
        mesh("Mesh_Leaves", "Sphere", (0, 1.6, 0), (1.3, 1.2, 1.3), leaf),
    ], pos=pos)


def balloon(name, pos, color):
    return node(name, [
        mesh("Mesh_Envelope", "Sphere", (0, 1.2, 0), (1.4, 1.7, 1.4), color),
        mesh("Mesh_Band", "Torus", (0, 1.0, 0), (1.42, 1.42, 0.2), WHITE, rot=(0, 0, 0)),
        mesh("Mesh_Basket", "Cube", (0, -0.2, 0), (0.5, 0.4, 0.5), "#a0705a"),
    ], pos=pos)


def arch(name, pos, side):
    # A rainbow arch: five stacked half rings.
    colors = ("#ff6b6b", "#ffb347", "#ffe66d", "#6bdc8b", "#6bb8ff")
    kids = [mesh("Mesh_Band%d" % i, "Torus", (0, 0, 0), (4.0 - i * 0.35, 4.0 - i * 0.35, 0.5), c,
                 rot=(0, 90, 0)) for i, c in enumerate(colors)]
    return node(name, kids, pos=pos, rot=(0, 0, 0))


def cloud_tower(name, pos, height):
    kids = []
    for i in range(height):
        s = 2.6 - i * 0.35
        kids.append(mesh("Mesh_Puff%d" % i, "Sphere", (0.3 * ((i % 2) * 2 - 1), 1.0 + i * 1.5, 0),
                         (s, 1.8, s), WHITE if i % 2 == 0 else CLOUD_SHADE))
    return node(name, kids, pos=pos)


def windmill(name, pos):
    blades = [mesh("Mesh_Blade%d" % i, "Cube", (0, 0, 0), (0.3, 2.4, 0.06), WHITE, rot=(0, 0, a))
              for i, a in enumerate((0, 90))]
    return node(name, [
        mesh("Mesh_Tower", "Cylinder", (0, 1.4, 0), (0.6, 1.4, 0.6), "#ffd6e8"),
        mesh("Mesh_Roof", "Cone", (0, 3.1, 0), (0.8, 0.6, 0.8), "#ff7aa8"),
        node("Hub", blades, pos=(0, 2.4, -0.5)),
    ], pos=pos)


def building(components_children):
    return template([{"type": "BuildingPattern", "fields": {"theme": -1}}], components_children)


BUILDINGS = [
    ("01_IslandGrove", building([
        island("IslandL", (-9, -2.5, 12), 3.0, "#8fe08a",
               [tree("Tree0", (-0.8, 0, 0.5), "#5fcf7a"), tree("Tree1", (1.0, 0, -0.7), "#7fe39a")]),
        island("IslandR", (10, -1.5, 40), 3.5, "#a6ec8f",
               [tree("Tree0", (0.3, 0, 0.2), "#6fd88a"), windmill("Mill", (-1.6, 0, 1.0))]),
        balloon("BalloonL", (-7, 4, 50), "#ff8fb1"),
    ])),
    ("02_RainbowArch", building([
        arch("Arch", (0, -1.0, 30), 0),
        cloud_tower("TowerL", (-9, -3, 8), 4),
        balloon("BalloonR", (8, 5, 16), "#ffd36e"),
        island("IslandR", (11, -3, 52), 2.6, "#9be6a0", [tree("Tree0", (0, 0, 0), "#63d189")]),
    ])),
    ("03_BalloonFleet", building([
        balloon("Balloon0", (-8, 3, 6), "#7fd4ff"),
        balloon("Balloon1", (9, 6, 22), "#ff8fb1"),
        balloon("Balloon2", (-10, 7, 38), "#c59bff"),
        balloon("Balloon3", (8, 2, 56), "#ffd36e"),
        cloud_tower("TowerR", (12, -4, 44), 5),
    ])),
    ("04_CloudTowers", building([
        cloud_tower("Tower0", (-9, -3, 4), 5),
        cloud_tower("Tower1", (10, -3, 26), 6),
        cloud_tower("Tower2", (-11, -3, 48), 4),
        island("IslandR", (9, -2, 58), 3.0, "#8fe08a", [windmill("Mill", (0, 0, 0))]),
    ])),
    ("05_SkyGarden", building([
        island("IslandL", (-10, -2, 30), 4.0, "#b5ef9a",
               [tree("Tree0", (-1.2, 0, 0), "#5fcf7a"), tree("Tree1", (1.2, 0, 1.0), "#8fe08a"),
                tree("Tree2", (0.2, 0, -1.4), "#6fd88a")]),
        island("IslandR", (9, -3, 10), 2.6, "#9be6a0", [tree("Tree0", (0, 0, 0), "#63d189")]),
        balloon("BalloonR", (9, 5, 46), "#7fd4ff"),
    ])),
]


# ------------------------------------------------------------------ section

def section():
    kids = [
        mesh("Floor", "Cube", (0, -0.25, 32), (5.2, 0.5, 64), CLOUD),
        mesh("StripeL", "Cube", (-0.75, 0.005, 32), (0.06, 0.01, 64), "#c7d7ff", shader="Unlit"),
        mesh("StripeR", "Cube", (0.75, 0.005, 32), (0.06, 0.01, 64), "#c7d7ff", shader="Unlit"),
        mesh("RailL", "Cube", (-2.65, 0.12, 32), (0.12, 0.24, 64), "#ffd36e"),
        mesh("RailR", "Cube", (2.65, 0.12, 32), (0.12, 0.24, 64), "#ffd36e"),
    ]
    for k in range(4):  # puffs of cloud along the edges and under the road
        z = 8 + 16 * k
        side = -3.4 if k % 2 == 0 else 3.4
        kids.append(mesh("Cloud%d" % (2 * k), "Sphere", (side, -0.6, z), (2.6, 1.4, 3.4), WHITE))
        kids.append(mesh("Cloud%d" % (2 * k + 1), "Sphere", (-side * 1.2, -1.0, z + 6), (2.0, 1.1, 2.6), "#eef3ff"))
    kids.append(node("Start", [
        mesh("StartFloor", "Cube", (0, -0.25, -12), (5.2, 0.5, 24), CLOUD),
        mesh("StartRailL", "Cube", (-2.65, 0.12, -12), (0.12, 0.24, 24), "#ffd36e"),
        mesh("StartRailR", "Cube", (2.65, 0.12, -12), (0.12, 0.24, 24), "#ffd36e"),
        mesh("StartLine", "Cube", (0, 0.01, 0.3), (4.8, 0.02, 0.25), "#ff4f8b", shader="Unlit"),
    ], active=False))
    kids.append(node("Items", []))
    kids.append(node("Buildings", []))
    # The player's racer passing the first units of a section tells the
    # builder that the section before it lies behind the camera.
    kids.append(node("NextTrigger", [], pos=(0, 1, 12), components=[
        {"type": "BoxCollider", "fields": {"size": [6, 3, 1], "isTrigger": True}},
        {"type": "TrackNextTrigger"}]))
    return template([{"type": "TrackSection", "fields": {"itemContainer": "#Items",
                                                          "buildingContainer": "#Buildings"}}], kids)


# ------------------------------------------------------------------ effects

def sprint_effect():
    # Cyan speed streaks rushing back past the racer and a glow at its feet.
    streaks = [mesh("Streak%d" % i, "Cube", (x, y, 0), (0.04, 0.04, 1.1), "#9ff4ff", shader="Unlit")
               for i, (x, y) in enumerate(((-0.55, 0.5), (0.55, 0.8), (-0.45, 1.3), (0.5, 1.5), (-0.6, 0.95),
                                           (0.62, 0.3)))]
    return template([], [
        node("Streaks", streaks),
        mesh("Glow", "Torus", (0, 0.05, 0), (0.9, 0.9, 0.08), "#4fe8ff", rot=(90, 0, 0), shader="Unlit"),
    ])


def speed_up_effect():
    # Green chevrons under the racer's feet, pointing ahead.
    kids = []
    for i, z in enumerate((-0.5, 0.0, 0.5)):
        kids.append(mesh("ChevronL%d" % i, "Cube", (-0.17, 0.04, z), (0.42, 0.02, 0.1), "#3dff9a",
                         rot=(0, 35, 0), shader="Unlit"))
        kids.append(mesh("ChevronR%d" % i, "Cube", (0.17, 0.04, z), (0.42, 0.02, 0.1), "#3dff9a",
                         rot=(0, -35, 0), shader="Unlit"))
    return template([], kids)


# ------------------------------------------------------------------ patterns

# What a sketch does not say: the pattern's theme, the speeds it is drawn at
# in random mode and whether it starts or ends its theme.
PATTERNS = {
    1: {"isStart": True},
    9: {"isEnd": True},
}


def item_from_look(look_template, look_name, lane, row):
    # The item a look stands for, in lane `lane` at `row` units into the section;
    # its model is the look's name without the number.
    f = look_template["components"][0]["fields"]
    it = {"kind": f["kind"]}
    if f.get("itemName"):
        it["name"] = f["itemName"]
    it["model"] = look_name.split("_", 1)[1]
    it["x"] = LANE_X[lane]
    it["y"] = f["y"]
    it["z"] = row
    it["sx"], it["sy"], it["sz"] = f["size"]
    if "value" in f:
        it["value"] = f["value"]
    for k in ("minX", "maxX", "speed", "startDir"):
        if k in f:
            it[k] = f[k]
    return it


def build_pattern(number, looks):
    with open(os.path.join(SKETCHES, "RaceTrack%02d.txt" % number), encoding="utf-8") as f:
        lines = [l.strip() for l in f.read().split("\n")]
    rows = [l.split("\t") for l in lines if l]
    items = []
    for r, fields in enumerate(rows):
        for lane in range(3):
            n = int(fields[lane + 1])
            if n > 0:
                items.append(item_from_look(looks[n][1], looks[n][0], lane, r))
    head = {"theme": -1, "minSpeed": 0, "maxSpeed": 100, "isStart": False, "isEnd": False}
    head.update(PATTERNS.get(number, {}))
    head["items"] = items
    return head


def main():
    looks = {}
    for name, t in ITEMS:
        write("Pattern/Race/Item/%s.json" % name, t)
        looks[int(name[:2])] = (name, t)
    for name, t in BUILDINGS:
        write("Pattern/Race/Building/%s.json" % name, t)
    write("Pattern/Race/TrackSection.json", section())
    write("Effect/Race/SprintEffect.json", sprint_effect())
    write("Effect/Race/SpeedUpEffect.json", speed_up_effect())
    for number in range(1, 10):
        write("Pattern/Race/Track/RaceTrack%02d.json" % number, build_pattern(number, looks))


if __name__ == "__main__":
    main()
