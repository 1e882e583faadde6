#!/usr/bin/env python3
"""Writes the run's item content: the item templates of both themes
(assets/Pattern/<Theme>/item), the hit effects (assets/Pattern/Effect) and the
item-pattern tables inside assets/Pattern/PatternController.json.

The patterns are drawn below as level designers sketch them: eight rows per
pattern (the item slots from near to far, 4 units apart), three lanes a row.

    .  nothing          c  coin            C  coin with a high coin above it
    h  high coin only   s  score token     k  coin column     K  score column
    G  double gold      S  double score    I  shield          M  magnet
    F  flight           J  high jump       D  theme door (middle lane only)
    j  barrier to jump  r  bar to roll under   b  block to go round
    m  rolling obstacle (runs at the runner when it comes near)

Rules every pattern keeps, so that any two patterns can follow each other and
each one can be run alone: no obstacle in the first or last row; never three
lanes closed in one row; obstacles of one lane at least two rows apart; a
rolling obstacle stands in row 5 or later, so that its 18 units of rolling end
on its own floor.

Run it from the repository root: tools/gen-run-items.py
"""
import json
import os
import re

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

# ----------------------------------------------------------------- looks

def mesh(name, mesh, pos, scale, color, rot=None, shader="Track"):
    t = {"position": pos, "scale": scale}
    if rot:
        t["rotation"] = rot
    return {"name": name, "transform": t,
            "components": [{"type": "MeshRenderer", "fields": {"mesh": mesh, "shader": shader, "color": color}}]}


def node(name, children, pos=(0, 0, 0), rot=None, active=True, components=None, tag=None):
    t = {"position": list(pos)}
    if rot:
        t["rotation"] = rot
    n = {"name": name, "transform": t, "children": children}
    if not active:
        n["active"] = False
    if components:
        n["components"] = components
    if tag:
        n["tag"] = tag
    return n


def template(components, children, tag="Item"):
    return {"kind": "template", "tag": tag, "components": components, "children": children}


def trigger_box(center, size):
    return {"type": "BoxCollider", "fields": {"center": center, "size": size, "isTrigger": True}}


def trigger_sphere(center, radius):
    return {"type": "SphereCollider", "fields": {"center": center, "radius": radius, "isTrigger": True}}


GOLD, GOLD_RIM = "#ffc21a", "#e39a00"


def coin_disc(name, pos):
    # A standing disc with a raised rim and a star-like stamp: reads as a coin at
    # any size.
    return node(name, [
        mesh("Mesh_Face", "Cylinder", [0, 0, 0], [0.56, 0.05, 0.56], GOLD, rot=[90, 0, 0]),
        mesh("Mesh_Rim", "Torus", [0, 0, 0], [0.56, 0.56, 0.12], GOLD_RIM, rot=[90, 0, 0]),
        mesh("Mesh_Stamp", "Cube", [0, 0, -0.03], [0.16, 0.16, 0.03], "#fff1a8", rot=[0, 0, 45]),
    ], pos=pos)


def coin_template():
    single = coin_disc("Single", [0, 0.7, 0])
    doubles = [coin_disc("Double%d" % i, [x, 0.7, 0]) for i, x in enumerate((-0.28, 0.28))]
    for d in doubles:
        d["active"] = False
    return template(
        [trigger_sphere([0, 0.7, 0], 0.5),
         {"type": "ItemGold", "fields": {"singleGold": "#Single", "doubleGold": ["#Double0", "#Double1"],
                                         "effectHit": "@Pattern/Effect/CoinHit", "goldAdd": 1}}],
        [single] + doubles)


def token_shape(name, pos, color, light):
    # A fat four-pointed star: two crossed diamonds.
    return node(name, [
        mesh("Mesh_A", "Cube", [0, 0, 0], [0.36, 0.36, 0.12], color, rot=[0, 0, 45]),
        mesh("Mesh_B", "Cube", [0, 0, 0], [0.22, 0.52, 0.14], light),
        mesh("Mesh_C", "Cube", [0, 0, 0], [0.52, 0.22, 0.14], light),
    ], pos=pos)


def token_template(color, light):
    single = token_shape("Single", [0, 0.75, 0], color, light)
    doubles = [token_shape("Double%d" % i, [x, 0.75, 0], color, light) for i, x in enumerate((-0.3, 0.3))]
    for d in doubles:
        d["active"] = False
    return template(
        [trigger_sphere([0, 0.75, 0], 0.5),
         {"type": "ItemScore", "fields": {"singleScore": "#Single", "doubleScore": ["#Double0", "#Double1"],
                                          "effectHit": "@Pattern/Effect/TokenHit", "scoreAdd": 10}}],
        [single] + doubles)


def column_template(kind, theme):
    # Five of the theme's coins (or tokens) in a line along the lane.
    child = "01_Coin" if kind == "Gold" else "02_ScoreToken"
    kids = [{"template": "@Pattern/%s/item/%s" % (theme, child), "name": "%s%d" % (kind, i),
             "transform": {"position": [0, 0, z]}} for i, z in enumerate((-1.6, -0.8, 0, 0.8, 1.6))]
    return template([trigger_box([0, 0.7, 0], [0.4, 0.4, 0.4]), {"type": "ItemColumn" + kind}], kids)


def badge(color, dark):
    # A x2 badge: a round plate with a cross and a "2" made of bars.
    return [
        mesh("Mesh_Plate", "Cylinder", [0, 1.0, 0], [0.78, 0.08, 0.78], color, rot=[90, 0, 0]),
        mesh("Mesh_Ring", "Torus", [0, 1.0, 0], [0.8, 0.8, 0.16], dark, rot=[90, 0, 0]),
        mesh("Mesh_X1", "Cube", [-0.14, 1.0, -0.06], [0.06, 0.3, 0.04], "#ffffff", rot=[0, 0, 40]),
        mesh("Mesh_X2", "Cube", [-0.14, 1.0, -0.06], [0.06, 0.3, 0.04], "#ffffff", rot=[0, 0, -40]),
        mesh("Mesh_2Top", "Cube", [0.14, 1.11, -0.06], [0.16, 0.05, 0.04], "#ffffff"),
        mesh("Mesh_2Mid", "Cube", [0.14, 1.0, -0.06], [0.05, 0.22, 0.04], "#ffffff", rot=[0, 0, -45]),
        mesh("Mesh_2Low", "Cube", [0.14, 0.89, -0.06], [0.16, 0.05, 0.04], "#ffffff"),
    ]


def powerup_template(cls, children, extra=None):
    fields = {"effectHit": "@Pattern/Effect/PowerUpHit"}
    if extra:
        fields.update(extra)
    return template([trigger_sphere([0, 1.0, 0], 0.65), {"type": cls, "fields": fields}],
                    [node("Model", children)])


def shield_look():
    return [mesh("Mesh_Bubble", "Sphere", [0, 1.0, 0], [0.8, 0.8, 0.8], "#58a8ff"),
            mesh("Mesh_Shine", "Sphere", [-0.16, 1.16, -0.3], [0.2, 0.2, 0.1], "#e8f4ff"),
            mesh("Mesh_Core", "Cube", [0, 1.0, -0.36], [0.22, 0.28, 0.08], "#ffffff")]


def magnet_look():
    red, silver = "#e23b3b", "#d8dde6"
    return [mesh("Mesh_Bridge", "Cube", [0, 0.74, 0], [0.6, 0.16, 0.2], red),
            mesh("Mesh_PoleL", "Cube", [-0.22, 1.0, 0], [0.16, 0.44, 0.2], red),
            mesh("Mesh_PoleR", "Cube", [0.22, 1.0, 0], [0.16, 0.44, 0.2], red),
            mesh("Mesh_TipL", "Cube", [-0.22, 1.28, 0], [0.17, 0.14, 0.21], silver),
            mesh("Mesh_TipR", "Cube", [0.22, 1.28, 0], [0.17, 0.14, 0.21], silver)]


def wings_look():
    white, tip = "#fbfcff", "#9fd4ff"
    return [mesh("Mesh_WingL", "Sphere", [-0.32, 1.05, 0], [0.5, 0.22, 0.12], white, rot=[0, 0, 25]),
            mesh("Mesh_WingR", "Sphere", [0.32, 1.05, 0], [0.5, 0.22, 0.12], white, rot=[0, 0, -25]),
            mesh("Mesh_TipL", "Sphere", [-0.52, 1.16, 0], [0.18, 0.12, 0.1], tip, rot=[0, 0, 25]),
            mesh("Mesh_TipR", "Sphere", [0.52, 1.16, 0], [0.18, 0.12, 0.1], tip, rot=[0, 0, -25]),
            mesh("Mesh_Body", "Sphere", [0, 1.0, 0], [0.16, 0.26, 0.16], "#ffe680")]


def spring_look():
    green = "#3fcf5a"
    coils = [mesh("Mesh_Coil%d" % i, "Torus", [0, 0.62 + 0.14 * i, 0], [0.46, 0.46, 0.14], green)
             for i in range(4)]
    return coils + [mesh("Mesh_Pad", "Cylinder", [0, 1.24, 0], [0.52, 0.06, 0.52], "#a8f0a0"),
                    mesh("Mesh_Base", "Cylinder", [0, 0.52, 0], [0.52, 0.05, 0.52], "#1e8a36")]


def side_colliders(half_width, height, depth, y=None):
    y = height / 2 if y is None else y
    return [node(name, [], pos=[x, 0, 0], tag="Item",
                 components=[trigger_box([0, y, 0], [0.2, height, depth]), {"type": "ObstacleTouch"}])
            for name, x in (("LeftCollider", -half_width - 0.1), ("RightCollider", half_width + 0.1))]


def stripes(prefix, count, x0, x1, y, h, depth, a, b, z=0.0, tilt=20):
    w = (x1 - x0) / count
    return [mesh("%s%d" % (prefix, i), "Cube", [x0 + w * (i + 0.5), y, z], [w * 1.02, h, depth],
                 a if i % 2 == 0 else b, rot=[0, 0, 0] if not tilt else None) for i in range(count)]


def obstacle(children, body_center, body_size, need_roll=False, side_height=None, extra=None):
    fields = {"decreaseLife": 1, "needRoll": need_roll, "effectHit": "@Pattern/Effect/ObstacleHit"}
    if extra:
        fields.update(extra)
    comps = [trigger_box(body_center, body_size), {"type": "Obstacle", "fields": fields}]
    sides = side_colliders(body_size[0] / 2, side_height or body_size[1], body_size[2])
    return template(comps, children + sides)


# Candy obstacles ----------------------------------------------------------

def candy_jump():
    # A low striped candy fence with round caps: a clear top edge to jump.
    parts = stripes("Mesh_Stripe", 6, -0.75, 0.75, 0.35, 0.56, 0.3, "#ff3d7f", "#fff4f8")
    parts += [mesh("Mesh_Top", "Cube", [0, 0.66, 0], [1.56, 0.08, 0.36], "#c8105a"),
              mesh("Mesh_CapL", "Sphere", [-0.8, 0.66, 0], [0.2, 0.2, 0.2], "#ffe14d"),
              mesh("Mesh_CapR", "Sphere", [0.8, 0.66, 0], [0.2, 0.2, 0.2], "#ffe14d")]
    return obstacle(parts, [0, 0.35, 0], [1.4, 0.7, 0.4])


def candy_roll():
    # A striped candy-cane bar on two lollipop posts, a clear gap under it.
    parts = [mesh("Mesh_PostL", "Cylinder", [-0.8, 1.0, 0], [0.14, 1.0, 0.14], "#fff4f8"),
             mesh("Mesh_PostR", "Cylinder", [0.8, 1.0, 0], [0.14, 1.0, 0.14], "#fff4f8"),
             mesh("Mesh_PopL", "Sphere", [-0.8, 2.05, 0], [0.34, 0.34, 0.12], "#7fe0c0"),
             mesh("Mesh_PopR", "Sphere", [0.8, 2.05, 0], [0.34, 0.34, 0.12], "#7fe0c0")]
    parts += stripes("Mesh_Bar", 7, -0.75, 0.75, 1.5, 0.4, 0.3, "#ff2a6a", "#ffffff")
    parts += [mesh("Mesh_Sign", "Cube", [0, 1.82, 0], [0.5, 0.22, 0.05], "#ffe14d")]
    return obstacle(parts, [0, 1.0, 0], [1.3, 2.0, 0.3], need_roll=True)


def candy_block():
    # A tall layer cake with warning stripes: too high to jump, no gap to roll.
    parts = [mesh("Mesh_Base", "Cube", [0, 0.7, 0], [1.4, 1.4, 1.4], "#a34fd6"),
             mesh("Mesh_Mid", "Cube", [0, 1.75, 0], [1.2, 0.7, 1.2], "#ff8fc4"),
             mesh("Mesh_Top", "Cube", [0, 2.3, 0], [1.0, 0.4, 1.0], "#fff0a0"),
             mesh("Mesh_Cherry", "Sphere", [0, 2.65, 0], [0.3, 0.3, 0.3], "#ff1f3d")]
    parts += stripes("Mesh_Warn", 6, -0.7, 0.7, 0.22, 0.2, 0.05, "#ffe14d", "#3b1d4d", z=-0.72)
    return obstacle(parts, [0, 1.3, 0], [1.3, 2.6, 1.4])


def candy_roller():
    # A giant gumball that rolls down the lane at the runner.
    ball = node("Roll", [mesh("Mesh_Ball", "Sphere", [0, 0, 0], [1.3, 1.3, 1.3], "#ff5a8a"),
                         mesh("Mesh_Band", "Torus", [0, 0, 0], [1.32, 1.32, 0.3], "#fff4f8", rot=[0, 90, 0]),
                         mesh("Mesh_Spot", "Sphere", [0, 0.4, -0.5], [0.3, 0.3, 0.3], "#ffe14d")],
                pos=[0, 0.65, 0])
    return obstacle([ball], [0, 0.65, 0], [1.2, 1.3, 1.2],
                    extra={"needRotate": True, "rollModel": "#Roll"})


# Dusk city obstacles --------------------------------------------------------

def city_jump():
    # A red and white road barrier on two feet.
    parts = stripes("Mesh_Board", 6, -0.75, 0.75, 0.5, 0.3, 0.12, "#e8322b", "#ffffff")
    parts += [mesh("Mesh_FootL", "Cube", [-0.6, 0.18, 0], [0.12, 0.36, 0.4], "#2c2f3a"),
              mesh("Mesh_FootR", "Cube", [0.6, 0.18, 0], [0.12, 0.36, 0.4], "#2c2f3a"),
              mesh("Mesh_LampL", "Sphere", [-0.65, 0.72, 0], [0.12, 0.12, 0.12], "#ffb020", shader="Unlit"),
              mesh("Mesh_LampR", "Sphere", [0.65, 0.72, 0], [0.12, 0.12, 0.12], "#ffb020", shader="Unlit")]
    return obstacle(parts, [0, 0.35, 0], [1.4, 0.7, 0.4])


def city_roll():
    # A boom gate: yellow and black bar between two posts, open below.
    parts = [mesh("Mesh_PostL", "Cube", [-0.8, 1.0, 0], [0.16, 2.0, 0.16], "#3a3f52"),
             mesh("Mesh_PostR", "Cube", [0.8, 1.0, 0], [0.16, 2.0, 0.16], "#3a3f52"),
             mesh("Mesh_LightL", "Sphere", [-0.8, 2.08, 0], [0.16, 0.16, 0.16], "#ff3a2a", shader="Unlit"),
             mesh("Mesh_LightR", "Sphere", [0.8, 2.08, 0], [0.16, 0.16, 0.16], "#ff3a2a", shader="Unlit")]
    parts += stripes("Mesh_Bar", 7, -0.75, 0.75, 1.5, 0.36, 0.18, "#ffd21a", "#1c1c24")
    return obstacle(parts, [0, 1.0, 0], [1.3, 2.0, 0.3], need_roll=True)


def city_block():
    # A delivery van parked across the lane, hazard stripes on its back.
    parts = [mesh("Mesh_Body", "Cube", [0, 1.2, 0.1], [1.45, 1.9, 1.6], "#4a5fd0"),
             mesh("Mesh_Roof", "Cube", [0, 2.3, 0.1], [1.4, 0.3, 1.5], "#d8dbe8"),
             mesh("Mesh_Window", "Cube", [0, 1.6, -0.72], [1.1, 0.5, 0.05], "#ffcf6a", shader="Unlit"),
             mesh("Mesh_WheelL", "Cylinder", [-0.6, 0.25, 0.1], [0.5, 0.2, 0.5], "#1c1c24", rot=[0, 0, 90]),
             mesh("Mesh_WheelR", "Cylinder", [0.6, 0.25, 0.1], [0.5, 0.2, 0.5], "#1c1c24", rot=[0, 0, 90])]
    parts += stripes("Mesh_Warn", 6, -0.72, 0.72, 0.55, 0.3, 0.05, "#ffd21a", "#1c1c24", z=-0.72)
    return obstacle(parts, [0, 1.3, 0], [1.3, 2.6, 1.4])


def city_roller():
    # An oil drum on its side rolling down the road.
    drum = node("Roll", [mesh("Mesh_Drum", "Cylinder", [0, 0, 0], [1.2, 0.7, 1.2], "#e2571e", rot=[0, 0, 90]),
                         mesh("Mesh_HoopL", "Torus", [-0.45, 0, 0], [1.24, 1.24, 0.2], "#2c2f3a", rot=[0, 90, 0]),
                         mesh("Mesh_HoopR", "Torus", [0.45, 0, 0], [1.24, 1.24, 0.2], "#2c2f3a", rot=[0, 90, 0]),
                         mesh("Mesh_Mark", "Cube", [0, 0.4, -0.45], [0.5, 0.2, 0.2], "#ffd21a")],
                pos=[0, 0.62, 0])
    return obstacle([drum], [0, 0.62, 0], [1.3, 1.24, 1.2],
                    extra={"needRotate": True, "rollModel": "#Roll"})


def door_template(theme_to, frame, gate, light):
    # An arch over the three lanes; its gate rises as the runner comes through.
    parts = [mesh("Mesh_PillarL", "Cube", [-3.0, 2.2, 0], [0.5, 4.4, 0.6], frame),
             mesh("Mesh_PillarR", "Cube", [3.0, 2.2, 0], [0.5, 4.4, 0.6], frame),
             mesh("Mesh_Beam", "Cube", [0, 4.5, 0], [6.6, 0.5, 0.7], frame),
             mesh("Mesh_Lamp", "Sphere", [0, 4.95, 0], [0.5, 0.5, 0.5], light, shader="Unlit")]
    gate_node = node("Gate", [mesh("Mesh_Panel", "Cube", [0, 1.9, 0], [5.5, 3.8, 0.12], gate),
                              mesh("Mesh_Glow", "Cube", [0, 1.9, -0.08], [3.0, 2.0, 0.04], light, shader="Unlit")])
    return template([trigger_box([0, 1.2, -3.0], [6.0, 2.4, 6.0]),
                     {"type": "ItemThemeEntry", "fields": {"theme": theme_to, "moveUp": "#Gate"}}],
                    parts + [gate_node])


def marker_template(cls):
    return template([trigger_box([0, 0.5, 0], [5.4, 1.0, 0.2]), {"type": cls}], [])


def effect(color, end, count, speed, size, gravity=0.0):
    return {"kind": "template", "components": [{"type": "ParticleSystem", "fields": {
        "looping": False, "playOnEnable": False, "duration": 0.6, "startLifetime": 0.45,
        "startSpeed": speed, "startSize": size, "endSize": 0.0, "gravity": gravity,
        "startColor": color, "endColor": end, "shape": "Sphere", "radius": 0.25, "rateOverTime": 0,
        "maxParticles": count + 4, "blend": "Additive", "bursts": [{"time": 0, "count": count}]}}]}


THEMES = {
    "Candy": dict(token=("#ff4fb8", "#ffc2ea"), jump=candy_jump, roll=candy_roll, block=candy_block,
                  roller=candy_roller, door=lambda: door_template(1, "#8f7bff", "#2e3a78", "#ffd27a")),
    "Theme2": dict(token=("#c05cff", "#efc8ff"), jump=city_jump, roll=city_roll, block=city_block,
                   roller=city_roller, door=lambda: door_template(0, "#ff8fc4", "#ffd6ea", "#fff27a")),
}

# Item types: 1-based positions in the folder listing; the pattern letters map here.
ITEM_FILES = ["01_Coin", "02_ScoreToken", "03_CoinColumn", "04_ScoreColumn", "05_DoubleGold",
              "06_DoubleScore", "07_Shield", "08_Magnet", "09_Flight", "10_HighJump", "11_ThemeDoor",
              "12_JumpBarrier", "13_RollBar", "14_Block", "15_Roller", "16_SprintMarker", "17_PatternEntry"]
LETTER_TYPE = {"c": 1, "C": 1, "s": 2, "k": 3, "K": 4, "G": 5, "S": 6, "I": 7, "M": 8, "F": 9, "J": 10,
               "D": 11, "j": 12, "r": 13, "b": 14, "m": 15}
ROLLER_SPEED = 6


def theme_items(theme):
    t = THEMES[theme]
    return {
        "01_Coin": coin_template(),
        "02_ScoreToken": token_template(*t["token"]),
        "03_CoinColumn": column_template("Gold", theme),
        "04_ScoreColumn": column_template("Score", theme),
        "05_DoubleGold": powerup_template("ItemDoubleGold", badge("#ffc21a", "#d98a00")),
        "06_DoubleScore": powerup_template("ItemDoubleScore", badge("#a95cf0", "#6a2fb0")),
        "07_Shield": powerup_template("ItemInvincible", shield_look()),
        "08_Magnet": powerup_template("ItemMagnet", magnet_look()),
        "09_Flight": powerup_template("ItemFly", wings_look()),
        "10_HighJump": powerup_template("ItemJump", spring_look(), {"duration": 10}),
        "11_ThemeDoor": t["door"](),
        "12_JumpBarrier": t["jump"](),
        "13_RollBar": t["roll"](),
        "14_Block": t["block"](),
        "15_Roller": t["roller"](),
        "16_SprintMarker": marker_template("ItemSprint"),
        "17_PatternEntry": marker_template("ItemPatternEntry"),
    }

# ------------------------------------------------------------------ patterns
# Rows from near (slot 0) to far (slot 7), lanes left, middle, right.

P = lambda *rows: rows  # noqa: E731

CANDY = [
    # 0-11: the low bag, first met at speed 8: gentle lines and single obstacles.
    P("..c", ".c.", "c..", "c..", ".c.", "..c", "..c", ".c."),          # 0 a slalom of coins
    P(".c.", ".c.", ".c.", ".D.", "...", ".c.", ".c.", ".c."),          # 1 the door (to the dusk city)
    P("...", ".c.", ".c.", ".j.", ".c.", ".c.", "...", "..."),          # 2 jump the fence, coins around it
    P("c.c", "c.c", "c.c", "...", "s.s", "...", "c.c", "c.c"),          # 3 twin lines, tokens
    P(".c.", ".c.", "...", "b.c", "..c", "..c", "..c", ".c."),          # 4 a cake to go round on the right
    P("c..", "c..", "c..", "r..", "c..", "c..", "...", "..."),          # 5 roll under the cane
    P("...", ".k.", "...", "..b", "...", ".k.", "...", "..."),          # 6 coin columns, a cake on the right
    P(".c.", ".c.", ".G.", ".c.", ".c.", "c.c", "c.c", "..."),          # 7 double gold then more coins
    P("c..", "c..", "j.b", ".c.", ".c.", "..c", "..c", "..c"),          # 8 jump or go round
    P("..c", "..c", "..c", "..r", "..c", ".s.", "s..", "s.."),          # 9 roll on the right, tokens left
    P("...", "c.c", "...", ".b.", "...", "c.c", "...", ".M."),          # 10 split round a cake, a magnet
    P(".c.", ".c.", "...", ".j.", "...", "b..", ".c.", ".c."),          # 11 jump, then keep off the left
    # 12-23: the middle bag (speeds 10 to 13): two-step choices.
    P(".c.", ".c.", "b.b", ".c.", ".c.", "j.j", ".c.", ".c."),          # 12 a corridor of cakes and fences
    P("c..", "c..", ".b.", "c.c", "..b", "c..", "c..", "c.."),          # 13 weave left
    P("...", "..k", "...", "r.b", "...", "..k", "b..", "..."),          # 14 roll or go round, columns
    P(".c.", ".c.", "c.c", "c.c", "c.c", "...", ".m.", ".s."),          # 15 a gumball rolls down the middle
    P("s..", "s..", "b.j", "s..", "...", "j.b", "..s", "..s"),          # 16 tokens behind alternating walls
    P("...", ".C.", ".C.", ".F.", ".C.", ".C.", "hhh", "hhh"),          # 17 flight with high coins
    P("c.c", "...", ".b.", "...", "r.r", "...", ".b.", "c.c"),          # 18 cakes and canes, two lanes each
    P("..c", "..c", "b.c", "..c", "..j", "c..", "c..", "..."),          # 19 over to the left after the fence
    P(".K.", "...", "b.b", "...", ".K.", "...", ".I.", "..."),          # 20 score columns and a shield
    P("c..", ".c.", "..c", ".b.", "c..", ".c.", "..J", "..c"),          # 21 zig-zag round a cake, high jump
    P("...", ".c.", ".c.", "..b", ".c.", ".c.", "m..", "..."),          # 22 a gumball on the left, cake right
    P("...", "c.c", "c.c", ".D.", "...", ".c.", ".c.", ".c."),          # 23 the door again
    # 24-35: the high bag (speeds 13 to 15): dense rows that force choices.
    P(".c.", "b.b", ".c.", "j.j", ".c.", "b.b", ".c.", ".c."),          # 24 the middle run, a fence to jump
    P("c.c", "c.c", ".b.", "r.r", "...", ".b.", "c.c", "c.c"),          # 25 outer lanes, roll twice
    P("k..", ".bb", "...", "...", "b.b", "...", ".k.", "..."),          # 26 a chicane
    P("...", "c.c", "c.c", "b.b", ".c.", ".c.", "m..", "..."),          # 27 the gap, then a gumball
    P(".s.", "jrb", ".s.", "...", "brj", ".s.", ".s.", "..."),          # 28 choose jump or roll
    P("c..", "c.b", "c..", "j..", "..c", "b.c", "..c", "..c"),          # 29 left then right
    P("...", ".K.", "b.b", ".K.", "...", "r.r", ".K.", "..."),          # 30 score columns in a corridor
    P("..c", "..c", "bb.", "..c", "..r", "..c", "..c", "..c"),          # 31 the right lane, roll once
    P(".G.", "...", "b.b", "...", ".j.", "...", "m..", "..."),          # 32 double gold, fence, gumball
    P("c..", "c..", ".bb", "c..", "r..", ".c.", "b.b", ".c."),          # 33 left lane, roll, to the middle
    P("...", ".c.", "j.j", ".c.", "b.b", ".c.", "r.r", ".c."),          # 34 a gauntlet in the middle
    P(".S.", "...", "b.b", ".s.", ".s.", ".j.", ".s.", ".s."),          # 35 double score and tokens
]

CITY = [
    P(".c.", ".c.", ".c.", "c..", "c..", "c..", ".c.", ".c."),          # 0 coins along the road paint
    P("c..", "c..", "...", "..b", "...", ".c.", ".c.", ".c."),          # 1 a van on the right
    P("...", ".c.", ".c.", ".D.", "...", ".c.", ".c.", ".c."),          # 2 the door (to candy land)
    P("..c", "..c", "..c", "..j", "..c", "..c", "...", "..."),          # 3 jump the barrier
    P("c.c", "s.s", "...", ".r.", "...", "s.s", "c.c", "..."),          # 4 a boom gate in the middle
    P(".c.", ".c.", "b..", ".c.", ".c.", "..b", ".c.", ".c."),          # 5 the middle between vans
    P("...", "k..", "...", ".j.", "...", "..k", "...", "..."),          # 6 columns and a barrier
    P("..c", "..c", "..c", "r..", "..c", ".s.", ".s.", ".M."),          # 7 gate on the left, a magnet
    P("c..", ".c.", "..c", ".c.", "c..", ".b.", "c..", "c.."),          # 8 a weave and a van
    P("...", ".S.", "...", "j..", "...", ".c.", ".c.", ".c."),          # 9 double score
    P("c.c", "c.c", ".b.", "c.c", "c.c", "...", ".j.", "..."),          # 10 round a van, then jump
    P("..s", "..s", "..s", "..r", "..s", "...", "b..", "..."),          # 11 a gate and a van
    P("...", ".c.", ".c.", ".D.", "...", "c.c", "c.c", "..."),          # 12 the door again
    P(".c.", ".c.", "b.b", ".c.", "...", "j.j", ".c.", ".c."),          # 13 vans both sides
    P("c..", "c..", ".b.", "c.c", "..b", "c..", "c..", "..."),          # 14 weave left
    P("...", "c.c", "c.c", "c.c", "...", "..k", ".m.", "..."),          # 15 a rolling drum
    P("..k", "...", "b..", "...", "..r", "...", "k..", "..."),          # 16 columns, a van, a gate
    P("...", ".C.", ".C.", ".F.", ".C.", ".C.", "hhh", "hhh"),          # 17 flight over high coins
    P("s.s", "...", ".b.", "...", "r.r", "...", ".b.", "s.s"),          # 18 vans and gates
    P("..c", "..c", "b.c", "..c", "..j", "c..", "c..", "..."),          # 19 over to the left
    P(".K.", "...", "b.b", "...", ".K.", "...", ".I.", "..."),          # 20 score columns, a shield
    P("c..", ".c.", "..c", ".b.", "c..", ".c.", "..J", "..c"),          # 21 zig-zag, high jump
    P("...", ".c.", ".c.", "b..", ".c.", ".c.", "..m", "..."),          # 22 a drum on the right
    P("c.c", "c.c", ".j.", "c.c", "...", ".G.", "...", "..."),          # 23 double gold
    P(".c.", "b.b", ".c.", "j.j", ".c.", "b.b", ".c.", ".c."),          # 24 the middle run
    P("c.c", "c.c", ".b.", "r.r", "...", ".b.", "c.c", "c.c"),          # 25 outer lanes, two gates
    P("...", "c.c", "c.c", ".D.", "...", ".c.", ".c.", ".c."),          # 26 the door, at top speed
    P("...", "c.c", "c.c", "b.b", ".c.", ".c.", "..m", "..."),          # 27 the gap, then a drum
    P(".s.", "jrb", ".s.", "...", "brj", ".s.", ".s.", "..."),          # 28 jump or roll
    P("..c", "b.c", "..c", "..j", "c..", "c.b", "c..", "c.."),          # 29 right then left
    P("...", ".K.", "b.b", ".K.", "...", "r.r", ".K.", "..."),          # 30 a corridor of tokens
    P("c..", "c..", ".bb", "c..", "r..", "c..", "c..", "c.."),          # 31 the left lane, a gate
    P(".G.", "...", "b.b", "...", ".j.", "...", "..m", "..."),          # 32 double gold, a drum
    P("..c", "..c", "bb.", "..c", "..r", ".c.", "b.b", ".c."),          # 33 right, gate, middle
    P("...", ".c.", "j.j", ".c.", "b.b", ".c.", "r.r", ".c."),          # 34 a gauntlet
    P(".S.", "...", "b.b", ".s.", ".s.", ".j.", ".s.", ".s."),          # 35 double score
]


def to_set_item(rows):
    lanes = [[], [], []]
    for row in rows:
        assert len(row) == 3, row
        for lane, ch in enumerate(row):
            if ch == ".":
                cell = [0, 0, 0]
            elif ch == "h":
                cell = [0, 0, 1]
            else:
                cell = [LETTER_TYPE[ch], ROLLER_SPEED if ch == "m" else 0, 1 if ch == "C" else 0]
            lanes[lane].append({"content": cell})
    # Trailing empty slots need not be written.
    for lane in lanes:
        while lane and lane[-1]["content"] == [0, 0, 0]:
            lane.pop()
    return {"itemType_Left": lanes[0], "itemType_Middle": lanes[1], "itemType_Right": lanes[2]}


def check(rows, name, index):
    assert len(rows) == 8, (name, index)
    obstacles = set("jrbm")
    for r in (0, 7):
        assert not obstacles & set(rows[r]), (name, index, "obstacle in first or last row")
    for r, row in enumerate(rows):
        assert sum(ch in "bm" for ch in row) < 3 and sum(ch in obstacles for ch in row) < 3 or \
            any(ch in "jr" for ch in row), (name, index, r)
        for lane, ch in enumerate(row):
            if ch == "D":
                assert lane == 1, (name, index)
            if ch == "m":
                assert r >= 5, (name, index, "a roller would roll into the floor before")
            if ch in obstacles and r > 0:
                assert rows[r - 1][lane] not in obstacles, (name, index, r, "obstacles a row apart")


def write_json(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    for theme in THEMES:
        for name, data in theme_items(theme).items():
            write_json(os.path.join(ROOT, "Pattern", theme, "item", name + ".json"), data)
    effects = {"CoinHit": effect("#ffd84a", "#ff9a0000", 14, 2.5, 0.16, -1.0),
               "TokenHit": effect("#ff7ad8", "#a040ff00", 14, 2.5, 0.16, -1.0),
               "PowerUpHit": effect("#ffffff", "#80c8ff00", 24, 3.5, 0.22),
               "ObstacleHit": effect("#ffb030", "#ff302000", 28, 4.5, 0.26, 2.0)}
    for name, data in effects.items():
        write_json(os.path.join(ROOT, "Pattern", "Effect", name + ".json"), data)

    path = os.path.join(ROOT, "Pattern", "PatternController.json")
    with open(path) as f:
        controller = json.load(f)
    tables = []
    for name, patterns in (("Candy", CANDY), ("Theme2", CITY)):
        assert len(patterns) == 36, name
        for i, rows in enumerate(patterns):
            check(rows, name, i)
        tables.append({"items": [to_set_item(rows) for rows in patterns]})
    doors = {"Candy": [i for i, p in enumerate(CANDY) if any("D" in r for r in p)],
             "Theme2": [i for i, p in enumerate(CITY) if any("D" in r for r in p)]}
    assert doors == {"Candy": [1, 23], "Theme2": [2, 12, 26]}, doors
    controller["components"][0]["fields"]["patternItem"] = tables
    text = json.dumps(controller, indent=2)
    # Short lists of numbers (positions, slot contents) on one line each.
    text = re.sub(r"\[\s+(-?[\d.]+(?:,\s+-?[\d.]+)*)\s+\]",
                  lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)
    text = re.sub(r'\{\s+"content": (\[[^\]]*\])\s+\}', r'{"content": \1}', text)
    with open(path, "w") as f:
        f.write(text + "\n")


if __name__ == "__main__":
    main()
