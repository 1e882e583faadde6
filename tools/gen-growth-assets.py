#!/usr/bin/env python3
"""Writes the character-growth content: the equipment table (assets/Data/EquipInfo.json),
the pet tables (assets/Data/PetInfo.csv, PetSkillInfo.csv, PetLotteryRewardInfo.csv),
the equipment models (assets/Equip/<id>.json), the second and third roles
(assets/Role/Role02.json, Role03.json, made from Role01's skeleton) and the twelve
pets (assets/Pet/Pet00.json ... Pet11.json), plus the names of the equipment items
beyond the three suits (a block at the end of assets/Language/Language.csv).

Equipment ids are part type x 100 + index. Part types: 1 hat, 2 top, 3 gloves,
4 sneakers, 5 backpack, 6 glasses; the first five carry a power-up skill, the
glasses none. Index 0, 1 and 2 are the candy (the starter items), ocean and royal
suits; higher indexes are single parts in other colours. Every part type covers the
id range the race draws its opponents' outfits from.

Every equipment model is a SkinnedMeshRenderer whose parts hang on bones of its
own copy of the character skeleton (inactive, named like the role's bones); when
the game dresses a role it points those bones at the role's skeleton, so the
clothes move with the role's animation.

Run it from the repository root: tools/gen-growth-assets.py
"""
import copy
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

# ----------------------------------------------------------------- the skeleton

# Bone name -> (parent, local position), as in Role/Role01.
BONES = {
    "Hips": (None, [0, 0.78, 0]),
    "Spine": ("Hips", [0, 0.1, 0]),
    "Chest": ("Spine", [0, 0.18, 0]),
    "Neck": ("Chest", [0, 0.2, 0]),
    "Head": ("Neck", [0, 0.06, 0]),
    "L_UpperArm": ("Chest", [-0.21, 0.2, 0]),
    "L_LowerArm": ("L_UpperArm", [0, -0.26, 0]),
    "L_Hand": ("L_LowerArm", [0, -0.24, 0]),
    "R_UpperArm": ("Chest", [0.21, 0.2, 0]),
    "R_LowerArm": ("R_UpperArm", [0, -0.26, 0]),
    "R_Hand": ("R_LowerArm", [0, -0.24, 0]),
    "L_UpperLeg": ("Hips", [-0.1, -0.04, 0]),
    "L_LowerLeg": ("L_UpperLeg", [0, -0.35, 0]),
    "L_Foot": ("L_LowerLeg", [0, -0.35, 0]),
    "R_UpperLeg": ("Hips", [0.1, -0.04, 0]),
    "R_LowerLeg": ("R_UpperLeg", [0, -0.35, 0]),
    "R_Foot": ("R_LowerLeg", [0, -0.35, 0]),
}


def bone_path(name):
    parts = []
    while name:
        parts.append(name)
        name = BONES[name][0]
    return "/".join(reversed(parts))


def bind_skeleton(used):
    """The chain of bones the parts use, as nodes under "Bind_ALL" (inactive)."""
    needed = set()
    for b in used:
        while b:
            needed.add(b)
            b = BONES[b][0]

    def build(name):
        kids = [build(c) for c, (p, _) in BONES.items() if p == name and c in needed]
        n = {"name": name, "transform": {"position": BONES[name][1]}}
        if kids:
            n["children"] = kids
        return n

    return {"name": "Bind_ALL", "active": False, "children": [build("Hips")]}


class Skin:
    """Collects the parts of one skinned mesh by bone."""

    def __init__(self):
        self.bones = []
        self.parts = []

    def add(self, bone, mesh, pos, scale, color, rot=None):
        if bone not in self.bones:
            self.bones.append(bone)
        p = {"bone": self.bones.index(bone), "mesh": mesh, "position": pos, "scale": scale, "color": color}
        if rot:
            p["rotation"] = rot
        self.parts.append(p)

    def both(self, side_bone, mesh, pos, scale, color, rot=None):
        """The same part on the left and right bone, mirrored in x."""
        for side, sign in (("L_", -1), ("R_", 1)):
            p = [pos[0] * sign, pos[1], pos[2]]
            r = None if rot is None else [rot[0], rot[1] * sign, rot[2] * sign]
            self.add(side + side_bone, mesh, p, scale, color, r)

    def template(self, name, extra_components=()):
        fields = {"bones": ["#Bind_ALL/" + bone_path(b) for b in self.bones], "parts": self.parts, "shader": "Lit"}
        return {"kind": "template", "name": name, "layer": "Equip",
                "components": [{"type": "SkinnedMeshRenderer", "fields": fields}] + list(extra_components),
                "children": [bind_skeleton(self.bones)]}


# ----------------------------------------------------------------- palettes

# (light, dark, accent) for the suits and the single parts' colours.
SUITS = [("#ffb3d9", "#e0508f", "#ffffff"), ("#9fe0ff", "#2f86d6", "#ffe36b"), ("#ffe58a", "#d9951a", "#c0392b")]
VARIANTS = [
    ("薄荷", "Mint", "#a8f0d0", "#2fae7a", "#ffffff"),
    ("柠檬", "Lemon", "#fff48a", "#e0c21a", "#5a8a2a"),
    ("丁香", "Lilac", "#dcc4ff", "#8a5ad6", "#ffe0f0"),
    ("莓果", "Berry", "#ff8fa8", "#c0224a", "#ffe0e8"),
    ("天空", "Sky", "#c8ecff", "#4aa8e8", "#ffffff"),
    ("森林", "Forest", "#a8d890", "#3a7a2a", "#ffe08a"),
    ("日落", "Sunset", "#ffc08a", "#e0602a", "#fff0a0"),
    ("可可", "Cocoa", "#d8a878", "#7a4a22", "#ffe6c8"),
    ("雪白", "Snow", "#ffffff", "#b8c8d8", "#7fc3ff"),
    ("霓虹", "Neon", "#b8ff5a", "#20c0a0", "#ff3fb0"),
    ("星河", "Galaxy", "#8a7aff", "#2a2070", "#fff3a0"),
    ("金色", "Golden", "#ffe27a", "#c08a10", "#ffffff"),
    ("暗影", "Shadow", "#6a6a80", "#26262e", "#ff5a5a"),
]
SLOT_NAMES = {1: ("帽子", "Hat"), 2: ("上衣", "Top"), 3: ("手套", "Gloves"), 4: ("跑鞋", "Sneakers"),
              5: ("背包", "Backpack"), 6: ("眼镜", "Glasses")}
# Items per part type, so that every race range [x01, x0N) exists.
SLOT_COUNT = {1: 12, 2: 8, 3: 8, 4: 16, 5: 11, 6: 8}
# The power-up each part type levels (ItemClipID): hat double score, top shield,
# gloves magnet, sneakers double gold, backpack flight; glasses none.
SLOT_SKILL = {1: 1, 2: 2, 3: 3, 4: 0, 5: 4, 6: -1}


def palette(index):
    if index < 3:
        return SUITS[index]
    v = VARIANTS[(index - 3) % len(VARIANTS)]
    return v[2], v[3], v[4]


# ----------------------------------------------------------------- equipment models

def hat(s, index, light, dark, accent):
    style = index % 4
    if index == 0 or style == 0:  # a soft cap with a pompom
        s.add("Head", "Sphere", [0, 0.26, -0.01], [0.35, 0.2, 0.33], light)
        s.add("Head", "Cube", [0, 0.205, 0.15], [0.26, 0.025, 0.14], dark)
        s.add("Head", "Sphere", [0, 0.37, -0.01], [0.08, 0.08, 0.08], accent)
    elif index == 1 or style == 1:  # a sailor's hat
        s.add("Head", "Cylinder", [0, 0.3, 0], [0.33, 0.06, 0.33], light)
        s.add("Head", "Cylinder", [0, 0.345, 0], [0.36, 0.025, 0.36], dark)
        s.add("Head", "Cube", [0, 0.3, 0.165], [0.08, 0.05, 0.01], accent)
    elif index == 2 or style == 2:  # a crown
        s.add("Head", "Cylinder", [0, 0.3, 0], [0.3, 0.07, 0.3], light)
        for k, (x, z) in enumerate([(0, 0.13), (0.12, 0.04), (0.075, -0.11), (-0.075, -0.11), (-0.12, 0.04)]):
            s.add("Head", "Cone", [x, 0.38, z], [0.07, 0.09, 0.07], light if k else accent)
        s.add("Head", "Sphere", [0, 0.3, 0.15], [0.05, 0.05, 0.03], accent)
    else:  # a top hat
        s.add("Head", "Cylinder", [0, 0.27, 0], [0.42, 0.02, 0.42], dark)
        s.add("Head", "Cylinder", [0, 0.37, 0], [0.26, 0.1, 0.26], light)
        s.add("Head", "Cylinder", [0, 0.31, 0], [0.265, 0.025, 0.265], accent)


def top(s, index, light, dark, accent):
    s.add("Chest", "Cube", [0, 0.1, 0], [0.37, 0.27, 0.215], light)
    s.add("Spine", "Cube", [0, 0.06, 0], [0.33, 0.17, 0.205], light)
    s.both("UpperArm", "Capsule", [0, -0.1, 0], [0.115, 0.11, 0.115], light)
    if index == 1:  # a sailor's collar
        s.add("Chest", "Cube", [0, 0.2, -0.06], [0.3, 0.06, 0.12], dark)
        s.add("Chest", "Cone", [0, 0.13, 0.11], [0.1, 0.08, 0.02], accent, [0, 0, 180])
    elif index == 2:  # a royal coat with buttons and a sash
        s.add("Chest", "Cube", [0, 0.1, 0.0], [0.38, 0.05, 0.22], accent, [0, 0, 30])
        for y in (0.02, 0.1, 0.18):
            s.add("Chest", "Sphere", [0.1, y, 0.11], [0.035, 0.035, 0.02], dark)
        s.both("UpperArm", "Sphere", [0, 0.0, 0], [0.14, 0.08, 0.14], dark)
    else:  # a stripe and an emblem
        s.add("Chest", "Cube", [0, 0.05, 0], [0.375, 0.05, 0.22], dark)
        s.add("Chest", "Sphere", [0, 0.15, 0.11], [0.08, 0.08, 0.02], accent)


def gloves(s, index, light, dark, accent):
    s.both("Hand", "Sphere", [0, -0.045, 0], [0.115, 0.12, 0.115], light)
    s.both("LowerArm", "Cylinder", [0, -0.215, 0], [0.105, 0.035, 0.105], dark)
    if index == 2 or index % 3 == 2:
        s.both("LowerArm", "Cone", [0, -0.18, 0], [0.14, 0.06, 0.14], accent, [180, 0, 0])
    else:
        s.both("Hand", "Sphere", [0.0, -0.04, 0.055], [0.05, 0.05, 0.02], accent)


def sneakers(s, index, light, dark, accent):
    s.both("Foot", "Cube", [0, 0.005, 0.05], [0.135, 0.095, 0.25], light)
    s.both("Foot", "Cube", [0, -0.04, 0.055], [0.145, 0.025, 0.27], "#ffffff" if index % 2 == 0 else dark)
    s.both("Foot", "Cube", [0, 0.03, 0.05], [0.14, 0.02, 0.12], accent, [0, 0, 20])
    if index >= 3 and index % 4 == 1:  # high tops
        s.both("LowerLeg", "Cylinder", [0, -0.28, 0], [0.12, 0.06, 0.12], dark)


def backpack(s, index, light, dark, accent):
    if index == 2 or index % 4 == 2:  # wings
        for sign in (-1, 1):
            s.add("Chest", "Sphere", [0.17 * sign, 0.16, -0.16], [0.32, 0.2, 0.04], light, [0, 25 * sign, 20 * sign])
            s.add("Chest", "Sphere", [0.22 * sign, 0.08, -0.17], [0.22, 0.1, 0.035], accent, [0, 25 * sign, 10 * sign])
        s.add("Chest", "Sphere", [0, 0.12, -0.13], [0.1, 0.12, 0.06], dark)
    elif index == 1 or index % 4 == 1:  # a jet pack
        for sign in (-1, 1):
            s.add("Chest", "Cylinder", [0.07 * sign, 0.1, -0.16], [0.1, 0.14, 0.1], light)
            s.add("Chest", "Cone", [0.07 * sign, -0.06, -0.16], [0.08, 0.06, 0.08], dark, [180, 0, 0])
            s.add("Chest", "Sphere", [0.07 * sign, 0.24, -0.16], [0.1, 0.06, 0.1], accent)
    else:  # a backpack with a pocket
        s.add("Chest", "Cube", [0, 0.1, -0.17], [0.28, 0.3, 0.14], light)
        s.add("Chest", "Cube", [0, 0.04, -0.245], [0.2, 0.12, 0.03], accent)
        s.add("Chest", "Cube", [0, 0.255, -0.17], [0.2, 0.03, 0.1], dark)


def glasses(s, index, light, dark, accent):
    lens = "#2a2a35" if index % 3 == 1 else "#bfe6ff"
    for sign in (-1, 1):
        s.add("Head", "Cylinder", [0.065 * sign, 0.15, 0.15], [0.1, 0.015, 0.1], dark, [90, 0, 0])
        s.add("Head", "Cylinder", [0.065 * sign, 0.15, 0.155], [0.08, 0.012, 0.08], lens, [90, 0, 0])
        s.add("Head", "Cube", [0.145 * sign, 0.15, 0.07], [0.015, 0.02, 0.16], dark)
    s.add("Head", "Cube", [0, 0.155, 0.155], [0.04, 0.015, 0.015], accent)


DRAW = {1: hat, 2: top, 3: gloves, 4: sneakers, 5: backpack, 6: glasses}


# ----------------------------------------------------------------- tables

def equip_rows():
    rows = []
    for slot in range(1, 7):
        for index in range(SLOT_COUNT[slot]):
            eid = slot * 100 + index
            skill = SLOT_SKILL[slot]
            suit = index if index < 3 else -1
            if index == 0:
                cur, max_skill, max_suit, price, ptype = 0, 10, 5, 0, 0
            elif index == 1:
                cur, max_skill, max_suit, price, ptype = 2, 15, 8, 3000, 0
            elif index == 2:
                cur, max_skill, max_suit, price, ptype = 4, 20, 10, 120, 1
            else:
                cur, max_skill, max_suit = 1, 12, 0
                price, ptype = (800 + 150 * index, 0) if index % 5 else (40 + 5 * index, 1)
            if skill < 0:  # glasses: looks only
                cur, max_skill, max_suit, suit = 0, 0, 0, -1
                price, ptype = (0, 0) if index == 0 else ((500 + 100 * index, 0) if index % 2 else (30 + 5 * index, 1))
            rows.append({
                "equipID": eid, "name": "Text_3%04d" % eid, "icon": "Image_2%04d" % eid, "skillID": skill,
                "curSkillLevel": cur, "maxSkillLevel": max_skill, "suitID": suit, "curSuitLevel": 0,
                "maxSuitLevel": max_suit if suit >= 0 else 0, "price": price, "priceType": ptype,
                "suitName": ("Text_3100%d" % suit) if suit >= 0 else "",
                "unlock": index == 0, "isEquip": index == 0})
    return rows


PETS = [  # name key index, kind
    "cat", "dog", "rabbit", "panda", "fox", "bear", "frog", "pig", "chick", "penguin", "koala", "owl"]
PET_COLORS = {
    "cat": ("#ffb65c", "#c4701c", "#fff1dc"), "dog": ("#d9a06b", "#7a4a22", "#fff4e6"),
    "rabbit": ("#ffffff", "#f3a5c4", "#ffe6f0"), "panda": ("#ffffff", "#2b2b33", "#ffffff"),
    "fox": ("#ff7b2e", "#b1440c", "#ffffff"), "bear": ("#a8703f", "#5e3a1b", "#e8c9a3"),
    "frog": ("#7fd35a", "#3a8a26", "#e6ffd0"), "pig": ("#ffb3c7", "#e27592", "#ffd9e4"),
    "chick": ("#ffe14d", "#e0a400", "#fff6b8"), "penguin": ("#3b4a6b", "#1d263b", "#ffffff"),
    "koala": ("#a7b0bd", "#59606b", "#e6eaf0"), "owl": ("#9b6ad6", "#5b3a91", "#f1e4ff"),
}


def pet_csv():
    lines = ["id,petID,name,summary,price,skill1,cur1,max1,skill2,cur2,max2,skill3,cur3,max3"]
    for pid in range(12):
        # Each pet lengthens one or two power-ups; the later pets cost more clips.
        first = pid % 5
        second = (pid * 2 + 1) % 5 if pid % 3 else -1
        price = 20 + 5 * pid
        cells = [pid, 100 + pid, "Text_1%04d" % (200 + pid), "Text_1%04d" % (200 + pid), price, first, 0, 5]
        cells += [second, 0, 5] if second >= 0 and second != first else [-1, 0, 0]
        cells += [-1, 0, 0]
        lines.append(",".join(str(c) for c in cells))
    return "\r\n".join(lines) + "\r\n"


def pet_skill_csv():
    lines = ["level,doubleGold,doubleScore,invincible,magnet,fly,price"]
    for level in range(6):
        extra = level  # one more second per level, from 0 at level 0
        lines.append(",".join(str(v) for v in [level, extra, extra, extra, extra, extra, 10 + 10 * level]))
    return "\r\n".join(lines) + "\r\n"


def lottery_csv():
    lines = ["id,rewardID,rewardFreeCount,rewardPayCount,freeWeight,payWeight"]
    prizes = [(0, 200, 1000, 30, 15), (1, 5, 20, 5, 8), (2, 5, 10, 10, 10)]
    prizes += [(3 + k, 2, 5, 4, 5) for k in range(5)]  # skill clips of each kind
    prizes += [(100 + p, 3, 8, 3, 4) for p in range(12)]  # pet clips of each pet
    for i, (rid, free, pay, fw, pw) in enumerate(prizes):
        lines.append(",".join(str(v) for v in [i, rid, free, pay, float(fw), float(pw)]))
    return "\r\n".join(lines) + "\r\n"


# ----------------------------------------------------------------- roles

def find(node, name):
    if node.get("name") == name:
        return node
    for c in node.get("children", []):
        f = find(c, name)
        if f:
            return f
    return None


def mesh_node(name, mesh, pos, scale, color, rot=None):
    t = {"position": pos, "scale": scale}
    if rot:
        t["rotation"] = rot
    return {"name": name, "transform": t, "layer": "Player",
            "components": [{"type": "MeshRenderer", "fields": {"mesh": mesh, "shader": "Lit", "color": color}}]}


def recolor(node, prefix, color):
    for c in node.get("children", []):
        if c.get("name", "").startswith(prefix):
            for comp in c.get("components", []):
                if comp["type"] == "MeshRenderer":
                    comp["fields"]["color"] = color
        recolor(c, prefix, color)


def restyle(node, name, scale=None, color=None, pos=None, mesh=None):
    for c in node.get("children", []):
        if c.get("name") == name:
            if scale:
                c["transform"]["scale"] = scale
            if pos:
                c["transform"]["position"] = pos
            for comp in c.get("components", []):
                if comp["type"] == "MeshRenderer":
                    if color:
                        comp["fields"]["color"] = color
                    if mesh:
                        comp["fields"]["mesh"] = mesh


def drop(node, name):
    node["children"] = [c for c in node.get("children", []) if c.get("name") != name]


def role_leo(base):
    """Leo: tall and broad, spiky hair, a hoodie and big boots."""
    r = copy.deepcopy(base)
    r["name"] = "Role02"
    head = find(r, "Head")
    drop(head, "Mesh_Fringe")
    restyle(head, "Mesh_Hair", [0.31, 0.14, 0.29], "#2a1a12", [0, 0.22, -0.02])
    for k, (x, z, tilt) in enumerate([(0, 0.06, 0), (-0.09, 0.0, -25), (0.09, 0.0, 25), (0, -0.09, -30)]):
        head["children"].append(mesh_node("Mesh_Spike%d" % k, "Cone", [x, 0.33, z], [0.1, 0.14, 0.1], "#2a1a12",
                                          [tilt if k == 3 else 0, 0, tilt if k in (1, 2) else 0]))
    restyle(head, "Mesh_Head", color="#e8b48a")
    chest = find(r, "Chest")
    restyle(chest, "Mesh_Chest", [0.36, 0.26, 0.2], "#3aa86a")
    restyle(chest, "Mesh_Stripe", [0.362, 0.05, 0.202], "#ffffff")
    restyle(chest, "Mesh_Shoulders", [0.16, 0.22, 0.2], "#3aa86a")
    chest["children"].append(mesh_node("Mesh_Hood", "Sphere", [0, 0.2, -0.1], [0.3, 0.12, 0.12], "#2f8a55"))
    spine = find(r, "Spine")
    restyle(spine, "Mesh_Belly", [0.32, 0.15, 0.19], "#3aa86a")
    recolor(r, "Mesh_Sleeve", "#3aa86a")
    recolor(r, "Mesh_Hand", "#e8b48a")
    hips = find(r, "Hips")
    restyle(hips, "Mesh_Hips", [0.34, 0.16, 0.2], "#404a5a")
    recolor(r, "Mesh_UpperLeg", "#404a5a")
    recolor(r, "Mesh_Thigh", "#404a5a")
    recolor(r, "Mesh_LowerLeg", "#404a5a")
    for side in ("L_Foot", "R_Foot"):
        foot = find(r, side)
        restyle(foot, "Mesh_Shoe", [0.15, 0.11, 0.26], "#7a4a22")
        restyle(foot, "Mesh_Sole", [0.16, 0.03, 0.28], "#2a2a35")
    return r


def role_mimi(base):
    """Mimi: small and round, a bunny-eared hood and a big round belly."""
    r = copy.deepcopy(base)
    r["name"] = "Role03"
    head = find(r, "Head")
    drop(head, "Mesh_Fringe")
    restyle(head, "Mesh_Head", [0.33, 0.31, 0.3], "#ffe0c8")
    restyle(head, "Mesh_Hair", [0.37, 0.34, 0.34], "#ffe14d", [0, 0.15, -0.04])
    for sign in (-1, 1):
        head["children"].append(mesh_node("Mesh_Ear%s" % ("L" if sign < 0 else "R"), "Capsule",
                                          [0.08 * sign, 0.4, -0.03], [0.08, 0.16, 0.05], "#ffe14d", [0, 0, -12 * sign]))
        head["children"].append(mesh_node("Mesh_EarIn%s" % ("L" if sign < 0 else "R"), "Capsule",
                                          [0.08 * sign, 0.4, -0.005], [0.04, 0.11, 0.03], "#ff9ac0", [0, 0, -12 * sign]))
    spine = find(r, "Spine")
    restyle(spine, "Mesh_Belly", [0.34, 0.22, 0.2], "#9b6ad6", [0, 0.06, 0.0], "Sphere")
    chest = find(r, "Chest")
    restyle(chest, "Mesh_Chest", [0.34, 0.24, 0.2], "#9b6ad6", None, "Sphere")
    restyle(chest, "Mesh_Stripe", [0.12, 0.12, 0.02], "#ffe14d", [0, 0.05, 0.13], "Sphere")
    restyle(chest, "Mesh_Shoulders", [0.1, 0.16, 0.15], "#9b6ad6")
    recolor(r, "Mesh_Sleeve", "#9b6ad6")
    recolor(r, "Mesh_Hand", "#ffe0c8")
    hips = find(r, "Hips")
    restyle(hips, "Mesh_Hips", [0.34, 0.18, 0.26], "#6a3aa6", None, "Sphere")
    restyle(hips, "Mesh_Belt", [0.0, 0.0, 0.0], "#6a3aa6")
    recolor(r, "Mesh_UpperLeg", "#ffe0c8")
    recolor(r, "Mesh_Thigh", "#ffe0c8")
    recolor(r, "Mesh_LowerLeg", "#ffe0c8")
    recolor(r, "Mesh_Sock", "#ffffff")
    for side in ("L_Foot", "R_Foot"):
        foot = find(r, side)
        restyle(foot, "Mesh_Shoe", [0.13, 0.1, 0.2], "#ff6fae", None, "Sphere")
    return r


# ----------------------------------------------------------------- pets

def pet_template(pid):
    kind = PETS[pid]
    fur, dark, light = PET_COLORS[kind]
    body = []
    head = []

    def m(target, name, mesh, pos, scale, color, rot=None):
        target.append(mesh_node(name, mesh, pos, scale, color, rot))

    # Body, head and eyes every pet has; ears, snouts, tails and markings tell them apart.
    round_body = kind in ("chick", "owl", "penguin", "frog", "pig")
    m(body, "Mesh_Body", "Sphere", [0, 0.13, 0], [0.24, 0.22, 0.26] if round_body else [0.2, 0.18, 0.28], fur)
    m(body, "Mesh_Belly", "Sphere", [0, 0.11, 0.06], [0.14, 0.14, 0.16], light)
    if kind not in ("chick", "owl", "penguin"):
        for x in (-0.06, 0.06):
            for z in (-0.08, 0.08):
                m(body, "Mesh_Leg", "Capsule", [x, 0.04, z], [0.06, 0.05, 0.06], dark if kind == "panda" else fur)
    m(head, "Mesh_Head", "Sphere", [0, 0, 0], [0.24, 0.22, 0.22], fur)
    for x in (-0.055, 0.055):
        m(head, "Mesh_Eye", "Sphere", [x, 0.02, 0.1], [0.04, 0.045, 0.02], "#2a2230")
        m(head, "Mesh_Shine", "Sphere", [x + 0.008, 0.032, 0.108], [0.015, 0.015, 0.01], "#ffffff")
    ears = {
        "cat": ("Cone", [0.07, 0.11, -0.01], [0.07, 0.08, 0.05], fur, 15),
        "fox": ("Cone", [0.07, 0.12, -0.01], [0.07, 0.11, 0.05], fur, 15),
        "dog": ("Sphere", [0.11, 0.0, -0.01], [0.05, 0.12, 0.08], dark, -15),
        "rabbit": ("Capsule", [0.045, 0.17, -0.02], [0.05, 0.1, 0.03], fur, 8),
        "panda": ("Sphere", [0.08, 0.09, -0.01], [0.07, 0.07, 0.04], dark, 0),
        "bear": ("Sphere", [0.085, 0.09, -0.01], [0.07, 0.07, 0.04], fur, 0),
        "koala": ("Sphere", [0.11, 0.07, -0.01], [0.1, 0.1, 0.04], light, 0),
        "pig": ("Cone", [0.07, 0.1, 0.0], [0.06, 0.05, 0.04], dark, 35),
        "owl": ("Cone", [0.07, 0.11, 0.0], [0.04, 0.07, 0.03], dark, 20),
    }
    if kind in ears:
        mesh, pos, scale, color, tilt = ears[kind]
        for sign in (-1, 1):
            m(head, "Mesh_Ear", mesh, [pos[0] * sign, pos[1], pos[2]], scale, color, [0, 0, -tilt * sign])
    if kind in ("dog", "bear", "fox", "cat", "koala", "panda"):
        m(head, "Mesh_Snout", "Sphere", [0, -0.035, 0.1], [0.09, 0.06, 0.06], light)
        m(head, "Mesh_Nose", "Sphere", [0, -0.02, 0.135], [0.035, 0.025, 0.02], "#2a2230")
    if kind == "panda":
        for x in (-0.055, 0.055):
            m(head, "Mesh_Patch", "Sphere", [x, 0.015, 0.095], [0.07, 0.08, 0.02], dark)
    if kind == "pig":
        m(head, "Mesh_Snout", "Cylinder", [0, -0.03, 0.11], [0.08, 0.02, 0.06], dark, [90, 0, 0])
    if kind in ("chick", "owl", "penguin"):
        m(head, "Mesh_Beak", "Cone", [0, -0.025, 0.12], [0.05, 0.06, 0.04], "#ff9a1f", [90, 0, 0])
        for sign in (-1, 1):
            m(body, "Mesh_Wing", "Sphere", [0.12 * sign, 0.14, 0], [0.05, 0.14, 0.16], dark, [0, 0, 15 * sign])
            m(body, "Mesh_Foot", "Sphere", [0.05 * sign, 0.01, 0.05], [0.06, 0.02, 0.08], "#ff9a1f")
    if kind == "frog":
        for x in (-0.06, 0.06):
            m(head, "Mesh_EyeBump", "Sphere", [x, 0.09, 0.03], [0.08, 0.08, 0.08], fur)
            m(head, "Mesh_Pupil", "Sphere", [x, 0.1, 0.07], [0.04, 0.04, 0.02], "#2a2230")
        m(head, "Mesh_Smile", "Cube", [0, -0.05, 0.1], [0.1, 0.01, 0.02], dark)
    tails = {
        "cat": ("Capsule", [0, 0.2, -0.17], [0.04, 0.1, 0.04], fur, [-30, 0, 0]),
        "dog": ("Capsule", [0, 0.2, -0.16], [0.04, 0.07, 0.04], fur, [-40, 0, 0]),
        "fox": ("Capsule", [0, 0.17, -0.2], [0.1, 0.14, 0.1], fur, [-55, 0, 0]),
        "rabbit": ("Sphere", [0, 0.14, -0.15], [0.07, 0.07, 0.07], light, None),
        "pig": ("Torus", [0, 0.16, -0.14], [0.05, 0.02, 0.05], dark, [90, 0, 0]),
        "bear": ("Sphere", [0, 0.12, -0.14], [0.05, 0.05, 0.05], dark, None),
    }
    if kind in tails:
        mesh, pos, scale, color, rot = tails[kind]
        m(body, "Mesh_Tail", mesh, pos, scale, color, rot)
    if kind == "fox":
        m(body, "Mesh_TailTip", "Sphere", [0, 0.25, -0.27], [0.07, 0.07, 0.07], "#ffffff")

    head_node = {"name": "Head", "transform": {"position": [0, 0.3, 0.1]}, "children": head}
    body_node = {"name": "Body", "children": body + [head_node]}
    extra = []
    if pid == 5:
        # Pet 05 sparkles while it stands in the middle of the grow-up frame's
        # carousel; the frame switches the effect on and off.
        extra.append({"name": "Sparkle", "active": False, "layer": "Player",
                      "transform": {"position": [0, 0.25, 0]},
                      "components": [{"type": "ParticleSystem", "fields": {
                          "looping": True, "duration": 1.0, "playOnEnable": True, "maxParticles": 60,
                          "startLifetime": 1.0, "startSpeed": 0.35, "startSize": 0.07, "endSize": 0.0,
                          "gravity": -0.1, "startColor": "#fff3a0", "endColor": "#ff9ad500", "rateOverTime": 24,
                          "shape": "Sphere", "angle": 30, "radius": 0.3, "blend": "Additive",
                          "texture": "@Effect/Textures/Sparkle"}}]})
    return {"kind": "template", "name": "Pet%02d" % pid, "layer": "Player",
            "components": [{"type": "PetFixed", "fields": {"rotation": [0, 180, 0]}},
                           {"type": "PetMotion", "fields": {"body": "#Body", "head": "#Body/Head"}}],
            "children": [body_node] + extra}


# ----------------------------------------------------------------- output

def write_json(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def write_text(rel, text):
    path = os.path.join(ROOT, rel)
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(text)




def language_block():
    # The grow-up frame's pet buttons, then the single parts' names.
    lines = ["Text_32000,出战,Take Along", "Text_32001,解锁,Unlock"]
    for slot in range(1, 7):
        zh_slot, en_slot = SLOT_NAMES[slot]
        for index in range(3, SLOT_COUNT[slot]):
            v = VARIANTS[(index - 3) % len(VARIANTS)]
            lines.append("Text_3%04d,%s%s,%s %s" % (slot * 100 + index, v[0], zh_slot, v[1], en_slot))
    return lines


def main():
    rows = equip_rows()
    write_json("Data/EquipInfo.json", {"Items": rows})
    write_text("Data/PetInfo.csv", pet_csv())
    write_text("Data/PetSkillInfo.csv", pet_skill_csv())
    write_text("Data/PetLotteryRewardInfo.csv", lottery_csv())
    for row in rows:
        eid = row["equipID"]
        slot, index = eid // 100, eid % 100
        s = Skin()
        DRAW[slot](s, index, *palette(index))
        # The model's own item id: the fitting room takes it off when another
        # item of its part type is tried on.
        write_json("Equip/%d.json" % eid, s.template(str(eid), [{"type": "EquipCheckItem",
                                                                 "fields": {"equipID": eid}}]))
    with open(os.path.join(ROOT, "Role/Role01.json"), encoding="utf-8") as f:
        base = json.load(f)
    write_json("Role/Role02.json", role_leo(base))
    write_json("Role/Role03.json", role_mimi(base))
    for pid in range(12):
        write_json("Pet/Pet%02d.json" % pid, pet_template(pid))

    # The names of the single parts: one block of keys that the table names,
    # rewritten in place when it is there already.
    lang = os.path.join(ROOT, "Language/Language.csv")
    with open(lang, encoding="utf-8", newline="") as f:
        existing = f.read().splitlines()
    block = language_block()
    keys = {line.split(",", 1)[0] for line in block}
    kept = [line for line in existing if line.split(",", 1)[0] not in keys]
    with open(lang, "w", encoding="utf-8", newline="") as f:
        f.write("\n".join(kept + block) + "\n")
    print("gen-growth-assets: %d items, 12 pets, 2 roles, %d names" % (len(rows), len(block)))


if __name__ == "__main__":
    main()
