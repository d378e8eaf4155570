#!/usr/bin/env python3
"""Generates the cross-promotion artwork into content/art/promo/.

Usage:  python3 tools/art/gen_promo.py [--out DIR]

For each of the studio's six apps (smoothie: this game, icepops, cupcakes,
pizza, petbath and lemonade: a lemonade stand) this writes:

  promo/<id>_icon.svg       256x256   the app icon: a rounded square (corners
        22% of the side) in the app's two colours, its subject big in the
        middle. The four apps the house ads show use the very same icon.
  promo/<id>_portrait.svg   720x1280  a full-screen picture for a portrait
        phone: a pastel scene, the subject large in the upper middle with
        smaller things round it, and a plain band over the lowest quarter
        (y 960 on) where the game lays its buttons.
  promo/<id>_landscape.svg  1280x720  the same for a landscape screen: the
        subject left of centre, the right third (x 900 on) and the bottom
        strip left quiet.

The subjects of the house ads are reused from gen_ads.py, the fruit from
gen_art.py and gen_items.py; the smoothie cup, the blender, the lemonade
pitcher and the lemonade stand are drawn here. Subjects are drawn around
(0, 0) in a box of about 200 units, and `sw` is the outline in those units.

Same rules as gen_art.py, whose palette, SVG helpers and writer are shared:
flat shapes, plum outlines about 3% of the picture, one soft white
highlight per object, only the SVG subset nanosvg draws, byte-identical
output on every run.
"""

import math
import os
import random
import sys

sys.dont_write_bytecode = True   # leave tools/art/__pycache__ alone
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import gen_art as g  # noqa: E402
import gen_ads as ads  # noqa: E402
import gen_items as items  # noqa: E402
from gen_art import (  # noqa: E402
    PLUM, WHITE, HIGHLIGHT_OPACITY, CREAM, CREAM_SHADE,
    PINK, PINK_LIGHT, HOT_PINK, PURPLE, RED, RED_DARK,
    YELLOW, GREEN, GREEN_DARK, LEAF_DARK, BLUE, BLUE_DARK, GLASS,
    GOLD_LIGHT, WOOD, WOOD_DARK, WOOD_LIGHT, ICE,
    num, pt, outline, circle, ellipse, rect, path, polygon, group, place,
    vertical_blend, highlight, rounded_poly_d, rounded_poly_points,
    clip_convex, clipped, wave_band, pill_points, face,
)

ART, art = g.registry()


PW, PH = 720, 1280            # portrait
LW, LH = 1280, 720            # landscape
CALM_Y = 960                  # the portrait's quiet band starts here
CALM_X = 900                  # the landscape's quiet side starts here
SUBJECT_SW = 15.0             # outline of a scene's subject, picture pixels
PROP_SW = 10.0                # outline of the smaller things round it


def put(fn, x, y, scale, rot=0.0, sw=PROP_SW):
    """Places a subject drawing so its outline is `sw` picture pixels."""
    return place(fn(sw / scale), x, y, scale, rot)


def soft_circles(spots, opacity=0.22):
    return [circle(x, y, r, fill=WHITE, fill_opacity=opacity) for x, y, r in spots]


def band(w, h, y, top, front, sw=6):
    """A table or ground edge at y: a lighter lip, a plain front below it."""
    return [rect(-10, y, w + 20, h - y + 10, fill=front),
            rect(-10, y, w + 20, 18, fill=top),
            path("M-10 %s L%s %s" % (num(y), num(w + 10), num(y)), fill="none",
                 stroke=PLUM, stroke_width=sw)]


def hill(w, h, y, colour, lip, sw=6):
    """Rolling ground from about y down, with a plum line along its top."""
    d = "M-10 %s Q%s %s %s %s Q%s %s %s %s" % (
        num(y + 20), num(w * 0.25), num(y - 40), num(w * 0.5), num(y),
        num(w * 0.75), num(y + 40), num(w + 10), num(y - 10))
    return [path(d + " L%s %s L-10 %s Z" % (num(w + 10), num(h + 10), num(h + 10)), fill=colour),
            path(d, fill="none", stroke=lip, stroke_width=sw * 3, stroke_opacity=0.6),
            path(d, fill="none", stroke=PLUM, stroke_width=sw)]


def calm_panel(x, y, w, h):
    """A very soft rounded patch that marks the quiet side of a landscape picture."""
    return [rect(x, y, w, h, rx=min(w, h) * 0.2, fill=WHITE, fill_opacity=0.18)]


# --------------------------------------------------------------------------
# New subjects (around (0, 0), about 200 units across)
# --------------------------------------------------------------------------

def striped_straw(length, width, sw, stripe=PINK):
    """A white straw along +x from (0, 0) with slanted stripes."""
    shape = pill_points(0, -width / 2, length, width, 8)
    out = [polygon(shape, fill=WHITE)]
    for i in range(-1, int(length / (width * 0.9)) + 2):
        x0 = i * width * 0.95
        out += clipped([(x0, -width), (x0 + width * 0.45, -width), (x0 + width * 0.9, width),
                        (x0 + width * 0.45, width)], shape, fill=stripe)
    out.append(rect(0, -width / 2, length, width, rx=width / 2, fill="none", **outline(sw)))
    return out


def smoothie_cup(sw):
    """This game's drink: a tapered glass of swirled berry smoothie with a
    smile, soft-serve cream, a cherry, a striped straw and an orange slice."""
    out = [place(striped_straw(118, 18, sw * 0.8), 4, -70, 1.0, -62)]
    corners = [(-66, -46), (66, -46), (48, 98), (-48, 98)]
    glass = rounded_poly_points(corners, 20, 8)
    glass_d = rounded_poly_d(corners, 20)
    drink = clip_convex(glass, [(-200, -38), (200, -38), (200, 200), (-200, 200)])
    out.append(path(glass_d, fill=GLASS))
    out.append(polygon(drink, fill=HOT_PINK))
    out += clipped(wave_band(-90, 90, -8, 12, 6, 70, 0.3), drink, fill=PURPLE)
    out += clipped(wave_band(-90, 90, 62, 74, 5, 70, 2.2), drink, fill=PINK_LIGHT)
    out += clipped(wave_band(-90, 90, 84, 130, 6, 70, 4.1), drink, fill=PURPLE)
    for x, y, r in ((-30, 46, 4), (34, 20, 3.5), (24, 88, 3)):
        out.append(circle(x, y, r, fill=WHITE, fill_opacity=0.55))
    out.append(path(glass_d, fill="none", **outline(sw)))
    out.append(path("M-50 -22 L-38 80", fill="none", stroke=WHITE,
                    stroke_opacity=HIGHLIGHT_OPACITY + 0.1, stroke_width=10,
                    stroke_linecap="round"))
    out += face(sw, 0.95, 34)
    cream = "#FFF6EC"
    for x0, x1, y0, y1 in ((-76, 76, -64, -32), (-56, 56, -92, -60), (-34, 34, -116, -88)):
        out.append(rect(x0, y0, x1 - x0, y1 - y0, rx=(y1 - y0) / 2, fill=cream, **outline(sw)))
    out.append(path("M-50 -44 Q-20 -38 6 -42", fill="none", stroke=CREAM_SHADE,
                    stroke_width=sw * 0.9, stroke_linecap="round"))
    out.append(path("M4 -126 Q8 -146 24 -154", fill="none", **outline(sw * 0.7, LEAF_DARK)))
    out.append(circle(0, -124, 15, fill=RED, **outline(sw)))
    out.append(circle(-5, -129, 4, fill=WHITE, fill_opacity=0.8))
    out.append(place(g.orange_slice(sw / 0.5), 70, -46, 0.5, 15))
    return out


def blender(sw):
    """A red kitchen blender with a jar of pink smoothie (about 120 x 220)."""
    jar = [(-46, -92), (46, -92), (30, 40), (-30, 40)]
    jar_pts = rounded_poly_points(jar, 8)
    out = [path(rounded_poly_d([(42, -70), (66, -70), (62, 10), (28, 10)], 10),
                fill=RED, **outline(sw))]
    out.append(path(rounded_poly_d(jar, 8), fill=GLASS))
    out += clipped([(-80, -30), (80, -30), (80, 60), (-80, 60)], jar_pts, fill=HOT_PINK)
    out += clipped(wave_band(-80, 80, -30, -16, 4, 50, 0.5), jar_pts, fill=PINK_LIGHT)
    out.append(path(rounded_poly_d(jar, 8), fill="none", **outline(sw)))
    out.append(path("M-30 -74 L-20 20", fill="none", stroke=WHITE,
                    stroke_opacity=HIGHLIGHT_OPACITY + 0.1, stroke_width=8,
                    stroke_linecap="round"))
    out.append(rect(-12, -118, 24, 18, rx=7, fill=g.BLENDER_LIGHT, **outline(sw)))
    out.append(rect(-54, -106, 108, 20, rx=10, fill=RED, **outline(sw)))
    base = [(-38, 40), (38, 40), (56, 110), (-56, 110)]
    out.append(path(rounded_poly_d(base, 16), fill=RED, **outline(sw)))
    out += clipped([(-80, 92), (80, 92), (80, 130), (-80, 130)], rounded_poly_points(base, 16),
                   fill=RED_DARK)
    out.append(path(rounded_poly_d(base, 16), fill="none", **outline(sw)))
    out.append(circle(0, 72, 15, fill=WHITE, **outline(sw * 0.8)))
    out.append(circle(0, 72, 7, fill=YELLOW))
    return out


LEMONADE = "#FFE56B"
LEMONADE_DARK = "#FFD23F"
LEMON_RIND = "#FFD23F"
LEMON_PITH = "#FFF8CF"
LEMON_FLESH = "#FFE98A"


def lemon_slice(sw):
    """A lemon wheel seen face-on, radius 46."""
    out = [circle(0, 0, 46, fill=LEMON_RIND, **outline(sw)),
           circle(0, 0, 39, fill=LEMON_PITH),
           circle(0, 0, 34, fill=LEMON_FLESH)]
    for i in range(8):
        a = math.radians(i * 45 + 22.5)
        out.append(path("M0 0 L%s" % pt((33 * math.cos(a), 33 * math.sin(a))), fill="none",
                        stroke=LEMON_PITH, stroke_width=3.5, stroke_linecap="round"))
    out.append(circle(0, 0, 5, fill=LEMON_PITH))
    out.append(path("M%s A26 26 0 0 1 %s" % (pt(ads.polar(26, 195)), pt(ads.polar(26, 255))),
                    fill="none", stroke=WHITE, stroke_opacity=HIGHLIGHT_OPACITY + 0.2,
                    stroke_width=6, stroke_linecap="round"))
    return out


def pitcher(sw):
    """A glass pitcher of lemonade: lemon wheels and ice inside, a smile,
    a lemon slice on the rim and a handle on the right."""
    body = [(-56, -84), (56, -84), (72, 54), (60, 98), (-60, 98), (-72, 54)]
    inside = rounded_poly_points(body, 14, 8)
    # the same outline with a spout at the top left (not convex, so drawn only)
    outline_pts = rounded_poly_points([(-86, -100)] + body[1:] + [(-60, -62)], 14, 8)
    handle = "M60 -58 C108 -60 108 42 66 44"
    out = [path(handle, fill="none", **outline(20 + 2 * sw)),
           path(handle, fill="none", stroke=GLASS, stroke_width=20, stroke_linecap="round")]
    out.append(polygon(outline_pts, fill=GLASS))
    drink = clip_convex(inside, [(-200, -54), (200, -54), (200, 200), (-200, 200)])
    out.append(polygon(drink, fill=LEMONADE))
    out += clipped([(-200, 70), (200, 70), (200, 200), (-200, 200)], drink, fill=LEMONADE_DARK)
    for x, y, s, rot in ((-30, -34, 20, -12), (30, -30, 18, 18)):
        out.append(group([rect(-s, -s, 2 * s, 2 * s, rx=s * 0.4, fill=ICE, fill_opacity=0.9,
                               **outline(sw * 0.7))],
                         transform="translate(%s %s) rotate(%s)" % (num(x), num(y), num(rot))))
    out.append(path("M%s" % pt(drink[0]) + "".join(" L%s" % pt(p) for p in drink if p[1] < -50),
                    fill="none", stroke="#FFF4B0", stroke_width=sw * 0.8))
    out.append(place(lemon_slice(sw * 0.7 / 0.42), -40, 62, 0.42, 10))
    out.append(place(lemon_slice(sw * 0.7 / 0.36), 42, 72, 0.36, -20))
    for x, y, r in ((-48, 14, 4), (50, 8, 3.5), (12, 86, 3)):
        out.append(circle(x, y, r, fill=WHITE, fill_opacity=0.6))
    out += face(sw, 0.95, 20)
    out.append(polygon(outline_pts, fill="none", **outline(sw)))
    out.append(path("M-54 -60 L-56 40", fill="none", stroke=WHITE,
                    stroke_opacity=HIGHLIGHT_OPACITY + 0.1, stroke_width=10,
                    stroke_linecap="round"))
    out.append(place(lemon_slice(sw / 0.52), 52, -88, 0.52, 0))
    out.append(g.leaf(20, -92, 34, 12, -30, sw * 0.8))
    return out


def tumbler(sw, straw=PINK):
    """A glass of lemonade with a straw and a lemon wheel on the rim (about 90 x 150)."""
    corners = [(-38, -50), (38, -50), (30, 56), (-30, 56)]
    shape = rounded_poly_points(corners, 10, 6)
    out = [place(striped_straw(90, 12, sw * 0.8, straw), 6, -30, 1.0, -72)]
    out.append(path(rounded_poly_d(corners, 10), fill=GLASS))
    drink = clip_convex(shape, [(-90, -30), (90, -30), (90, 90), (-90, 90)])
    out.append(polygon(drink, fill=LEMONADE))
    out += clipped([(-90, 36), (90, 36), (90, 90), (-90, 90)], drink, fill=LEMONADE_DARK)
    out.append(group([rect(-12, -12, 24, 24, rx=6, fill=ICE, fill_opacity=0.9,
                           **outline(sw * 0.6))], transform="translate(-8 -14) rotate(14)"))
    out.append(path(rounded_poly_d(corners, 10), fill="none", **outline(sw)))
    out.append(path("M-24 -36 L-20 36", fill="none", stroke=WHITE,
                    stroke_opacity=HIGHLIGHT_OPACITY + 0.1, stroke_width=7,
                    stroke_linecap="round"))
    out.append(place(lemon_slice(sw / 0.4), 34, -50, 0.4, 0))
    return out


AWNING = (("#FF6F91", WHITE), ("#FFB13B", WHITE))


def awning(x0, x1, y0, y1, n, colours, sw):
    """A stand's striped awning from x0 to x1, straight top at y0, a row of
    scallops (one per stripe) hanging down to y1."""
    w = (x1 - x0) / n
    r = w / 2
    edge = y1 - r
    out = []
    for i in range(n):
        a = x0 + i * w
        out.append(path("M%s L%s L%s A%s %s 0 0 1 %s Z" % (
            pt((a, y0)), pt((a + w, y0)), pt((a + w, edge)), num(r), num(r), pt((a, edge))),
            fill=colours[i % len(colours)]))
    out.append(rect(x0, y0, x1 - x0, (edge - y0) * 0.3, fill=WHITE, fill_opacity=0.25))
    d = "M%s L%s L%s" % (pt((x0, edge)), pt((x0, y0)), pt((x1, y0)))
    d += " L%s" % pt((x1, edge))
    for i in range(n - 1, -1, -1):
        d += " A%s %s 0 0 1 %s" % (num(r), num(r), pt((x0 + i * w, edge)))
    out.append(path(d, fill="none", **outline(sw)))
    return out


def stand_counter(x0, x1, y0, y1, sw):
    """The stand's wooden counter front: planks with a lighter lip on top."""
    out = [rect(x0, y0, x1 - x0, y1 - y0, rx=10, fill=WOOD, **outline(sw))]
    n = 5
    for i in range(1, n):
        y = y0 + (y1 - y0) * i / n
        out.append(path("M%s L%s" % (pt((x0 + sw, y)), pt((x1 - sw, y))), fill="none",
                        stroke=WOOD_DARK, stroke_width=sw * 0.5, stroke_linecap="round"))
    out.append(rect(x0 - 16, y0 - 14, x1 - x0 + 32, 28, rx=12, fill=WOOD_LIGHT, **outline(sw)))
    return out


def post(x, y0, y1, w, sw):
    return rect(x - w / 2, y0, w, y1 - y0, rx=w * 0.3, fill=WOOD, **outline(sw))


# --------------------------------------------------------------------------
# Icons
# --------------------------------------------------------------------------


@art("promo/smoothie_icon", ads.ICON, ads.ICON)
def smoothie_icon(d):
    ads.app_icon(d, "#B99BFF", "#8C6AF2", smoothie_cup, 0.76, at=(126, 150))


@art("promo/icepops_icon", ads.ICON, ads.ICON)
def icepops_icon(d):
    ads.app_icepops_icon(d)


@art("promo/cupcakes_icon", ads.ICON, ads.ICON)
def cupcakes_icon(d):
    ads.app_cupcakes_icon(d)


@art("promo/pizza_icon", ads.ICON, ads.ICON)
def pizza_icon(d):
    ads.app_pizza_icon(d)


@art("promo/petbath_icon", ads.ICON, ads.ICON)
def petbath_icon(d):
    ads.app_petbath_icon(d)


def lemonade_icon_awning(shape):
    # the awning runs off both sides of the icon; its stripes are clipped to it
    out = []
    n, x0, x1, y0, y1 = 6, -10, ads.ICON + 10, -10, 62
    w = (x1 - x0) / n
    for i in range(n):
        a = x0 + i * w
        stripe = [(a, y0), (a + w, y0), (a + w, y1 - w / 2)]
        stripe += [ads.polar(w / 2, 180.0 * k / 8, (a + w / 2, y1 - w / 2)) for k in range(9)]
        out += clipped(stripe, shape, fill=AWNING[0][i % 2])
    d = "M%s" % pt((x1, y1 - w / 2))
    for i in range(n - 1, -1, -1):
        d += " A%s %s 0 0 1 %s" % (num(w / 2), num(w / 2), pt((x0 + i * w, y1 - w / 2)))
    out.append(path(d, fill="none", **outline(ads.ICON_SW * 0.8)))
    return out


@art("promo/lemonade_icon", ads.ICON, ads.ICON)
def lemonade_icon(d):
    ads.app_icon(d, "#8EE3C8", "#45C39A", pitcher, 0.86, at=(122, 154),
                 backdrop=lemonade_icon_awning)


# --------------------------------------------------------------------------
# Portrait pictures (720 x 1280)
# --------------------------------------------------------------------------


def sparkle_spots(spots, colour=WHITE, opacity=0.9):
    return ads.sparkles(spots, colour, opacity)


def scatter(seed, n, w, h, colours, keep_out, y_max):
    """Confetti over the picture, away from the subject and the quiet band."""
    return ads.confetti(random.Random(seed), n, w, y_max, colours, keep_out)


@art("promo/smoothie_portrait", PW, PH)
def smoothie_portrait(d):
    d.add(vertical_blend(PW, PH, "#FFD3EA", "#FFE8CC"))
    d.add(soft_circles(((90, 150, 170), (660, 420, 140), (60, 760, 120), (680, 60, 90))))
    d.add(scatter(5, 18, PW, PH, ("#FF9CC8", "#FFD86B", "#B9A2F2", "#8FDDF9"),
                  (360, 560, 300, 380), 900))
    # a window with a cloud behind the counter
    d.add(rect(50, 130, 220, 240, rx=30, fill="#CDEFFF", **outline(8)))
    d.add(g.cloud(170, 280, 140, WHITE))
    d.add(path("M160 130 L160 370 M50 250 L270 250", fill="none", stroke=PLUM, stroke_width=8))
    d.add(band(PW, PH, 880, "#FFC0DA", "#FFA9CD"))
    d.add(put(blender, 104, 880 - 110 * 1.2, 1.2))
    d.add(put(g.banana, 648, 842, 0.9, -10))
    d.add(put(items.blueberries, 236, 856, 0.6))
    d.add(put(g.orange, 610, 190, 0.95, 12))
    d.add(put(g.strawberry, 440, 120, 0.8, -14))
    d.add(put(items.kiwi, 650, 400, 0.8, 10))
    d.add(put(smoothie_cup, 390, 880 - 98 * 2.35, 2.35, sw=SUBJECT_SW))
    d.add(sparkle_spots(((330, 200, 18), (690, 380, 12), (620, 710, 14), (60, 560, 16))))


@art("promo/icepops_portrait", PW, PH)
def icepops_portrait(d):
    d.add(vertical_blend(PW, PH, "#C6F4EC", "#D5E9FF"))
    d.add(soft_circles(((80, 300, 170), (650, 760, 160), (640, 120, 100))))
    d.add(circle(590, 170, 70, fill="#FFF3B0"))
    d.add(g.cloud(150, 170, 220, WHITE))
    d.add(g.cloud(560, 380, 150, "#F4FFFD"))
    d.add(scatter(11, 18, PW, PH, ("#FF9CC8", "#FFD86B", "#8FDDF9", "#B9A2F2"),
                  (360, 540, 280, 330), 900))
    d.add(hill(PW, PH, 900, "#A9E9DC", "#D3F6EE"))
    d.add(put(ads.two_pops, 360, 540, 2.75, sw=SUBJECT_SW))
    d.add(put(ads.ice_cube, 250, 884, 1.2, -12))
    d.add(put(ads.ice_cube, 470, 900, 1.0, 14))
    d.add(put(g.strawberry, 110, 820, 1.25, -14))
    d.add(put(g.lemon, 600, 830, 1.1, 18))
    d.add(put(items.mango, 640, 640, 0.8, 10))
    d.add(sparkle_spots(((300, 120, 18), (450, 90, 12), (660, 520, 14), (60, 640, 14))))


def bunting(w, y, sag, n, colours, skip=(), sw=5):
    out = [path("M-10 %s Q%s %s %s %s" % (num(y), num(w / 2), num(y + 2 * sag), num(w + 10),
                                          num(y)), fill="none", stroke=PLUM, stroke_width=sw)]
    for i in range(n):
        x = (i + 0.5) * w / n
        if any(a < x < b for a, b in skip):
            continue
        t = (x + 10) / (w + 20)
        yy = y + 4 * sag * t * (1 - t)
        out.append(path(rounded_poly_d([(x - 26, yy - 2), (x + 26, yy + 2), (x, yy + 44)], 5),
                        fill=colours[i % len(colours)], **outline(sw)))
    return out


@art("promo/cupcakes_portrait", PW, PH)
def cupcakes_portrait(d):
    d.add(vertical_blend(PW, PH, "#FFE0EF", "#FFF0E2"))
    d.add(soft_circles(((80, 420, 180), (660, 640, 150), (600, 60, 100))))
    d.add(scatter(23, 20, PW, PH, (PINK, "#FFC84A", "#7FD3F7", "#B48CF0", GREEN),
                  (360, 560, 270, 340), 880))
    d.add(bunting(PW, 60, 50, 8, (BLUE, YELLOW, PINK, GREEN, PURPLE), skip=((300, 420),)))
    d.add(band(PW, PH, 900, "#FFD1E4", "#FFB5D4"))
    d.add(put(lambda sw: ads.cupcake(sw, BLUE, BLUE_DARK, CREAM, PINK_LIGHT),
              360, 900 - 86 * 2.8, 2.8, sw=SUBJECT_SW))
    d.add(put(lambda sw: ads.cupcake(sw, PURPLE, "#8A45C8", PINK_LIGHT, PINK, False, False),
              104, 900 - 86 * 0.92, 0.92))
    d.add(put(lambda sw: ads.cupcake(sw, GREEN, GREEN_DARK, "#FFE9A8", "#F5C95C", False, False),
              616, 900 - 86 * 0.92, 0.92))
    d.add(put(g.strawberry, 110, 360, 0.9, -16))
    d.add(put(items.cherries, 620, 330, 0.95, 12))
    d.add(sparkle_spots(((200, 220, 18), (540, 200, 14), (60, 620, 12), (670, 520, 14))))


def gingham(w, h, sq=48, colour="#FFCFC7", x_max=None):
    x_max = w if x_max is None else x_max
    out = [rect(0, row * sq, x_max, sq / 2, fill=colour, fill_opacity=0.7)
           for row in range(h // sq + 1)]
    out += [rect(col * sq, 0, sq / 2, h, fill=colour, fill_opacity=0.7)
            for col in range(int(x_max // sq) + 1) if col * sq < x_max]
    return out


@art("promo/pizza_portrait", PW, PH)
def pizza_portrait(d):
    d.add(rect(0, 0, PW, PH, fill="#FFF4EC"))
    d.add(gingham(PW, CALM_Y))
    d.add(soft_circles(((80, 140, 150), (650, 880, 150)), 0.3))
    d.add(band(PW, PH, 940, "#FFE3D6", "#FFD3C2"))
    d.add(circle(360, 520, 320, fill="#D6EEFF", **outline(10)))
    d.add(circle(360, 520, 292, fill="#F3FAFF"))
    d.add(put(ads.pizza, 344, 500, 2.7, sw=SUBJECT_SW))
    d.add(put(ads.tomato, 96, 870, 1.15))
    d.add(put(ads.cheese_wedge, 610, 110, 1.1, -8))
    d.add(put(ads.tomato, 640, 870, 0.9, 12))
    d.add(g.leaf(60, 130, 70, 24, -30, 8))
    d.add(g.leaf(540, 880, 60, 20, 200, 8))
    d.add(sparkle_spots(((200, 100, 14), (660, 300, 12), (60, 600, 14)), GOLD_LIGHT, 1.0))


@art("promo/petbath_portrait", PW, PH)
def petbath_portrait(d):
    d.add(vertical_blend(PW, PH, "#D8EEFF", "#E9DCFF"))
    for row in range(11):
        for col in range(8):
            d.add(rect(8 + col * 90, 8 + row * 90, 76, 76, rx=18, fill=WHITE, fill_opacity=0.3))
    d.add(band(PW, PH, 900, "#D9C8F8", "#CDB8F5"))
    d.add(ellipse(360, 912, 300, 26, fill="#B59DE6"))
    # two little shelves with the soap and the duck
    for x0 in (30, 470):
        d.add(rect(x0, 260, 220, 22, rx=11, fill=WOOD, **outline(8)))
    d.add(put(ads.shampoo, 96, 260 - 46 * 1.0, 1.0, -4))
    d.add(put(lambda sw: ads.shampoo(sw)[:1] + [rect(-32, -58, 64, 104, rx=22, fill="#4FC3F7",
                                                     **outline(sw)),
                                                rect(-20, -30, 40, 44, rx=12, fill=WHITE),
                                                circle(0, -8, 12, fill=PINK),
                                                highlight(-20, -38, 5, 12)],
              190, 260 - 46 * 0.8, 0.8, 6))
    d.add(put(ads.duck, 580, 260 - 32 * 1.3, 1.3))
    d.add(put(ads.pet_bath, 360, 900 - 98 * 2.75, 2.75, sw=SUBJECT_SW))
    for x, y, r in ((70, 420, 30), (150, 560, 18), (640, 440, 34), (610, 600, 20),
                    (250, 120, 16), (480, 80, 22), (60, 720, 16), (680, 760, 14)):
        d.add(g.bubble(x, y, r))


@art("promo/lemonade_portrait", PW, PH)
def lemonade_portrait(d):
    d.add(vertical_blend(PW, PH, "#CDEFFF", "#FFF4D6"))
    d.add(soft_circles(((100, 520, 150), (640, 600, 130))))
    d.add(circle(600, 420, 70, fill="#FFF0A0"))
    d.add(g.cloud(150, 430, 200, WHITE))
    d.add(hill(PW, PH, 940, "#BDEBA4", "#DDF7CF"))
    d.add(post(64, 200, 900, 34, 8))
    d.add(post(656, 200, 900, 34, 8))
    d.add(awning(20, 700, 110, 320, 7, AWNING[0], 10))
    d.add(rect(20, 80, 680, 40, rx=16, fill="#FF6F91", **outline(10)))
    d.add(stand_counter(40, 680, 860, 960, 9))
    d.add(put(pitcher, 340, 846 - 98 * 2.3, 2.3, sw=SUBJECT_SW))
    d.add(put(tumbler, 94, 846 - 56 * 1.0, 1.0))
    d.add(put(g.lemon, 636, 824, 0.75, -10))
    d.add(put(lemon_slice, 670, 770, 0.5, 20))
    d.add(sparkle_spots(((120, 560, 16), (640, 520, 14), (250, 380, 12))))
    d.add(band(PW, PH, 960, "#D9F2C9", "#C6EBB0"))


# --------------------------------------------------------------------------
# Landscape pictures (1280 x 720)
# --------------------------------------------------------------------------


@art("promo/smoothie_landscape", LW, LH)
def smoothie_landscape(d):
    d.add(vertical_blend(LW, LH, "#FFD3EA", "#FFE8CC", 24))
    d.add(soft_circles(((120, 90, 160), (1100, 260, 240), (760, 60, 90))))
    d.add(calm_panel(CALM_X, 120, 320, 400))
    d.add(scatter(5, 16, CALM_X, LH, ("#FF9CC8", "#FFD86B", "#B9A2F2", "#8FDDF9"),
                  (450, 330, 260, 330), 560))
    d.add(band(LW, LH, 600, "#FFC0DA", "#FFA9CD"))
    d.add(put(blender, 150, 600 - 110 * 1.35, 1.35))
    d.add(put(g.banana, 740, 560, 1.1, -8))
    d.add(put(items.blueberries, 300, 572, 0.7))
    d.add(put(g.orange, 760, 180, 0.95, 12))
    d.add(put(g.strawberry, 110, 130, 0.9, -16))
    d.add(put(smoothie_cup, 460, 600 - 98 * 2.2, 2.2, sw=SUBJECT_SW))
    d.add(sparkle_spots(((260, 100, 16), (660, 80, 12), (820, 380, 14))))


@art("promo/icepops_landscape", LW, LH)
def icepops_landscape(d):
    d.add(vertical_blend(LW, LH, "#C6F4EC", "#D5E9FF", 24))
    d.add(soft_circles(((90, 120, 150), (1120, 420, 240))))
    d.add(circle(1110, 130, 70, fill="#FFF3B0"))
    d.add(g.cloud(180, 120, 200, WHITE))
    d.add(g.cloud(820, 110, 150, "#F4FFFD"))
    d.add(scatter(11, 16, CALM_X, LH, ("#FF9CC8", "#FFD86B", "#8FDDF9", "#B9A2F2"),
                  (450, 330, 250, 320), 560))
    d.add(hill(LW, LH, 610, "#A9E9DC", "#D3F6EE"))
    d.add(put(ads.two_pops, 450, 316, 2.55, sw=SUBJECT_SW))
    d.add(put(g.strawberry, 140, 560, 1.05, -14))
    d.add(put(g.lemon, 770, 560, 0.95, 18))
    d.add(put(ads.ice_cube, 270, 620, 0.9, -12))
    d.add(put(ads.ice_cube, 650, 630, 0.8, 14))
    d.add(sparkle_spots(((300, 80, 16), (640, 70, 12), (810, 330, 12), (70, 330, 12))))


@art("promo/cupcakes_landscape", LW, LH)
def cupcakes_landscape(d):
    d.add(vertical_blend(LW, LH, "#FFE0EF", "#FFF0E2", 24))
    d.add(soft_circles(((100, 300, 160), (1120, 330, 220))))
    d.add(scatter(23, 16, CALM_X, LH, (PINK, "#FFC84A", "#7FD3F7", "#B48CF0", GREEN),
                  (460, 330, 250, 330), 560))
    d.add(bunting(LW, 30, 40, 12, (BLUE, YELLOW, PINK, GREEN, PURPLE), skip=((380, 540),)))
    d.add(band(LW, LH, 600, "#FFD1E4", "#FFB5D4"))
    d.add(put(lambda sw: ads.cupcake(sw, BLUE, BLUE_DARK, CREAM, PINK_LIGHT),
              460, 600 - 86 * 2.2, 2.2, sw=SUBJECT_SW))
    d.add(put(lambda sw: ads.cupcake(sw, PURPLE, "#8A45C8", PINK_LIGHT, PINK, False, False),
              150, 600 - 86 * 0.9, 0.9))
    d.add(put(lambda sw: ads.cupcake(sw, GREEN, GREEN_DARK, "#FFE9A8", "#F5C95C", False, False),
              770, 600 - 86 * 0.9, 0.9))
    d.add(sparkle_spots(((260, 170, 16), (680, 190, 14), (60, 470, 12), (840, 420, 12))))


@art("promo/pizza_landscape", LW, LH)
def pizza_landscape(d):
    d.add(rect(0, 0, LW, LH, fill="#FFF4EC"))
    d.add(gingham(LW, LH, 48, x_max=CALM_X - 24))
    # the tablecloth's edge: a scalloped hem
    hem = "M%s %s" % (num(CALM_X - 24), -10) + "".join(
        " A24 24 0 0 1 %s %s" % (num(CALM_X - 24), num(y + 48)) for y in range(-10, LH, 48))
    d.add(path(hem + " L%s %s L%s -10 Z" % (num(CALM_X - 48), num(LH + 38), num(CALM_X - 48)),
               fill="#FFB8AE"))
    d.add(path(hem, fill="none", stroke=PLUM, stroke_width=6))
    d.add(soft_circles(((1100, 360, 230),), 0.5))
    d.add(circle(450, 360, 300, fill="#D6EEFF", **outline(10)))
    d.add(circle(450, 360, 274, fill="#F3FAFF"))
    d.add(put(ads.pizza, 436, 344, 2.5, sw=SUBJECT_SW))
    d.add(put(ads.tomato, 90, 610, 1.05))
    d.add(put(ads.cheese_wedge, 800, 110, 1.0, -8))
    d.add(put(ads.tomato, 800, 600, 0.85, 12))
    d.add(g.leaf(60, 120, 64, 22, -30, 8))
    d.add(g.leaf(820, 380, 56, 20, 200, 8))
    d.add(sparkle_spots(((140, 300, 14), (820, 250, 12), (120, 480, 12)), GOLD_LIGHT, 1.0))


@art("promo/petbath_landscape", LW, LH)
def petbath_landscape(d):
    d.add(vertical_blend(LW, LH, "#D8EEFF", "#E9DCFF", 24))
    for row in range(7):
        for col in range(15):
            d.add(rect(6 + col * 86, 6 + row * 86, 72, 72, rx=18, fill=WHITE, fill_opacity=0.3))
    d.add(band(LW, LH, 600, "#D9C8F8", "#CDB8F5"))
    d.add(ellipse(450, 612, 260, 22, fill="#B59DE6"))
    d.add(put(ads.pet_bath, 450, 600 - 98 * 2.4, 2.4, sw=SUBJECT_SW))
    d.add(put(ads.duck, 110, 600 - 32 * 1.1, 1.1))
    d.add(put(ads.shampoo, 790, 600 - 46 * 0.95, 0.95, 8))
    for x, y, r in ((80, 120, 28), (170, 260, 18), (740, 110, 32), (820, 280, 18),
                    (330, 50, 14), (560, 40, 12), (60, 400, 14)):
        d.add(g.bubble(x, y, r))


@art("promo/lemonade_landscape", LW, LH)
def lemonade_landscape(d):
    d.add(vertical_blend(LW, LH, "#CDEFFF", "#FFF4D6", 24))
    d.add(soft_circles(((1100, 360, 220),)))
    d.add(circle(1130, 130, 72, fill="#FFF0A0"))
    d.add(hill(LW, LH, 640, "#BDEBA4", "#DDF7CF"))
    d.add(post(70, 120, 560, 30, 8))
    d.add(post(810, 120, 560, 30, 8))
    d.add(awning(30, 850, 40, 170, 9, AWNING[0], 9))
    d.add(rect(30, 16, 820, 34, rx=14, fill="#FF6F91", **outline(9)))
    d.add(stand_counter(50, 830, 560, 720, 8))
    d.add(put(pitcher, 440, 546 - 98 * 1.85, 1.85, sw=SUBJECT_SW))
    d.add(put(tumbler, 160, 546 - 56 * 1.0, 1.0))
    d.add(put(tumbler, 720, 546 - 56 * 1.0, 1.0, sw=PROP_SW))
    d.add(put(g.lemon, 260, 520, 0.7, -10))
    d.add(sparkle_spots(((200, 300, 14), (690, 300, 14))))


# --------------------------------------------------------------------------


def main():
    return g.run(__doc__, ART, 28)


if __name__ == "__main__":
    sys.exit(main())
