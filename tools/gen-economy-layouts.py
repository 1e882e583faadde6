#!/usr/bin/env python3
"""Writes the economy's interface layouts: the shop and reward frames and their
list entries (GUI/GuiWrapper/ShopFrameWrapper, RewardFrameWrapper; GUI/GuiItem/
GoldItem, PropItem, RewardItem, MissionItem, WelfareItem, MissionPanel,
WelfarePanel). Run from the repository root after changing a number here:

    python3 tools/gen-economy-layouts.py

Sizes are canvas pixels of the 1080 x 1920 portrait canvas."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "GUI")

# The shop family's accent: warm orange on a pale peach backdrop.
ACCENT = "#ff9f43"
BACK = "#fff1e0"
GOLD = "#ffd23f"
DIAMOND = "#4fc3f7"
BRICK = "#d9534f"


def rect(amin=(0.5, 0.5), amax=None, pos=(0, 0), size=(0, 0), pivot=None):
    f = {"anchorMin": list(amin), "anchorMax": list(amax or amin), "anchoredPosition": list(pos),
         "sizeDelta": list(size)}
    if pivot:
        f["pivot"] = list(pivot)
    return {"type": "RectTransform", "fields": f}


def full(inset=0):
    return rect((0, 0), (1, 1), (0, 0), (-inset, -inset))


def node(name, r, *comps, children=(), active=True):
    n = {"name": name, "layer": "UI", "components": [r] + [c for c in comps if c]}
    if not active:
        n["active"] = False
    if children:
        n["children"] = list(children)
    return n


def image(**f):
    return {"type": "Image", "fields": f}


def text(style="Body", **f):
    f = dict(f)
    f.setdefault("text", "")
    f["style"] = style
    return {"type": "Text", "fields": f}


def comp(kind, **f):
    return {"type": kind, "fields": f} if f else {"type": kind}


def button(name, widget, pos, size, label, amin=(0.5, 0.5), children=(), active=True, font=None):
    fields = {"anchorMin": list(amin), "anchorMax": list(amin), "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if tuple(amin) != (0.5, 0.5):
        fields["pivot"] = list(amin)  # anchored to an edge: measured from that edge
    n = {"name": name, "template": "@GUI/Widget/" + widget,
         "overrides": [{"component": "RectTransform", "fields": fields},
                       {"path": "Label", "name": label, "component": "Text",
                        "fields": {"text": "", **({"fontSize": font} if font else {})}}]}
    if not active:
        n["active"] = False
    if children:
        n["children"] = list(children)
    return n


def icon(name, sprite, pos, size, amin=(0.5, 0.5)):
    return node(name, rect(amin, amin, pos, size), image(sprite=sprite, preserveAspect=True, raycastTarget=False))


def currency(name, value, sprite, pos):
    """A currency counter that is a button (the shop's gold and brick counters lead to their tabs)."""
    return node(name, rect((0.5, 1), (0.5, 1), pos, (300, 84)), image(style="CurrencyBar"), comp("Button"),
                children=[icon(name + "Icon", sprite, (-105, 0), (76, 76)),
                          node(value, rect((0, 0), (1, 1), (30, 0), (-120, 0)),
                               text("CurrencyValue", raycastTarget=False))])


def box_art(name, color, size, label=None, active=True):
    """A box drawn from panels: body, lid, ribbon; a label under it when given."""
    w, h = size
    kids = [node(name + "Body", rect((0.5, 0.5), None, (0, -h * 0.08), (w, h * 0.7)),
                 image(style="ListRow", color=color, raycastTarget=False)),
            node(name + "Lid", rect((0.5, 0.5), None, (0, h * 0.3), (w * 1.08, h * 0.22)),
                 image(style="ListRow", color="#ffffff", raycastTarget=False),
                 children=[node(name + "LidFace", full(10), image(style="ListRow", color=color, raycastTarget=False))]),
            node(name + "Ribbon", rect((0.5, 0.5), None, (0, 0), (w * 0.16, h * 0.92)),
                 image(style="ListRow", color=GOLD, raycastTarget=False))]
    if label:
        kids.append(node(label, rect((0.5, 0), (0.5, 0), (0, -70), (w * 2.2, 70)), text("PanelTitle")))
    return node(name, rect((0.5, 0.5), None, (0, 0), size), children=kids, active=active)


def template(name, r, comps, children):
    return {"kind": "template", "name": name, "layer": "UI", "components": [r] + comps, "children": children}


def write(folder, name, data):
    path = os.path.join(ROOT, folder, name + ".json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=2)
        f.write("\n")


# --- list entries -------------------------------------------------------------------

def gold_item():
    return template("GoldItem", rect(size=(960, 200)), [image(style="ListRow"), comp("GoldItem")], [
        node("GoldItemIconBg", rect((0, 0.5), None, (40, 0), (150, 150), (0, 0.5)),
             image(style="ListRow", color="#fff3c4", raycastTarget=False)),
        icon("GoldItemIcon", "@Image/Common/Image_10000", (115, 0), (120, 120), (0, 0.5)),
        node("GoldItemTitle", rect((0, 0.5), None, (220, 30), (420, 70), (0, 0.5)),
             text("Body", alignment="MiddleLeft", fontStyle="Bold")),
        node("GoldItemDescription", rect((0, 0.5), None, (220, -38), (420, 56), (0, 0.5)),
             text("Small", fontSize=34)),
        button("GoldItemBtn", "ButtonGreen", (-40, 0), (280, 120), "GoldItemBtn_Text", amin=(1, 0.5),
               children=[icon("GoldItemBtnIcon", "@GUI/Common/IconDiamond", (-95, 4), (60, 60))]),
    ])


def prop_item():
    return template("PropItem", rect(size=(960, 240)), [image(style="ListRow"), comp("PropItem")], [
        node("PropItemIconBg", rect((0, 0.5), None, (40, 0), (170, 170), (0, 0.5)),
             image(style="ListRow", color="#e8f7ff", raycastTarget=False)),
        node("PropItemIcon", rect((0, 0.5), None, (125, 8), (130, 130)),
             image(preserveAspect=True, raycastTarget=False)),
        node("PropItemIcon_Text", rect((0, 0.5), None, (125, -62), (170, 44)),
             text("Small", alignment="MiddleCenter", fontStyle="Bold", color="#5a3a7a")),
        node("PropItemTitle", rect((0, 0.5), None, (240, 62), (400, 64), (0, 0.5)),
             text("Body", alignment="MiddleLeft", fontStyle="Bold")),
        node("PropItemDescription01", rect((0, 0.5), None, (240, 4), (400, 50), (0, 0.5)),
             text("Small", richText=True)),
        node("PropItemDescription02", rect((0, 0.5), None, (240, -58), (400, 64), (0, 0.5)),
             text("Small", fontSize=30)),
        button("PropItemBtn", "ButtonOrange", (-40, 0), (260, 120), "PropItemBtn_Text", amin=(1, 0.5),
               children=[icon("PropItemBtnIcon", "@GUI/Common/IconGold", (-88, 4), (60, 60))]),
    ])


def reward_item():
    return template("RewardItem", rect(size=(200, 250)), [comp("RewardItem")], [
        node("RewardItem_Effect", rect((0, 0.18), (1, 1)), image(style="ListRow", color="#ffe9a8", raycastTarget=False)),
        node("RewardIconBg", rect((0.05, 0.22), (0.95, 0.97)), image(style="ListRow", color="#ffffff", raycastTarget=False)),
        node("RewardIcon", rect((0.15, 0.3), (0.85, 0.9)), image(preserveAspect=True, raycastTarget=False)),
        node("RewardIcon_Text", rect((0.4, 0.8), (1, 0.98)),
             text("Small", alignment="MiddleCenter", fontStyle="Bold", color=BRICK, raycastTarget=False)),
        node("RewardCount", rect((0, 0), (1, 0.24)),
             text("Body", fontSize=32, fontStyle="Bold", raycastTarget=False, verticalOverflow="Overflow",
                  horizontalOverflow="Overflow")),
    ])


def reward_children(prefix, count, pos, size):
    return [{"name": "%s_%d" % (prefix, i), "template": "@GUI/GuiItem/RewardItem",
             "overrides": [{"component": "RectTransform",
                            "fields": {"anchoredPosition": [pos[0] + i * size, pos[1]], "sizeDelta": [150, 190]}}]}
            for i in range(count)]


def mission_item():
    return template("MissionItem", rect(size=(960, 230)), [image(style="ListRow"), comp("MissionItem")], [
        node("MissionItemDescription", rect((0, 1), (0, 1), (36, -20), (640, 64), (0, 1)),
             text("Body", alignment="MiddleLeft", fontStyle="Bold")),
        node("MissionItemTargetCount", rect((1, 1), (1, 1), (-36, -20), (240, 64), (1, 1)),
             text("Body", alignment="MiddleRight", color=ACCENT, fontStyle="Bold")),
        node("MissionItemRewards", rect((0, 0), (0, 0), (36, 10), (420, 136), (0, 0)),
             children=[{"name": "RewardItem_%d" % i, "template": "@GUI/GuiItem/RewardItem",
                        "overrides": [{"component": "RectTransform",
                                       "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                                  "anchoredPosition": [i * 124, 0], "sizeDelta": [112, 136]}}]}
                       for i in range(3)]),
        node("MissionItemBtn", rect((1, 0), None, (-36, 24), (230, 110), (1, 0)),
             image(style="ButtonGreen"), comp("Button", style="ButtonGreen"),
             children=[node("MissionItemBtn_Text", rect((0, 0), (1, 1), (0, 4), (-24, -8)), text("ButtonLabel"))]),
        node("MissionItemReceived", rect((1, 0), None, (-36, 18), (200, 120), (1, 0)),
             image(preserveAspect=True, raycastTarget=False)),
    ])


def welfare_item():
    return template("WelfareItem", rect(size=(240, 300)), [image(style="ListRow"), comp("WelfareItem")], [
        node("SignInDay_Text", rect((0.5, 1), (0.5, 1), (0, -36), (210, 56)), text("Body", fontStyle="Bold")),
        node("SignInIcon", rect((0.5, 0.5), None, (0, 6), (120, 120)), image(preserveAspect=True, raycastTarget=False)),
        node("SignInCount", rect((0.5, 0), (0.5, 0), (0, 40), (220, 50)), text("Body", color=ACCENT, fontStyle="Bold")),
        node("SignInReceived", rect((0, 0), (1, 1), (0, 0), (0, 0)), image(style="ListRow", color="#1b153080"),
             children=[node("SignInReceived_Img", rect((0.5, 0.5), None, (0, 0), (200, 120)),
                            image(preserveAspect=True, raycastTarget=False))]),
    ])


# --- frames -------------------------------------------------------------------------

def endless_box_item():
    """One endless-box slot, shared by the shop's box page and the run's prepare frame."""
    return template("EndlessBoxItem", rect((0.5, 0), (0.5, 0), (0, 150), (210, 250)),
                    [image(style="ListRow", color="#f3e8ff"), comp("Button"), comp("EndlessBoxItem")], [
        node("EndlessBoxEmpty", rect((0.5, 0.5), None, (0, 0), (150, 150)),
             image(style="ListRow", color="#e0d4ef", raycastTarget=False)),
        box_art("EndlessBoxBody", "#9b6bd6", (130, 120)),
        node("EndlessBox_Open", rect((0.5, 0), (0.5, 0), (0, 34), (170, 60)), image(style="CurrencyBar", color="#2ecc71"),
             children=[node("EndlessBox_Open_Text", full(), text("ButtonLabel", fontSize=36))]),
        node("EndlessBox_Get", rect((0.5, 0), (0.5, 0), (0, 34), (170, 60)), image(style="CurrencyBar", color=ACCENT),
             children=[node("EndlessBox_Get_Text", full(), text("ButtonLabel", fontSize=36))]),
        node("EndlessBox_Time", rect((0.5, 0), (0.5, 0), (0, 34), (200, 60)), text("Body", fontStyle="Bold", color="#5a3a7a")),
    ])


def endless_slot(i, y=150):
    """Slot i of a row of four, its bottom edge y above its parent's."""
    return {"name": "EndlessBoxItem_%d" % i, "template": "@GUI/GuiItem/EndlessBoxItem",
            "overrides": [{"component": "RectTransform", "fields": {"anchoredPosition": [-345 + i * 230, y]}}]}


def fast_open_tip():
    """The prompt that finishes an opening box for diamonds or an advert."""
    return template("FastOpenBoxTipBg", full(), [image(style="Backdrop")], [
        {"name": "FastOpenBoxPanel", "template": "@GUI/Widget/Panel",
         "overrides": [{"component": "RectTransform", "fields": {"sizeDelta": [900, 700]}}]},
        node("FastOpenBoxTip", rect((0.5, 0.5), None, (0, 200), (780, 140)), text("Body")),
        icon("FastOpenBoxDiamondIcon", "@GUI/Common/IconDiamond", (-80, 50), (90, 90)),
        node("FastOpenBoxDiamond_Text", rect((0.5, 0.5), None, (60, 50), (200, 90)),
             text("Title", alignment="MiddleLeft", color=DIAMOND)),
        button("FastOpenBuyBtn", "ButtonGreen", (205, -190), (370, 128), "FastOpenBuyBtn_Text"),
        button("FastOpenAdvBtn", "ButtonOrange", (-205, -190), (370, 128), "FastOpenAdvBtn_Text",
               children=[node("FastOpenAdvBtnMask", full(), image(style="ListRow", color="#8a8a8acc"))]),
        node("CloseTip", rect((0.5, 0.5), None, (400, 300), (100, 100)), image(style="ButtonPink"),
             comp("Button", style="ButtonPink"),
             children=[node("CloseTip_Text", full(), text("ButtonLabel", text="X", raycastTarget=False))]),
    ])


def shop_frame():
    toggles = []
    for i, (name, label) in enumerate([("ShopToggle_Gold", "Text_00053"), ("ShopToggle_Tool", "Text_00054"),
                                       ("ShopToggle_Treasure", "Text_00055")]):
        toggles.append(node(name, rect((0.5, 0.5), None, (-330 + i * 330, 0), (310, 120)),
                            image(style="ListRow", color="#ffd9b0"),
                            {"type": "Toggle", "fields": {"isOn": False, "graphic": "#ShopToggleGroup/%s/Check" % name,
                                                          "group": "#ShopToggleGroup"}},
                            children=[node("Check", full(), image(style="ListRow", color=ACCENT, raycastTarget=False)),
                                      node(name + "_Text", full(), text("ButtonLabel", raycastTarget=False))]))
    page = ((0.5, 0), (0.5, 0), (0, 60), (1000, 1380), (0.5, 0))

    def scroll(name, grid, cell):
        return node(name, rect(*page), image(style="Panel", color="#fffaf4"), comp("RectMask2D"),
                    comp("ScrollRect", content="#%s/%s" % (name, grid), horizontal=False),
                    children=[node(grid, rect((0, 0), (1, 1), (0, -20), (-40, -40), (0.5, 1)),
                                   comp("GridLayoutGroup", constraint="FixedColumnCount", constraintCount=1,
                                        cellSize=list(cell), spacing=[0, 18], childAlignment="UpperCenter"))])

    free_box = node("FreeBoxItem", rect((0.5, 1), (0.5, 1), (0, -30), (960, 380), (0.5, 1)),
                    image(style="ListRow"), comp("FreeBoxItem"), children=[
        box_art("FreeBoxArt", "#4fc3f7", (190, 170)),
        node("FreeBoxTitle", rect((0, 1), (0, 1), (300, -30), (620, 90), (0, 1)),
             text("PanelTitle", alignment="MiddleLeft")),
        node("FreeBoxDetail", rect((0, 1), (0, 1), (300, -120), (620, 100), (0, 1)), text("Small", fontSize=32)),
        node("FreeBoxTime", rect((1, 0), (1, 0), (-40, 50), (300, 90), (1, 0)),
             text("Title", fontSize=56, color="#5a3a7a")),
        button("FreeBoxAdvBtn", "ButtonOrange", (-40, 40), (300, 120), "FreeBoxAdvBtn_Text", amin=(1, 0),
               children=[node("FreeBoxAdvBtnMask", full(), image(style="ListRow", color="#8a8a8acc"))]),
        button("FreeBoxGetBtn", "ButtonGreen", (-40, 40), (300, 120), "FreeBoxGetBtn_Text", amin=(1, 0)),
        node("FreeBoxRedPoint", rect((1, 0), (1, 0), (-40, 150), (44, 44)),
             image(sprite="@GUI/Common/Pill", color="#ff3b30", raycastTarget=False), comp("RedPoint")),
    ])
    free_box["children"][0]["components"][0] = rect((0, 0.5), None, (150, -10), (190, 170))
    brick_box = node("BrickBoxBg", rect((0.5, 1), (0.5, 1), (0, -430), (960, 300), (0.5, 1)), image(style="ListRow"),
                     children=[
        box_art("BrickBoxArt", BRICK, (170, 150)),
        node("BrickBoxTitle", rect((0, 1), (0, 1), (300, -30), (600, 90), (0, 1)), text("PanelTitle", alignment="MiddleLeft")),
        node("BrickBoxDetail", rect((0, 1), (0, 1), (300, -110), (360, 130), (0, 1)), text("Small", fontSize=32)),
        button("BrickBoxBtn", "ButtonBlue", (-40, 36), (260, 120), "BrickBoxBtn_Text", amin=(1, 0),
               children=[icon("BrickBoxBtnIcon", "@GUI/Common/IconDiamond", (-85, 4), (60, 60))]),
    ])
    brick_box["children"][0]["components"][0] = rect((0, 0.5), None, (150, -10), (170, 150))
    endless = node("EndlessBoxBg", rect((0.5, 1), (0.5, 1), (0, -760), (960, 560), (0.5, 1)), image(style="ListRow"),
                   children=[node("EndlessBoxTitle", rect((0.5, 1), (0.5, 1), (0, -60), (900, 90)), text("PanelTitle")),
                             node("EndlessBoxTip", rect((0.5, 1), (0.5, 1), (0, -140), (880, 90)), text("Small", fontSize=30, alignment="MiddleCenter"))]
                   + [endless_slot(i) for i in range(4)])
    treasure = node("ShopTreasureBg", rect(*page), image(style="Panel", color="#fffaf4"),
                    children=[free_box, brick_box, endless])
    tip = {"name": "FastOpenBoxTipBg", "template": "@GUI/GuiItem/FastOpenBoxTipBg", "active": False}
    top = node("ShopTopBar", rect((0, 1), (1, 1), (0, 0), (0, 360), (0.5, 1)), image(color=ACCENT), children=[
        {"name": "CloseShop", "template": "@GUI/Widget/BackBtn"},
        node("ShopTitle", rect((0.5, 1), (0.5, 1), (0, -90), (600, 100)), text("Title")),
        currency("GoldDetailBg", "GoldCount_Text", "@GUI/Common/IconGold", (-330, -240)),
        currency("DiamondDetailBg", "DiamondCount_Text", "@GUI/Common/IconDiamond", (0, -240)),
        currency("BrickDetailBg", "BrickCount_Text", "@GUI/Common/IconBrick", (330, -240)),
    ])
    tabs = node("ShopToggleGroup", rect((0.5, 1), (0.5, 1), (0, -440), (1000, 130)), comp("ToggleGroup"),
                children=toggles)
    return template("ShopFrameWrapper", full(), [image(color=BACK), comp("ShopFrameWrapper")], [
        top, tabs, scroll("ShopGoldScrollRect", "ShopGoldGrid", (960, 200)),
        scroll("ShopPropScrollRect", "ShopPropGrid", (960, 240)), treasure, tip,
        node("ShopSwitchMask", full(), image(color="#00000000"), active=False)])


def reward_frame():
    entries = [{"name": "RewardItem_%d" % i, "template": "@GUI/GuiItem/RewardItem"} for i in range(8)]
    return template("RewardFrameWrapper", full(), [image(style="Backdrop"), comp("RewardFrameWrapper")], [
        {"name": "RewardPanel", "template": "@GUI/Widget/Panel",
         "overrides": [{"component": "RectTransform", "fields": {"sizeDelta": [980, 1200]}}]},
        node("RewardTitle", rect((0.5, 0.5), None, (0, 500), (800, 100)), text("PanelTitle", fontSize=68)),
        node("RewardBoxArt", rect((0.5, 0.5), None, (0, 270), (300, 260)), children=[
            box_art("RewardEndlessBox", "#9b6bd6", (230, 200), "RewardEndlessBox_Text", active=False),
            box_art("RewardFreeBox", "#4fc3f7", (230, 200), "RewardFreeBox_Text", active=False),
            box_art("RewardBrickBox", BRICK, (230, 200), "RewardBrickBox_Text", active=False)]),
        node("RewardGrid", rect((0.5, 0.5), None, (0, -150), (900, 520)),
             comp("GridLayoutGroup", constraint="FixedColumnCount", constraintCount=4, cellSize=[200, 250],
                  spacing=[16, 16], childAlignment="MiddleCenter"), children=entries),
        {"name": "FlyReward", "template": "@GUI/GuiItem/RewardItem", "active": False},
        button("CloseReward", "ButtonGreen", (0, -500), (420, 128), "CloseReward_Text"),
        button("BrickBoxRebuyBtn", "ButtonOrange", (0, -360), (420, 120), "BrickBoxRebuyBtn_Text", active=False,
               children=[icon("BrickBoxRebuyIcon", "@GUI/Common/IconDiamond", (-120, 4), (60, 60)),
                         node("BrickBoxRebuyBtn_Tip", rect((0.5, 0), (0.5, 0), (0, -40), (420, 50)),
                              text("Small", alignment="MiddleCenter", raycastTarget=False))]),
        node("RewardMask", full(), image(color="#00000000"), active=False),
    ])


def panel_frame(name, title, children, comp_name):
    return template(name, full(), [image(style="Backdrop"), comp(comp_name)], [
        {"name": name + "Face", "template": "@GUI/Widget/Panel",
         "overrides": [{"component": "RectTransform", "fields": {"sizeDelta": [1000, 1500]}}]},
        node(title, rect((0.5, 0.5), None, (0, 660), (800, 100)), text("PanelTitle", fontSize=64)),
        node("Close" + name.replace("ContentBg", ""), rect((0.5, 0.5), None, (440, 700), (110, 110)),
             image(style="ButtonPink"), comp("Button", style="ButtonPink"),
             children=[node("Close_Text", full(), text("ButtonLabel", text="X", raycastTarget=False))]),
    ] + children)


def mission_panel():
    grid = node("MissionScroll", rect((0.5, 0.5), None, (0, -110), (980, 1020)), comp("RectMask2D"),
                comp("ScrollRect", content="#MissionScroll/MissionGrid", horizontal=False),
                children=[node("MissionGrid", rect((0, 0), (1, 1), (0, -10), (-20, -20), (0.5, 1)),
                               comp("GridLayoutGroup", constraint="FixedColumnCount", constraintCount=1,
                                    cellSize=[960, 230], spacing=[0, 16], childAlignment="UpperCenter"),
                               comp("InfiniteList"))])
    return panel_frame("MissionContentBg", "MissionTitle", [
        node("MissionInstruction", rect((0.5, 0.5), None, (0, 570), (900, 70)), text("Small", alignment="MiddleCenter")),
        node("MissionCompleteBarBg", rect((0.5, 0.5), None, (-130, 480), (600, 44)), image(style="BarTrack"),
             children=[node("MissionCompleteBar", rect((0, 0), (0, 1), (0, 0), (600, 0), (0, 0.5)), image(style="BarFill"))]),
        node("MissionCompleteCount", rect((0.5, 0.5), None, (235, 480), (130, 60)), text("Body", fontStyle="Bold")),
        button("MissionCompleteReward", "ButtonBlue", (370, 480), (190, 100), "MissionCompleteReward_Text", font=38),
        button("MissionCompleteRewardReceived", "ButtonOrange", (370, 480), (190, 100),
               "MissionCompleteRewardReceived_Label",
               children=[node("MissionCompleteRewardReceivedText", full(), image(preserveAspect=True, raycastTarget=False)),
                         node("MissionCompleteRedPoint", rect((1, 1), None, (-10, -10), (40, 40)),
                              image(sprite="@GUI/Common/Pill", color="#ff3b30", raycastTarget=False),
                              comp("RedPoint"))]),
        grid,
        button("MissionGetAll", "ButtonGreen", (0, -680), (420, 120), "MissionGetAll_Text"),
        node("MissionCompleteRewardContentBg", full(), image(style="Backdrop"), active=False, children=[
            {"name": "MissionCompleteRewardPanel", "template": "@GUI/Widget/Panel",
             "overrides": [{"component": "RectTransform", "fields": {"sizeDelta": [900, 620]}}]},
            node("MissionCompleteRewardTitle", rect((0.5, 0.5), None, (0, 220), (800, 90)), text("PanelTitle"))]
            + reward_children("RewardItem", 3, (-200, 20), 200)
            + [button("MissionCompleteRewardConfirmBtn", "ButtonGreen", (0, -210), (380, 120),
                      "MissionCompleteRewardConfirmBtn_Text")]),
    ], "MissionPanel")


def welfare_panel():
    toggles = []
    for i, (name, label) in enumerate([("WelfareToggle_SignIn", "WelfareToggle_SignIn_Text"),
                                       ("WelfareToggle_Month", "WelfareToggle_Month_Text")]):
        toggles.append(node(name, rect((0.5, 0.5), None, (-230 + i * 460, 0), (440, 110)),
                            image(style="ListRow", color="#ffd9b0"),
                            {"type": "Toggle", "fields": {"isOn": False, "graphic": "#WelfareToggleGroup/%s/Check" % name,
                                                          "group": "#WelfareToggleGroup"}},
                            children=[node("Check", full(), image(style="ListRow", color=ACCENT, raycastTarget=False)),
                                      node(label, full(), text("ButtonLabel", raycastTarget=False))]))
    days = [{"name": "WelfareItem_%d" % i, "template": "@GUI/GuiItem/WelfareItem",
             "overrides": [{"component": "RectTransform",
                            "fields": {"anchoredPosition": [-354 + (i % 4) * 236 + (118 if i >= 4 else 0), 250 - (i // 4) * 330], "sizeDelta": [220, 300]}}]}
            for i in range(7)]
    sign_in = node("WelfareContent_SignIn", rect((0.5, 0.5), None, (0, -120), (1000, 1150)),
                   children=days + [button("SignInBtn", "ButtonGreen", (0, -480), (420, 128), "SignInBtn_Text")])
    month = node("WelfareContent_MonthCard", rect((0.5, 0.5), None, (0, -120), (1000, 1150)), children=[
        box_art("MonthCardArt", DIAMOND, (300, 260)),
        node("MonthCardRemainTimeTip", rect((0.5, 0.5), None, (0, -230), (880, 80)), text("Body")),
        node("MonthCard_Text", rect((0.5, 0.5), None, (0, -330), (880, 110)), text("Body", color=ACCENT)),
        node("MonthCardRemainBg", rect((0.5, 0.5), None, (0, -330), (500, 90)), image(style="CurrencyBar"),
             children=[node("MonthCardRemainTime_Text", full(), text("BodyLight", richText=True))]),
        button("MonthCardReceiveBtn", "ButtonGreen", (0, -480), (420, 128), "MonthCardReceiveBtn_Text"),
        node("WelfareMask", full(), image(color="#00000000"), active=False),
    ])
    month["children"][0]["components"][0] = rect((0.5, 0.5), None, (0, 150), (300, 260))
    return panel_frame("WelfareContentBg", "WelfareTitle", [
        node("WelfareToggleGroup", rect((0.5, 0.5), None, (0, 540), (940, 120)), comp("ToggleGroup"), children=toggles),
        sign_in, month], "WelfarePanel")


if __name__ == "__main__":
    write("GuiItem", "GoldItem", gold_item())
    write("GuiItem", "PropItem", prop_item())
    write("GuiItem", "RewardItem", reward_item())
    write("GuiItem", "MissionItem", mission_item())
    write("GuiItem", "WelfareItem", welfare_item())
    write("GuiItem", "MissionPanel", mission_panel())
    write("GuiItem", "WelfarePanel", welfare_panel())
    write("GuiItem", "EndlessBoxItem", endless_box_item())
    write("GuiItem", "FastOpenBoxTipBg", fast_open_tip())
    write("GuiWrapper", "ShopFrameWrapper", shop_frame())
    write("GuiWrapper", "RewardFrameWrapper", reward_frame())
