#!/usr/bin/env python3
"""Generates the tutorial pointer's hand into content/art/tutorial/.

Usage:  python3 tools/art/gen_tutorial.py [--out DIR]

One picture, hand.svg (a 150x150 view box; the template draws it 170 units
square, rasterised at that size): a friendly cartoon hand in a blue cuff
whose index finger points down and a little to the left, so it can come from
above onto a button at the bottom of the screen. The finger's tip is the point the
game places on a hint spot; the generator prints it as a RectTransform pivot
(x from the left, y from the bottom, 0..1) and checks that the template
content/templates/TutorialHand.json uses the same pivot for "Hand" and its
picture "Pointer".

Same rules as gen_art.py, whose palette and SVG helpers are shared: flat
shapes, plum outline about 3% of the picture, one soft white highlight, only
the SVG subset nanosvg draws, byte-identical output on every run.
"""

import argparse
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import gen_art as g  # noqa: E402
from gen_art import (  # noqa: E402
    BLUE, BLUE_DARK, SKY,
    num, outline, ellipse, rect, path, group, highlight, Doc,
)

OUT = os.path.join(g.DEFAULT_OUT, "tutorial")
TEMPLATE = os.path.join(g.ROOT, "content", "templates", "TutorialHand.json")
SIZE = 150
SW = 0.03 * SIZE              # outline width in picture pixels

SKIN = "#FFD2AE"
SKIN_SHADE = "#F2AE86"
NAIL = "#FFEDE2"

# The hand is drawn pointing straight up around (0, 0) in local units, then
# turned so the finger points down-left and placed in the picture.
TURN = 205.0                  # degrees, clockwise on screen
SCALE = 0.98
ORIGIN = (70.0, 72.0)         # where local (0, 0) lands in the picture
TIP = (-16.0, -57.0)          # the touch point: just inside the finger's round end


def to_picture(p):
    """Local hand point → picture pixel."""
    a = math.radians(TURN)
    x, y = p[0] * SCALE, p[1] * SCALE
    return (ORIGIN[0] + x * math.cos(a) - y * math.sin(a),
            ORIGIN[1] + x * math.sin(a) + y * math.cos(a))


def pill(x0, y0, x1, y1, r, **st):
    """A capsule from (x0, y0) to (x1, y1), r wide on each side of that line."""
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy)
    rot = math.degrees(math.atan2(dy, dx))
    body = rect(-r, -r, length + 2 * r, 2 * r, rx=r, **st)
    return group([body], transform="translate(%s %s) rotate(%s)" % (num(x0), num(y0), num(rot)))


def hand(sw):
    """The hand in local units, finger up; sw is the outline in those units."""
    items = []
    # thumb tucked behind the fist, showing on the left
    items.append(pill(-30, 30, -4, 18, 9, fill=SKIN_SHADE, **outline(sw)))
    # fist
    items.append(rect(-32, -10, 62, 52, rx=19, fill=SKIN, **outline(sw)))
    # index finger, with its nail and one knuckle crease
    items.append(rect(-27, -66, 22, 74, rx=11, fill=SKIN, **outline(sw)))
    items.append(ellipse(-16, -55, 6.5, 7.5, fill=NAIL, **outline(sw * 0.6)))
    items.append(path("M-22 -24 Q-16 -21 -10 -24", fill="none", **outline(sw * 0.6)))
    # the three folded fingers: knuckle bars on the fist's front
    for y in (-6, 8, 22):
        items.append(rect(-6, y, 38, 15, rx=7.5, fill=SKIN, **outline(sw * 0.85)))
    # cuff
    items.append(rect(-34, 40, 66, 22, rx=9, fill=BLUE, **outline(sw)))
    items.append(rect(-26, 46, 50, 6, rx=3, fill=SKY))
    items.append(rect(-30, 55, 58, 4, rx=2, fill=BLUE_DARK))
    return items


def fingertip_pivot():
    x, y = to_picture(TIP)
    return (round(x / SIZE, 3), round(1 - y / SIZE, 3))


def draw(d):
    sw = SW / SCALE
    t = "translate(%s %s) rotate(%s) scale(%s)" % (num(ORIGIN[0]), num(ORIGIN[1]), num(TURN),
                                                   ("%.3f" % SCALE).rstrip("0").rstrip("."))
    d.add(group(hand(sw), transform=t))
    # the shine runs down the finger on the side that faces the light (top-left)
    cx, cy = to_picture((-12.5, -37))
    d.add(highlight(cx, cy, 4, 9, TURN - 180))


def check_template(pivot):
    """Problems with the template's pivots (the hand must land on its fingertip)."""
    try:
        with open(TEMPLATE, encoding="utf-8") as f:
            node = json.load(f)
    except (OSError, ValueError) as e:
        return ["cannot read %s: %s" % (TEMPLATE, e)]
    problems = []
    hand_node = next((c for c in node.get("children", []) if c.get("name") == "Hand"), None)
    if not hand_node:
        return ["TutorialHand.json has no Hand"]
    pointer = next((c for c in hand_node.get("children", []) if c.get("name") == "Pointer"), None)
    for name, n in (("Hand", hand_node), ("Hand/Pointer", pointer)):
        got = (n or {}).get("rect", {}).get("pivot")
        if not got or abs(got[0] - pivot[0]) > 0.002 or abs(got[1] - pivot[1]) > 0.002:
            problems.append("%s pivot is %s, the fingertip is at %s" % (name, got, list(pivot)))
    return problems


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=OUT, help="output folder (default content/art/tutorial)")
    args = ap.parse_args()
    doc = Doc(SIZE, SIZE)
    draw(doc)
    svg = doc.text()
    nbytes, problems = g.write_svg(args.out, "hand", svg)
    if "style=" in svg:
        problems.append("uses an unsupported element")
    pivot = fingertip_pivot()
    problems += check_template(pivot)
    print("%-32s %4dx%-4d %6d B fingertip pivot [%s, %s] %s" % (
        "tutorial/hand.svg", SIZE, SIZE, nbytes, num3(pivot[0]), num3(pivot[1]), "; ".join(problems)))
    return 0 if not problems else 1


def num3(v):
    return ("%.3f" % v).rstrip("0").rstrip(".")


if __name__ == "__main__":
    sys.exit(main())
