#!/usr/bin/env python3
"""Generates the house-ad artwork into content/art/ads/ and content/art/ui/.

Usage:  python3 tools/art/gen_ads.py [--out DIR]

The desktop build shows ads for the studio's own other apps. This writes:

  ads/app_<id>_icon.svg (256x256) and ads/app_<id>_hero.svg (640x440)
        for the four apps: icepops (an ice-pop factory), cupcakes (a bakery),
        pizza (a pizza party) and petbath (a puppy's bubble bath). The icon is
        a rounded square (corners 22% of the side) in the app's two colours
        with its subject big in the middle; the hero is the app's scene on a
        pastel backdrop that fills the whole rectangle.
  ads/ad_close.svg (96x96)    a white disk with a bold plum X.
  ads/ad_disk.svg (96x96)     the same disk without the X, for a countdown.
  ads/ad_install.svg (360x112)  a green pill button.
  ads/banner_bg.svg (1080x168)  a banner strip: cream, soft shapes near the
        ends, a thin plum line along the bottom, quiet in the middle.
  ui/loading_bg.svg (720x1280)  the pink-to-lilac backdrop of the loading
        overlay, quiet in the middle.
  ui/loading_cup.svg (260x300)  a happy smoothie cup that bounces on it.
  ui/loading_dot.svg (48x48)    one of the three loading dots.
  ui/icon_privacy.svg (96x96)   a white shield with a check, like the other
        white icons that sit on round buttons.

Subjects are drawn around (0, 0) in a box of about 200 units and placed
with place(); `sw` is the outline in those local units, so one drawing
serves the icon and the hero at their own outline widths.

Same rules as gen_art.py, whose palette and SVG helpers are shared: flat
shapes, plum outline about 3% of the picture, one soft white highlight, only
the SVG subset nanosvg draws, byte-identical output on every run.
"""

import math
import os
import random
import sys

sys.dont_write_bytecode = True   # leave tools/art/__pycache__ alone
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import gen_art as g  # noqa: E402
from gen_art import (  # noqa: E402
    PLUM, WHITE, HIGHLIGHT_OPACITY, CREAM, CHEEK,
    PINK, PINK_DARK, PINK_LIGHT, HOT_PINK, PURPLE, RED, ORANGE,
    LEMON, YELLOW, YELLOW_DARK, GREEN, GREEN_DARK, LEAF, BLUE, BLUE_DARK,
    GOLD, GOLD_LIGHT, WOOD, WOOD_DARK,
    num, pt, outline, circle, ellipse, rect, path, polygon, group, place,
    vertical_blend, highlight, rounded_poly_d, rounded_poly_points,
    star_points, clipped, wave_band, sparkle_d, outlined_strokes, face,
)

ART, art = g.registry()


# --------------------------------------------------------------------------
# Small helpers
# --------------------------------------------------------------------------

ICON = 256
ICON_SW = 8.0                  # outline of the icons, picture pixels
HERO_W, HERO_H = 640, 440
HERO_SW = 11.0                 # outline of a hero's subject, picture pixels


def rrect_points(x, y, w, h, r, steps=8):
    """A rounded rectangle with circular corners, as a polygon (clockwise)."""
    pts = []
    for cx, cy, a0 in ((x + w - r, y + r, -90), (x + w - r, y + h - r, 0),
                       (x + r, y + h - r, 90), (x + r, y + r, 180)):
        for k in range(steps + 1):
            a = math.radians(a0 + 90.0 * k / steps)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def circle_hits(c0, r0, c1, r1):
    """The two crossing points of two circles."""
    dx, dy = c1[0] - c0[0], c1[1] - c0[1]
    dist = math.hypot(dx, dy)
    a = (r0 * r0 - r1 * r1 + dist * dist) / (2 * dist)
    h = math.sqrt(max(0.0, r0 * r0 - a * a))
    mx, my = c0[0] + a * dx / dist, c0[1] + a * dy / dist
    return ((mx - h * dy / dist, my + h * dx / dist), (mx + h * dy / dist, my - h * dx / dist))


def polar(r, deg, c=(0.0, 0.0)):
    a = math.radians(deg)
    return (c[0] + r * math.cos(a), c[1] + r * math.sin(a))


def foam(blobs, sw, colour=WHITE):
    """Overlapping round blobs under one shared plum outline."""
    return ([circle(x, y, r, fill=PLUM, stroke=PLUM, stroke_width=2 * sw) for x, y, r in blobs]
            + [circle(x, y, r, fill=colour) for x, y, r in blobs])


def soap_bubble(x, y, r, sw):
    """A see-through bubble with a thin plum rim and a glint."""
    return [circle(x, y, r, fill=WHITE, fill_opacity=0.45, stroke=PLUM, stroke_width=sw),
            ellipse(x - r * 0.36, y - r * 0.36, r * 0.26, r * 0.16, fill=WHITE,
                    fill_opacity=0.95)]


def confetti(rnd, n, w, h, colours, keep_out, size=(7, 12)):
    """Small rounded bits scattered over a w x h picture, none inside the
    keep_out ellipse (cx, cy, rx, ry)."""
    cx, cy, rx, ry = keep_out
    out = []
    while len(out) < n:
        x, y = rnd.uniform(14, w - 14), rnd.uniform(14, h - 14)
        if ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 < 1:
            continue
        colour = colours[len(out) % len(colours)]
        s = rnd.uniform(*size)
        if len(out) % 3 == 0:
            out.append(circle(x, y, s * 0.45, fill=colour))
        else:
            out.append(group([rect(-s / 2, -s * 0.2, s, s * 0.4, rx=s * 0.2, fill=colour)],
                             transform="translate(%s %s) rotate(%s)" % (
                                 num(x), num(y), num(rnd.uniform(0, 180)))))
    return out


def sparkles(spots, colour=WHITE, opacity=0.9):
    return [path(sparkle_d(x, y, r), fill=colour, fill_opacity=opacity) for x, y, r in spots]


# --------------------------------------------------------------------------
# Subjects (around (0, 0), about 200 units across)
# --------------------------------------------------------------------------

POP_W, POP_TOP_C, POP_BOT = 42.0, -48.0, 40.0   # half width, top arc centre y, bottom y


def pop_body_points():
    """The ice pop's body without its bite (convex), for clipping its stripes."""
    pts = [polar(POP_W, 180 + 180.0 * k / 16, (0, POP_TOP_C)) for k in range(17)]
    r = 10.0
    for cx, a0 in ((POP_W - r, 0), (-POP_W + r, 90)):
        pts += [polar(r, a0 + 90.0 * k / 4, (cx, POP_BOT - r)) for k in range(5)]
    return pts


def pop_body_d(bite):
    c, R = (0.0, POP_TOP_C), POP_W
    top = "M%s L%s " % (pt((-R, POP_BOT - 10)), pt((-R, POP_TOP_C)))
    if bite:
        br = 16.0
        b1, b2 = polar(R + 4, -64, c), polar(R + 4, -30, c)

        def ang(p):
            return math.degrees(math.atan2(p[1] - c[1], p[0] - c[0]))
        p1 = min(circle_hits(c, R, b1, br), key=ang)
        q = min(circle_hits(b1, br, b2, br), key=lambda p: math.hypot(p[0] - c[0], p[1] - c[1]))
        p2 = max(circle_hits(c, R, b2, br), key=ang)
        top += "A%s %s 0 0 1 %s A%s %s 0 0 0 %s A%s %s 0 0 0 %s A%s %s 0 0 1 %s" % (
            num(R), num(R), pt(p1), num(br), num(br), pt(q), num(br), num(br), pt(p2),
            num(R), num(R), pt((R, POP_TOP_C)))
    else:
        top += "A%s %s 0 0 1 %s" % (num(R), num(R), pt((R, POP_TOP_C)))
    return top + " L%s Q%s %s L%s Q%s %s Z" % (
        pt((R, POP_BOT - 10)), pt((R, POP_BOT)), pt((R - 10, POP_BOT)), pt((-R + 10, POP_BOT)),
        pt((-R, POP_BOT)), pt((-R, POP_BOT - 10)))


def ice_pop(sw, colours, bite=True, smile=True):
    """An ice lolly on a stick: three flavour layers, a bite out of the top."""
    top, mid, low = colours
    body = pop_body_points()
    items = [rect(-11, 20, 22, 80, rx=11, fill=WOOD, **outline(sw)),
             rect(-4, 84, 8, 8, rx=4, fill=WOOD_DARK),
             path(pop_body_d(bite), fill=top)]
    items += clipped(wave_band(-50, 50, -8, 80, 4, 56, 0.6), body, fill=mid)
    items += clipped(wave_band(-50, 50, 16, 80, 4, 56, 2.6), body, fill=low)
    items.append(path(pop_body_d(bite), fill="none", **outline(sw)))
    items.append(highlight(-27, -22, 6, 24))
    if smile:
        items += face(sw, 0.85, -40)
    return items


def cupcake(sw, wrapper, wrapper_shade, frosting, frosting_shade, sprinkles=True,
            smile=True):
    """A cupcake in a pleated wrapper, three swirls of frosting and a cherry."""
    corners = [(-60, 6), (60, 6), (45, 86), (-45, 86)]
    shape = rounded_poly_points(corners, 9)
    items = [polygon(shape, fill=wrapper)]
    for i in range(-3, 4):
        x0, x1 = i * 17 - 4, i * 17 + 4
        items += clipped([(x0, 0), (x1, 0), (x1 * 0.74, 90), (x0 * 0.74, 90)], shape,
                         fill=wrapper_shade)
    items.append(path(rounded_poly_d(corners, 9), fill="none", **outline(sw)))
    if smile:
        items += face(sw, 0.78, 42)
    # frosting, widest swirl first so each upper one overlaps the one below
    for x0, x1, y0, y1 in ((-74, 74, -30, 18), (-56, 56, -62, -20), (-37, 37, -90, -54)):
        h = y1 - y0
        items.append(rect(x0, y0, x1 - x0, h, rx=h / 2, fill=frosting, **outline(sw)))
        # a shade line along the swirl's lower edge
        items.append(path("M%s Q%s %s" % (pt((x0 + h * 0.5, y1 - sw * 1.3)),
                                          pt(((x0 + x1) / 2, y1 + 2)),
                                          pt((x1 - h * 0.5, y1 - sw * 1.3))),
                          fill="none", stroke=frosting_shade, stroke_width=sw * 0.9,
                          stroke_linecap="round"))
    items.append(path("M-14 -86 Q0 -116 16 -96", fill=frosting, **outline(sw)))
    if sprinkles:
        for x, y, rot, colour in ((-46, -8, 30, YELLOW), (-16, 0, -20, BLUE), (20, -6, 60, GREEN),
                                  (50, -2, -40, PURPLE), (-30, -40, -50, BLUE),
                                  (2, -44, 15, YELLOW), (32, -38, 80, PINK_DARK),
                                  (-12, -74, 70, GREEN), (16, -70, -15, PURPLE)):
            items.append(group([rect(-6, -2.5, 12, 5, rx=2.5, fill=colour)],
                               transform="translate(%s %s) rotate(%s)" % (x, y, rot)))
    items.append(highlight(-44, -12, 14, 5, -8))
    # the cherry
    items.append(path("M6 -112 Q10 -132 26 -140", fill="none", **outline(sw * 0.8, g.LEAF_DARK)))
    items.append(circle(2, -110, 16, fill=RED, **outline(sw)))
    items.append(circle(-4, -116, 4, fill=WHITE, fill_opacity=0.8))
    return items


CRUST, CRUST_DARK = "#F2B45C", "#D98E3A"
SAUCE = "#EE4B3C"
CHEESE, CHEESE_DARK = "#FFD84D", "#F2B52E"
PEPPERONI, PEPPERONI_DARK = "#D9393F", "#A8272F"
WEDGE = (22.5, 67.5)           # the pulled-out slice, degrees (screen, y down)
SLICE_OUT = 30.0


def pie_d(r, a0, a1):
    """A pie piece from angle a0 to a1 (degrees, clockwise on screen)."""
    large = 1 if (a1 - a0) % 360 > 180 else 0
    return "M0 0 L%s A%s %s 0 %d 1 %s Z" % (pt(polar(r, a0)), num(r), num(r), large,
                                            pt(polar(r, a1)))


def wavy_pie(r, amp, a0, a1, waves):
    """Pie points whose round edge is wavy (melted cheese)."""
    n = max(6, int((a1 - a0) / 5))
    return [(0.0, 0.0)] + [polar(r + amp * math.sin(math.radians(a0 + (a1 - a0) * k / n) * waves),
                                 a0 + (a1 - a0) * k / n) for k in range(n + 1)]


def pepperoni(x, y, sw, r=13):
    return [circle(x, y, r, fill=PEPPERONI, **outline(sw * 0.55)),
            circle(x - r * 0.3, y + r * 0.25, r * 0.17, fill=PEPPERONI_DARK),
            circle(x + r * 0.35, y - r * 0.2, r * 0.14, fill=PEPPERONI_DARK)]


def pizza_layers(sw, a0, a1, toppings, cuts=()):
    """Crust, sauce and cheese from angle a0 to a1, the cuts between the
    slices, then the pepperoni at (radius, angle) spots."""
    items = [path(pie_d(96, a0, a1), fill=CRUST, **outline(sw)),
             path(pie_d(84, a0, a1), fill=SAUCE),
             polygon(wavy_pie(77, 3.5, a0, a1, 9), fill=CHEESE, stroke=CHEESE_DARK,
                     stroke_width=sw * 0.45, stroke_linejoin="round")]
    items += [path("M%s L%s" % (pt(polar(8, a)), pt(polar(76, a))), fill="none",
                   stroke=CHEESE_DARK, stroke_width=sw * 0.45, stroke_linecap="round")
              for a in cuts]
    for r, a in toppings:
        x, y = polar(r, a)
        items += pepperoni(x, y, sw)
    return items


def pizza(sw):
    """A round pizza seen from above, one slice pulled out with cheese strings."""
    a0, a1 = WEDGE
    off = polar(SLICE_OUT, (a0 + a1) / 2)
    items = pizza_layers(sw, a1, a0 + 360, ((55, 105), (58, 165), (28, 220), (60, 235),
                                            (55, 295), (28, 320), (60, 355)),
                         [a1 + 45 * k for k in range(1, 6)])
    for r, a, rot in ((38, 135, 40), (66, 200, -30), (40, 270, 10), (64, 325, 70)):
        x, y = polar(r, a)
        items.append(g.leaf(x, y, 20, 7, rot, sw * 0.5, LEAF))
    # cheese strings from the pizza to the slice, then the slice itself
    strings = []
    for r, a in ((28, a0), (56, a0), (34, a1), (62, a1)):
        p = polar(r, a + (4 if a == a0 else -4))
        q = (p[0] + off[0], p[1] + off[1])
        m = ((p[0] + q[0]) / 2 + 4, (p[1] + q[1]) / 2 + 6)
        strings.append("M%s Q%s %s" % (pt(p), pt(m), pt(q)))
    items += outlined_strokes(strings, sw * 0.7, sw * 0.4, colour=CHEESE)
    items.append(group(pizza_layers(sw, a0, a1, ((54, 45),)),
                       transform="translate(%s %s)" % (num(off[0]), num(off[1]))))
    items.append(path("M%s A90 90 0 0 1 %s" % (pt(polar(90, 200)), pt(polar(90, 250))),
                      fill="none", stroke=WHITE, stroke_opacity=HIGHLIGHT_OPACITY + 0.1,
                      stroke_width=sw * 0.8, stroke_linecap="round"))
    return items


FUR, FUR_DARK, MUZZLE = "#F7C88E", "#B97A4B", "#FFF1DE"
TUB, TUB_SHADE, TUB_RIM = PINK, PINK_DARK, PINK_LIGHT


def puppy(sw):
    """A puppy's head with floppy ears and a foam hat, looking out."""
    items = [ellipse(0, -50, 50, 42, fill=FUR, **outline(sw))]
    for side in (-1, 1):
        items.append(group([ellipse(0, 0, 14, 28, fill=FUR_DARK, **outline(sw))],
                           transform="translate(%s -48) rotate(%s)" % (side * 50, -side * 16)))
        items.append(ellipse(side * 32, -36, 8, 5.5, fill=CHEEK, fill_opacity=0.75))
        items.append(ellipse(side * 17, -58, 6, 8, fill=PLUM))
        items.append(circle(side * 17 + 2, -61, 2.4, fill=WHITE))
    items.append(ellipse(0, -32, 23, 14, fill=MUZZLE))
    items.append(path("M-6 -29 Q0 -14 6 -29 Z", fill=PINK, **outline(sw * 0.55)))
    items.append(path("M-10 -31 Q-5 -26 0 -31 Q5 -26 10 -31", fill="none",
                      **outline(sw * 0.7)))
    items.append(path("M0 -36 L0 -31", fill="none", **outline(sw * 0.7)))
    items.append(ellipse(0, -39, 8, 5.5, fill=PLUM))
    items += foam([(-16, -90, 13), (4, -96, 16), (24, -88, 12)], sw)
    return items


def pet_bath(sw):
    """The puppy in a footed tub full of foam, bubbles about."""
    items = [circle(x, 88, 10, fill=GOLD, **outline(sw)) for x in (-58, 58)]
    items += puppy(sw)
    corners = [(-92, 6), (92, 6), (80, 84), (-80, 84)]
    body = rounded_poly_points(corners, 26, 8)
    items.append(polygon(body, fill=TUB))
    items += clipped(body, [(-120, 64), (120, 64), (120, 120), (-120, 120)], fill=TUB_SHADE)
    items.append(path(rounded_poly_d(corners, 26), fill="none", **outline(sw)))
    items.append(highlight(-50, 32, 22, 7, -6))
    items.append(rect(-102, -8, 204, 22, rx=11, fill=TUB_RIM, **outline(sw)))
    for side in (-1, 1):
        x = side * 30
        items.append(ellipse(x, -9, 14, 9, fill=FUR, **outline(sw)))
        items += [path("M%s L%s" % (pt((x + dx, -14)), pt((x + dx, -9))), fill="none",
                       **outline(sw * 0.6)) for dx in (-4, 4)]
    items += foam([(-94, -10, 13), (-78, -18, 16), (-60, -12, 12), (-86, 2, 10),
                   (60, -14, 13), (80, -20, 15), (96, -8, 11)], sw)
    items += soap_bubble(-74, -72, 12, sw * 0.6)
    items += soap_bubble(78, -62, 9, sw * 0.6)
    items += soap_bubble(62, -100, 6, sw * 0.6)
    return items


# small supporting objects for the heroes (same local units)

def duck(sw):
    return [ellipse(0, 10, 34, 22, fill=YELLOW, **outline(sw)),
            circle(-14, -18, 20, fill=YELLOW, **outline(sw)),
            ellipse(-34, -14, 12, 6, fill=ORANGE, **outline(sw)),
            ellipse(8, 8, 16, 9, fill=YELLOW_DARK),
            ellipse(-18, -24, 3.5, 5, fill=PLUM),
            highlight(-6, -26, 6, 4, -30)]


def shampoo(sw):
    return [rect(-12, -74, 24, 22, rx=6, fill=BLUE, **outline(sw)),
            rect(-32, -58, 64, 104, rx=22, fill=PURPLE, **outline(sw)),
            rect(-20, -30, 40, 44, rx=12, fill=WHITE),
            path(g.star_shape(0, -8, 14), fill=PINK),
            highlight(-20, -38, 5, 12)]


def tomato(sw):
    return [circle(0, 4, 36, fill=RED, **outline(sw)),
            path(rounded_poly_d(star_points(0, -28, 5, 18, 7), 3), fill=LEAF, **outline(sw * 0.8)),
            highlight(-14, -8, 9, 6, -35)]


def cheese_wedge(sw):
    shape = [(-44, 26), (44, 26), (44, -6), (-30, -26)]
    return [path(rounded_poly_d(shape, 6), fill=CHEESE, **outline(sw)),
            path(rounded_poly_d([(-44, 26), (44, 26), (44, 8), (-44, 8)], 4), fill=CHEESE_DARK),
            path(rounded_poly_d(shape, 6), fill="none", **outline(sw)),
            circle(-8, -4, 6, fill=CHEESE_DARK), circle(22, 2, 4, fill=CHEESE_DARK),
            circle(4, 16, 4.5, fill=CHEESE_DARK)]


def ice_cube(sw):
    return [rect(-24, -24, 48, 48, rx=12, fill=g.ICE, **outline(sw)),
            rect(-16, -16, 14, 8, rx=4, fill=WHITE, fill_opacity=0.8)]


# --------------------------------------------------------------------------
# App icons
# --------------------------------------------------------------------------

ICON_R = 0.22 * ICON


def app_icon(d, main, second, subject, scale, at=(128, 134), sw=ICON_SW, backdrop=None):
    """A rounded-square icon: `main` with a wave of `second` below, a soft halo,
    the subject and one plum outline round it all. `backdrop(shape)`, if given,
    draws scenery over the two colours, clipped to the icon's shape."""
    a = sw / 2
    shape = rrect_points(a, a, ICON - sw, ICON - sw, ICON_R - a)
    d.add(polygon(shape, fill=main))
    d.add(clipped(wave_band(-10, ICON + 10, 172, 400, 10, 150, 0.8), shape, fill=second))
    if backdrop:
        d.add(backdrop(shape))
    d.add(circle(at[0], at[1] - 6, 92, fill=WHITE, fill_opacity=0.22))
    d.add(sparkles(((40, 46, 13), (218, 58, 10), (34, 200, 8), (224, 214, 10)), opacity=0.85))
    d.add(place(subject(sw / scale), at[0], at[1], scale))
    d.add(rect(a, a, ICON - sw, ICON - sw, rx=ICON_R - a, fill="none", **outline(sw)))


POP_FRONT = (HOT_PINK, ORANGE, LEMON)
POP_BACK = (PURPLE, "#C79BF2", PINK_LIGHT)


def two_pops(sw):
    return [place(ice_pop(sw, POP_BACK, bite=False, smile=False), -40, -4, 1.0, -14),
            place(ice_pop(sw, POP_FRONT), 30, 4, 1.0, 9)]


@art("ads/app_icepops_icon", ICON, ICON)
def app_icepops_icon(d):
    app_icon(d, "#2FD3C3", "#2FA8EE", two_pops, 0.88, at=(128, 126))


@art("ads/app_cupcakes_icon", ICON, ICON)
def app_cupcakes_icon(d):
    app_icon(d, "#FF8CC2", HOT_PINK, lambda sw: cupcake(sw, BLUE, BLUE_DARK, CREAM, PINK_LIGHT),
             0.84, at=(128, 146))


@art("ads/app_pizza_icon", ICON, ICON)
def app_pizza_icon(d):
    app_icon(d, "#FFC23D", ORANGE, pizza, 0.9, at=(116, 118))


@art("ads/app_petbath_icon", ICON, ICON)
def app_petbath_icon(d):
    app_icon(d, "#6CCBFA", "#A77CF0", pet_bath, 0.88, at=(128, 138))


# --------------------------------------------------------------------------
# Hero pictures
# --------------------------------------------------------------------------


def hero_sky(d, top, bottom, seed, confetti_colours, keep_out):
    d.add(vertical_blend(HERO_W, HERO_H, top, bottom, 24))
    for x, y, r in ((70, 60, 120), (590, 380, 150), (600, 40, 70)):
        d.add(circle(x, y, r, fill=WHITE, fill_opacity=0.22))
    rnd = random.Random(seed)
    d.add(confetti(rnd, 22, HERO_W, HERO_H, confetti_colours, keep_out))


@art("ads/app_icepops_hero", HERO_W, HERO_H)
def app_icepops_hero(d):
    hero_sky(d, "#C6F4EC", "#D5E9FF", 11, ("#FF9CC8", "#FFD86B", "#8FDDF9", "#B9A2F2"),
             (320, 220, 210, 200))
    d.add(circle(560, 86, 46, fill="#FFF3B0"))
    d.add(g.cloud(104, 96, 150, WHITE))
    d.add(g.cloud(530, 168, 110, "#F4FFFD"))
    d.add(path("M0 380 Q160 330 320 362 Q480 392 640 348 L640 440 L0 440 Z", fill="#A9E9DC"))
    scale = 1.62
    d.add(place(ice_cube(HERO_SW * 0.7 / 0.8), 222, 392, 0.8, -12))
    d.add(place(two_pops(HERO_SW / scale), 326, 212, scale))
    d.add(place(g.strawberry(HERO_SW * 0.7 / 0.9), 112, 330, 0.9, -14))
    d.add(place(g.lemon(HERO_SW * 0.7 / 0.85), 532, 332, 0.85, 18))
    d.add(place(ice_cube(HERO_SW * 0.7 / 0.7), 440, 398, 0.7, 14))
    d.add(sparkles(((200, 66, 14), (452, 60, 12), (600, 250, 10), (40, 230, 10))))


def table_edge(d, y, top, front, sw=5):
    d.add(rect(-10, y, HERO_W + 20, HERO_H - y + 10, fill=front))
    d.add(rect(-10, y, HERO_W + 20, 16, fill=top))
    d.add(path("M-10 %s L%s %s" % (num(y), num(HERO_W + 10), num(y)), fill="none",
               stroke=PLUM, stroke_width=sw))


@art("ads/app_cupcakes_hero", HERO_W, HERO_H)
def app_cupcakes_hero(d):
    hero_sky(d, "#FFE0EF", "#FFF0E2", 23, (PINK, "#FFC84A", "#7FD3F7", "#B48CF0", GREEN),
             (320, 210, 190, 230))
    # bunting across the top
    d.add(path("M-10 20 Q320 90 650 20", fill="none", stroke=PLUM, stroke_width=4))
    for i, colour in enumerate((BLUE, YELLOW, PINK, GREEN, PURPLE, BLUE, YELLOW, PINK, GREEN)):
        x = 36 + i * 71
        if 200 < x < 440:
            continue      # the big cupcake's cherry is there
        t = (x + 10) / 660.0
        y = 20 + 140 * t * (1 - t)
        d.add(path(rounded_poly_d([(x - 20, y - 2), (x + 20, y + 2), (x, y + 34)], 4),
                   fill=colour, **outline(4)))
    table_edge(d, 372, "#FFD1E4", "#FFB5D4")
    for i in range(9):
        d.add(circle(40 + i * 72, 410, 9, fill=WHITE, fill_opacity=0.6))
    scale = 1.45
    d.add(place(cupcake(HERO_SW / scale, BLUE, BLUE_DARK, CREAM, PINK_LIGHT), 320, 242, scale))
    s2 = 0.8
    d.add(place(cupcake(HERO_SW * 0.75 / s2, PURPLE, "#8A45C8", PINK_LIGHT, PINK, False, False),
                122, 306, s2))
    d.add(place(cupcake(HERO_SW * 0.75 / s2, GREEN, GREEN_DARK, "#FFE9A8", "#F5C95C", False, False),
                518, 306, s2))
    d.add(sparkles(((206, 110, 14), (440, 120, 12), (40, 200, 10), (606, 200, 11))))


@art("ads/app_pizza_hero", HERO_W, HERO_H)
def app_pizza_hero(d):
    d.add(rect(0, 0, HERO_W, HERO_H, fill="#FFF4EC"))
    # a gingham tablecloth
    sq = 40
    for row in range(HERO_H // sq + 1):
        d.add(rect(0, row * sq, HERO_W, sq / 2, fill="#FFCFC7", fill_opacity=0.7))
    for col in range(HERO_W // sq + 1):
        d.add(rect(col * sq, 0, sq / 2, HERO_H, fill="#FFCFC7", fill_opacity=0.7))
    for x, y, r in ((80, 70, 110), (570, 380, 130)):
        d.add(circle(x, y, r, fill=WHITE, fill_opacity=0.3))
    # a plate
    d.add(circle(312, 218, 198, fill="#D6EEFF", **outline(8)))
    d.add(circle(312, 218, 180, fill="#F3FAFF"))
    scale = 1.72
    d.add(place(pizza(HERO_SW / scale), 300, 206, scale))
    d.add(place(tomato(HERO_SW * 0.7 / 0.9), 78, 352, 0.9))
    d.add(place(cheese_wedge(HERO_SW * 0.7 / 0.9), 560, 90, 0.9, -8))
    d.add(g.leaf(48, 118, 52, 18, -30, 6))
    d.add(g.leaf(576, 330, 48, 16, 200, 6))
    d.add(sparkles(((70, 230, 12), (590, 220, 11), (150, 40, 10)), GOLD_LIGHT, 1.0))


@art("ads/app_petbath_hero", HERO_W, HERO_H)
def app_petbath_hero(d):
    d.add(vertical_blend(HERO_W, HERO_H, "#D8EEFF", "#E9DCFF", 24))
    # wall tiles, then the floor
    for row in range(5):
        for col in range(9):
            d.add(rect(6 + col * 72, 6 + row * 72, 60, 60, rx=14, fill=WHITE, fill_opacity=0.3))
    d.add(rect(-10, 360, HERO_W + 20, 90, fill="#CDB8F5"))
    d.add(path("M-10 360 L650 360", fill="none", stroke=PLUM, stroke_width=5))
    d.add(ellipse(322, 372, 190, 18, fill="#B59DE6"))
    scale = 1.6
    d.add(place(pet_bath(HERO_SW / scale), 322, 224, scale))
    d.add(place(duck(HERO_SW * 0.7 / 0.9), 86, 336, 0.9))
    d.add(place(shampoo(HERO_SW * 0.7 / 0.85), 566, 316, 0.85, 8))
    for x, y, r in ((60, 70, 22), (140, 160, 14), (500, 60, 26), (590, 170, 16), (240, 40, 12),
                    (420, 30, 10), (40, 250, 12)):
        d.add(g.bubble(x, y, r))


# --------------------------------------------------------------------------
# Ad controls and the banner
# --------------------------------------------------------------------------

DISK_SW = 4.0
DISK_SHADE = "#EDE3F5"


def white_disk(d, size=96, sw=DISK_SW):
    c = size / 2.0
    r = c - sw / 2 - 1
    d.add(circle(c, c, r, fill=WHITE))
    d.add(path("M%s A%s %s 0 0 0 %s A%s %s 0 0 1 %s Z" % (
        pt((c - r, c)), num(r), num(r), pt((c + r, c)), num(r), num(r * 0.84),
        pt((c - r, c))), fill=DISK_SHADE))
    d.add(circle(c, c, r, fill="none", **outline(sw)))
    return c, r


@art("ads/ad_close", 96, 96)
def ad_close(d):
    white_disk(d)
    d.add(path("M32 32 L64 64 M64 32 L32 64", fill="none", **outline(12)))


@art("ads/ad_disk", 96, 96)
def ad_disk(d):
    white_disk(d)


@art("ads/ad_install", 360, 112)
def ad_install(d):
    g.pill_button(d, 360, 112, GREEN, GREEN_DARK, 7)


@art("ads/banner_bg", 1080, 168)
def banner_bg(d):
    w, h = 1080, 168
    d.add(rect(0, 0, w, h, fill=CREAM))
    d.add(rect(0, h - 30, w, 30, fill="#FDF0DC"))
    for x, y, r, colour in ((30, 20, 70, "#FFE0EC"), (150, 170, 60, "#DDF3FF"),
                            (-20, 150, 46, "#FFF0B8"), (1050, 30, 76, "#E6F7EA"),
                            (930, 176, 58, "#FFE0EC"), (1100, 140, 50, "#EBE1FF")):
        d.add(circle(x, y, r, fill=colour))
    d.add(sparkles(((214, 36, 12), (868, 44, 11), (250, 132, 8), (834, 128, 8)),
                   GOLD_LIGHT, 1.0))
    d.add(path("M0 %s L%s %s" % (num(h - 2.5), num(w), num(h - 2.5)), fill="none",
               stroke=PLUM, stroke_width=5))


# --------------------------------------------------------------------------
# Loading overlay and the privacy icon
# --------------------------------------------------------------------------


@art("ui/loading_bg", 720, 1280)
def loading_bg(d):
    d.add(vertical_blend(720, 1280, "#FFD7EA", "#E2D2FF"))
    for x, y, r, op in ((60, 120, 180, 0.22), (680, 300, 130, 0.2), (40, 980, 150, 0.2),
                        (690, 1180, 200, 0.22), (560, 40, 80, 0.18), (200, 1270, 90, 0.18)):
        d.add(circle(x, y, r, fill=WHITE, fill_opacity=op))
    for x, y, r, colour in ((120, 380, 16, "#FFB3D4"), (610, 520, 12, "#C8B0F5"),
                            (90, 760, 11, "#FFC4DD"), (640, 860, 15, "#C8B0F5"),
                            (250, 140, 10, "#C8B0F5"), (480, 1110, 12, "#FFB3D4")):
        d.add(circle(x, y, r, fill=colour, fill_opacity=0.7))
    d.add(sparkles(((190, 250, 22), (560, 190, 16), (620, 700, 18), (110, 560, 14),
                    (150, 1080, 20), (540, 1010, 14), (380, 90, 12), (360, 1200, 14)),
                   opacity=0.85))


@art("ui/loading_cup", 260, 300)
def loading_cup(d):
    sw = 8.0
    # straw behind the cream
    d.add(group([rect(-11, -90, 22, 110, rx=11, fill=WHITE, **outline(sw * 0.85))]
                + [rect(-11, y, 22, 9, fill=PINK) for y in (-78, -58, -38)]
                + [rect(-11, -90, 22, 110, rx=11, fill="none", **outline(sw * 0.85))],
                transform="translate(160 110) rotate(20)"))
    corners = [(48, 112), (212, 112), (188, 288), (72, 288)]
    shape = rounded_poly_points(corners, 24, 8)
    d.add(polygon(shape, fill=HOT_PINK))
    d.add(clipped(wave_band(30, 230, 236, 320, 6, 70, 0.4), shape, fill=PURPLE))
    d.add(path(rounded_poly_d(corners, 24), fill="none", **outline(sw)))
    d.add(place(face(sw / 1.5, 1.0), 130, 186, 1.5))
    d.add(highlight(74, 190, 9, 38, -6))
    # a dome of cream over the rim, and a cherry on top
    d.add(path("M44 118 C44 40 216 40 216 118 Z", fill=CREAM, **outline(sw)))
    d.add(rect(34, 104, 192, 30, rx=15, fill=CREAM, **outline(sw)))
    d.add(path("M80 88 Q96 70 118 68", fill="none", stroke=g.CREAM_SHADE, stroke_width=sw,
               stroke_linecap="round"))
    d.add(path("M134 40 Q140 18 160 10", fill="none", **outline(sw * 0.75, g.LEAF_DARK)))
    d.add(circle(130, 44, 18, fill=RED, **outline(sw)))
    d.add(circle(124, 38, 4.5, fill=WHITE, fill_opacity=0.8))


@art("ui/loading_dot", 48, 48)
def loading_dot(d):
    white_disk(d, 48, 3.0)


@art("ui/icon_privacy", 96, 96)
def icon_privacy(d):
    shield = ("M48 9 Q62 18 80 18 L80 44 C80 66 66 80 48 88 C30 80 16 66 16 44 "
              "L16 18 Q34 18 48 9 Z")
    d.add(path(shield, fill=WHITE, **outline(g.ICON_SW)))
    d.add(path("M32 48 L44 60 L65 36", fill="none", **outline(9)))


# --------------------------------------------------------------------------


def main():
    return g.run(__doc__, ART, 28)


if __name__ == "__main__":
    sys.exit(main())
