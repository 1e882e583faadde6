#!/usr/bin/env python3
"""Writes the layouts of the grow-up frame and the fitting room
(assets/GUI/GuiWrapper/GrowUpFrameWrapper.json, FittingRoomFrameWrapper.json), their
list entries (assets/GUI/GuiItem/EquipItem.json, EquipTipItem.json, PetItem.json, Equip.json) and the
two character cameras (assets/Camera/GrowUpRoleCamera.json, GrowUpPetCamera.json).

The frames are drawn over the character cameras: the upper half of the portrait
canvas (1080 x 1920) is left open for the role or the pets, the lists and buttons
sit in the lower half within reach of a thumb. Element names are the ones the
frames look up.

Run it from the repository root: tools/gen-growth-frames.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
# The titles stand on the cameras' pale pink backdrop, where the style's white
# does not read: a deep pink, with the style's purple outline.
TITLE_COLOR = "#c2255c"


def rt(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, stretch=False):
    f = {"anchorMin": [0, 0] if stretch else list(anchor), "anchorMax": [1, 1] if stretch else list(anchor),
         "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot:
        f["pivot"] = list(pivot)
    return {"type": "RectTransform", "fields": f}


def node(name, comps, children=(), active=True):
    n = {"name": name, "layer": "UI", "components": comps}
    if children:
        n["children"] = list(children)
    if not active:
        n["active"] = False
    return n


def text(name, pos, size, style="Body", anchor=(0.5, 0.5), extra=None, font=None, align=None):
    fields = {"style": style, "text": "", "raycastTarget": False}
    if font:
        fields["fontSize"] = font
    if align:
        fields["alignment"] = align
    if extra:
        fields.update(extra)
    return node(name, [rt(anchor, pos, size), {"type": "Text", "fields": fields}])


def image(name, pos, size, anchor=(0.5, 0.5), fields=None, children=(), active=True, button=False):
    comps = [rt(anchor, pos, size), {"type": "Image", "fields": dict(fields or {"color": "#ffffff"})}]
    if button:
        comps.append({"type": "Button"})
    return node(name, comps, children, active)


def widget(template, name, pos, size, anchor=(0.5, 0.5), label=None, active=True, children=()):
    n = {"template": "@GUI/Widget/" + template, "name": name,
         "overrides": [{"component": "RectTransform",
                        "fields": {"anchorMin": list(anchor), "anchorMax": list(anchor), "anchoredPosition": list(pos),
                                   "sizeDelta": list(size)}}]}
    if label:
        n["overrides"].append({"path": "Label", "name": label, "component": "Text", "fields": {"text": ""}})
    if not active:
        n["active"] = False
    if children:
        n["children"] = list(children)
    return n


def panel(name, pos, size, anchor=(0.5, 0.5), children=(), active=True, style="Panel"):
    # Placed by the anchor's point of the panel (its bottom centre for a bottom anchor).
    return node(name, [rt(anchor, pos, size, pivot=anchor), {"type": "Image", "fields": {"style": style}}], children,
                active)


def frame(name, cls, children, fields=None):
    comp = {"type": cls}
    if fields:
        comp["fields"] = fields
    return {"kind": "template", "name": name, "layer": "UI",
            "components": [rt(stretch=True, size=(0, 0)), comp], "children": children}


def side_node(name, side, y, size, comps, children=()):
    """A node at the left (side 0) or right (side 1) edge, its outer edge 40 units in.
    Anchored at that edge with the pivot on its inner edge, so that mirroring its
    x (the slides between the two frames) puts it wholly off the screen."""
    x = size[0] + 40
    r = rt((side, 0), (x if side == 0 else -x, y), size, pivot=(1 - side, 0.5))
    return node(name, [r] + comps, children)


def toggle(name, group_path, pos, size, children, style="Panel"):
    """A toggle of a group: a panel with its check (an accent frame) and what it shows."""
    check = node("Check", [rt(stretch=True, size=(-6, -6)), {"type": "Image", "fields": {"style": "ListRow",
                                                                                        "color": "#ff8fc8",
                                                                                        "raycastTarget": False}}])
    return node(name, [rt((0.5, 0.5), pos, size), {"type": "Image", "fields": {"style": style}},
                       {"type": "Toggle", "fields": {"isOn": False, "graphic": "#%s/%s/Check" % (group_path, name),
                                                     "group": "#" + group_path.split("/")[0]}}],
                [check] + list(children))


def tip_window(prefix):
    """The equipment tip window: a backdrop that closes it, the suit tip (title and
    the suit's items) and the part tip (the item alone); the frame places the one it shows."""
    grid = lambda name, h: node(name, [rt((0.5, 1), (0, -110 if "Tip" in name else -30), (700, h), (0.5, 1)),
                                       {"type": "GridLayoutGroup", "fields": {"constraint": "FixedColumnCount",
                                                                              "constraintCount": 1,
                                                                              "cellSize": [700, 70],
                                                                              "spacing": [0, 4]}}])
    suit = panel(prefix + "EquipTip_Suit", (0, 0), (760, 500), (0.5, 0.5), [
        # Its middle 55 below the panel's top: wholly inside, above the grid (from -110).
        text(prefix + "EquipSuitName", (0, -55), (720, 70), "PanelTitle", (0.5, 1), font=40),
        grid(prefix + "EquipTipGrid", 370)], active=False)
    part = panel(prefix + "EquipTip_Part", (0, 0), (760, 130), (0.5, 0.5), [
        grid(prefix + "EquipPartGrid", 70)], active=False)
    return node(prefix + "EquipTipBg", [rt(stretch=True, size=(0, 0)),
                                        {"type": "Image", "fields": {"color": [0, 0, 0, 0.35]}}, {"type": "Button"}],
                [suit, part], active=False)


def currency_bars():
    return [
        {"template": "@GUI/Widget/GoldBar", "name": "GoldDetailBg",
         "overrides": [{"component": "RectTransform", "fields": {"anchoredPosition": [190, -40]}},
                       {"path": "GoldText", "name": "GoldCount_Text", "component": "Text", "fields": {"text": "0"}}]},
        {"template": "@GUI/Widget/DiamondBar", "name": "DiamondDetailBg",
         "overrides": [{"component": "RectTransform", "fields": {"anchoredPosition": [520, -40]}},
                       {"path": "DiamondText", "name": "DiamondCount_Text", "component": "Text",
                        "fields": {"text": "0"}}]},
    ]


def pips(prefix_bg, prefix_on, count, x0, step, y):
    out = []
    for i in range(count):
        out.append(image("%s%02d" % (prefix_bg, i), (x0 + i * step, y), (26, 26), (0, 0.5),
                         {"sprite": "@Image/Common/Image_00111", "raycastTarget": False},
                         [image("%s%02d" % (prefix_on, i), (0, 0), (26, 26), (0.5, 0.5),
                                {"sprite": "@Image/Common/Image_00112", "raycastTarget": False})]))
    return out


def diamond_icon(name):
    """The diamond before a paid draw's price (the label shows the number alone)."""
    return image(name, (-80, 4), (60, 60), (0.5, 0.5), {"sprite": "@GUI/Common/IconDiamond", "raycastTarget": False,
                                                         "preserveAspect": True})


# ----------------------------------------------------------------- grow-up frame

def grow_up():
    # Three part-type buttons on each side of the role (hat, top, trousers on the
    # left; shoes, backpack, accessory on the right).
    equip_buttons = []
    for k in range(6):
        equip_buttons.append(side_node("GrowUpEquipBtn%02d" % (k + 1), k // 3, 1440 - (k % 3) * 170, (140, 140),
                                       [{"type": "Image", "fields": {"style": "Panel"}}, {"type": "Button"}],
                                       [image("GrowUpEquipBtnImg", (0, 0), (110, 110), (0.5, 0.5),
                                              {"color": "#ffffff", "raycastTarget": False, "preserveAspect": True})]))
    # The list hangs from its top edge 1000 units above the bottom: mirrored, it is below the screen.
    equip_content = node("GrowUpEquipContentBg", [rt(stretch=True, size=(0, 0))], [
        node("GrowUpEquipScrollRect", [rt((0.5, 0), (0, 1000), (1040, 760), pivot=(0.5, 1)),
                                       {"type": "Image", "fields": {"style": "Panel"}}], [
            text("GrowUpEquipSuitTip", (0, -40), (960, 60), "Small", (0.5, 1)),
            node("GrowUpEquipMask", [rt((0.5, 1), (0, -80), (1000, 670), (0.5, 1)), {"type": "RectMask2D"}], [
                node("GrowUpEquipGrid", [rt((0.5, 1), (0, 0), (1000, 670), (0.5, 1)),
                                         {"type": "GridLayoutGroup", "fields": {"constraint": "FixedColumnCount",
                                                                                "constraintCount": 1,
                                                                                "cellSize": [980, 128],
                                                                                "spacing": [0, 4]}}])])]),
    ])
    # The pet area above the panel: swiping there turns the centred pet.
    pet_area = node("GrowUpPetImg", [rt((0.5, 1), (0, -380), (1000, 560), (0.5, 1)), {"type": "DragRotationPet"}])
    pet_content = panel("GrowUpPetContentBg", (0, 240), (1040, 860), (0.5, 0), [
        widget("ButtonBlue", "GrowUpPetLeftBtn", (-420, 760), (120, 120), (0.5, 0), "GrowUpPetLeftBtn_Text"),
        widget("ButtonBlue", "GrowUpPetRightBtn", (420, 760), (120, 120), (0.5, 0), "GrowUpPetRightBtn_Text"),
        image("GrowUpPetInfoIconCenter", (-120, 760), (80, 80), (0.5, 0), {"color": "#ffffff", "preserveAspect": True}),
        text("GrowUpPetInfoTextCenter", (40, 760), (240, 80), "Body", (0.5, 0)),
        node("GrowUpPetGrid", [rt((0.5, 1), (0, -170), (1000, 330), (0.5, 1)),
                               {"type": "GridLayoutGroup", "fields": {"constraint": "FixedColumnCount",
                                                                      "constraintCount": 1,
                                                                      "cellSize": [980, 150], "spacing": [0, 10]}}]),
        image("EmptyImage", (0, 410), (600, 110), (0.5, 0), {"style": "Toast"},
              [text("EmptyText", (0, 0), (560, 110), "BodyLight")]),
        widget("ButtonGreen", "GrowUpPetSelectBtn", (-260, 290), (400, 116), (0.5, 0), "GrowUpPetSelectBtn_Text"),
        widget("ButtonOrange", "GrowUpPetUnlockBtn", (260, 290), (400, 116), (0.5, 0), "GrowUpPetUnlockBtn_Text"),
        widget("ButtonPink", "GrowUpPetFreeLotteryBtn", (-260, 160), (400, 116), (0.5, 0), "GrowUpPetFreeLotteryText"),
        image("RedPoint", (-70, 205), (36, 36), (0.5, 0), {"color": "#ff3b3b", "raycastTarget": False}),
        widget("ButtonBlue", "GrowUpPetPayLotteryBtn", (260, 160), (400, 116), (0.5, 0), "GrowUpPetPayLotteryBtn_Text",
               children=[diamond_icon("GrowUpPetPayLotteryBtn_Icon")]),
        text("GrowUpBoxDesc", (0, 60), (960, 70), "Small", (0.5, 0)),
    ])
    result = node("GrowUpPetLotteryResult", [rt(stretch=True, size=(0, 0)), {"type": "Image", "fields": {"style": "Backdrop"}}], [
        panel("GrowUpPetLotteryResultBox", (0, 0), (820, 640), (0.5, 0.5), [
            image("RewardIcon01", (0, 100), (200, 200), (0.5, 0.5), {"color": "#ffffff", "preserveAspect": True}),
            text("GrowUpPetLotteryResult_Text", (0, -60), (760, 90), "Body"),
            widget("ButtonBlue", "RebuyBtn", (-190, -220), (340, 120), (0.5, 0.5), "RebuyBtn_Text",
                   children=[diamond_icon("RebuyBtn_Icon")]),
            text("RebuyBtn_Tip", (-190, -135), (340, 50), "Small", align="MiddleCenter"),
            widget("ButtonGreen", "GrowUpPetLotteryBackBtn", (190, -220), (340, 120), (0.5, 0.5),
                   "GrowUpPetLotteryBackBtn_Text"),
        ])], active=False)
    tip = tip_window("GrowUp")
    children = [
        {"template": "@GUI/Widget/BackBtn", "name": "CloseGrowUp"},
        *currency_bars(),
        # The title and the role's name stand left of the role's head.
        text("GrowUpTitle", (-300, -200), (420, 100), "Title", (0.5, 1), extra={"color": TITLE_COLOR}),
        text("GrowUpName", (-300, -300), (420, 80), "PanelTitle", (0.5, 1)),
        # The red point rides on the button's corner, sliding with it.
        widget("ButtonOrange", "GrowUpRoleSwitchBtn", (340, -300), (320, 110), (0.5, 1), "GrowUpRoleSwitchBtn_Text",
               children=[image("RoleRedPoint", (-20, -10), (36, 36), (1, 1), {"color": "#ff3b3b",
                                                                          "raycastTarget": False})]),
        equip_content,
        pet_area,
        pet_content,
        *equip_buttons,
        # The two views: toggles of one group, the view on show checked.
        node("GrowUpToggles", [rt((0.5, 0), (0, 60), (1000, 140), (0.5, 0)), {"type": "ToggleGroup"}], [
            toggle("GrowUpToggle_Role", "GrowUpToggles", (-250, 0), (460, 130),
                   [text("GrowUpToggle_Role_Text", (0, 4), (420, 100), "ButtonLabel")], "ButtonBlue"),
            toggle("GrowUpToggle_Pet", "GrowUpToggles", (250, 0), (460, 130),
                   [text("GrowUpToggle_Pet_Text", (0, 4), (420, 100), "ButtonLabel")], "ButtonBlue"),
            image("PetRedPoint", (460, 50), (36, 36), (0.5, 0.5), {"color": "#ff3b3b", "raycastTarget": False}),
        ]),
        result,
        tip,
    ]
    return frame("GrowUpFrameWrapper", "GrowUpFrameWrapper", children)


def equip_item():
    kids = [
        image("EquipIcon_", (70, 0), (116, 116), (0, 0.5), {"style": "Panel"}, [
            image("EquipIcon_Img", (0, 0), (96, 96), (0.5, 0.5), {"color": "#ffffff", "raycastTarget": False,
                                                                      "preserveAspect": True})], button=True),
        image("SkillIcon", (170, 32), (50, 50), (0, 0.5), {"color": "#ffffff", "raycastTarget": False},
              [text("SkillIcon_Text", (0, 0), (56, 40), "Small", extra={"text": "x2"})]),
        # One line from the skill icon to the level-up button's icon.
        node("Level_Description", [rt((0, 0.5), (205, 32), (545, 60), (0, 0.5)),
                                   {"type": "Text", "fields": {"style": "Body", "text": "", "raycastTarget": False,
                                                               "richText": True, "alignment": "MiddleLeft"}}]),
        text("OwnCount", (260, -44), (220, 40), "Small", (0, 0.5), align="MiddleLeft"),
        image("PlusBg", (0, 0), (14, 28), (0, 0.5), {"color": "#c68cff", "raycastTarget": False}),
        {"template": "@GUI/Widget/ButtonGreen", "name": "LevelUpBtn",
         "overrides": [{"component": "RectTransform", "fields": {"anchorMin": [1, 0.5], "anchorMax": [1, 0.5],
                                                                 "anchoredPosition": [-120, 0], "sizeDelta": [210, 110]}},
                       {"path": "Label", "name": "LevelUpBtn_Text", "component": "Text",
                        "fields": {"text": "", "alignment": "MiddleRight"}}]},
        image("LevelUpBtn_Img", (-190, 0), (56, 56), (1, 0.5), {"color": "#ffffff", "raycastTarget": False},
              [text("LevelUpBtn_Img_Text", (0, 0), (56, 40), "Small", extra={"text": "x2"})]),
        image("EquipRedPoint", (-24, 44), (30, 30), (1, 0.5), {"color": "#ff3b3b", "raycastTarget": False}),
    ] + pips("LevelBg", "LevelOn", 30, 170, 18, -10)
    # The pips are small here: 14 px squares 18 px apart (EquipItem places them
    # again by the item's levels, with the same numbers), so that thirty of them
    # and the plus end short of the level-up button's icon.
    for p in kids[-30:]:
        p["components"][0]["fields"]["sizeDelta"] = [14, 14]
        p["children"][0]["components"][0]["fields"]["sizeDelta"] = [14, 14]
    return {"kind": "template", "name": "EquipItem", "layer": "UI",
            "components": [rt(size=(980, 128)), {"type": "Image", "fields": {"style": "ListRow"}},
                           {"type": "EquipItem"}], "children": kids}


def pet_item():
    kids = [
        image("Icon", (70, 0), (100, 100), (0, 0.5), {"color": "#ffffff", "raycastTarget": False}),
        text("Level_Description", (400, 30), (440, 60), "Body", (0, 0.5), align="MiddleLeft"),
        text("OwnCount", (260, -40), (220, 44), "Small", (0, 0.5), align="MiddleLeft"),
        {"template": "@GUI/Widget/ButtonGreen", "name": "LevelUpBtn",
         "overrides": [{"component": "RectTransform", "fields": {"anchorMin": [1, 0.5], "anchorMax": [1, 0.5],
                                                                 "anchoredPosition": [-120, 0], "sizeDelta": [210, 100]}},
                       {"path": "Label", "name": "LevelUpBtn_Text", "component": "Text",
                        "fields": {"text": "", "alignment": "MiddleRight"}}]},
        image("LevelUpBtn_Img", (-190, 0), (56, 56), (1, 0.5), {"color": "#ffffff", "raycastTarget": False}),
    ] + pips("LevelBg", "LevelOn", 5, 520, 40, -40)
    return {"kind": "template", "name": "PetItem", "layer": "UI",
            "components": [rt(size=(980, 150)), {"type": "Image", "fields": {"style": "ListRow"}}, {"type": "PetItem"}],
            "children": kids}


def equip_tip_item():
    kids = [
        # Sized so that the longest name ("Golden Sneakers") ends before the pips.
        node("EquipName", [rt((0, 0.5), (16, 0), (300, 60), (0, 0.5)),
                           {"type": "Text", "fields": {"style": "Body", "text": "", "raycastTarget": False,
                                                       "fontSize": 36, "alignment": "MiddleLeft"}}]),
        image("SkillIconImg", (-40, 0), (52, 52), (1, 0.5), {"color": "#ffffff", "raycastTarget": False},
              [text("SkillIcon_Text", (0, 0), (52, 36), "Small", extra={"text": "x2"})]),
        image("PlusBg", (0, 0), (8, 20), (0, 0.5), {"color": "#c68cff", "raycastTarget": False}),
    ] + pips("LevelBg", "LevelOn", 30, 326, 10, 0)
    # 10 px pips 10 apart (EquipTipItem places them again with the same numbers).
    for p in kids[-30:]:
        p["components"][0]["fields"]["sizeDelta"] = [10, 10]
        p["children"][0]["components"][0]["fields"]["sizeDelta"] = [10, 10]
    return {"kind": "template", "name": "EquipTipItem", "layer": "UI",
            "components": [rt(size=(700, 70)), {"type": "EquipTipItem"}], "children": kids}


# ----------------------------------------------------------------- fitting room

def fitting_room():
    # Six part-type toggles of one group, in two columns beside the role.
    columns = []
    for side, column in enumerate(("FittingRoomLeftToggles", "FittingRoomRightToggles")):
        toggles = []
        for r in range(3):
            k = side * 3 + r
            name = "FittingRoomToggle%02d" % (k + 1)
            toggles.append(toggle(name, "FittingRoomToggleGroup/" + column, (0, 170 - r * 170), (140, 140), [
                image(name + "_Img", (0, 0), (110, 110), (0.5, 0.5),
                      {"color": "#ffffff", "raycastTarget": False, "preserveAspect": True})]))
        columns.append(side_node(column, side, 1270, (140, 480), [], toggles))
    price_items = [node("PriceItem0%d" % (i + 1), [rt((0.5, 0.5), (0, 40 - i * 90), (400, 80))], [
        image("PriceItemIcon", (-120, 0), (70, 70), (0.5, 0.5),
              {"sprite": "@GUI/Common/" + ("IconGold" if i == 0 else "IconDiamond"), "raycastTarget": False,
               "preserveAspect": True}),
        text("PriceItem_Text", (60, 0), (260, 70), "Body", extra={"color": "#5bcdfd"}, align="MiddleLeft")])
        for i in range(2)]
    buy_all_tip = node("FittingRoomBuyAllEquipTipBg", [rt(stretch=True, size=(0, 0)),
                                                      {"type": "Image", "fields": {"style": "Backdrop"}}], [
        panel("FittingRoomBuyAllEquipTip_Box", (0, 0), (860, 700), (0.5, 0.5), [
            text("FittingRoomBuyAllEquipTipTitle", (0, -60), (780, 80), "PanelTitle", (0.5, 1)),
            text("FittingRoomBuyAllEquipTip", (0, -150), (780, 90), "Body", (0.5, 1)),
            *price_items,
            widget("ButtonGreen", "FittingRoomBuyAllEquipTipConfirmBtn", (200, -250), (340, 120), (0.5, 0.5),
                   "FittingRoomBuyAllEquipTipConfirmBtn_Text"),
            widget("ButtonBlue", "FittingRoomBuyAllEquipTipCancelBtn", (-200, -250), (340, 120), (0.5, 0.5),
                   "FittingRoomBuyAllEquipTipCancelBtn_Text"),
        ])], active=False)
    children = [
        {"template": "@GUI/Widget/BackBtn", "name": "CloseFittingRoom"},
        *currency_bars(),
        text("FittingRoomTitle", (0, -200), (700, 100), "Title", (0.5, 1), extra={"color": TITLE_COLOR}),
        widget("ButtonOrange", "FittingRoomRoleSwitchBtn", (340, -300), (320, 110), (0.5, 1),
               "FittingRoomRoleSwitchBtn_Text",
               children=[image("FittingRoomRoleSwitchBtn_redpoint", (-20, -10), (36, 36), (1, 1),
                               {"color": "#ff3b3b", "raycastTarget": False})]),
        # The role-switch arrows at the role's feet; they swing 100 units toward the role and back.
        widget("ButtonBlue", "FittingRoomRoleLeftSwitchBtn", (-330, -100), (110, 160), (0.5, 0.5),
               "FittingRoomRoleLeftSwitchBtn_Text"),
        widget("ButtonBlue", "FittingRoomRoleRightSwitchBtn", (330, -100), (110, 160), (0.5, 0.5),
               "FittingRoomRoleRightSwitchBtn_Text"),
        # Below the role's feet (about 740 units up): the suit tip and under it the
        # list, hanging from its top edge so that its mirrored place (y -640) is
        # wholly below the screen.
        text("FittingRoomEquipSuitTip", (0, 670), (960, 50), "Small", (0.5, 0)),
        node("FittingRoomScrollRect", [rt((0.5, 0), (0, 640), (1040, 340), (0.5, 1)),
                                       {"type": "Image", "fields": {"style": "Panel"}}, {"type": "RectMask2D"},
                                       {"type": "ScrollRect", "fields": {"content": "#FittingRoomScrollRect/FittingRoomGrid",
                                                                         "horizontal": True, "vertical": False}}], [
            node("FittingRoomGrid", [rt((0, 0.5), (20, 0), (1000, 300), (0, 0.5)),
                                     {"type": "GridLayoutGroup", "fields": {"constraint": "FixedRowCount",
                                                                            "constraintCount": 1,
                                                                            "cellSize": [250, 300],
                                                                            "spacing": [20, 0],
                                                                            "startAxis": "Vertical"}}])]),
        node("FittingRoomToggleGroup", [rt(stretch=True, size=(0, 0)), {"type": "ToggleGroup"}], columns),
        # Under the list at the right edge: mirrored, it is off the screen's left.
        {"template": "@GUI/Widget/ButtonPink", "name": "FittingRoomBuyAllEquipBtn",
         "overrides": [{"component": "RectTransform",
                        "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [0, 0.5],
                                   "anchoredPosition": [-480, 180], "sizeDelta": [440, 120]}},
                       {"path": "Label", "name": "FittingRoomBuyAllEquipBtn_Text", "component": "Text",
                        "fields": {"text": ""}}]},
        tip_window("FittingRoom"),
        buy_all_tip,
    ]
    return frame("FittingRoomFrameWrapper", "FittingRoomFrameWrapper", children,
                 {"leftArrow": "#FittingRoomRoleLeftSwitchBtn", "rigthArrow": "#FittingRoomRoleRightSwitchBtn"})


def equip_entry():
    kids = [
        node("Icon_", [rt((0.5, 0.5), (0, 40), (170, 170)), {"type": "Image", "fields": {"color": "#ffffff",
                                                                                       "preserveAspect": True}},
                       {"type": "EquipIconItem"}]),
        text("Name", (0, -70), (240, 50), "Small", align="MiddleCenter"),
        # The "owned" stamp large enough to read; its card stands clear of the name above.
        image("Own", (0, -122), (104, 78), (0.5, 0.5), {"raycastTarget": False,
                                                        "preserveAspect": True}),
        image("EquipOn", (86, 112), (56, 56), (0.5, 0.5), {"sprite": "@Image/Common/Image_00151", "raycastTarget": False,
                                                           "preserveAspect": True}),
        {"template": "@GUI/Widget/ButtonGreen", "name": "EquipBuyBtn",
         "overrides": [{"component": "RectTransform", "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                                                                 "anchoredPosition": [0, -120],
                                                                 "sizeDelta": [230, 70]}},
                       {"path": "Label", "name": "Price", "component": "Text", "fields": {"text": "",
                                                                                          "alignment": "MiddleRight"}}],
         "children": [image("CurrencyIcon", (36, 0), (50, 50), (0, 0.5), {"color": "#ffffff", "raycastTarget": False,
                                                                            "preserveAspect": True})]},
    ]
    return {"kind": "template", "name": "Equip", "layer": "UI",
            "components": [rt(size=(250, 300)), {"type": "Image", "fields": {"style": "ListRow"}}, {"type": "Equip"}],
            "children": kids}


def camera(name, pos, rot, fov, child=None):
    t = {"kind": "template", "name": name, "transform": {"position": pos, "rotation": rot},
         "components": [{"type": "Camera", "fields": {"fieldOfView": fov, "nearClip": 0.1, "farClip": 30, "depth": 1,
                                                      "clearFlags": "SolidColor", "backgroundColor": "#fbe3ef"}}]}
    if child:
        t["children"] = [{"name": child, "transform": {"position": [0, 141.8, 277.9]}}]
    return t


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    write("GUI/GuiWrapper/GrowUpFrameWrapper.json", grow_up())
    write("GUI/GuiWrapper/FittingRoomFrameWrapper.json", fitting_room())
    write("GUI/GuiItem/EquipItem.json", equip_item())
    write("GUI/GuiItem/PetItem.json", pet_item())
    write("GUI/GuiItem/EquipTipItem.json", equip_tip_item())
    write("GUI/GuiItem/Equip.json", equip_entry())
    # The role stands at y -400 (grow-up) and -400.8 (fitting room), the pets at
    # y -200; both cameras look along +z from in front of them, far from the scene.
    write("Camera/GrowUpRoleCamera.json", camera("GrowUpRoleCamera", [0, -400.3, -2.6], [0, 0, 0], 40,
                                                 "GrowUpRoleUIRoot"))
    # The pet camera stands 10 units before the carousel (z 5), far enough that the
    # outer slots at x -2.2 and 2.2 with their pets are inside a 9:16 screen
    # (half-width 10 x tan 25 deg x 9/16 = 2.62), and 1.9 units below the pets'
    # middle (y -200.3), so that they stand in the open band between the name and
    # the pet panel (0.4 of the half-height above the screen's middle).
    write("Camera/GrowUpPetCamera.json", camera("GrowUpPetCamera", [0, -202.2, -5], [0, 0, 0], 50))
    print("gen-growth-frames: 2 frames, 4 entries, 2 cameras")


if __name__ == "__main__":
    main()
