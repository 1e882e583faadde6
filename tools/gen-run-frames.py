#!/usr/bin/env python3
"""Writes the layouts of the frames around a run: the run frame (the HUD with
its countdown bars, the props panel, the pause panel and the revive offer),
the prepare frame and the result frame, under assets/GUI/GuiWrapper/, and the
result frame's character camera, assets/Camera/ResultRoleCamera.json.

The canvas is 1080 x 1920 (origin of anchored positions at each element's
anchor). Element names are the ones the frames look up; texts are filled by
the frames from the text table, so the layouts carry none.

Run it from the repository root: tools/gen-run-frames.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
PROPS = ["Invincible", "Gold", "Score", "Sprint"]  # by prop index
PROP_ICONS = ["Image_10008", "Image_10009", "Image_10010", "Image_10011"]


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, stretch=None):
    f = {"anchorMin": list(anchor), "anchorMax": list(anchor), "anchoredPosition": list(pos),
         "sizeDelta": list(size)}
    if stretch:
        f["anchorMin"], f["anchorMax"] = list(stretch[0]), list(stretch[1])
    if pivot:
        f["pivot"] = list(pivot)
    return {"type": "RectTransform", "fields": f}


def fill():
    return rect(stretch=((0, 0), (1, 1)), size=(0, 0))


def node(name, comps, children=None, active=True):
    n = {"name": name, "layer": "UI", "components": comps}
    if children:
        n["children"] = children
    if not active:
        n["active"] = False
    return n


def image(**fields):
    return {"type": "Image", "fields": fields}


def text(style="Body", **fields):
    f = {"style": style, "text": ""}
    f.update(fields)
    return {"type": "Text", "fields": f}


def outline(color="#2b1d3dcc", enabled=True):
    c = {"type": "Outline", "fields": {"effectColor": color, "effectDistance": [2, -2]}}
    if not enabled:
        c["enabled"] = False
    return c


def label(name, rt, style="Body", **fields):
    return node(name, [rt, text(style, **fields)])


def button(widget, name, rt_fields, label_name=None, label_fields=None):
    over = [{"component": "RectTransform", "fields": rt_fields}]
    if label_name:
        o = {"path": "Label", "name": label_name, "component": "Text", "fields": {"text": ""}}
        if label_fields:
            o["fields"].update(label_fields)
        over.append(o)
    return {"template": "@GUI/Widget/" + widget, "name": name, "overrides": over}


def rt_fields(anchor=(0.5, 0.5), pos=(0, 0), size=(420, 128), pivot=None):
    return rect(anchor, pos, size, pivot)["fields"]


def panel(name, size, pos=(0, 0), children=(), anchor=(0.5, 0.5)):
    return node(name, [rect(anchor, pos, size)], [
        node("PanelShadow", [rect(stretch=((0, 0), (1, 1)), pos=(0, -10), size=(56, 56)),
                             image(style="PanelShadow")]),
        node("PanelFace", [fill(), image(style="Panel")]),
    ] + list(children))


def backdrop(name, children, active=False, color=None):
    fields = {"style": "Backdrop"}
    if color:
        fields["color"] = color
    return node(name, [fill(), image(**fields)], children, active)


def pill(name, pos, size, color, children, anchor=(0, 1), pivot=(0, 1)):
    return node(name, [rect(anchor, pos, size, pivot), image(sprite="@GUI/Common/Pill", type="Sliced", color=color)],
                children)


def icon(name, pos, size, anchor=(0, 0.5), sprite=None, key=None, color=None):
    f = {"preserveAspect": True, "raycastTarget": False}
    if sprite:
        f["sprite"] = sprite
    if color:
        f["color"] = color
    comps = [rect(anchor, pos, size), image(**f)]
    if key:
        comps.append({"type": "LocalizedImage", "fields": {"key": key}})
    return node(name, comps)


def frame(name, comps, children):
    return {"kind": "template", "name": name, "layer": "UI",
            "components": [fill()] + comps, "children": children}


def write(path, obj):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(obj, f, ensure_ascii=False, indent=2)
        f.write("\n")


# ----------------------------------------------------------------- pieces

def hud_value(name, x, icon_node, value_name, width=280):
    """A dark pill at the top of the screen with an icon and a number."""
    return pill(name, (x, -40), (width, 96), "#2b2540b3", [
        icon_node,
        node(value_name, [rect(stretch=((0, 0), (1, 1)), pos=(-20, 0), size=(-110, 0), pivot=(1, 0.5)),
                          text("CurrencyValue", fontSize=46, text="0", horizontalOverflow="Overflow"),
                          outline()]),
    ])


def round_icon(color, glyph):
    """A coloured disc with a letter on it, for the numbers that have no picture."""
    return node("Icon", [rect((0, 0.5), (50, 0), (72, 72)),
                         image(sprite="@GUI/Common/Pill", type="Sliced", color=color, raycastTarget=False)], [
        node("Glyph", [fill(), text("ButtonLabel", fontSize=40, text=glyph)]),
    ])


def skill_bar(i):
    """A power-up countdown bar: the kind's icon and a fill that runs down."""
    return node("SkillCount%d" % i, [rect((0, 1), (40, -170 - 108 * (i - 1)), (420, 96), (0, 1)),
                                     image(sprite="@GUI/Common/Pill", type="Sliced", color="#2b2540b3"),
                                     {"type": "SkillCount"}], [
        node("SkillCountIcon", [rect((0, 0.5), (52, 0), (80, 80)), image(color="#ffffff", preserveAspect=True)], [
            node("SkillCountIcon_Text", [fill(), text("ButtonLabel", fontSize=34, text="x2", color="#3a2a4a")]),
        ]),
        node("SkillCountBack", [rect((0, 0.5), (258, 0), (290, 34)), image(style="BarTrack", color="#0d081a99")], [
            node("SkillCountBar", [rect(stretch=((0, 0), (1, 1)), size=(-8, -8)), image(style="BarFill", fillAmount=1)]),
        ]),
    ], active=False)


def prop_toggle(i, rt, wide):
    """A prop's toggle: its picture, count, price and the mask over a prop the
    player can neither take from stock nor afford."""
    p = PROPS[i]
    kids = [
        node("Check", [rect(stretch=((0, 0), (1, 1)), size=(-8, -8)),
                       image(sprite="@GUI/Common/Panel", type="Sliced", color="#ffd95a", raycastTarget=False)]),
        node("Face", [rect(stretch=((0, 0), (1, 1)), size=(-20, -20)),
                      image(sprite="@GUI/Common/Panel", type="Sliced", color="#ffffff", raycastTarget=False)]),
        icon("Icon", (80, 16 if wide else 30), (120, 120), key=PROP_ICONS[i]),
        label("Prop%dCount_Text" % i, rect((0, 0.5), (80, -66 if wide else -62), (140, 48)), "Small",
              alignment="MiddleCenter", fontStyle="Bold", color="#5a3a7a"),
        icon("PriceIcon", (-200, -52) if wide else (-150, -62), (48, 48), anchor=(1, 0.5),
             sprite="@GUI/Common/IconGold"),
        node("Prop%dPrice_Text" % i, [rect((1, 0.5), (-94, -52) if wide else (-64, -62), (160, 52)),
                                      text("Body", fontStyle="Bold", alignment="MiddleLeft"),
                                      outline("#e31f1f", enabled=False)]),
    ]
    if wide:
        kids += [label("PropName_Text%d" % i, rect((0, 0.5), (420, 40), (440, 56)), "Body",
                       fontStyle="Bold", alignment="MiddleLeft", color="#5a3a7a"),
                 label("PropSummary_Text%d" % i, rect((0, 0.5), (420, -12), (440, 48)), "Small",
                       alignment="MiddleLeft")]
    else:
        kids += [label("PropName_Text%d" % i, rect((0.5, 1), (60, -56), (240, 56)), "Body",
                       fontStyle="Bold", color="#5a3a7a")]
    kids.append(node(p + "ToggleMask", [fill(), image(sprite="@GUI/Common/Panel", type="Sliced", color="#3a3248b0"),
                                        {"type": "Button"}], active=False))
    return node(p + "Toggle", [rt, image(sprite="@GUI/Common/Panel", type="Sliced", color="#e8def5"),
                               {"type": "Toggle", "fields": {"isOn": False, "graphic": None}}], kids)


def fix_graphics(frame_obj):
    """Each toggle's check mark is its child "Check": the reference runs from the layout's top."""
    def walk(n, path):
        here = path + [n["name"]] if "name" in n and path is not None else []
        for c in n.get("components", []):
            if c["type"] == "Toggle":
                c["fields"]["graphic"] = "#" + "/".join(here[1:] + ["Check"]) + ":Image"
        for ch in n.get("children", []):
            walk(ch, here)
    walk(frame_obj, [])


# ----------------------------------------------------------------- run frame

def run_frame():
    top = [
        hud_value("GoldBar", 40, icon("Icon", (12, 0), (76, 76), sprite="@GUI/Common/IconGold"), "GoldCount_Text"),
        hud_value("ScoreBar", 336, round_icon("#ff4fb8", "S"), "ScoreCount_Text"),
        hud_value("DistanceBar", 632, round_icon("#36b6e8", "M"), "DistanceCount_Text"),
        button("ButtonBlue", "GiveUpBtn", rt_fields((1, 1), (-40, -32), (112, 112), (1, 1))),
    ]
    # The pause button's two bars.
    pause_icon = node("PauseIcon", [rect(stretch=((0, 0), (1, 1)), size=(0, 0))], [
        node("BarL", [rect((0.5, 0.5), (-14, 4), (16, 52)), image(color="#ffffff", raycastTarget=False)]),
        node("BarR", [rect((0.5, 0.5), (14, 4), (16, 52)), image(color="#ffffff", raycastTarget=False)]),
    ])
    top[3]["children"] = [pause_icon]
    bars = [skill_bar(i) for i in range(1, 5)]
    props_btn = button("ButtonOrange", "PropsBtn", rt_fields((1, 0.5), (-40, 260), (300, 120), (1, 0.5)),
                       "PropsBtn_Text")

    give_up = backdrop("GiveUpBg", [panel("GiveUpPanel", (880, 660), children=[
        label("GiveUpTitle", rect((0.5, 1), (0, -90), (780, 90)), "PanelTitle"),
        label("GiveUpTipText", rect((0.5, 0.5), (0, 50), (780, 200)), "Body"),
        button("ButtonPink", "GiveUpConfirmBtn", rt_fields((0.5, 0), (-200, 120), (340, 128)), "GiveUpConfirmBtn_Text"),
        button("ButtonGreen", "GiveUpCancelBtn", rt_fields((0.5, 0), (200, 120), (340, 128)), "GiveUpCancel_Text"),
    ])])

    revival = backdrop("RevivalContentBg", [panel("RevivalPanel", (900, 980), children=[
        button("ButtonPink", "CloseRevivalTip", rt_fields((1, 1), (-20, -20), (96, 96), (1, 1)), "CloseRevivalTip_Text",
               {"text": "X"}),
        label("RevivalTip_Text", rect((0.5, 1), (0, -130), (740, 100)), "PanelTitle"),
        # The timer: a bar that shrinks from the right over five seconds.
        node("RevivalTimeBack", [rect((0.5, 1), (0, -250), (760, 52)), image(style="BarTrack")], [
            node("RevivalTimeBar", [rect((0, 0.5), (0, 0), (760, 52), (0, 0.5)),
                                    image(sprite="@GUI/Common/Pill", type="Sliced", color="#ff9a3c", raycastTarget=False)]),
        ]),
        icon("RevivalHeart", (0, 90), (220, 220), anchor=(0.5, 0.5), key="Image_00102"),
        button("ButtonBlue", "RevivalBuyBtn", rt_fields((0.5, 0), (0, 300), (640, 140)), "RevivalBuyBtn_Text"),
        button("ButtonGreen", "RevivalFreeBtn", rt_fields((0.5, 0), (0, 120), (640, 140)), "RevivalFreeBtn_Text"),
        # Over the free button (not inside it, or its taps would reach the button).
        node("RevivalFreeBtnMask", [rect((0.5, 0), (0, 120), (640, 140)),
                                    image(sprite="@GUI/Common/ButtonDisabled", type="Sliced", color="#ffffffe6")], [
            label("RevivalFreeMask_Text", fill(), "ButtonLabel", color="#f4f0f8", text="—")], active=False),
    ])])
    # The diamond price on the buy button.
    buy = revival["children"][0]["children"][6]
    buy["overrides"].insert(1, {"path": "Label", "component": "RectTransform",
                                "fields": {"anchoredPosition": [-110, 4], "sizeDelta": [-260, -8]}})
    revival["children"][0]["children"].insert(7, node("RevivalPrice", [rect((0.5, 0), (170, 300), (260, 100))], [
        icon("DiamondIcon", (20, 0), (64, 64), sprite="@GUI/Common/IconDiamond"),
        label("RevivalDiamond_Text", rect((0, 0.5), (160, 0), (180, 80)), "ButtonLabel", alignment="MiddleLeft"),
    ]))

    toggles = []
    for i in range(4):
        x = -220 if i % 2 == 0 else 220
        y = 110 if i < 2 else -240
        toggles.append(prop_toggle(i, rect((0.5, 0.5), (x, y), (400, 320)), wide=False))
    props = backdrop("PropsBg", [panel("PropsPanel", (960, 1260), children=[
        button("ButtonPink", "CloseProps", rt_fields((1, 1), (-20, -20), (96, 96), (1, 1)), "CloseProps_Text",
               {"text": "X"}),
        label("PropsTitle", rect((0.5, 1), (0, -90), (700, 90)), "PanelTitle"),
        pill("PropsGold", (-200, -200), (300, 84), "#2b2540b3", [
            icon("GoldIcon", (8, 0), (70, 70), sprite="@GUI/Common/IconGold"),
            label("TotalGoldCount_Text", rect(stretch=((0, 0), (1, 1)), pos=(-18, 0), size=(-100, 0), pivot=(1, 0.5)),
                  "CurrencyValue")], anchor=(0.5, 1), pivot=(0.5, 1)),
        pill("PropsDiamond", (200, -200), (300, 84), "#2b2540b3", [
            icon("DiamondIcon", (8, 0), (70, 70), sprite="@GUI/Common/IconDiamond"),
            label("TotalDiamondCount_Text", rect(stretch=((0, 0), (1, 1)), pos=(-18, 0), size=(-100, 0), pivot=(1, 0.5)),
                  "CurrencyValue")], anchor=(0.5, 1), pivot=(0.5, 1)),
    ] + toggles + [
        button("ButtonGreen", "PropsConfirmBtn", rt_fields((0.5, 0), (0, 110), (460, 136)), "PropsConfirmBtn_Text"),
    ])])

    shine = node("RevivalShineMask", [fill(), image(color="#ffffff00", raycastTarget=False)], active=False)
    f = frame("RunFrameWrapper", [{"type": "RunFrameWrapper"}],
              top + bars + [props_btn, give_up, revival, props, shine])
    fix_graphics(f)
    return f


# ----------------------------------------------------------------- prepare frame

def endless_slot(i):
    """Slot i of the row of four endless boxes (the entry is the shop's own)."""
    return {"template": "@GUI/GuiItem/EndlessBoxItem", "name": "EndlessBoxItem_%d" % i,
            "overrides": [{"component": "RectTransform", "fields": {"anchoredPosition": [-345 + 230 * i, 175]}}]}


def prepare_frame():
    # Four prop rows at the top of the panel, the endless-box row under them with
    # its tip line, so the whole panel reads from one glance at phone size.
    toggles = [prop_toggle(i, rect((0.5, 1), (0, -230 - 205 * i), (860, 190)), wide=True) for i in range(4)]
    gold = {"template": "@GUI/Widget/GoldBar", "name": "GoldDetailBg",
            "components": [{"type": "Button"}],  # the gold counter leads to the shop's gold page
            "overrides": [{"component": "RectTransform", "fields": rt_fields((1, 1), (-380, -54), (300, 84), (1, 1))},
                          {"path": "GoldText", "name": "GoldCount_Text", "component": "Text", "fields": {"text": "0"}}]}
    diamond = {"template": "@GUI/Widget/DiamondBar", "name": "DiamondBg",
               "overrides": [{"component": "RectTransform", "fields": rt_fields((1, 1), (-40, -54), (300, 84), (1, 1))},
                             {"path": "DiamondText", "name": "DiamondCount_Text", "component": "Text",
                              "fields": {"text": "0"}}]}
    back = {"template": "@GUI/Widget/BackBtn", "name": "Back2Main"}
    boxes = node("EndlessBoxRow", [rect((0.5, 0), (0, 50), (940, 450), (0.5, 0)),
                                   image(sprite="@GUI/Common/Panel", type="Sliced", color="#e8def5")], [
        label("EndlessBoxTip", rect((0.5, 1), (0, -62), (880, 100)), "Small", alignment="MiddleCenter",
              color="#5a3a7a"),
    ] + [endless_slot(i) for i in range(4)])
    content = panel("PrepareContentBg", (960, 1500), pos=(0, 45), children=[
        label("PrepareContentTitle", rect((0.5, 1), (0, -90), (760, 100)), "PanelTitle"),
    ] + toggles + [boxes])
    start = button("ButtonGreen", "StartRunBtn", rt_fields((0.5, 0), (0, 100), (600, 150)), "StartRunBtn_Text",
                   {"fontSize": 56})
    tip = {"template": "@GUI/GuiItem/FastOpenBoxTipBg", "name": "FastOpenBoxTipBg", "active": False}
    f = frame("PrepareFrameWrapper", [image(style="Backdrop", color="#3d2a5cd9"), {"type": "PrepareFrameWrapper"}],
              [back, gold, diamond, content, start, tip])
    fix_graphics(f)
    return f


# ----------------------------------------------------------------- result frame

def result_frame():
    title = label("ResultContentTitle", rect((0.5, 1), (0, -130), (900, 110)), "Title")
    best = node("NewBestBadge", [rect((0.5, 1), (0, -260), (520, 100)),
                                 image(sprite="@GUI/Common/Pill", type="Sliced", color="#ff4fb8")], [
        icon("StarL", (-20, 0), (64, 64), anchor=(0, 0.5), key="Image_00101"),
        label("NewBestBadge_Text", rect(stretch=((0, 0), (1, 1)), size=(-160, 0)), "ButtonLabel"),
        icon("StarR", (20, 0), (64, 64), anchor=(1, 0.5), key="Image_00101"),
    ], active=False)
    rows = panel("ResultContentBg", (960, 760), pos=(0, 680), anchor=(0.5, 0), children=[
        label("ScoreCaption", rect((0.5, 1), (0, -70), (600, 60)), "Small", alignment="MiddleCenter"),
        label("ResultScore", rect((0.5, 1), (0, -160), (800, 140)), "PanelTitle", fontSize=96),
        label("ResultScoreCoefficient", rect((0, 1), (250, -270), (420, 60)), "Body", alignment="MiddleLeft"),
        label("ResultScoreCoefficient_Text", rect((1, 1), (-170, -270), (220, 60)), "Body", fontStyle="Bold",
              color="#e0408f", alignment="MiddleRight"),
        icon("GoldIcon", (110, -370), (84, 84), anchor=(0, 1), sprite="@GUI/Common/IconGold"),
        label("ResultGold", rect((0, 1), (340, -370), (360, 90)), "PanelTitle", alignment="MiddleLeft",
              color="#d08a00"),
        label("ResultGoldCoefficient", rect((0, 1), (250, -470), (420, 60)), "Body", alignment="MiddleLeft"),
        label("ResultGoldCoefficient_Text", rect((1, 1), (-170, -470), (220, 60)), "Body", fontStyle="Bold",
              color="#d08a00", alignment="MiddleRight"),
        node("ResultTreasureBoxBg", [rect((0.5, 0), (0, 100), (820, 130)),
                                     image(sprite="@GUI/Common/Pill", type="Sliced", color="#5a3a7a")], [
            icon("BoxIcon", (20, 0), (110, 110), key="Image_10300"),
            label("ResultTreasureBoxTitle", rect(stretch=((0, 0), (1, 1)), pos=(60, 0), size=(-180, 0)), "BodyLight",
                  fontStyle="Bold"),
        ], active=False),
    ])
    buttons = [
        button("ButtonGreen", "RestartBtn", rt_fields((0.5, 0), (-230, 120), (420, 150)), "RestartBtn_Text"),
        button("ButtonBlue", "Back2MainBtn", rt_fields((0.5, 0), (230, 120), (420, 150)), "Back2MainBtn_Text"),
    ]
    adv = backdrop("AdvContentBg", [panel("AdvPanel", (880, 760), children=[
        label("AdvTitle", rect((0.5, 1), (0, -90), (760, 90)), "PanelTitle"),
        label("AdvTip", rect((0.5, 1), (0, -210), (780, 110)), "Body"),
        icon("AdvGoldIcon", (-200, 40), (110, 110), anchor=(0.5, 0.5), sprite="@GUI/Common/IconGold"),
        label("AdvResultText", rect((0.5, 0.5), (110, 40), (420, 110)), "PanelTitle", alignment="MiddleLeft",
              color="#d08a00"),
        button("ButtonOrange", "AdvConfirmBtn", rt_fields((0.5, 0), (-200, 110), (340, 128)), "AdvConfirmBtn_Text"),
        button("ButtonPink", "AdvCancelBtn", rt_fields((0.5, 0), (200, 110), (340, 128)), "AdvCancelBtn_Text"),
    ])], active=True)
    # A dark strip behind the title and the lower half; the middle stays clear
    # for the character that the result camera draws.
    top_shade = node("TopShade", [rect((0.5, 1), (0, 0), (1080, 380), (0.5, 1)), image(color="#1b153080")])
    low_shade = node("LowShade", [rect((0.5, 0), (0, 0), (1080, 1100), (0.5, 0)), image(color="#1b153080")])
    return frame("ResultFrameWrapper", [{"type": "ResultFrameWrapper"}],
                 [top_shade, low_shade, title, best, rows] + buttons + [adv])


def result_camera():
    # Three units in front of the character at its middle height, drawing over
    # the run scene (depth only) in the clear band between the title and the
    # figures, and seeing only the character's layers.
    return {"kind": "template", "name": "ResultRoleCamera",
            "transform": {"position": [0, -199.85, -1.3], "rotation": [2, 0, 0]},
            "components": [{"type": "Camera", "fields": {
                "fieldOfView": 40, "nearClip": 0.3, "farClip": 30, "depth": 5, "clearFlags": "DepthOnly",
                "cullingMask": ["Player", "Equip"], "viewport": [0, 0.57, 1, 0.23]}}]}


write("GUI/GuiWrapper/RunFrameWrapper.json", run_frame())
write("GUI/GuiWrapper/PrepareFrameWrapper.json", prepare_frame())
write("GUI/GuiWrapper/ResultFrameWrapper.json", result_frame())
write("Camera/ResultRoleCamera.json", result_camera())
