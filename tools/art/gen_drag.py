#!/usr/bin/env python3
"""Generates the pictures of the drag-and-drop kitchen toy into content/art/drag/.

Usage:  python3 tools/art/gen_drag.py [--out DIR]

The scene "DragTest" uses them in the world at 100 pixels per world unit,
so each picture is drawn at the size it is shown:

  background.svg     720x1280  the wall with a garland and a gingham-covered table
  freezer.svg        560x360   the open freezer with three coloured slots
  pitcher.svg        190x220   a glass pitcher full of water, spout up right
  stream.svg         36x170    the water falling from the spout
  shadow.svg         160x36    the pitcher's shadow on the table
  mold_<colour>.svg  110x130   a jelly mould (pink, yellow, green)
  mold_water.svg     72x62     the water that rises inside a mould

Same rules as gen_art.py, whose palette and SVG helpers are shared: flat
shapes, plum outlines about 3% of the picture, one soft white highlight per
object, only the SVG subset nanosvg draws, byte-identical output every run.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import gen_art as g  # noqa: E402
from gen_art import (  # noqa: E402
    PLUM, PLUM_SOFT, WHITE, HIGHLIGHT_OPACITY, PINK, PINK_DARK, YELLOW, YELLOW_DARK, GREEN,
    GREEN_DARK, BLUE, BLUE_DARK, SKY, GLASS, ICE, ICE_SIDE, ORANGE, PURPLE, TEAL, WOOD,
    WOOD_DARK, GOLD,
    num, pt, outline, circle, ellipse, rect, path, polygon, group, mix, highlight, Doc,
    rounded_poly_d, rounded_poly_points, smooth_d, clip_convex, bunting, sparkle_d,
)

OUT = os.path.join(g.DEFAULT_OUT, "drag")

WATER = "#7FD4FF"
WATER_DARK = "#4FB8EE"
WATER_LIGHT = "#BDEBFF"
WALL = "#FFEBDD"
WALL_DOT = "#FFDCC6"
CLOTH = "#FFF6F9"
CLOTH_BAND = "#FFCADB"
CLOTH_CROSS = "#FF9EBF"
FLOOR = "#E9DEFF"
FREEZER = "#8ED7F5"
FREEZER_SHADE = "#62C0EA"
FREEZER_INSIDE = "#E4F7FF"

# The mould: its outer body and the cavity the water fills (picture pixels).
MOLD_W, MOLD_H = 110, 130
MOLD_BODY = [(8, 24), (102, 24), (88, 124), (22, 124)]
MOLD_CAVITY = [(20, 34), (90, 34), (79, 112), (31, 112)]
WATER_BOX = (19, 50, 72, 62)      # x, y, w, h of mold_water inside the mould picture
MOLDS = (("pink", PINK, PINK_DARK), ("yellow", YELLOW, YELLOW_DARK), ("green", GREEN, GREEN_DARK))

ART, art = g.registry()


def line(d, colour, width, opacity=None):
    return path(d, fill="none", stroke=colour, stroke_width=width, stroke_linecap="round",
                stroke_linejoin="round", stroke_opacity=opacity)


# --------------------------------------------------------------------------
# The room
# --------------------------------------------------------------------------

TABLE_TOP = 820      # the far edge of the table top
TABLE_FRONT = 1150   # where the cloth folds down over the front


@art("background", 720, 1280)
def background(d):
    sw = 6
    d.add(rect(0, 0, 720, 1280, fill=WALL))
    for row in range(11):
        for col in range(7):
            x = col * 112 + (56 if row % 2 else 0) + 20
            y = row * 80 + 40
            d.add(circle(x, y, 14, fill=WALL_DOT))
    bunting(d, 36, 26, [PINK, YELLOW, TEAL, ORANGE, PURPLE], 4)
    # the shelf the freezer stands on
    d.add(rect(40, 532, 640, 26, rx=12, fill=WOOD, **outline(sw)))
    d.add(rect(52, 537, 616, 7, rx=3.5, fill=WHITE, fill_opacity=HIGHLIGHT_OPACITY))
    for bx in (110, 610):
        d.add(path("M%s L%s L%s Z" % (pt((bx - 24, 558)), pt((bx + 24, 558)), pt((bx, 600))),
                   fill=WOOD_DARK, **outline(sw * 0.8)))
    # little hearts and stars on the wall between the shelf and the table
    for x, y, r, c in ((64, 640, 20, PINK), (664, 628, 22, YELLOW), (618, 694, 12, TEAL)):
        d.add(path(rounded_poly_d(g.star_points(x, y, 5, r, r * 0.48), r * 0.18), fill=c,
                   **outline(3)))
    # the table top: gingham cloth seen from the front
    top = [(-20, TABLE_TOP), (740, TABLE_TOP), (740, TABLE_FRONT), (-20, TABLE_FRONT)]
    d.add(polygon(top, fill=CLOTH))
    for i in range(9):
        y = TABLE_TOP + 14 + i * 40
        d.add(rect(-20, y, 760, 20, fill=CLOTH_BAND))
    for j in range(19):
        x = j * 40 - 4
        d.add(rect(x, TABLE_TOP, 20, TABLE_FRONT - TABLE_TOP, fill=CLOTH_BAND))
        for i in range(8):
            y = TABLE_TOP + 14 + i * 40
            d.add(rect(x, y, 20, 20, fill=CLOTH_CROSS))
    # the cloth hanging over the front edge, with a scalloped hem
    hem = "M-20 %s L740 %s L740 1200" % (num(TABLE_FRONT), num(TABLE_FRONT))
    for k in range(9, -1, -1):
        x1, x0 = k * 80 - 20, (k + 1) * 80 - 20
        hem += " Q%s %s" % (pt(((x0 + x1) / 2, 1236)), pt((x1, 1200)))
    hem += " Z"
    d.add(rect(-20, 1200, 760, 100, fill=FLOOR))
    for i in range(13):
        d.add(rect(i * 60 - 20, 1236, 40, 40, rx=10, fill="#DCCCFA"))
    d.add(path(hem, fill=CLOTH_BAND, **outline(sw)))
    for k in range(10):
        d.add(circle(k * 80 + 20, 1186, 7, fill=WHITE))
    d.add(rect(-20, TABLE_FRONT - 4, 760, 12, fill=PINK_DARK, **outline(sw)))
    d.add(path("M-20 %s L740 %s" % (num(TABLE_TOP), num(TABLE_TOP)), fill="none", **outline(sw)))
    d.add(rect(-20, TABLE_TOP + 3, 760, 8, fill=WHITE, fill_opacity=HIGHLIGHT_OPACITY))


# --------------------------------------------------------------------------
# The freezer the filled moulds go into
# --------------------------------------------------------------------------

FREEZER_W, FREEZER_H = 560, 360
SLOT_XS = (120, 280, 440)   # slot centres (picture pixels); the scene's slots sit there
SLOT_Y = 205
SLOT_W, SLOT_H = 106, 120


@art("freezer", FREEZER_W, FREEZER_H)
def freezer(d):
    sw = 10
    for x in (70, 450):
        d.add(rect(x, 326, 40, 26, rx=10, fill=PLUM))
    d.add(rect(14, 40, 532, 296, rx=44, fill=FREEZER, **outline(sw)))
    d.add(rect(20, 300, 520, 30, rx=14, fill=FREEZER_SHADE))
    # the frosty inside
    d.add(rect(44, 92, 472, 208, rx=28, fill=FREEZER_INSIDE, **outline(sw * 0.7)))
    d.add(rect(52, 100, 456, 18, rx=9, fill=ICE))
    for (x, colour) in zip(SLOT_XS, (PINK, YELLOW, GREEN)):
        d.add(rect(x - SLOT_W / 2, SLOT_Y - SLOT_H / 2, SLOT_W, SLOT_H, rx=22,
                   fill=mix(colour, WHITE, 0.72), stroke=colour, stroke_width=7,
                   stroke_dasharray="14 10", stroke_linecap="round"))
        d.add(path(sparkle_d(x, SLOT_Y, 16), fill=WHITE, stroke=mix(colour, PLUM, 0.25),
                   stroke_width=3, stroke_linejoin="round"))
    # the snowy cap along the top edge
    cap = "M30 40 L530 40 L530 62"
    for k in range(9, -1, -1):
        x1, x0 = 30 + k * 50, 30 + (k + 1) * 50
        cap += " Q%s %s" % (pt(((x0 + x1) / 2, 92 if k % 2 else 80)), pt((x1, 62)))
    cap += " Z"
    d.add(path(cap, fill=WHITE, **outline(sw * 0.6)))
    d.add(rect(4, 18, 552, 40, rx=20, fill=ICE_SIDE, **outline(sw)))
    d.add(rect(40, 26, 200, 9, rx=4.5, fill=WHITE, fill_opacity=HIGHLIGHT_OPACITY + 0.2))
    # a round dial on the front
    d.add(circle(494, 316, 14, fill=WHITE, **outline(sw * 0.5)))
    d.add(circle(494, 316, 6, fill=BLUE, stroke=PLUM, stroke_width=2))


# --------------------------------------------------------------------------
# The pitcher, its water stream and its shadow
# --------------------------------------------------------------------------

PITCHER_W, PITCHER_H = 190, 220
SPOUT_TIP = (182, 38)   # where the water leaves (picture pixels)


@art("pitcher", PITCHER_W, PITCHER_H)
def pitcher(d):
    sw = 6
    # the handle on the left: a fat C
    handle = [(58, 58), (22, 58), (6, 78), (6, 132), (20, 156), (52, 170),
              (54, 150), (34, 138), (26, 124), (26, 88), (34, 78), (58, 80)]
    d.add(path(rounded_poly_d(handle, 10), fill=PINK, **outline(sw)))
    body_pts = [(50, 30), (150, 30), (SPOUT_TIP[0], SPOUT_TIP[1]), (158, 58), (170, 120),
                (162, 184), (146, 210), (50, 210), (32, 184), (26, 120), (40, 58)]
    body = smooth_d(body_pts)
    d.add(path(body, fill=GLASS))
    # the water inside, clipped to the glass
    glass = g.smooth_points(body_pts, 10)
    water = clip_convex(glass, [(0, 92), (190, 92), (190, 220), (0, 220)])
    if len(water) >= 3:
        d.add(polygon(water, fill=WATER))
    wave = "M%s" % pt((30, 94))
    for k in range(6):
        x0 = 30 + k * 23
        wave += " Q%s %s" % (pt((x0 + 11.5, 86 if k % 2 == 0 else 102)), pt((x0 + 23, 94)))
    d.add(line(wave, WATER_DARK, 5))
    for x, y, r in ((70, 140, 8), (112, 168, 6), (128, 128, 5), (86, 186, 4)):
        d.add(circle(x, y, r, fill=WATER_LIGHT))
    d.add(path(body, fill="none", **outline(sw)))
    d.add(rect(42, 22, 112, 16, rx=8, fill=PINK, **outline(sw)))
    d.add(highlight(52, 130, 9, 40, 6))


@art("stream", 36, 170)
def stream(d):
    sw = 3.5
    left = [(12, 2), (9, 40), (13, 80), (9, 120), (11, 160)]
    right = [(24, 160), (27, 120), (23, 80), (27, 40), (24, 2)]
    d.add(path(smooth_d(left + right), fill=WATER, **outline(sw)))
    d.add(line("M17 14 L16 60", WHITE, 3, HIGHLIGHT_OPACITY + 0.2))
    for x, y, r in ((6, 160, 5), (30, 158, 4.5)):
        d.add(circle(x, y, r, fill=WATER, **outline(sw * 0.8)))


@art("shadow", 160, 36)
def shadow(d):
    d.add(ellipse(80, 18, 78, 16, fill=PLUM, fill_opacity=0.3))


# --------------------------------------------------------------------------
# Moulds and the water that fills them
# --------------------------------------------------------------------------


def mold(d, colour, shade):
    sw = 4
    d.add(path(rounded_poly_d(MOLD_BODY, 14), fill=colour, **outline(sw)))
    body = rounded_poly_points(MOLD_BODY, 14)
    d.add(polygon(clip_convex([(0, 108), (110, 108), (110, 130), (0, 130)], body), fill=shade))
    d.add(path(rounded_poly_d(MOLD_CAVITY, 12), fill=mix(colour, WHITE, 0.6), **outline(sw * 0.7)))
    # ribs of the fluted wall
    for x0, x1 in ((38, 42), (55, 55), (72, 68)):
        d.add(line("M%s L%s" % (pt((x0, 40)), pt((x1, 104))), mix(colour, WHITE, 0.3), 3))
    d.add(path(rounded_poly_d(MOLD_BODY, 14), fill="none", **outline(sw)))
    d.add(rect(2, 12, 106, 18, rx=9, fill=colour, **outline(sw)))
    d.add(highlight(14, 62, 4, 20, 10))


for _name, _colour, _shade in MOLDS:
    art("mold_" + _name, MOLD_W, MOLD_H)(
        lambda d, c=_colour, s=_shade: mold(d, c, s))


@art("mold_water", WATER_BOX[2], WATER_BOX[3])
def mold_water(d):
    x0, y0, w, h = WATER_BOX
    cavity = rounded_poly_points(MOLD_CAVITY, 12)
    shape = clip_convex(cavity, [(0, y0), (MOLD_W, y0), (MOLD_W, MOLD_H), (0, MOLD_H)])
    moved = [(x - x0, y - y0) for x, y in shape]
    d.add(polygon(moved, fill=WATER))
    d.add(path("M4 4 Q16 -2 28 4 Q40 10 52 4 Q62 0 68 4", fill="none", stroke=WATER_DARK,
               stroke_width=4, stroke_linecap="round"))
    d.add(highlight(20, 22, 5, 9))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=OUT, help="output folder (default content/art/drag)")
    args = ap.parse_args()
    return 0 if g.write_docs(args.out, ART, 24) else 1


if __name__ == "__main__":
    sys.exit(main())
