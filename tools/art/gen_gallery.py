#!/usr/bin/env python3
"""Generates the artwork of the child's drink gallery into content/art/.

Usage:  python3 tools/art/gen_gallery.py [--out DIR]

  ui/icon_gallery.svg       96x96    the home scene's "my drinks" button icon:
        a photo frame with a little smoothie cup in it, white on a plum outline
        like the other button icons.
  gallery/frame.svg         560x720  the frame round one cup's picture: a
        cream photo card with a plum outline; the picture sits inside the
        inner window (x 40..520, y 40..656).
  gallery/empty.svg         560x720  the empty gallery: the same card with a
        dashed window holding an empty glass and a straw, and a green play
        badge in its corner that says "make one" without words.
  gallery/dot.svg           40x40    one page dot (white with a plum outline);
        the scene tints the current one.

Same rules as gen_art.py, whose palette, SVG helpers and writer are shared.
"""

import os
import sys

sys.dont_write_bytecode = True   # leave tools/art/__pycache__ alone
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import gen_art as g  # noqa: E402
import gen_promo as promo  # noqa: E402
from gen_art import (  # noqa: E402
    PLUM, WHITE, CREAM, CREAM_SHADE, GLASS, GREEN, GREEN_DARK,
    num, outline, circle, rect, path, place, rounded_poly_d, highlight,
)

ART, art = g.registry()


CARD_W, CARD_H = 560, 720
WINDOW = (40, 40, 480, 616)      # x, y, w, h of the picture inside the card


def card(doc, sw=10):
    doc.add(rect(sw / 2 + 4, sw / 2 + 10, CARD_W - sw - 8, CARD_H - sw - 14, rx=44, fill=PLUM, fill_opacity=0.18))
    doc.add(rect(sw / 2, sw / 2, CARD_W - sw - 4, CARD_H - sw - 10, rx=44, fill=CREAM, **outline(sw)))
    doc.add(rect(sw / 2 + 14, CARD_H - 88, CARD_W - sw - 32, 58, rx=29, fill=CREAM_SHADE))


@art("ui/icon_gallery", 96, 96)
def icon_gallery(doc):
    frame = rounded_poly_d([(14, 16), (82, 16), (82, 80), (14, 80)], 12)
    cup = rounded_poly_d([(34, 36), (62, 36), (57, 68), (39, 68)], 4)
    straw = "M52 36 L60 22"
    # plum first, as the outline, then the white shapes on it
    doc.add(path(frame, fill="none", stroke=PLUM, stroke_width=17, stroke_linejoin="round"))
    doc.add(path(cup, fill=PLUM, **outline(6)))
    doc.add(path(straw, fill="none", stroke=PLUM, stroke_width=11, stroke_linecap="round"))
    doc.add(path(frame, fill="none", stroke=WHITE, stroke_width=8, stroke_linejoin="round"))
    doc.add(path(cup, fill=WHITE))
    doc.add(path(straw, fill="none", stroke=WHITE, stroke_width=5, stroke_linecap="round"))


@art("gallery/frame", CARD_W, CARD_H)
def frame(doc):
    card(doc)
    x, y, w, h = WINDOW
    doc.add(rect(x - 6, y - 6, w + 12, h + 12, rx=22, fill=WHITE, **outline(8)))


@art("gallery/empty", CARD_W, CARD_H)
def empty(doc):
    card(doc)
    x, y, w, h = WINDOW
    doc.add(rect(x, y, w, h, rx=20, fill=WHITE))
    doc.add(rect(x, y, w, h, rx=20, fill="none", stroke=PLUM, stroke_width=7,
                 stroke_dasharray="26 18", stroke_linecap="round", stroke_opacity=0.5))
    # an empty glass with a straw, waiting
    glass = [(-96, -120), (96, -120), (70, 150), (-70, 150)]
    sw = 11
    cup = [place(promo.striped_straw(200, 26, sw * 0.8), 10, -110, 1.0, -64),
           path(rounded_poly_d(glass, 26), fill=GLASS),
           path(rounded_poly_d(glass, 26), fill="none", **outline(sw)),
           path("M-70 -90 L-52 110", fill="none", stroke=WHITE, stroke_opacity=0.7,
                stroke_width=14, stroke_linecap="round")]
    cup += g.face(sw, 1.2, 40)
    doc.add(place(cup, CARD_W / 2, 330, 1.0))
    # the play badge: go and make one
    bx, by, r = 430, 520, 62
    doc.add(circle(bx, by + 6, r, fill=GREEN_DARK, **outline(9)))
    doc.add(circle(bx, by, r - 6, fill=GREEN))
    doc.add(highlight(bx - 20, by - 26, 20, 11, -35))
    doc.add(path("M%s %s L%s %s L%s %s Z" % (num(bx - 16), num(by - 26), num(bx + 28), num(by),
                                           num(bx - 16), num(by + 26)),
                 fill=WHITE, **outline(8)))


@art("gallery/dot", 40, 40)
def dot(doc):
    doc.add(circle(20, 20, 16, fill=WHITE, **outline(5)))


def main():
    return g.run(__doc__, ART, 24)


if __name__ == "__main__":
    sys.exit(main())
