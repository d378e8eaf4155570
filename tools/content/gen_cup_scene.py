#!/usr/bin/env python3
"""Writes the cup decoration scene (content/scenes/CupDecoration.json), its three item
pop-up templates and the drink-again pop-up, from the pictures in content/art/cup/.

Usage:  python3 tools/content/gen_cup_scene.py
Output is deterministic.
"""

import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
CONTENT = os.path.join(ROOT, "content")

# category: pop-up, holder field, select handler, close handler, folder, title, columns, cell
CATEGORIES = [
    ("PopUpBacgrounds", "BackgroundButtonsHolder", "ButtonSelectBGClicked", "ButtonClosePopUpBGClicked",
     "backgrounds", "Backgrounds", 4, 124),
    ("PopUpPatterns", "PatternButtonsHolder", "ButtonSelectPatternClicked", "ButtonClosePopUpPatternClicked",
     "patterns", "Patterns", 4, 124),
    ("PopUpStickers", "StickerButtonsHolder", "ButtonSelectStickerClicked", "ButtonClosePopUpStickerClicked",
     "stickers", "Stickers", 4, 124),
]


def pictures(folder):
    d = os.path.join(CONTENT, "art", "cup", folder)
    return sorted(os.path.splitext(f)[0] for f in os.listdir(d) if f.endswith(".svg"))


def write_json(rel, data):
    p = os.path.join(CONTENT, rel)
    os.makedirs(os.path.dirname(p), exist_ok=True)
    with open(p, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def tile_picture(folder, name):
    """What an item tile shows: the item's own picture, or for a pattern its band, close up."""
    if folder == "patterns":
        return "art/cup/patterns/thumbs/%s.svg" % name
    return "art/cup/%s/%s.svg" % (folder, name)


def item_popup(name, holder, select, close, folder, title, columns, cell):
    names = pictures(folder)
    rows = (len(names) + columns - 1) // columns
    spacing = 12
    grid_w = columns * cell + (columns - 1) * spacing
    grid_h = rows * cell + (rows - 1) * spacing
    body_h = grid_h + 300
    buttons = []
    for i, n in enumerate(names):
        # The kitchen's item button (templates/ItemButton.json, from gen_kitchen.py).
        buttons.append({
            "template": "ItemButton", "name": "Item%02d" % i, "rect": {"size": [cell, cell]},
            "components": {"Button": {"onClick": [{"target": "MainCamera", "method": select, "arg": i}]}},
            "set": {
                "Icon": {"rect": {"size": [int(cell * 0.8), int(cell * 0.8)]},
                         "components": {"Image": {"sprite": tile_picture(folder, n), "preserveAspect": True}}},
                "Lock": {"rect": {"pos": [int(cell * 0.3), -int(cell * 0.3)],
                                  "size": [int(cell * 0.42), int(cell * 0.42)]}},
            }})
    return {
        "template": "PopUpPanel", "name": name,
        "set": {
            "AnimationHolder/Body": {"rect": {"size": [660, body_h]},
                                     "components": {"Image": {"sprite": "art/ui/panel.svg"}},
                                     "children": [{
                                         "template": "RoundButton", "name": "ButtonClose",
                                         "rect": {"pos": [282, body_h / 2 - 30], "size": [104, 104]},
                                         "components": {"Button": {"onClick": [{"target": "MainCamera",
                                                                                "method": close}]}},
                                         "set": {"Icon": {"rect": {"pos": [0, 3], "size": [70, 70]},
                                                          "components": {"Image": {"sprite": "art/ui/icon_close.svg"}}}}}]},
            "AnimationHolder/Body/HeaderHolder": {"rect": {"pos": [0, body_h / 2 - 58]}},
            "AnimationHolder/Body/HeaderHolder/TextHeader": {"components": {"Text": {"text": title}}},
            "AnimationHolder/Body/ContentHolder": {
                "rect": {"pos": [0, -40], "size": [grid_w, grid_h]},
                "children": [{"name": "Buttons", "rect": {"anchor": "stretch"},
                              "components": [{"type": "GridLayoutGroup", "cellSize": [cell, cell],
                                              "spacing": [spacing, spacing], "constraintCount": columns}],
                              "children": buttons}]},
            "AnimationHolder/Body/ContentHolder/TextBG": {"remove": True},
            "AnimationHolder/Body/ButtonsHolder": {"remove": True},
        }}


def drink_again_popup():
    def pill(name, text, method, sprite):
        return {"template": "PopUpPill", "name": name,
                "components": {"Image": {"sprite": sprite},
                               "Button": {"onClick": [{"target": "MainCamera", "method": method}]}},
                "set": {"Text": {"components": {"Text": {"text": text}}}}}
    return {
        "template": "PopUpPanel", "name": "PopupDrinkAgain",
        "set": {
            "AnimationHolder/Body/HeaderHolder/TextHeader": {"components": {"Text": {"text": "Yummy!"}}},
            "AnimationHolder/Body/ContentHolder/TextBG/TextMessage": {
                "components": {"Text": {"text": "Do you want to drink it again?", "fontSize": 40}}},
            "AnimationHolder/Body/ButtonsHolder": {"children": [
                dict(pill("ButtonYes", "Yes", "ButtonDrinkAgainYesClicked", "art/ui/btn_pill_green.svg"),
                     rect={"pos": [-140, 0], "size": [250, PILL_H]}),
                dict(pill("ButtonNo", "No", "ButtonDrinkAgainNoClicked", "art/popups/btn_pill_pink.svg"),
                     rect={"pos": [140, 0], "size": [250, PILL_H]}),
            ]},
        }}


def cup(prefix):
    """The cup's layers, back to front; the drink sits in a window that clips it to the cup."""
    def layer(name, sprite, **extra):
        node = {"name": prefix + name, "rect": {"anchor": "stretch"},
                "components": [{"type": "Image", "sprite": sprite, "raycastTarget": False}]}
        node["components"][0].update(extra)
        return node
    return {"name": prefix + "Cup", "rect": {"pos": [0, -20], "size": [400, 560]},
            "children": [
                layer("Back", "art/cup/cup_back.svg"),
                layer("Straw", "art/cup/cup_straw.svg"),
                # The liquid fills up to the surface; the surface (ImgSmoothie) is the level.
                {"name": prefix + "Liquid", "rect": {"anchor": "stretch"},
                 "components": [{"type": "Image", "sprite": "art/cup/cup_drink.svg", "fillMethod": 2,
                                 "fillOrigin": 0, "raycastTarget": False},
                                {"type": "DrinkLevel", "surface": "./%sDrinkSurface/%sImgSmoothie" % (prefix, prefix),
                                 "fullLevel": -10, "emptyLevel": -520, "emptyWidth": 0.7,
                                 # the liquid runs from 500 up to 184 of the picture's 560
                                 "fillEmpty": 60 / 560, "fillFull": 1}],
                 # The level runs 510 units (-10 to -520) while the liquid's picture is 316
                 # tall, so the surface's parent scales the level down to the picture.
                 "children": [{"name": prefix + "DrinkSurface",
                               "rect": {"pos": [0, 102.2], "size": [400, 56], "scale": [1, 0.62]},
                               "children": [{"name": prefix + "ImgSmoothie",
                                             "rect": {"pos": [0, -10], "size": [292, 81]},
                                             "components": [{"type": "Image", "sprite": "art/cup/drink_surface.svg",
                                                             "raycastTarget": False}]}]}]},
                layer("CupPattern", "art/cup/patterns/00_polka_dots.svg", color="#FFFFFF00"),
                layer("CupPatternLine", "art/cup/cup_band_line.svg"),
                layer("Front", "art/cup/cup_front.svg"),
            ]}


def sticker(i, name):
    """A placed sticker: a picture that the transform tool selects, moves, scales and turns."""
    return {"name": "Sticker%02d" % i, "rect": {"size": [160, 160]},
            "components": [{"type": "Image", "sprite": "art/cup/stickers/%s.svg" % name},
                           {"type": "Rigidbody2D", "bodyType": 1},
                           {"type": "CircleCollider2D", "radius": 70, "isTrigger": True, "layer": "Decoration"},
                           {"type": "Decoration"}]}


def decoration(name, sprite, pos, size):
    return {"name": name, "rect": {"pos": pos, "size": [size, size]},
            "components": [{"type": "Image", "sprite": sprite, "preserveAspect": True},
                           {"type": "Rigidbody2D", "bodyType": 1},
                           {"type": "CircleCollider2D", "radius": size * 0.42, "isTrigger": True,
                            "layer": "Decoration"},
                           {"type": "Decoration"}]}


# Every control a child must hit is at least 96 units (72 px at 540 x 960).
HANDLE = 100
# The frame's margin round a decoration as drawn: the handles on its corners leave it clear.
FRAME_MARGIN = 64


def tool():
    """The transform tool: a frame with a scale handle, a delete button and a check button."""
    def handle(name, corner, art, method=None):
        # Anchored to the frame's corner, so it stays there as the frame grows and shrinks.
        node = {"name": name, "rect": {"anchor": corner, "size": [HANDLE, HANDLE]},
                "components": [{"type": "Image", "sprite": "art/cup/%s.svg" % art},
                               {"type": "CircleCollider2D", "radius": HANDLE / 2, "isTrigger": True,
                                "layer": "DecorationTransform"}]}
        if method:
            node["components"].append({"type": "Button", "onClick": [
                {"target": "Canvas/DecorationTransform", "method": method}]})
        return node
    # A sticker as placed: 160 at 0.7, so its frame starts at 112 plus the margin.
    start = 112 + FRAME_MARGIN
    return {"name": "DecorationTransform", "rect": {"size": [start, start]},
            "components": [{"type": "CanvasGroup", "alpha": 0, "interactable": False, "blocksRaycasts": False},
                           {"type": "DecorationTransform", "BoxImage": "./Frame",
                            "ButtonScale": "./Frame/ButtonScale", "ButtonDelete": "./Frame/ButtonDelete",
                            "ButtonCheck": "./Frame/ButtonCheck", "canvasGroup": ".",
                            "offsetSizeDelta": [FRAME_MARGIN, FRAME_MARGIN], "TouchArea": "Canvas/TouchArea"}],
            "children": [{"name": "Frame", "rect": {"size": [start, start]},
                          "components": [{"type": "Image", "sprite": "art/cup/tool_frame.svg", "raycastTarget": False}],
                          "children": [handle("ButtonScale", "bottom-right", "tool_scale"),
                                       handle("ButtonDelete", "top-left", "tool_delete", "ButtonDeleteClicked"),
                                       handle("ButtonCheck", "top-right", "tool_check", "ButtonCheckClicked")]}]}


# A pill button as tall as this is drawn at least 72 px high at 540 x 960 (its picture has a rim),
# as the dialog's and the go-home question's.
PILL_H = 104


def scene():
    with open(os.path.join(CONTENT, "art", "cup", "patterns", "colors.json")) as f:
        line_colors = json.load(f)
    controller = {
        "type": "CupDecorationScene", "menuManager": "Canvas",
        "animBottomMenu": "Canvas/BottomMenu",
        "buttonNextCG": "Canvas/BottomMenu/ButtonNext", "buttonBackCG": "Canvas/BottomMenu/ButtonBack",
        "buttonsBottomMenu": ["Canvas/BottomMenu/Buttons/" + n for n in
                              ("ButtonBackground", "ButtonPattern", "ButtonSticker",
                               "ButtonRestart", "ButtonClearStickers", "ButtonDrink")],
        "PatternSprites": ["art/cup/patterns/%s.svg" % n for n in pictures("patterns") if n != "colors"],
        "PatternTopLineColors": line_colors,
        "BackgroundSprites": ["art/cup/backgrounds/%s.svg" % n for n in pictures("backgrounds")],
        "ImgBackground": "Canvas/CupGroup/ImgBackground",
        "ImgSmoothie": "Canvas/CupGroup/Cup/Liquid/DrinkSurface/ImgSmoothie",
        "CupPattern": "Canvas/CupGroup/Cup/CupPattern",
        "CupPatternLine": "Canvas/CupGroup/Cup/CupPatternLine",
        "DrinkButon": "Canvas/DrinkButton",
        "SC_ImgBackground": "Canvas/SecondCup/SC_ImgBackground",
        "SC_ImgSmoothie": "Canvas/SecondCup/SC_Cup/SC_Liquid/SC_DrinkSurface/SC_ImgSmoothie",
        "SC_CupPattern": "Canvas/SecondCup/SC_Cup/SC_CupPattern",
        "SC_CupPatternLine": "Canvas/SecondCup/SC_Cup/SC_CupPatternLine",
        "SC_CupStickers": "Canvas/SecondCup/SC_Cup",
        "psLevelCompleted": "Canvas/Celebration",
        "PopupAreYouSure": "Canvas/PopUps/PopUpAreYouSure",
        "PopupDrinkAgain": "Canvas/PopUps/PopupDrinkAgain",
        "decTransform": "Canvas/DecorationTransform",
    }
    stickers = {"type": "Stickers",
                "StickerPrefabs": ["Canvas/Prefabs/Sticker%02d" % i for i in range(len(pictures("stickers")))],
                "StickersHolder": "Canvas/CupGroup/Stickers",
                "decorationTransform": "Canvas/DecorationTransform"}
    for popup, holder, *_ in CATEGORIES:
        controller[popup] = "Canvas/PopUps/" + popup
        controller[holder] = "Canvas/PopUps/%s/AnimationHolder/Body/ContentHolder/Buttons" % popup

    def entry(name, x, art, method, active=True, spot=None):
        node = {"name": name, "rect": {"pos": [x, 6], "size": [150, 150]},
                "components": [{"type": "Image", "sprite": "art/ui/btn_round_pink.svg"},
                               {"type": "Button", "onClick": [{"target": "MainCamera", "method": method}]}],
                "children": [{"name": "Icon", "rect": {"pos": [0, 4], "size": [106, 106]},
                              "components": [{"type": "Image", "sprite": art, "preserveAspect": True,
                                              "raycastTarget": False}]}]}
        if spot:
            # Where the tap hint's fingertip goes (it follows the menu's slide).
            node["children"].append({"name": spot, "rect": {"size": [20, 20]}})
        if not active:
            node["active"] = False
        return node

    def arrow(name, x, icon, method):
        return {"template": "RoundButton", "name": name, "rect": {"pos": [x, 6], "size": [100, 100]},
                "components": {"Image": {"sprite": "art/ui/btn_round_yellow.svg"}, "CanvasGroup": {},
                               "Button": {"onClick": [{"target": "MainCamera", "method": method}]}},
                "set": {"Icon": {"rect": {"pos": [0, 2], "size": [70, 70]},
                                 "components": {"Image": {"sprite": "art/ui/%s.svg" % icon}}}}}

    bottom = {
        "name": "BottomMenu", "rect": {"anchor": "bottom", "pivot": [0.5, 0], "pos": [0, -260], "size": [720, 220]},
        "components": [{"type": "Animator", "controller": "anim/bottom_menu.controller.json"}],
        "children": [
            {"name": "Bar", "rect": {"anchor": "stretch"},
             "components": [{"type": "Image", "sprite": "art/kitchen/bottom_bar.svg"}]},
            {"name": "Buttons", "rect": {"anchor": "stretch"}, "children": [
                entry("ButtonBackground", -170, "art/cup/backgrounds/00_beach.svg", "ButtonShowPopUpBGClicked",
                      spot="TutSpot0"),
                entry("ButtonPattern", 0, "art/cup/patterns/thumbs/03_stars.svg", "ButtonShowPopUpPatternClicked"),
                entry("ButtonSticker", 170, "art/cup/stickers/01_heart.svg", "ButtonShowPopUpStickerClicked"),
                # Page 2: start the cup afresh, take every sticker off, or go and drink it.
                entry("ButtonRestart", -170, "art/cup/icon_restart.svg", "ButtonRestartClicked", False),
                entry("ButtonClearStickers", 0, "art/cup/icon_clear_stickers.svg", "DeleteAllStickers", False),
                entry("ButtonDrink", 170, "art/cup/icon_drink.svg", "ButtonNextMenu", False),
            ]},
            arrow("ButtonNext", 306, "icon_next", "ButtonNextMenu"),
            arrow("ButtonBack", -306, "icon_back", "ButtonBackMenu"),
        ]}

    canvas = [
        {"name": "SecondCup", "active": False, "rect": {"anchor": "stretch"},
         "children": [{"name": "SC_ImgBackground", "rect": {"anchor": "stretch"},
                       "components": [{"type": "Image", "sprite": "art/cup/backgrounds/10_clouds.svg", "aspectFill": True}]},
                      cup("SC_")]},
        {"name": "CupGroup", "rect": {"anchor": "stretch"},
         "children": [
             {"name": "ImgBackground", "rect": {"anchor": "stretch"},
              "components": [{"type": "Image", "sprite": "art/cup/backgrounds/10_clouds.svg", "aspectFill": True}]},
             {"name": "Counter", "rect": {"pos": [0, -400], "size": [720, 300]},
              "components": [{"type": "Image", "sprite": "art/cup/counter.svg", "raycastTarget": False}]},
             {"name": "Saucer", "rect": {"pos": [0, -266], "size": [460, 120]},
              "components": [{"type": "Image", "sprite": "art/cup/saucer.svg", "raycastTarget": False}]},
             cup(""),
             # The scene's own decorations, movable like stickers.
             {"name": "Decorations", "rect": {"pos": [0, -40], "size": [400, 560]}, "children": [
                 decoration("OrangeSlice", "art/items/fruits/02_orange_piece.svg", [150, 250], 130),
                 decoration("Cherry", "art/items/fruits/05_cherry.svg", [-150, 230], 120),
                 decoration("Strawberry", "art/items/fruits/00_strawberry.svg", [-170, -230], 110)]},
             {"name": "Stickers", "rect": {"pos": [0, -40], "size": [400, 560]}},
         ]},
        {"name": "Prefabs", "active": False, "rect": {"anchor": "stretch"},
         "children": [sticker(i, n) for i, n in enumerate(pictures("stickers"))]},
        # Where a finger can reach a decoration: above the bottom menu, under the banner.
        {"name": "TouchArea", "rect": {"anchor": "stretch", "inset": [0, 220, 0, 112]}},
        tool(),
        {"name": "Celebration", "active": False, "rect": {"pos": [0, 100], "size": [600, 600]},
         "components": [{"type": "ParticleSystem", "sprite": "art/ui/sparkle.svg", "looping": False,
                         "playOnAwake": False, "duration": 1.5, "emissionRate": 20, "burstCount": 40,
                         "maxParticles": 80, "startLifetime": [1.2, 2.0], "startSpeed": [180, 420],
                         "startSize": [26, 56], "startColor": "#FFFFFFFF", "endColor": "#FFD45A00",
                         "gravity": [0, -260], "shapeRadius": 60, "spread": 360, "rotationSpeed": [-180, 180],
                         "seed": 5}]},
        # Held to drink: a finger sliding off keeps drinking until it lets go (changeInteractable
        # off, else the release would raise no onUp). The picture is the child Art, so the press
        # squash never shrinks the touch area.
        {"name": "DrinkButton", "active": False, "rect": {"anchor": "bottom", "pos": [0, 170], "size": [200, 200]},
         "components": [{"type": "Graphic"}, {"type": "ButtonControll", "changeInteractable": False},
                        {"type": "CustomButton", "targetGraphic": "./Art",
                         "onDown": [{"target": "MainCamera", "method": "SmoothieImageButtonDown"}],
                         "onUp": [{"target": "MainCamera", "method": "SmoothieImageButtonUp"}]},
                        {"type": "Animator", "controller": "anim/button.controller.json", "defaultState": "Def"}],
         "children": [{"name": "Art", "rect": {"anchor": "stretch"},
                       "components": [{"type": "Image", "sprite": "art/ui/btn_play.svg", "raycastTarget": False}]},
                      # Where the hold hint's fingertip presses.
                      {"name": "TutSpot1", "rect": {"pos": [0, -10], "size": [20, 20]}}]},
        bottom,
        {"name": "Menus", "rect": {"anchor": "stretch"}, "children": [
            # The bar of top buttons (the Home button) moves down under the banner ad.
            {"template": "TopBarHome"}]},
        # Phase 0 taps the first entry of the bottom menu; phase 1 presses and holds the drink button.
        {"template": "TutorialHand",
         "components": {"Tutorial": {
             "tutStartPos": ["Canvas/BottomMenu/Buttons/ButtonBackground/TutSpot0", "Canvas/DrinkButton/TutSpot1"],
             "tutEndPos": ["Canvas/BottomMenu/Buttons/ButtonBackground/TutSpot0", "Canvas/DrinkButton/TutSpot1"]}}},
        {"name": "PopUps", "rect": {"anchor": "stretch"},
         "children": [{"template": c[0]} for c in CATEGORIES] +
                     [{"template": "PopupDrinkAgain"}, {"template": "PopUpAreYouSure"},
                      {"template": "PopUpMessage"}, {"template": "PopUpDialog"}]},
        {"template": "BlockAll"},
    ]
    return {"objects": [
        {"name": "MainCamera", "components": [{"type": "Camera", "backgroundColor": "#FFF3D6"}, controller, stickers]},
        {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "MenuManager"}, {"type": "BlockClicks"}],
         "children": canvas}]}


def drink_surface():
    """The drink's top: a white ellipse (tinted with the drink) with a soft shine."""
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="292" height="50" viewBox="0 0 292 50">\n'
            '<ellipse cx="146" cy="25" rx="143" ry="22" fill="#FFFFFF" stroke="#4A2C5A" stroke-width="3" '
            'stroke-opacity="0.35"/>\n'
            '<ellipse cx="110" cy="19" rx="54" ry="7" fill="#FFFFFF" fill-opacity="0.35"/>\n</svg>\n')


def main():
    with open(os.path.join(CONTENT, "art", "cup", "drink_surface.svg"), "w") as f:
        f.write(drink_surface())
    for c in CATEGORIES:
        write_json("templates/%s.json" % c[0], item_popup(*c))
    write_json("templates/PopupDrinkAgain.json", drink_again_popup())
    write_json("scenes/CupDecoration.json", scene())


if __name__ == "__main__":
    main()
