#!/usr/bin/env python3
"""Writes the kitchen scene's content: content/scenes/MixSmoothie.json, the six
category pop-up templates and the item button they share, the five
ingredient-layer templates, the blender's and the turning hint's animations,
and the few kitchen pictures they need.

Usage:  python3 tools/content/gen_kitchen.py

The item pictures themselves come from tools/art/gen_items.py (content/art/items/);
this script lists them in item order and wires every button to the kitchen's
controller, so adding an item there and re-running this keeps the two in step.
Output is deterministic.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
CONTENT = os.path.join(ROOT, "content")
sys.path.insert(0, os.path.join(ROOT, "tools", "art"))

import gen_art as g  # noqa: E402
from gen_art import PLUM, WHITE, CREAM, circle, rect, path, polygon, group, highlight, Doc  # noqa: E402

# ---------------------------------------------------------------------------
# Categories: pop-up number, field, handler, item folder, grid
# ---------------------------------------------------------------------------

CATEGORIES = [
    # number, pop-up object, handler, folder, sprites field, title, columns, cell
    (0, "PopUpIceCream", "ButtonSelectIceCreamClicked", "icecream", "IceCreamSprites", "Ice Cream", 5, 104),
    (1, "PopUpJuice", "ButtonSelectJuiceClicked", "juice", None, "Juice", 4, 124),
    (2, "PopUpIce", "ButtonSelectIceClicked", "ice", "IceSprites", "Ice Cubes", 3, 150),
    (3, "PopUpNut", "ButtonSelectNutClicked", "nuts", "NutSprites", "Nuts", 4, 124),
    (4, "PopUpFruit", "ButtonSelectFruitClicked", "fruits", "FruitSprites", "Fruits", 4, 124),
    (5, "PopUpVegetable", "ButtonSelectVegetableClicked", "vegetables", "VegetableSprites", "Vegetables", 4, 124),
]

# Bottom menu: page 1 juice, ice cream, ice cubes; page 2 nuts, fruits, vegetables.
BOTTOM = [("ButtonJuice", 1, "cat_juice"), ("ButtonIceCream", 0, "cat_icecream"), ("ButtonIce", 2, "cat_ice"),
          ("ButtonNuts", 3, "cat_nuts"), ("ButtonFruits", 4, "cat_fruits"),
          ("ButtonVegetables", 5, "cat_vegetables")]


def items(folder):
    d = os.path.join(CONTENT, "art", "items", folder)
    names = sorted(f for f in os.listdir(d) if f.endswith(".svg") and not f.endswith("_piece.svg"))
    return [os.path.splitext(n)[0] for n in names]


def write_json(rel, data):
    p = os.path.join(CONTENT, rel)
    os.makedirs(os.path.dirname(p), exist_ok=True)
    with open(p, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def write_svg(rel, doc):
    p = os.path.join(CONTENT, rel)
    os.makedirs(os.path.dirname(p), exist_ok=True)
    with open(p, "w") as f:
        f.write(doc.text())


# ---------------------------------------------------------------------------
# Pictures
# ---------------------------------------------------------------------------

def item_tile():
    d = Doc(140, 140)
    d.add(rect(5, 5, 130, 130, rx=28, fill="#FFF7EC", **g.outline(5)))
    d.add(rect(16, 100, 108, 24, rx=12, fill="#F4E4F7"))
    d.add(highlight(46, 26, 26, 8))
    return d


def video_badge():
    d = Doc(64, 64)
    d.add(circle(32, 32, 28, fill="#FF5C8A", **g.outline(3.5)))
    d.add(polygon([(25, 19), (25, 45), (46, 32)], fill=WHITE, stroke=PLUM, **{"stroke-width": 2.5,
                                                                             "stroke-linejoin": "round"}))
    d.add(highlight(24, 17, 10, 4))
    return d


def jar_inside(fill, waves):
    """The drink inside the jar: its inner trapezoid, 190 x 360, filled from the bottom."""
    d = Doc(190, 360)
    top, bottom = 6, 360
    d.add(polygon([(0, top), (190, top), (152, bottom), (38, bottom)], fill=fill))
    for i, (y, alpha) in enumerate(waves):
        d.add(path("M8 %d Q 52 %d 95 %d T 182 %d" % (y, y - 10, y, y), fill="none", stroke=WHITE,
                   **{"stroke-width": 7, "stroke-linecap": "round", "stroke-opacity": alpha}))
    d.add(rect(24, 40, 14, 250, rx=7, fill=WHITE, **{"fill-opacity": 0.35}))
    return d


def rotate_hint():
    d = Doc(240, 240)
    d.add(path("M120 26 A94 94 0 1 1 36 78", fill="none", stroke=WHITE,
               **{"stroke-width": 16, "stroke-linecap": "round"}))
    d.add(path("M120 26 A94 94 0 1 1 36 78", fill="none", stroke="#FF8A3D",
               **{"stroke-width": 9, "stroke-linecap": "round", "stroke-dasharray": "2 22"}))
    d.add(polygon([(14, 86), (58, 52), (62, 100)], fill="#FF8A3D", stroke=PLUM,
                  **{"stroke-width": 5, "stroke-linejoin": "round"}))
    return d


# ---------------------------------------------------------------------------
# Templates
# ---------------------------------------------------------------------------

def item_button():
    """One item of a category pop-up: its tile, the button, the item's picture
    and the video badge of a locked item. Each pop-up gives its size, its
    picture and what a tap calls."""
    return {
        "name": "ItemButton",
        "rect": {"size": [124, 124]},
        "components": [
            {"type": "Image", "sprite": "art/kitchen/item_tile.svg"},
            {"type": "Button"},
        ],
        "children": [
            {"name": "Icon", "rect": {"pos": [0, 2], "size": [101, 101]},
             "components": [{"type": "Image", "raycastTarget": False}]},
            {"name": "Lock", "active": False, "rect": {"pos": [37, -37], "size": [52, 52]},
             "components": [{"type": "Image", "sprite": "art/kitchen/video_badge.svg", "raycastTarget": False}]},
        ],
    }


def category_popup(number, name, handler, folder, title, columns, cell):
    names = items(folder)
    rows = (len(names) + columns - 1) // columns
    spacing = 12 if cell > 110 else 8
    grid_w = columns * cell + (columns - 1) * spacing
    grid_h = rows * cell + (rows - 1) * spacing
    buttons = []
    for i, n in enumerate(names):
        buttons.append({
            "template": "ItemButton",
            "name": "Item%02d" % i,
            "rect": {"size": [cell, cell]},
            "components": {"Button": {"onClick": [{"target": "MainCamera", "method": handler, "arg": i}]}},
            "set": {
                "Icon": {"rect": {"size": [int(cell * 0.82), int(cell * 0.82)]},
                         "components": {"Image": {"sprite": "art/items/%s/%s.svg" % (folder, n)}}},
                "Lock": {"rect": {"pos": [int(cell * 0.3), -int(cell * 0.3)],
                                  "size": [int(cell * 0.42), int(cell * 0.42)]}},
            },
        })
    body_h = grid_h + 300
    return {
        "template": "PopUpPanel",
        "name": name,
        "set": {
            "AnimationHolder/Body": {"rect": {"size": [660, body_h]},
                                     "components": {"Image": {"sprite": "art/ui/panel.svg"}}},
            "AnimationHolder/Body/HeaderHolder": {"rect": {"pos": [0, body_h / 2 - 58]}},
            "AnimationHolder/Body/HeaderHolder/TextHeader": {"components": {"Text": {"text": title}}},
            "AnimationHolder/Body/ContentHolder": {"rect": {"pos": [0, -40], "size": [grid_w, grid_h]}},
            "AnimationHolder/Body/ContentHolder/TextBG": {"remove": True},
            "AnimationHolder/Body/ButtonsHolder": {"remove": True},
        },
        "children": [],
        "components": {},
        "_extra": {"buttons": buttons, "columns": columns, "cell": cell, "spacing": spacing,
                   "body_h": body_h, "number": number},
    }


def finish_popup(p):
    extra = p.pop("_extra")
    p.pop("children")
    p.pop("components")
    body_h = extra["body_h"]
    p["set"]["AnimationHolder/Body/ContentHolder"]["children"] = [{
        "name": "Buttons", "rect": {"anchor": "stretch"},
        "components": [{"type": "GridLayoutGroup", "cellSize": [extra["cell"], extra["cell"]],
                        "spacing": [extra["spacing"], extra["spacing"]], "constraintCount": extra["columns"]}],
        "children": extra["buttons"],
    }]
    p["set"]["AnimationHolder/Body"]["children"] = [{
        "template": "RoundButton", "name": "ButtonClose", "rect": {"pos": [282, body_h / 2 - 30], "size": [104, 104]},
        "components": {"Button": {"onClick": [{"target": "MainCamera", "method": "ButtonClosePopClicked",
                                               "arg": extra["number"]}]}},
        "set": {"Icon": {"rect": {"pos": [0, 3], "size": [70, 70]},
                         "components": {"Image": {"sprite": "art/ui/icon_close.svg"}}}},
    }]
    return p


# Pieces of one layer: (x, y, size, rotation) around the layer's centre.
LAYERS = {
    "IceHolder": [(-38, -2, 46, -12), (4, 6, 48, 8), (42, -4, 44, 20)],
    "IceCreamHolder": [(-30, 0, 60, -6), (30, 2, 58, 10)],
    "NutsHolder": [(-50, -4, 36, -20), (-18, 6, 38, 15), (14, -4, 36, 40), (46, 4, 36, -10)],
    "FruitsHolder": [(-44, 0, 44, -10), (-2, 6, 46, 12), (40, -2, 44, -24)],
    "VegetablesHolder": [(-46, 2, 42, 14), (-6, -4, 44, -18), (36, 4, 42, 30)],
}


def layer_template(name):
    pieces = []
    for i, (x, y, s, r) in enumerate(LAYERS[name]):
        pieces.append({"name": "Piece%d" % i, "rect": {"pos": [x, y], "size": [s, s], "rotation": r},
                       "components": [{"type": "Image", "raycastTarget": False}]})
    return {"name": name, "active": False, "rect": {"size": [150, 60]},
            "components": [{"type": "CanvasGroup"}], "children": pieces}


# ---------------------------------------------------------------------------
# Animations
# ---------------------------------------------------------------------------

# Blender coordinates (the centre of "Canvas/Blender"); the counter's top is at
# y -292. The open lid is put aside standing on its rim on the counter, right
# of the motor base, leaning on it; it swings up over the jar and drops on.
LID_OPEN, LID_OPEN_ANGLE = [164, -170], -82
LID_CLOSED = [0, 331]
# The crank turns on the motor base's dial.
HANDLE_AT = [0, -198]
KNOB_AT = round(g.CRANK_REACH * 0.5 ** 0.5, 1)  # the arm's end, up and to the right


def animations():
    write_json("anim/blender.controller.json", {
        "layers": [{"name": "Base", "default": "Open", "states": [
            {"name": "Open", "clip": "anim/blender_open.clip.json"},
            {"name": "CloseBlender", "clip": "anim/blender_close.clip.json"}]}]})
    write_json("anim/blender_open.clip.json", {"length": 0.1, "curves": [
        {"path": "Lid", "component": "RectTransform", "field": "anchoredPosition", "keys": [[0, LID_OPEN]]},
        {"path": "Lid", "component": "Transform", "field": "localEulerAngles.z", "keys": [[0, LID_OPEN_ANGLE]]},
        {"path": "Handle", "component": "Transform", "field": "localScale", "keys": [[0, [0, 0]]]}]})
    write_json("anim/blender_close.clip.json", {"length": 1.4, "curves": [
        {"path": "Lid", "component": "RectTransform", "field": "anchoredPosition",
         "keys": [[0, LID_OPEN], [0.4, [170, 150], "easeOut"], [0.75, [0, 372], "smooth"], [0.9, LID_CLOSED, "easeIn"]]},
        {"path": "Lid", "component": "Transform", "field": "localEulerAngles.z",
         "keys": [[0, LID_OPEN_ANGLE], [0.4, -40, "easeOut"], [0.75, 0, "smooth"]]},
        {"path": "Handle", "component": "Transform", "field": "localScale",
         "keys": [[0, [0, 0]], [0.95, [0, 0]], [1.2, [1.2, 1.2], "easeOut"], [1.4, [1, 1], "easeInOut"]]}]})
    write_json("anim/rotate_hint.controller.json", {
        "layers": [{"name": "Base", "default": "Hidden", "states": [
            {"name": "Hidden", "clip": "anim/rotate_hint_hidden.clip.json"},
            {"name": "ShowCircle", "clip": "anim/rotate_hint_show.clip.json"},
            {"name": "HideCircle", "clip": "anim/rotate_hint_hide.clip.json"}]}]})
    write_json("anim/rotate_hint_hidden.clip.json", {"length": 0.1, "curves": [
        {"path": "", "component": "CanvasGroup", "field": "alpha", "keys": [[0, 0]]}]})
    write_json("anim/rotate_hint_show.clip.json", {"length": 1.6, "loop": True, "curves": [
        {"path": "", "component": "CanvasGroup", "field": "alpha", "keys": [[0, 0.35], [0.8, 1, "smooth"], [1.6, 0.35, "smooth"]]},
        {"path": "", "component": "Transform", "field": "localScale",
         "keys": [[0, [1, 1]], [0.8, [1.06, 1.06], "smooth"], [1.6, [1, 1], "smooth"]]}]})
    write_json("anim/rotate_hint_hide.clip.json", {"length": 0.3, "curves": [
        {"path": "", "component": "CanvasGroup", "field": "alpha", "keys": [[0, 1], [0.3, 0]]}]})


# ---------------------------------------------------------------------------
# The scene
# ---------------------------------------------------------------------------

def sprite_list(folder):
    return ["art/items/%s/%s_piece.svg" % (folder, n) for n in items(folder)]


def scene():
    with open(os.path.join(CONTENT, "art", "items", "juice", "colors.json")) as f:
        juice_colors = json.load(f)
    controller = {
        "type": "MixSmoothie",
        "menuManager": "Canvas",
        "animBottomMenu": "Canvas/BottomMenu",
        "buttonNextCG": "Canvas/BottomMenu/ButtonNext",
        "buttonBackCG": "Canvas/BottomMenu/ButtonBack",
        "buttonsBottomMenu": ["Canvas/BottomMenu/Buttons/" + b[0] for b in BOTTOM],
        "JuiceImages": ["Canvas/Blender/Juice"],
        "JuiceColors": juice_colors,
        "PopupAreYouSure": "Canvas/PopUps/PopUpAreYouSure",
        "IngredientsHolder": "Canvas/Blender/IngredientsHolder",
        "PrefIceHolder": "Canvas/Prefabs/IceHolder",
        "PrefIceCreamHolder": "Canvas/Prefabs/IceCreamHolder",
        "PrefNutsHolder": "Canvas/Prefabs/NutsHolder",
        "PrefFruitsHolder": "Canvas/Prefabs/FruitsHolder",
        "PrefVegetablesHolder": "Canvas/Prefabs/VegetablesHolder",
        "animBlender": "Canvas/Blender",
        "animTutorialRotate": "Canvas/Blender/RotateHint",
        "blenderHandle": "Canvas/Blender/Handle",
        "psLevelCompleted": "Canvas/Celebration",
        "animButtonNextScene": "Canvas/ButtonNextScene",
    }
    write_json("templates/ItemButton.json", item_button())
    for number, name, handler, folder, field, title, columns, cell in CATEGORIES:
        controller[name] = "Canvas/PopUps/" + name
        if field:
            controller[field] = sprite_list(folder)

    # Every control a child must hit is drawn at least 96 canvas units across
    # (13 % of the width, 72 px in the 540 x 960 window).
    bottom_buttons = []
    xs = [-176, 0, 176]
    for i, (bname, popup, art) in enumerate(BOTTOM):
        node = {"name": bname, "rect": {"pos": [xs[i % 3], 6], "size": [152, 152]},
                "components": [{"type": "Image", "sprite": "art/kitchen/%s.svg" % art},
                               {"type": "Button", "onClick": [{"target": "MainCamera",
                                                               "method": "ButtonShowPopClicked", "arg": popup}]}]}
        if i >= 3:
            node["active"] = False
        if bname == "ButtonJuice":
            # Where the tap hint's fingertip goes (it follows the menu's slide).
            node["children"] = [{"name": "TutSpot0", "rect": {"size": [20, 20]}}]
        bottom_buttons.append(node)

    def arrow(name, x, icon, method):
        return {"template": "RoundButton", "name": name, "rect": {"pos": [x, 6], "size": [100, 100]},
                "components": {"Image": {"sprite": "art/ui/btn_round_yellow.svg"}, "CanvasGroup": {},
                               "Button": {"onClick": [{"target": "MainCamera", "method": method}]}},
                "set": {"Icon": {"rect": {"pos": [0, 2], "size": [68, 68]},
                                 "components": {"Image": {"sprite": "art/ui/%s.svg" % icon}}}}}

    blender = {
        "name": "Blender", "rect": {"pos": [0, 112], "size": [300, 900]},
        "components": [{"type": "Animator", "controller": "anim/blender.controller.json"}],
        "children": [
            {"name": "Juice", "rect": {"pos": [0, -70], "pivot": [0.5, 0], "size": [190, 360]},
             "components": [{"type": "Image", "sprite": "art/kitchen/juice_fill.svg", "color": "#FFFFFF00",
                             "raycastTarget": False}]},
            {"name": "IngredientsHolder", "rect": {"pos": [0, -170], "size": [10, 10]}},
            {"name": "MixedDrink", "rect": {"pos": [0, -70], "pivot": [0.5, 0], "size": [190, 360]},
             "components": [{"type": "Image", "sprite": "art/kitchen/mixed_drink.svg", "raycastTarget": False},
                            {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False}]},
            {"name": "Jar", "rect": {"pos": [0, 100], "size": [300, 460]},
             "components": [{"type": "Image", "sprite": "art/kitchen/blender_jar.svg", "raycastTarget": False}]},
            {"name": "Base", "rect": {"pos": [0, -192], "size": [300, 200]},
             "components": [{"type": "Image", "sprite": "art/kitchen/blender_base.svg", "raycastTarget": False}]},
            {"name": "Lid", "rect": {"pos": LID_OPEN, "size": [240, 90], "rotation": LID_OPEN_ANGLE},
             "components": [{"type": "Image", "sprite": "art/kitchen/blender_lid.svg", "raycastTarget": False}]},
            {"name": "RotateHint", "rect": {"pos": HANDLE_AT, "size": [280, 280]},
             "components": [{"type": "Image", "sprite": "art/kitchen/rotate_hint.svg", "raycastTarget": False},
                            {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False},
                            {"type": "Animator", "controller": "anim/rotate_hint.controller.json"}]},
            # The touch area covers the knob's whole round, so a finger near it takes hold.
            {"name": "Handle", "rect": {"pos": HANDLE_AT, "size": [300, 300], "scale": [0, 0]},
             "components": [{"type": "Image", "color": "#FFFFFF00"},
                            {"type": "BlenderHandle", "enabled": False,
                             "ContentHoder": "Canvas/Blender/IngredientsHolder",
                             "imgJuice2": "Canvas/Blender/MixedDrink"}],
             "children": [
                 {"name": "Crank", "rect": {"size": [g.CRANK_BOX, g.CRANK_BOX]},
                  "components": [{"type": "Image", "sprite": "art/kitchen/blender_handle.svg",
                                  "raycastTarget": False}]},
                 {"name": "Knob", "rect": {"pos": [KNOB_AT, KNOB_AT], "size": [g.KNOB_BOX, g.KNOB_BOX]},
                  "components": [{"type": "Image", "sprite": "art/kitchen/blender_knob.svg",
                                  "raycastTarget": False}]}]},
        ],
    }

    canvas_children = [
        {"name": "Background", "rect": {"anchor": "stretch"},
         "components": [{"type": "Image", "sprite": "art/backgrounds/kitchen_bg.svg", "aspectFill": True}]},
        blender,
        {"name": "Prefabs", "active": False, "rect": {"anchor": "stretch"},
         "children": [layer_template(n) for n in LAYERS]},
        {"name": "Celebration", "active": False, "rect": {"pos": [0, 200], "size": [600, 600]},
         "components": [{"type": "ParticleSystem", "sprite": "art/ui/sparkle.svg", "looping": False,
                         "playOnAwake": False, "duration": 1.5, "emissionRate": 20, "burstCount": 40,
                         "maxParticles": 80, "startLifetime": [1.2, 2.0], "startSpeed": [180, 420],
                         "startSize": [26, 56], "startColor": "#FFFFFFFF", "endColor": "#FFD45A00",
                         "gravity": [0, -260], "shapeRadius": 60, "spread": 360,
                         "rotationSpeed": [-180, 180], "seed": 11}]},
        # The picture is the child Art, so the press squash never shrinks the touch area.
        {"name": "ButtonNextScene", "rect": {"anchor": "bottom-right", "pos": [-120, 300], "size": [180, 180]},
         "components": [{"type": "Graphic"}, {"type": "ButtonControll"},
                        {"type": "Button", "targetGraphic": "./Art", "disabledColor": "#FFFFFFFF",
                         "onClick": [{"target": "MainCamera", "method": "ButtonNextSceneClicked"}]},
                        {"type": "Animator", "controller": "anim/button.controller.json"}],
         "children": [{"name": "Art", "rect": {"anchor": "stretch"},
                       "components": [{"type": "Image", "sprite": "art/ui/btn_play.svg", "raycastTarget": False}]}]},
        {"name": "BottomMenu", "rect": {"anchor": "bottom", "pivot": [0.5, 0], "pos": [0, -260], "size": [720, 220]},
         "components": [{"type": "Animator", "controller": "anim/bottom_menu.controller.json"}],
         "children": [
             {"name": "Bar", "rect": {"anchor": "stretch"},
              "components": [{"type": "Image", "sprite": "art/kitchen/bottom_bar.svg"}]},
             {"name": "Buttons", "rect": {"anchor": "stretch"}, "children": bottom_buttons},
             arrow("ButtonNext", 306, "icon_next", "ButtonNextMenu"),
             arrow("ButtonBack", -306, "icon_back", "ButtonBackMenu"),
         ]},
        {"name": "Menus", "rect": {"anchor": "stretch"},
         "children": [
             # The bar of top buttons (the Home button) moves down under the banner ad.
             {"template": "TopBarHome"}]},
        {"template": "TutorialHand",
         "components": {"Tutorial": {
             "tutStartPos": ["Canvas/BottomMenu/Buttons/ButtonJuice/TutSpot0"],
             "tutEndPos": ["Canvas/BottomMenu/Buttons/ButtonJuice/TutSpot0"]}}},
        {"name": "PopUps", "rect": {"anchor": "stretch"},
         "children": [{"template": c[1]} for c in CATEGORIES] +
                     [{"template": "PopUpAreYouSure"}, {"template": "PopUpMessage"}, {"template": "PopUpDialog"}]},
        {"template": "BlockAll"},
    ]
    return {"objects": [
        {"name": "MainCamera", "components": [{"type": "Camera", "backgroundColor": "#DFF7F4"}, controller]},
        {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "MenuManager"}, {"type": "BlockClicks"}],
         "children": canvas_children},
    ]}


def main():
    write_svg("art/kitchen/item_tile.svg", item_tile())
    write_svg("art/kitchen/video_badge.svg", video_badge())
    write_svg("art/kitchen/juice_fill.svg", jar_inside(WHITE, [(30, 0.55)]))
    write_svg("art/kitchen/mixed_drink.svg", jar_inside(WHITE, [(30, 0.6), (120, 0.35), (210, 0.3)]))
    write_svg("art/kitchen/rotate_hint.svg", rotate_hint())
    for number, name, handler, folder, field, title, columns, cell in CATEGORIES:
        write_json("templates/%s.json" % name,
                   finish_popup(category_popup(number, name, handler, folder, title, columns, cell)))
    animations()
    write_json("scenes/MixSmoothie.json", scene())


if __name__ == "__main__":
    main()
