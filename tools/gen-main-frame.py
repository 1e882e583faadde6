#!/usr/bin/env python3
"""Writes the main menu's layout (GUI/GuiWrapper/MainFrameWrapper): the currency
bars and the settings button along the top, the best score and the bonuses, the
column of growth entries on the left, the column of reward entries on the right,
the three ways to play along the bottom (the endless run, the main action, in
the middle within reach of a thumb) and the settings panel. The frame lies over
the park, so its own backdrop is clear. The missions and welfare panels are
their own layouts (tools/gen-economy-layouts.py); the frame makes them on use.
Run from the repository root after changing a number here:

    python3 tools/gen-main-frame.py

Sizes are canvas pixels of the 1080 x 1920 portrait canvas."""
import importlib.util
import os

_spec = importlib.util.spec_from_file_location(
    "economy_layouts", os.path.join(os.path.dirname(os.path.abspath(__file__)), "gen-economy-layouts.py"))
L = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(L)
rect, full, node, image, text, comp, button, icon, template, write = (
    L.rect, L.full, L.node, L.image, L.text, L.comp, L.button, L.icon, L.template, L.write)

# The hub's accent: candy pink, with mint and lemon for the entries.
ACCENT = "#ff6fae"
MINT = "#5fd3a8"
LEMON = "#ffd45c"
LILAC = "#b58cff"
SKY = "#7fd6ff"
INK = "#5a2a4a"


def red_point(name, pos=(-8, -8)):
    return node(name, rect((1, 1), None, pos, (48, 48)),
                image(sprite="@GUI/Common/Pill", color="#ff3b30", raycastTarget=False), comp("RedPoint"))


def entry(name, label, color, pos, amin, red=None, size=(190, 190), art=None):
    """A round-cornered square entry with a caption under its art; a button."""
    kids = [node(name + "Face", rect((0.5, 0.5), None, (0, 14), (size[0] - 30, size[1] - 58)),
                 image(style="ListRow", color=color, raycastTarget=False), children=art or []),
            node(label, rect((0, 0), (1, 0), (0, 4), (0, 56), (0.5, 0)),
                 text("Small", fontSize=30, fontStyle="Bold", color=INK, raycastTarget=False,
                      alignment="MiddleCenter", horizontalOverflow="Overflow"))]
    if red:
        kids.append(red_point(red))
    return node(name, rect(amin, amin, pos, size, amin), image(style="ListRow", color="#fffaf4"), comp("Button"),
                children=kids)


def glyph(name, sprite, size=(96, 96)):
    return [icon(name, sprite, (0, 0), size)]


def mark(name, ch, color):
    """A drawn letter standing for an entry's picture."""
    return [node(name, full(), text("Title", text=ch, fontSize=72, color=color, raycastTarget=False))]


def play_button(name, picture, style, pos, size, red=None):
    kids = [node(picture, rect((0.5, 0.5), None, (0, 0), (size[0] - 40, size[1] - 50)),
                 image(preserveAspect=True, raycastTarget=False))]
    if red:
        kids.append(red_point(red, (-12, -12)))
    return node(name, rect((0.5, 0), (0.5, 0), pos, size, (0.5, 0)), image(style=style),
                comp("Button", style=style), children=kids)


def figure(label, value, y, color):
    return [node(label, rect((0, 1), (0, 1), (40, y), (260, 56), (0, 1)),
                 text("Small", fontSize=30, alignment="MiddleLeft", color="#ffffff", fontStyle="Bold")),
            node(value, rect((0, 1), (0, 1), (300, y), (200, 56), (0, 1)),
                 text("Body", alignment="MiddleLeft", color=color, fontStyle="Bold"))]


def switch(name, on, label, y):
    return [node(label, rect((0.5, 0.5), None, (-170, y), (420, 90)), text("Body", alignment="MiddleLeft")),
            node(name, rect((0.5, 0.5), None, (230, y), (220, 100)), image(style="ListRow", color="#d8d2dc"),
                 comp("Button"), children=[
                # The "on" mark covers the off knob: on, the knob sits right on mint.
                node(name + "_Knob", rect((0, 0.5), None, (50, 0), (84, 84)),
                     image(style="ListRow", color="#ffffff", raycastTarget=False)),
                node(on, full(), image(style="ListRow", color=MINT, raycastTarget=False), children=[
                    node(on + "_Knob", rect((1, 0.5), None, (-50, 0), (84, 84)),
                         image(style="ListRow", color="#ffffff", raycastTarget=False))])])]


def setup_panel():
    return node("SetUpContentBg", full(), image(style="Backdrop"), active=False, children=[
        {"name": "SetUpPanel", "template": "@GUI/Widget/Panel",
         "overrides": [{"component": "RectTransform", "fields": {"sizeDelta": [900, 1000]}}]},
        node("SetUpTitle", rect((0.5, 0.5), None, (0, 400), (700, 100)), text("PanelTitle", fontSize=64)),
        node("CloseSetUp", rect((0.5, 0.5), None, (390, 440), (110, 110)), image(style="ButtonPink"),
             comp("Button", style="ButtonPink"),
             children=[node("CloseSetUp_Text", full(), text("ButtonLabel", text="X", raycastTarget=False))]),
        *switch("MusicBgOff", "MusicBgOn", "MusicBg_Text", 230),
        *switch("MusicEffectOff", "MusicEffectOn", "MusicEffect_Text", 90),
        node("UserID", rect((0.5, 0.5), None, (-170, -60), (420, 80)), text("Body", alignment="MiddleLeft")),
        node("UserID_Text", rect((0.5, 0.5), None, (150, -60), (460, 80)),
             text("Small", fontSize=30, alignment="MiddleRight", horizontalOverflow="Overflow")),
        node("CurrentVersion", rect((0.5, 0.5), None, (-170, -160), (420, 80)), text("Body", alignment="MiddleLeft")),
        node("CurrentVersion_Text", rect((0.5, 0.5), None, (150, -160), (460, 80)),
             text("Small", fontSize=30, alignment="MiddleRight")),
        button("RestoreBtn", "ButtonOrange", (0, -350), (420, 128), "RestoreBtn_Text"),
    ])


def main_frame():
    top = node("MainTopBar", rect((0, 1), (1, 1), (0, 0), (0, 420), (0.5, 1)), image(color="#5a2a4a66"),
               children=[
        L.currency("GoldDetailBg", "GoldCount_Text", "@GUI/Common/IconGold", (-330, -70)),
        node("DiamondDetailBg", rect((0.5, 1), (0.5, 1), (0, -70), (300, 84)), image(style="CurrencyBar"),
             children=[icon("DiamondDetailBgIcon", "@GUI/Common/IconDiamond", (-105, 0), (76, 76)),
                       node("DiamondCount_Text", rect((0, 0), (1, 1), (30, 0), (-120, 0)),
                            text("CurrencyValue", raycastTarget=False))]),
        node("SetupImg", rect((1, 1), None, (-40, -40), (120, 120), (1, 1)), image(style="ButtonBlue"),
             comp("Button", style="ButtonBlue"),
             children=[node("SetupImg_Glyph", full(), text("Title", text="≡", fontSize=64, raycastTarget=False))]),
        *figure("HighScore_Text01", "HighScore_Text02", -190, LEMON),
        *figure("ScoreCoefficient", "ScoreCoefficient_Text", -250, SKY),
        *figure("GoldCoefficient", "GoldCoefficient_Text", -310, LEMON),
    ])
    left = node("MainLeftColumn", rect((0, 0.5), (0, 0.5), (30, 120), (210, 700), (0, 0.5)), children=[
        node("GrowUpImg", rect((0.5, 1), (0.5, 1), (0, 0), (200, 240), (0.5, 1)), image(preserveAspect=True),
             comp("Button"), children=[
            node("GrowText", rect((0.5, 0), (0.5, 0), (0, -10), (200, 70), (0.5, 0)),
                 image(preserveAspect=True, raycastTarget=False)),
            red_point("GrowUpRedPoint")]),
        entry("Pets", "PetImgBg_Text", LILAC, (0, -270), (0.5, 1), "PetRedPoint", art=mark("PetsGlyph", "♥", "#ffffff")),
        entry("Cloth", "Cloth_Text", ACCENT, (0, -480), (0.5, 1), "ClothRedPoint", art=mark("ClothGlyph", "★", "#ffffff")),
    ])
    right = node("MainRightColumn", rect((1, 0.5), (1, 0.5), (-30, 120), (210, 1000), (1, 0.5)), children=[
        entry("MissionImgBg", "MissionImgBg_Text", MINT, (0, 0), (0.5, 1), "MissionRedPoint",
              art=mark("MissionGlyph", "✓", "#ffffff")),
        entry("WelfareImgBg", "WelfareImgBg_Text", LEMON, (0, -205), (0.5, 1), "WelfareRedPoint",
              art=glyph("WelfareGlyph", "@GUI/Common/IconDiamond")),
        entry("ShopImgBg", "ShopImgBg_Text", "#ff9f43", (0, -410), (0.5, 1), "ShopRedPoint",
              art=glyph("ShopGlyph", "@GUI/Common/IconGold")),
        entry("AdvImgBg", "AdvImgBg_Text", SKY, (0, -615), (0.5, 1), "AdvRedPoint",
              art=mark("AdvGlyph", "+", "#ffffff")),
        entry("AnimationImgBg", "AnimationImgBg_Text", LILAC, (0, -820), (0.5, 1),
              art=mark("AnimationGlyph", "▶", "#ffffff")),
    ])
    bottom = node("MainBottomBar", rect((0, 0), (1, 0), (0, 0), (0, 420), (0.5, 0)), children=[
        play_button("PlaygroundImgBg", "PlaygroundImg_Text", "ButtonOrange", (-350, 80), (300, 200), "PlaygroundRedPoint"),
        play_button("RacingImgBg", "RacingImg_Text", "ButtonBlue", (350, 80), (300, 200)),
        play_button("EndlessImgBg", "EndlessImg_Text", "ButtonPink", (0, 60), (380, 280)),
    ])
    return template("MainFrameWrapper", full(), [comp("MainFrameWrapper")], [
        top, left, right, bottom, setup_panel(),
        # While the camera flies to the building view nothing here takes a tap.
        node("MainMask", full(), image(color="#00000000"), active=False)])


if __name__ == "__main__":
    write("GuiWrapper", "MainFrameWrapper", main_frame())
