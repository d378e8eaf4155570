#!/usr/bin/env python3
"""Generates the kitchen's ingredient pictures into content/art/items/.

Usage:  python3 tools/art/gen_items.py [--out DIR]

For every ingredient it writes two pictures:
  <category>/<NN>_<name>.svg        the 140x140 button icon, item centred,
                                    transparent around it (the game puts it
                                    on a tile);
  <category>/<NN>_<name>_piece.svg  the 48x48 piece that drops into the
                                    blender (juices have none: they tint the
                                    blender instead, see juice/colors.json).

Same rules as gen_art.py, whose palette and SVG helpers are shared: flat
shapes, plum outlines about 3% of the picture, one soft white highlight,
only the SVG subset nanosvg draws, and byte-identical output on every run.
Drawings are made around (0, 0) in a box of about 100 units and scaled
into place; `sw` is always the outline width in those local units.
"""

import argparse
import json
import math
import os
import sys

sys.dont_write_bytecode = True   # leave tools/art/__pycache__ alone
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import gen_art as g  # noqa: E402
from gen_art import poly_d, rot_pts, move_pts  # noqa: E402
from gen_art import (  # noqa: E402
    PLUM, WHITE, CREAM, CREAM_SHADE, HIGHLIGHT_OPACITY,
    RED, RED_DARK, ORANGE, ORANGE_FLESH, YELLOW, YELLOW_DARK, LEAF, LEAF_DARK, BROWN, GLASS,
    WOOD, WOOD_DARK, ICE, ICE_SIDE, ICE_SHADE, CUCUMBER,
    num, pt, outline, circle, ellipse, rect, path, polygon, place, mix,
    highlight, Doc, lerp, rounded_poly_d, rounded_poly_points, smooth_d, smooth_points,
    circle_d, star_points, clip_convex, clipped, wave_band, leaf, leaf_d,
)


def ellipse_pts(cx, cy, rx, ry, n=28, rot=0.0):
    """The shared ellipse, a little rounder by default for the small item pictures."""
    return g.ellipse_pts(cx, cy, rx, ry, n, rot)


OUT = os.path.join(g.DEFAULT_OUT, "items")
ICON = 140
PIECE = 48
OUTLINE_SHARE = 0.032     # outline width as a share of the picture size

# --------------------------------------------------------------------------
# Small drawing helpers
# --------------------------------------------------------------------------


def line(d, colour, width, opacity=None):
    """An open stroke with round ends."""
    return path(d, fill="none", stroke=colour, stroke_width=width, stroke_linecap="round",
                stroke_linejoin="round", stroke_opacity=opacity)


def seg(p, q):
    return "M%s L%s" % (pt(p), pt(q))


def quad(p, c, q):
    return "M%s Q%s %s" % (pt(p), pt(c), pt(q))


def merged(shapes, sw):
    """Shapes (path d, fill) that share one outline, drawn in order.

    Every shape is first drawn fat in plum, then all are filled, so the
    outline runs round the union and no inner seams show.
    """
    out = [path(d, fill=PLUM, **outline(2 * sw)) for d, _ in shapes]
    out += [path(d, fill=f) for d, f in shapes]
    return out


def dots(points, r, colour, opacity=None):
    return [circle(x, y, r, fill=colour, fill_opacity=opacity) for x, y in points]


def specks(points, rx, ry, colour, opacity=None):
    """Little seed-like ovals: (x, y, rotation) each."""
    return [ellipse(x, y, rx, ry, fill=colour, fill_opacity=opacity,
                    transform="rotate(%s %s %s)" % (num(r), num(x), num(y)))
            for x, y, r in points]


def glint(x, y, r):
    """A small bright dot, as on a glossy berry (not the main highlight)."""
    return circle(x, y, r, fill=WHITE, fill_opacity=0.8)


def cubic_pts(p0, c0, c1, p1, steps=12):
    out = []
    for k in range(steps + 1):
        t = k / steps
        u = 1 - t
        out.append(tuple(u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * e
                         for a, b, c, e in zip(p0, c0, c1, p1)))
    return out


def hex_cube(size, top, left, right, sw, opacity=1.0, rounding=0.28, tilt=0.0):
    """A rounded cube seen corner-on: light top, mid left and dark right face.

    Returns (items, outline path d, the rounded outline as a polygon).
    """
    k = size * math.cos(math.radians(30))
    hexa = [(0, -size), (k, -size / 2), (k, size / 2), (0, size), (-k, size / 2),
            (-k, -size / 2)]
    mid = (0, size * 0.06)
    if tilt:
        hexa = rot_pts(hexa, tilt)
        mid = rot_pts([mid], tilt)[0]
    shape = rounded_poly_points(hexa, size * rounding)
    faces = (([hexa[0], hexa[1], mid, hexa[5]], top),
             ([hexa[5], mid, hexa[3], hexa[4]], left),
             ([mid, hexa[1], hexa[2], hexa[3]], right))
    items = []
    for face_pts, col in faces:
        items += clipped(face_pts, shape, fill=col, fill_opacity=opacity if opacity < 1 else None)
    d = rounded_poly_d(hexa, size * rounding)
    return items, d, shape, hexa, mid


def cube_edges(hexa, mid, sw, colour=WHITE, opacity=0.75, reach=0.78):
    return [line(seg(mid, lerp(mid, p, reach)), colour, sw * 0.55, opacity)
            for p in (hexa[1], hexa[3], hexa[5])]


# ==========================================================================
# Ice creams
# ==========================================================================

CONE = WOOD
CONE_DARK = WOOD_DARK
CHOC = "#8B5437"
CHOC_DARK = "#5E3322"


def dome_pts(cx, cy, r, lift=1.45, steps=16):
    """The top of a scoop: a convex dome standing on the line y = cy."""
    return cubic_pts((cx - r, cy), (cx - r * 1.12, cy - r * lift),
                     (cx + r * 1.12, cy - r * lift), (cx + r, cy), steps)


def scoop_d(cx, cy, r, lift=1.45, bumps=5, drip=1, drip_len=0.42):
    """A scoop: the dome, then a wavy melted lip with one longer drip."""
    d = "M%s C%s %s %s" % (pt((cx - r, cy)), pt((cx - r * 1.12, cy - r * lift)),
                           pt((cx + r * 1.12, cy - r * lift)), pt((cx + r, cy)))
    w = 2 * r / bumps
    for i in range(bumps):
        x1 = cx + r - (i + 1) * w
        ry = r * (drip_len if i == drip else 0.2)
        d += " A%s %s 0 0 1 %s" % (num(w / 2), num(ry), pt((x1, cy)))
    return d + " Z"


def scoop(cx, cy, r, colour, sw, lift=1.45, drip=1, bumps=5, shine=True):
    items = [path(scoop_d(cx, cy, r, lift, bumps, drip), fill=colour, **outline(sw))]
    if shine:
        items.append(highlight(cx - r * 0.45, cy - r * 0.75, r * 0.17, r * 0.3, 35))
    return items


def waffle_cone(top_y, half_w, tip_y, sw, colour=CONE, shade=CONE_DARK):
    tri = [(-half_w, top_y), (half_w, top_y), (0, tip_y)]
    poly = rounded_poly_points(tri, 8)
    items = [path(rounded_poly_d(tri, 8), fill=colour, **outline(sw))]
    step = half_w * 0.42
    n = int(half_w * 2 / step) + 3
    for i in range(-n, n + 1):
        x = i * step
        for lean in (1, -1):
            strip = [(x - 1.7, top_y - 4), (x + 1.7, top_y - 4),
                     (x + 1.7 + lean * (tip_y - top_y) * 0.62, tip_y + 4),
                     (x - 1.7 + lean * (tip_y - top_y) * 0.62, tip_y + 4)]
            items += clipped(strip, poly, fill=shade)
    items.append(path(rounded_poly_d(tri, 8), fill="none", **outline(sw)))
    return items


def paper_cup(top_y, half_w, bottom_y, sw, colour, stripe, rim=None):
    """A paper cup, wider at the top, with stripes; the rim sits in front."""
    body = [(-half_w, top_y), (half_w, top_y), (half_w * 0.72, bottom_y),
            (-half_w * 0.72, bottom_y)]
    poly = rounded_poly_points(body, 6)
    items = [path(rounded_poly_d(body, 6), fill=colour, **outline(sw))]
    for i in range(-4, 5):
        x = i * half_w * 0.36
        strip = [(x - half_w * 0.09, top_y), (x + half_w * 0.09, top_y),
                 (x * 0.72 + half_w * 0.07, bottom_y + 2), (x * 0.72 - half_w * 0.07, bottom_y + 2)]
        if i % 2 == 0:
            items += clipped(strip, poly, fill=stripe)
    items.append(path(rounded_poly_d(body, 6), fill="none", **outline(sw)))
    rim_h = (bottom_y - top_y) * 0.2
    items.append(rect(-half_w - 4, top_y - rim_h * 0.55, 2 * half_w + 8, rim_h, rx=rim_h * 0.45,
                      fill=rim or stripe, **outline(sw)))
    return items


def coconut_bowl(top_y, half_w, sw):
    """Half a coconut shell used as a bowl, white flesh showing at the rim."""
    depth = half_w * 0.95
    shell = "M%s A%s %s 0 0 0 %s Z" % (pt((-half_w, top_y)), num(half_w), num(depth),
                                       pt((half_w, top_y)))
    items = [path(shell, fill="#8A5530", **outline(sw))]
    for x0, y0, x1, y1 in ((-26, 18, -18, 22), (-8, 26, 0, 28), (12, 22, 20, 18),
                           (-30, 6, -24, 10), (26, 8, 32, 4), (-14, 12, -6, 14), (4, 12, 12, 10)):
        items.append(line(seg((x0 * half_w / 40, top_y + y0 * depth / 38),
                              (x1 * half_w / 40, top_y + y1 * depth / 38)),
                          "#B57A45", sw * 0.55))
    items.append(rect(-half_w - 3, top_y - 6, 2 * half_w + 6, 11, rx=5.5, fill=CREAM,
                      **outline(sw)))
    return items


def coconut_chunk(sw):
    """A wedge of coconut: white flesh under an arc of hairy brown shell."""
    shell = "M-34 8 A34 30 0 0 1 34 8 Z"
    flesh = "M-26 8 A26 21 0 0 1 26 8 Z"
    items = [path(shell, fill="#8A5530", **outline(sw)), path(flesh, fill=WHITE)]
    items += [line(seg((x0, y0), (x1, y1)), "#B57A45", sw * 0.6)
              for x0, y0, x1, y1 in ((-30, -2, -33, -6), (-20, -15, -22, -21), (-4, -20, -4, -26),
                                     (14, -18, 16, -24), (27, -8, 31, -11))]
    items.append(path(shell, fill="none", **outline(sw)))
    return items


def sprinkles(spots, colours):
    out = []
    for i, (x, y, rot) in enumerate(spots):
        out.append(rect(x - 4.5, y - 1.8, 9, 3.6, rx=1.8, fill=colours[i % len(colours)],
                        transform="rotate(%s %s %s)" % (num(rot), num(x), num(y))))
    return out


def chips(spots, colour, size=3.6):
    """Chunky chocolate-chip bits: rounded little triangles."""
    out = []
    for x, y, rot in spots:
        tri = rot_pts([(x, y - size), (x + size, y + size * 0.7), (x - size, y + size * 0.7)],
                      rot, x, y)
        out.append(path(rounded_poly_d(tri, size * 0.45), fill=colour))
    return out


def cherry_top(x, y, r, sw, colour="#E5243F"):
    return [line(quad((x + r * 0.1, y - r * 0.8), (x + r * 0.4, y - r * 2.0),
                      (x + r * 1.3, y - r * 2.3)), PLUM, sw * 2.4),
            line(quad((x + r * 0.1, y - r * 0.8), (x + r * 0.4, y - r * 2.0),
                      (x + r * 1.3, y - r * 2.3)), "#6BAF3C", sw * 0.8),
            circle(x, y, r, fill=colour, **outline(sw)),
            glint(x - r * 0.4, y - r * 0.35, r * 0.24)]


def drizzle(cx, cy, r, colour, sw, lift=1.45, level=0.45, drips=((-0.45, 0.35), (0.3, 0.5))):
    """Sauce over the top of a scoop: a wavy edge with a few hanging drips."""
    dome = dome_pts(cx, cy, r, lift) + [(cx + r, cy + 1), (cx - r, cy + 1)]
    y0 = cy - r * lift * 0.75 * (1 - level)

    def edge_y(x):
        return y0 + r * 0.06 * math.sin(x / r * 7.0)

    n = 40
    edge = [(cx - r * 1.1 + 2.2 * r * i / n, edge_y(cx - r * 1.1 + 2.2 * r * i / n))
            for i in range(n + 1)]
    cap = clip_convex([(cx - r * 1.2, cy - r * 2), (cx + r * 1.2, cy - r * 2)] + edge[::-1], dome)
    shapes = [(poly_d(cap), colour)] if len(cap) > 2 else []
    w = r * 0.2
    for dx, dl in drips:
        x = cx + dx * r
        top = edge_y(x) - w
        shapes.append((g.rounded_poly_d([(x - w / 2, top), (x + w / 2, top),
                                         (x + w / 2, top + w + dl * r),
                                         (x - w / 2, top + w + dl * r)], w * 0.499), colour))
    dome_d = "M%s C%s %s %s" % (pt((cx - r, cy)), pt((cx - r * 1.12, cy - r * lift)),
                                pt((cx + r * 1.12, cy - r * lift)), pt((cx + r, cy)))
    return merged(shapes, sw * 0.3) + [path(dome_d, fill="none", **outline(sw))]


def wafer(x, y, rot, sw):
    pts = rot_pts([(x - 5, y - 26), (x + 5, y - 26), (x + 5, y + 4), (x - 5, y + 4)], rot, x, y)
    items = [path(rounded_poly_d(pts, 2.5), fill="#F6CF7E", **outline(sw))]
    for k in (-18, -10, -2):
        a, b = rot_pts([(x - 5, y + k), (x + 5, y + k)], rot, x, y)
        items.append(line(seg(a, b), "#D99E47", sw * 0.5))
    return items


def mini_strawberry(x, y, s, sw):
    return [place(g.strawberry(sw / s), x, y, s, 12)]


def lemon_wheel(x, y, r, sw, rot=0):
    items = [circle(0, 0, r, fill="#FFD83A", **outline(sw)),
             circle(0, 0, r * 0.8, fill="#FFF4B8")]
    for i in range(8):
        a = math.radians(i * 45 + 22.5)
        items.append(line(seg((0, 0), (r * 0.7 * math.cos(a), r * 0.7 * math.sin(a))),
                          "#FFE066", r * 0.15))
    items.append(circle(0, 0, r * 0.16, fill="#FFF4B8"))
    return [place(items, x, y, 1.0, rot)]


def leaf_sprig(x, y, sw, colour="#3FBF7F", rot=0):
    return [leaf(x, y, 20, 7, -60 + rot, sw * 0.8, colour),
            leaf(x, y, 20, 7, -120 + rot, sw * 0.8, colour)]


def mini_berries(points, r, sw, colour="#4B5FD1"):
    out = []
    for x, y in points:
        out.append(circle(x, y, r, fill=colour, **outline(sw * 0.8)))
        out.append(path(rounded_poly_d(star_points(x, y - r * 0.05, 5, r * 0.42, r * 0.18), 0.6),
                        fill="#2C3A8F"))
    return out


def mini_grapes(x, y, r, sw, colour="#8E44C8"):
    spots = [(0, 0), (2 * r, 0), (-2 * r, 0), (r, 1.7 * r), (-r, 1.7 * r), (0, 3.4 * r)]
    out = [line(quad((x, y - r * 0.8), (x + r * 0.2, y - r * 2), (x + r * 1.2, y - r * 2.4)),
                PLUM, sw * 2.2),
           line(quad((x, y - r * 0.8), (x + r * 0.2, y - r * 2), (x + r * 1.2, y - r * 2.4)),
                BROWN, sw * 0.7)]
    out += merged([(circle_d(x + dx, y + dy, r), colour) for dx, dy in spots], sw * 0.8)
    out += [glint(x + dx - r * 0.35, y + dy - r * 0.35, r * 0.22) for dx, dy in spots]
    return out


def rainbow_fill(cx, cy, r, lift, colours):
    dome = dome_pts(cx, cy, r, lift) + [(cx + r, cy + 2), (cx - r, cy + 2)]
    top = cy - r * lift * 0.8
    band = (cy + 2 - top) / len(colours)
    out = []
    for i, col in enumerate(colours):
        y_t = top + i * band - (100 if i == 0 else 0)
        out += clipped(wave_band(cx - r * 1.3, cx + r * 1.3, y_t, top + (i + 1) * band + 1.5,
                                 2.5, r * 0.9, 0.6), dome, fill=col)
    return out


# flavour: (scoop colour, container, container colours, toppings)
ICECREAMS = [   # flavour, scoop colour, icon nudge up/down (px) to centre it
    ("strawberry", "#FF8FAB", 4),
    ("chocolate", CHOC, 2),
    ("vanilla", "#FFF0C2", -1),
    ("mint", "#86E8C0", -6),
    ("blueberry", "#8C93F2", -8),
    ("mango", "#FFB23F", -6),
    ("pistachio", "#BFD67A", -2),
    ("bubblegum", "#FF6FCF", -2),
    ("caramel", "#E4A05A", -8.5),
    ("lemon", "#FFF07A", -6),
    ("cookie", "#F4EFEA", -1),
    ("cherry", "#E8415A", -1),
    ("coconut", WHITE, -2),
    ("grape", "#B27AE8", -4),
    ("rainbow", "#FF8FAB", -8),
]
RAINBOW = ["#FF6B8B", "#FFA23F", "#FFE14D", "#6FDB7A", "#5CC3F5", "#A979F0"]


def toppings(name, cx, cy, r, sw, lift, piece=False):
    """What makes each flavour recognisable, drawn over its scoop."""
    t = []
    if name == "strawberry":
        t += specks([(cx - r * 0.55, cy - r * 0.3, 20), (cx + r * 0.5, cy - r * 0.45, -20),
                     (cx + r * 0.05, cy - r * 0.15, 0), (cx - r * 0.15, cy - r * 0.7, 40)],
                    2.0, 3.2, "#E0446C")
        if not piece:
            t += mini_strawberry(cx + r * 0.12, cy - r * lift * 0.86, 0.34, sw)
    elif name == "chocolate":
        t += drizzle(cx, cy, r, CHOC_DARK, sw, lift)
        if not piece:
            t += wafer(cx + r * 0.35, cy - r * lift * 0.62, 18, sw)
    elif name == "vanilla":
        t += specks([(cx - r * 0.5, cy - r * 0.5, 30), (cx + r * 0.4, cy - r * 0.65, -30),
                     (cx + r * 0.1, cy - r * 0.25, 80), (cx - r * 0.1, cy - r * 0.85, 10),
                     (cx + r * 0.65, cy - r * 0.2, 60), (cx - r * 0.7, cy - r * 0.1, -40)],
                    1.2, 2.6, "#3B2418", 0.8)
        if not piece:
            t += [path(rounded_poly_d(star_points(cx - r * 0.05, cy - r * lift * 0.82, 5,
                                                  r * 0.3, r * 0.12), 2),
                       fill="#FFF6D8", **outline(sw * 0.8)),
                  circle(cx - r * 0.05, cy - r * lift * 0.82, r * 0.08, fill="#F2C14E")]
    elif name == "mint":
        t += chips([(cx - r * 0.5, cy - r * 0.45, 10), (cx + r * 0.35, cy - r * 0.7, 40),
                    (cx + r * 0.05, cy - r * 0.25, -30), (cx + r * 0.6, cy - r * 0.2, 70),
                    (cx - r * 0.15, cy - r * 0.85, 20), (cx - r * 0.7, cy - r * 0.05, 0)],
                   CHOC_DARK, r * 0.1)
        if not piece:
            t += leaf_sprig(cx + r * 0.05, cy - r * lift * 0.72, sw)
    elif name == "blueberry":
        t += specks([(cx - r * 0.5, cy - r * 0.3, 0), (cx + r * 0.45, cy - r * 0.4, 0),
                     (cx, cy - r * 0.2, 0)], 3.4, 3.4, "#4B4FC0")
        if not piece:
            t += mini_berries([(cx - r * 0.25, cy - r * lift * 0.8), (cx + r * 0.22, cy - r * lift * 0.84)],
                              r * 0.19, sw)
    elif name == "mango":
        if not piece:
            cube, d, _, _, _ = hex_cube(r * 0.34, "#FFC94A", "#FF9F1C", "#F08A10", sw)
            t += [place(cube + [path(d, fill="none", **outline(sw * 0.8))],
                        cx + r * 0.05, cy - r * lift * 0.82, 1.0, 8)]
        t += specks([(cx - r * 0.45, cy - r * 0.35, 30), (cx + r * 0.45, cy - r * 0.5, -30),
                     (cx, cy - r * 0.2, 0)], 3.4, 2.2, "#FF8A1A")
    elif name == "pistachio":
        t += specks([(cx - r * 0.5, cy - r * 0.4, 30), (cx + r * 0.4, cy - r * 0.6, -20),
                     (cx + r * 0.1, cy - r * 0.2, 70), (cx - r * 0.1, cy - r * 0.8, 0),
                     (cx + r * 0.62, cy - r * 0.15, 50)], 3.6, 2.4, "#6E9E32")
        if not piece:
            x, y = cx + r * 0.05, cy - r * lift * 0.84
            t += [place([ellipse(0, 0, r * 0.3, r * 0.2, fill="#E9D3A6", **outline(sw * 0.8)),
                         ellipse(r * 0.02, -r * 0.02, r * 0.18, r * 0.1, fill="#8CC63F",
                                 **outline(sw * 0.6))], x, y, 1.0, -20)]
    elif name == "bubblegum":
        spots = [(cx - r * 0.5, cy - r * 0.4), (cx + r * 0.42, cy - r * 0.55), (cx, cy - r * 0.2),
                 (cx - r * 0.05, cy - r * 0.82), (cx + r * 0.65, cy - r * 0.12),
                 (cx - r * 0.72, cy - r * 0.05)]
        cols = ["#5CC3F5", "#FFE14D", "#6FDB7A", "#FFFFFF", "#A979F0", "#FF9F1C"]
        t += [circle(x, y, r * 0.1, fill=cols[i]) for i, (x, y) in enumerate(spots)]
        if not piece:
            t += [circle(cx + r * 0.1, cy - r * lift * 0.8, r * 0.24, fill="#FFC2E8",
                         **outline(sw * 0.8)),
                  glint(cx + r * 0.02, cy - r * lift * 0.86, r * 0.06)]
    elif name == "caramel":
        t += drizzle(cx, cy, r, "#B8651E", sw, lift, 0.5, ((-0.5, 0.4), (0.15, 0.55), (0.6, 0.3)))
        if not piece:
            x, y, k = cx + r * 0.08, cy - r * lift * 0.8, r * 0.22
            t += [place([rect(-k, -k, 2 * k, 2 * k, rx=k * 0.4, fill="#D98A3A", **outline(sw * 0.8)),
                         rect(-k * 0.6, -k * 0.6, k * 1.2, k * 0.5, rx=k * 0.25, fill="#F2B866")],
                        x, y, 1.0, 12)]
    elif name == "lemon":
        t += specks([(cx - r * 0.45, cy - r * 0.35, 30), (cx + r * 0.45, cy - r * 0.5, -30),
                     (cx + r * 0.05, cy - r * 0.2, 0)], 3.2, 1.8, "#F2C200")
        if not piece:
            t += lemon_wheel(cx + r * 0.1, cy - r * lift * 0.8, r * 0.36, sw * 0.8, 15)
    elif name == "cookie":
        t += chips([(cx - r * 0.5, cy - r * 0.45, 10), (cx + r * 0.35, cy - r * 0.7, 40),
                    (cx + r * 0.05, cy - r * 0.25, -30), (cx + r * 0.6, cy - r * 0.2, 70),
                    (cx - r * 0.15, cy - r * 0.85, 20), (cx - r * 0.72, cy - r * 0.08, 0)],
                   "#3A2A33", r * 0.13)
        if not piece:
            cx2, cy2 = cx + r * 0.3, cy - r * lift * 0.78
            cr = r * 0.34
            t += [place([circle(0, 0, cr, fill="#3A2A33", **outline(sw * 0.8)),
                         *dots([(cr * 0.62 * math.cos(i * math.pi / 4),
                                 cr * 0.62 * math.sin(i * math.pi / 4)) for i in range(8)],
                               cr * 0.09, "#5A4650"),
                         circle(0, 0, cr * 0.2, fill="#5A4650")],
                        cx2, cy2, 1.0, -20)]
    elif name == "cherry":
        t += specks([(cx - r * 0.45, cy - r * 0.35, 0), (cx + r * 0.45, cy - r * 0.5, 0),
                     (cx, cy - r * 0.2, 0)], 2.8, 2.8, "#B81E3C")
        if not piece:
            t += cherry_top(cx, cy - r * lift * 0.86, r * 0.2, sw * 0.9, "#B81E3C")
    elif name == "coconut":
        t += [rect(x - 3.5, y - 1.3, 7, 2.6, rx=1.3, fill="#E7DCCF",
                   transform="rotate(%s %s %s)" % (num(a), num(x), num(y)))
              for x, y, a in ((cx - r * 0.5, cy - r * 0.4, 20), (cx + r * 0.42, cy - r * 0.6, -30),
                              (cx + r * 0.05, cy - r * 0.2, 80), (cx - r * 0.12, cy - r * 0.85, -10),
                              (cx + r * 0.65, cy - r * 0.15, 40), (cx - r * 0.72, cy - r * 0.05, -60),
                              (cx + r * 0.2, cy - r * 0.95, 30))]
        if not piece:
            t += [place(coconut_chunk(sw / 0.55), cx + r * 0.14, cy - r * lift * 0.8, 0.55, -12)]
    elif name == "grape":
        t += specks([(cx - r * 0.45, cy - r * 0.35, 0), (cx + r * 0.45, cy - r * 0.5, 0),
                     (cx, cy - r * 0.2, 0)], 3, 3, "#8646C2")
        if not piece:
            t += mini_grapes(cx, cy - r * lift * 0.92, r * 0.1, sw)
    elif name == "rainbow":
        t += sprinkles([(cx - r * 0.45, cy - r * 0.6, 30), (cx + r * 0.35, cy - r * 0.8, -40),
                        (cx + r * 0.1, cy - r * 0.3, 70), (cx - r * 0.1, cy - r * 1.0, 0),
                        (cx + r * 0.62, cy - r * 0.3, 20), (cx - r * 0.65, cy - r * 0.2, -70)],
                       [WHITE])
    return t


CONTAINERS = {
    # name: ("cone",) or ("cup", cup colour, stripe colour) or ("coconut",)
    "strawberry": ("cone",), "chocolate": ("cone",), "vanilla": ("cone",),
    "mint": ("cup", "#FF8FB8", WHITE, "#FF6FA5"),
    "blueberry": ("cup", "#FFD23F", WHITE, "#FFB81F"),
    "mango": ("cup", "#5CC3F5", WHITE, "#3AA8E0"), "pistachio": ("cone",), "bubblegum": ("cone",),
    "caramel": ("cup", "#FF7E7E", WHITE, "#F25C66"),
    "lemon": ("cup", "#A979F0", WHITE, "#8E5BDF"),
    "cookie": ("cone",), "cherry": ("cup", "#6FDB9A", WHITE, "#45C27A"), "coconut": ("coconut",),
    "grape": ("cup", "#FFB347", WHITE, "#FF9B1F"), "rainbow": ("cone",),
}


def icecream_icon(name, colour, sw):
    kind = CONTAINERS[name]
    r, lift = 36, 1.4
    items = []
    if kind[0] == "cone":
        cy = -2
        cone = waffle_cone(cy, r * 0.78, 58, sw)
    elif kind[0] == "cup":
        cy = 12
        cone = paper_cup(cy, r * 0.92, 52, sw, kind[1], kind[2], kind[3])
    else:
        cy = 10
        cone = coconut_bowl(cy + 2, r * 1.02, sw)
    if kind[0] == "cone":
        items += cone
    body = scoop(cx=0, cy=cy, r=r, colour=colour, sw=sw, lift=lift, shine=False)
    items += body
    if name == "rainbow":
        items += rainbow_fill(0, cy, r, lift, RAINBOW)
        items.append(path(scoop_d(0, cy, r, lift), fill="none", **outline(sw)))
    items += toppings(name, 0, cy, r, sw, lift)
    if kind[0] != "cone":
        items += cone
    items.append(highlight(-r * 0.5, cy - r * 0.72, r * 0.15, r * 0.27, 35))
    return items


def icecream_piece(name, colour, sw):
    """A round blob of the flavour with a melted lip."""
    r, lift, cy = 40, 1.5, 22
    items = scoop(0, cy, r, colour, sw, lift, drip=2, bumps=4, shine=False)
    if name == "rainbow":
        items += rainbow_fill(0, cy, r, lift, RAINBOW)
        items.append(path(scoop_d(0, cy, r, lift, 4, 2), fill="none", **outline(sw)))
    items += toppings(name, 0, cy, r, sw, lift, piece=True)
    items.append(highlight(-r * 0.45, cy - r * 0.8, r * 0.16, r * 0.28, 35))
    return items


# ==========================================================================
# Fruits
# ==========================================================================

PEAR = "#B5DB4C"
PEAR_DARK = "#8DBA2E"
CHERRY = "#E3243B"
GRAPE = "#9B59D0"
GRAPE_DARK = "#7A3DB0"
KIWI_SKIN = "#A8743F"
KIWI_SKIN_DARK = "#7E5128"
KIWI = "#8BCB3C"
KIWI_CORE = "#EAF7C4"
PINEAPPLE = "#FFC83D"
PINEAPPLE_DARK = "#E39B12"
MELON_RIND = "#3FAE55"
MELON_WHITE = "#D8F5B0"
MELON = "#FF4F64"
BLUEBERRY = "#4F6FE3"
BLUEBERRY_DARK = "#2C3F9E"
MANGO = "#FFB627"
MANGO_BLUSH = "#FF6F4F"
PEACH = "#FFB38A"
PEACH_BLUSH = "#FF7F7F"
FLESH = "#FFF4D6"        # apple and pear flesh
PIP = "#5E3322"


def stalk(p, c, q, sw, colour=BROWN):
    d = quad(p, c, q)
    return [line(d, PLUM, sw * 2.6), line(d, colour, sw * 0.9)]


def banana(sw):
    """A plump banana lying like a smile, stalk up on the right."""
    cx, cy, rad = 0.0, -44.0, 56.0

    def spine(t, off):
        a = math.radians(158 - 130 * t)
        return (cx + off * math.cos(a), cy + off * math.sin(a))

    def half(t):
        return 3 + 16 * math.sin(math.pi * t) ** 0.6

    ts = [i / 10 for i in range(11)]
    body = [spine(t, rad + half(t)) for t in ts] + [spine(t, rad - half(t)) for t in ts[-2:0:-1]]
    ridge = [spine(t, rad + 4) for t in (0.14, 0.3, 0.5, 0.7, 0.86)]
    tip = spine(1, rad)
    end = (tip[0] + 6, tip[1] - 16)
    items = [line(seg(tip, end), PLUM, sw * 3.4), line(seg(tip, end), "#9C8A3A", sw * 1.4),
             path(smooth_d(body), fill=YELLOW, **outline(sw)),
             line(smooth_d(ridge, closed=False), YELLOW_DARK, sw * 0.7),
             circle(*spine(0, rad), sw * 0.9, fill=PLUM),
             highlight(-22, 12, 12, 4.5, 25)]
    return [place(items, 5, 8, 0.86, -14)]


def pear(sw):
    pts = [(0, -36), (10, -33), (15, -18), (27, 0), (35, 20), (29, 40), (0, 50), (-29, 40),
           (-35, 20), (-27, 0), (-15, -18), (-10, -33)]
    items = stalk((0, -34), (0, -44), (5, -50), sw)
    items += [leaf(3, -44, 26, 9, -20, sw),
              path(smooth_d(pts), fill=PEAR, **outline(sw))]
    items += dots([(12, 10), (20, 28), (4, 36), (-8, 22), (-18, 34), (8, -14)], 1.8, PEAR_DARK)
    items.append(highlight(-16, 12, 7, 13, 15))
    return items


def cherries(sw):
    items = stalk((-18, 6), (-14, -24), (4, -44), sw, "#6BAF3C")
    items += stalk((18, 12), (10, -20), (4, -44), sw, "#6BAF3C")
    items += [leaf(4, -44, 28, 10, -15, sw),
              circle(-18, 24, 21, fill=CHERRY, **outline(sw)),
              circle(19, 28, 21, fill=CHERRY, **outline(sw)),
              path(quad((-24, 14), (-18, 10), (-12, 14)), fill="none", stroke=RED_DARK,
                   stroke_width=sw * 0.7, stroke_linecap="round"),
              glint(12, 20, 3.4),
              highlight(-26, 18, 5, 8, 30)]
    return items


GRAPE_SPOTS = [(-33, -20), (-11, -20), (11, -20), (33, -20), (-22, -1), (0, -1), (22, -1),
               (-11, 18), (11, 18), (0, 37)]


def grapes(sw, r=12.5):
    items = stalk((0, -30), (0, -42), (6, -50), sw)
    items.append(leaf(2, -40, 28, 10, -150, sw))
    items += merged([(circle_d(x, y, r), GRAPE) for x, y in GRAPE_SPOTS], sw)
    for x, y in GRAPE_SPOTS:
        items.append(path("M%s A%s %s 0 0 0 %s" % (pt((x - r * 0.7, y + r * 0.7)), num(r), num(r),
                                                   pt((x + r * 0.7, y + r * 0.7))),
                          fill="none", stroke=GRAPE_DARK, stroke_width=sw * 0.7,
                          stroke_linecap="round"))
    items += [glint(x + r * 0.35, y - r * 0.35, r * 0.2) for x, y in GRAPE_SPOTS[1:]]
    items.append(highlight(-36, -24, 4, 6, 30))
    return items


def kiwi_face(rx, ry, sw, seeds=10):
    """A kiwi cut across: brown rim, green flesh, pale core, ring of seeds."""
    items = [ellipse(0, 0, rx, ry, fill=KIWI_SKIN, **outline(sw)),
             ellipse(0, 0, rx * 0.84, ry * 0.84, fill=KIWI),
             ellipse(0, 0, rx * 0.3, ry * 0.3, fill=KIWI_CORE)]
    for i in range(seeds):
        a = 2 * math.pi * i / seeds
        x, y = rx * 0.5 * math.cos(a), ry * 0.5 * math.sin(a)
        items.append(ellipse(x, y, rx * 0.045 + 0.6, rx * 0.085 + 0.8, fill=PLUM,
                             transform="rotate(%s %s %s)" % (num(math.degrees(a) + 90), num(x),
                                                             num(y))))
    for i in range(seeds):
        a = 2 * math.pi * (i + 0.5) / seeds
        items.append(line(seg((rx * 0.34 * math.cos(a), ry * 0.34 * math.sin(a)),
                              (rx * 0.72 * math.cos(a), ry * 0.72 * math.sin(a))),
                          KIWI_CORE, rx * 0.04 + 0.5, 0.7))
    return items


def kiwi(sw):
    whole = [ellipse(0, 0, 28, 38, fill=KIWI_SKIN, **outline(sw))]
    whole += dots([(-10, -20), (6, -26), (12, -8), (-14, 2), (4, 10), (-6, 24), (14, 18)],
                  1.8, KIWI_SKIN_DARK)
    return [place(whole, -16, -10, 1.0, -25),
            highlight(-28, -24, 5, 10, -25),
            place(kiwi_face(30, 32, sw), 16, 16)]


def pineapple(sw):
    body_pts = ellipse_pts(0, 16, 30, 35, 36)
    crown = []
    for rot, ln, w in ((-150, 30, 7), (-30, 30, 7), (-125, 36, 8), (-55, 36, 8), (-90, 40, 9)):
        crown.append(place([path(leaf_d(ln, w), fill=LEAF, **outline(sw))], 0, -16, 1.0, rot))
    items = crown
    items.append(polygon(body_pts, fill=PINEAPPLE, **outline(sw)))
    for i in range(-5, 6):
        x = i * 13
        for lean in (1, -1):
            strip = [(x - 1.4, -22), (x + 1.4, -22), (x + 1.4 + lean * 70, 56),
                     (x - 1.4 + lean * 70, 56)]
            items += clipped(strip, body_pts, fill=PINEAPPLE_DARK)
    items.append(polygon(body_pts, fill="none", **outline(sw)))
    items.append(highlight(-14, 0, 6, 12, 15))
    return items


def melon_wedge(sw, seeds=True, spread=30, radius=90, apex=-44):
    """A watermelon wedge, point up, rind along the bottom curve."""
    def fan(r):
        pts = [(0, apex)]
        for i in range(13):
            a = math.radians(90 - spread + 2 * spread * i / 12)
            pts.append((r * math.cos(a), apex + r * math.sin(a)))
        return pts
    outer = fan(radius)
    items = [path(rounded_poly_d(outer, 6), fill=MELON_RIND, **outline(sw))]
    items += clipped(fan(radius - 9), rounded_poly_points(outer, 6), fill=MELON_WHITE)
    items += clipped(fan(radius - 14), rounded_poly_points(outer, 6), fill=MELON)
    if seeds:
        k = radius / 90.0
        items += specks([(0, apex + 30 * k, 0), (-11 * k, apex + 52 * k, 12), (11 * k, apex + 52 * k, -12),
                         (-22 * k, apex + 72 * k, 18), (0, apex + 70 * k, 0),
                         (22 * k, apex + 72 * k, -18)], 2.4 * k + 0.6, 4 * k + 0.8, PLUM)
    items.append(path(rounded_poly_d(outer, 6), fill="none", **outline(sw)))
    items.append(highlight(-12 * radius / 90, apex + 44 * radius / 90, 4, 12 * radius / 90, 20))
    return items


def blueberry(r, sw, colour=BLUEBERRY, shade=BLUEBERRY_DARK):
    return [circle(0, 0, r, fill=colour, **outline(sw)),
            path(rounded_poly_d(star_points(0, -r * 0.35, 5, r * 0.36, r * 0.15), 0.8), fill=shade),
            circle(0, -r * 0.35, r * 0.1, fill=PLUM)]


def blueberries(sw):
    items = [leaf(-6, -20, 30, 10, -130, sw)]
    items += [place(blueberry(22, sw), -20, 14), place(blueberry(22, sw), 22, 18),
              place(blueberry(21, sw), 2, -16, 1.0, 15)]
    items += [glint(-26, 8, 3), glint(16, 12, 3)]
    items.append(highlight(-7, -22, 4, 7, 30))
    return items


def mango(sw):
    pts = rot_pts([(0, -44), (22, -36), (34, -12), (34, 16), (20, 40), (0, 48), (-20, 40),
                   (-32, 18), (-32, -14), (-20, -36)], 28)
    shape = smooth_points(pts)
    items = stalk((14, -38), (18, -46), (24, -50), sw)
    items.append(leaf(20, -44, 30, 10, -10, sw, "#44B85C"))
    items.append(path(smooth_d(pts), fill=MANGO, **outline(sw)))
    items += clipped(ellipse_pts(20, -22, 30, 24, 28, 30), shape, fill=MANGO_BLUSH)
    items += clipped(ellipse_pts(26, -28, 18, 13, 24, 30), shape, fill="#FF5248")
    items.append(path(smooth_d(pts), fill="none", **outline(sw)))
    items.append(highlight(-14, 10, 6, 14, 25))
    return items


def peach(sw):
    pts = [(0, -30), (20, -40), (40, -22), (42, 6), (28, 34), (0, 44), (-28, 34), (-42, 6),
           (-40, -22), (-20, -40)]
    items = [path(smooth_d(pts), fill=PEACH, **outline(sw))]
    items += clipped(ellipse_pts(18, -4, 30, 38, 28), smooth_points(pts), fill=PEACH_BLUSH)
    items.append(path(smooth_d(pts), fill="none", **outline(sw)))
    items.append(line("M0 -28 C10 -10 8 14 -4 34", PEACH_BLUSH, sw * 0.9))
    items += stalk((0, -30), (0, -38), (2, -44), sw)
    items.append(leaf(2, -40, 30, 10, -20, sw))
    items.append(highlight(-22, -10, 6, 11, 25))
    return items


# --- fruit pieces --------------------------------------------------------


def strawberry_slice(sw):
    outer = "M0 -30 C30 -46 50 -20 42 6 C34 30 14 48 0 50 C-14 48 -34 30 -42 6 C-50 -20 -30 -46 0 -30 Z"
    inner = "M0 -20 C22 -34 38 -14 31 6 C25 24 10 38 0 39 C-10 38 -25 24 -31 6 C-38 -14 -22 -34 0 -20 Z"
    return [path(outer, fill=RED, **outline(sw)), path(inner, fill="#FF9AA6"),
            path("M0 -16 C10 -22 18 -12 14 2 C10 16 4 24 0 26 C-4 24 -10 16 -14 2 C-18 -12 -10 -22 0 -16 Z",
                 fill="#FFE3E7"),
            line("M0 -10 L0 22", "#FF9AA6", sw * 0.8),
            highlight(-24, -14, 6, 10, 35)]


def banana_coin(sw):
    return [circle(0, 0, 42, fill="#F7D858", **outline(sw)),
            circle(0, 0, 35, fill="#FFF4C8"),
            circle(0, 0, 16, fill="#FBE79E")]+ specks([(0, -7, 0), (6, 4, 120), (-6, 4, 240)],
                                                    2.6, 4.2, "#9C7A3A") + [
            highlight(-16, -18, 8, 12, 40)]


def apple_half(sw):
    """An apple cut top to bottom: red skin rim, cream flesh, pips in the core."""
    inner = ("M0 -22 C15 -35 39 -29 39 -4 C39 22 20 38 0 34 "
             "C-20 38 -39 22 -39 -4 C-39 -29 -15 -35 0 -22 Z")
    return (stalk((0, -28), (0, -40), (6, -46), sw) +
            [path(g.APPLE_D, fill=RED, **outline(sw)), path(inner, fill=FLESH),
             ellipse(0, 4, 11, 17, fill="#F6E3A8"),
             path("M-6 8 Q-4 -6 -1 8 Q-3 12 -6 8 Z", fill=PIP),
             path("M1 8 Q4 -6 6 8 Q3 12 1 8 Z", fill=PIP),
             highlight(-22, -8, 6, 11, 20)])


def pear_slice(sw):
    pts = [(0, -38), (12, -34), (16, -18), (28, 0), (36, 20), (30, 40), (0, 48), (-30, 40),
           (-36, 20), (-28, 0), (-16, -18), (-12, -34)]
    inner = [(x * 0.84, y * 0.84 + 2) for x, y in pts]
    return [path(smooth_d(pts), fill=PEAR, **outline(sw)), path(smooth_d(inner), fill=FLESH),
            ellipse(0, 20, 12, 14, fill="#F2E4B4"),
            path("M-5 24 Q-3 10 -1 24 Z", fill=PIP), path("M1 24 Q3 10 5 24 Z", fill=PIP),
            line("M0 6 L0 -30", "#E8D9A0", sw * 0.7),
            highlight(-16, 10, 5, 12, 15)]


def cherry_piece(sw):
    return (stalk((2, -12), (6, -36), (20, -46), sw, "#6BAF3C") +
            [leaf(18, -44, 22, 8, -10, sw), circle(0, 14, 32, fill=CHERRY, **outline(sw)),
             path(quad((-8, -2), (0, -8), (8, -2)), fill="none", stroke=RED_DARK,
                  stroke_width=sw * 0.8, stroke_linecap="round"),
             highlight(-13, 5, 6, 10, 30)])


def grape_piece(sw):
    return (stalk((0, -34), (0, -42), (6, -48), sw) +
            [ellipse(0, 6, 34, 38, fill=GRAPE, **outline(sw)),
             path("M-22 26 A30 34 0 0 0 22 26", fill="none", stroke=GRAPE_DARK,
                  stroke_width=sw * 1.1, stroke_linecap="round"),
             highlight(-13, -8, 7, 12, 30)])


def kiwi_piece(sw):
    return kiwi_face(44, 44, sw, seeds=9) + [highlight(-20, -24, 10, 5, -40)]


def pineapple_ring(sw):
    """A ring of pineapple; the hole is left open."""
    r_out, r_in = 44, 13
    mid, width = (r_out + r_in) / 2, r_out - r_in
    items = [circle(0, 0, mid, fill="none", stroke="#FFD94A", stroke_width=width),
             circle(0, 0, r_out - 3, fill="none", stroke="#F2B62E", stroke_width=6)]
    for i in range(12):
        a = math.radians(i * 30 + 15)
        items.append(line(seg((19 * math.cos(a), 19 * math.sin(a)),
                              (34 * math.cos(a), 34 * math.sin(a))), "#F2B62E", sw * 0.7))
    items += [circle(0, 0, r_out, fill="none", **outline(sw)),
              circle(0, 0, r_in, fill="none", **outline(sw)),
              path("M%s A%s %s 0 0 1 %s" % (pt((-mid * math.cos(math.radians(20)), -mid * math.sin(math.radians(20)))),
                                            num(mid), num(mid),
                                            pt((-mid * math.cos(math.radians(70)), -mid * math.sin(math.radians(70))))),
                   fill="none", stroke=WHITE, stroke_opacity=HIGHLIGHT_OPACITY, stroke_width=9,
                   stroke_linecap="round")]
    return items


def melon_chunk(sw):
    cube, d, _, hexa, mid = hex_cube(44, "#FF6B7D", MELON, "#E23A52", sw)
    items = cube
    items += clipped([(-60, 22), (60, 22), (60, 60), (-60, 60)],
                     rounded_poly_points(hexa, 44 * 0.28), fill=MELON_RIND)
    items += clipped([(-60, 16), (60, 16), (60, 22), (-60, 22)],
                     rounded_poly_points(hexa, 44 * 0.28), fill=MELON_WHITE)
    items += specks([(-4, -22, 70), (14, -20, 110), (-20, 2, 10), (22, 4, -10)], 2.6, 4.6, PLUM)
    items += cube_edges(hexa, mid, sw, WHITE, 0.5, 0.5)
    items.append(path(d, fill="none", **outline(sw)))
    items.append(highlight(-12, -26, 10, 5, 30))
    return items


def blueberry_piece(sw):
    return blueberry(42, sw) + [highlight(-20, 8, 7, 12, 30)]


def mango_cube(sw):
    cube, d, _, hexa, mid = hex_cube(44, "#FFC94A", "#FFAA1F", "#F08A10", sw)
    return cube + cube_edges(hexa, mid, sw, WHITE, 0.6) + [
        path(d, fill="none", **outline(sw)), highlight(-14, -24, 10, 5, 30)]


def orange_wheel(sw):
    return g.orange_slice(sw)


FRUITS = [
    # name, icon, piece, icon and piece nudges (px) to centre them
    ("strawberry", g.strawberry, strawberry_slice, (0, -2), (0, -3)),
    ("banana", banana, banana_coin, (0, 0), (0, 0)),
    ("orange", g.orange, orange_wheel, (0, 5.5), (0, 0)),
    ("apple", g.apple, apple_half, (0, 7), (0, 1.5)),
    ("pear", pear, pear_slice, (0, 2), (0, -2)),
    ("cherry", cherries, cherry_piece, (-1, 2.5), (-2, 1)),
    ("grapes", grapes, grape_piece, (0, 2), (0, 1.5)),
    ("kiwi", kiwi, kiwi_piece, (0, -1), (0, 0)),
    ("pineapple", pineapple, pineapple_ring, (0, 3), (0, 0)),
    ("watermelon", melon_wedge, melon_chunk, (0, -3), (0, 0)),
    ("blueberry", blueberries, blueberry_piece, (-1, 1.5), (0, 0)),
    ("mango", mango, mango_cube, (-6.5, 4), (0, 0)),
]


# ==========================================================================
# Juices: a bottle or jar showing the juice, its fruit on the label
# ==========================================================================

# name, liquid colour (also tints the blender), container, cap colour, label fruit
JUICES = [
    ("orange", "#FF9A1F", "carton", None, g.orange),
    ("apple", "#C8E05A", "bottle", RED, g.apple),
    ("strawberry", "#FF4D6D", "jar", "#4CC46A", g.strawberry),
    ("grape", "#9B4FD1", "milk", "#FFD23F", grapes),
    ("lemon", "#FFF06A", "bottle", "#4FC3F7", g.lemon),
    ("kiwi", "#78C043", "jar", "#A0653A", lambda sw: kiwi_face(42, 42, sw, seeds=9)),
    ("watermelon", "#FF7A8C", "carton", None, lambda sw: melon_wedge(sw, True, 32, 84, -40)),
    ("pineapple", "#FFD03A", "milk", "#4CC46A", pineapple),
    ("blueberry", "#4E63D9", "bottle", "#FFD23F", blueberries),
    ("peach", "#FFB08A", "carton", None, peach),
    ("cherry", "#C4163F", "jar", "#FFD23F", cherries),
    ("mango", "#FFB21C", "milk", "#FF7EB6", mango),
]


def shrink(points, cx, cy, dx, dy):
    """Pull a convex outline in by about dx sideways and dy up/down."""
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    hw, hh = (max(xs) - min(xs)) / 2, (max(ys) - min(ys)) / 2
    return [(cx + (x - cx) * (hw - dx) / hw, cy + (y - cy) * (hh - dy) / hh) for x, y in points]


def liquid(body_pts, level, colour, sw):
    """Juice filling the convex `body_pts` from `level` down, with a lit surface."""
    cy = (min(p[1] for p in body_pts) + max(p[1] for p in body_pts)) / 2
    inner = shrink(body_pts, 0, cy, sw * 1.25, sw * 1.1)
    items = clipped([(-60, level), (60, level), (60, 80), (-60, 80)], inner, fill=colour)
    items += clipped([(-60, level), (60, level), (60, level + 4), (-60, level + 4)], inner,
                     fill=mix(colour, WHITE, 0.4))
    items += [circle(x, level + y, r, fill=WHITE, fill_opacity=0.5)
              for x, y, r in ((14, 10, 2.6), (19, 18, 1.8), (-15, 52, 2.2))]
    return items


def fruit_label(fruit, x, y, r, sw):
    k = r * 0.8 / 50
    return [circle(x, y, r, fill=WHITE, **outline(sw * 0.8)),
            place(fruit(sw * 0.75 / k), x, y + r * 0.04, k)]


def cap(x, y, w, h, colour, sw):
    shade = mix(colour, PLUM, 0.22)
    items = [rect(x, y, w, h, rx=h * 0.35, fill=colour, **outline(sw))]
    items += [line(seg((x + w * t, y + h * 0.3), (x + w * t, y + h * 0.7)), shade, sw * 0.7)
              for t in (0.25, 0.5, 0.75)]
    return items


# glass outline, its corner rounding, the convex part juice fills, juice level,
# cap (x, y, w, h), label (x, y, r), highlight stripe (x, y, h)
BOTTLES = {
    "bottle": ([(-10, -34), (10, -34), (10, -22), (28, -4), (28, 52), (-28, 52), (-28, -4),
                (-10, -22)], 9, [(-28, -4), (28, -4), (28, 52), (-28, 52)], 0,
               (-13, -50, 26, 18), (0, 28, 17), (-22, 4, 38)),
    "milk": ([(-18, -30), (18, -30), (18, -22), (33, -8), (33, 50), (-33, 50), (-33, -8),
              (-18, -22)], 12, [(-33, -8), (33, -8), (33, 50), (-33, 50)], -6,
             (-22, -46, 44, 18), (0, 22, 19), (-26, 2, 38)),
    "jar": ([(-30, -24), (30, -24), (31, 52), (-31, 52)], 12,
            [(-30, -24), (30, -24), (31, 52), (-31, 52)], -12,
            (-26, -36, 52, 15), (0, 22, 19), (-24, -4, 44)),
}


def juice_bottle(colour, kind, cap_colour, fruit, sw):
    glass, rr, body, level, (cx, cy, cw, ch), (lx, ly, lr), (hx, hy, hh) = BOTTLES[kind]
    items = []
    if kind == "jar":     # a striped straw poking out through the lid
        straw = "M8 -30 L13 -46 L27 -50"
        items += [line(straw, PLUM, sw * 4.4), line(straw, WHITE, sw * 2.4),
                  line("M10 -37 L11.3 -41", "#FF5A6A", sw * 2.4),
                  line("M19 -48.2 L23 -49.1", "#FF5A6A", sw * 2.4)]
    items.append(path(rounded_poly_d(glass, rr), fill=GLASS, **outline(sw)))
    items += liquid(rounded_poly_points(body, rr), level, colour, sw)
    items.append(path(rounded_poly_d(glass, rr), fill="none", **outline(sw)))
    items += cap(cx, cy, cw, ch, cap_colour, sw)
    items.append(rect(hx, hy, 5.5, hh, rx=2.75, fill=WHITE, fill_opacity=HIGHLIGHT_OPACITY))
    items += fruit_label(fruit, lx, ly, lr, sw)
    return items


def juice_carton(colour, fruit, sw):
    """A gable-top carton printed with a wave of the juice and its fruit."""
    front = [(-28, -8), (14, -8), (14, 54), (-28, 54)]
    side = [(14, -8), (31, -18), (31, 44), (14, 54)]
    gable = [(14, -8), (31, -18), (23, -37)]
    roof = [(-28, -8), (14, -8), (23, -37), (-19, -37)]
    fin = [(-19, -37), (23, -37), (23, -46), (-19, -46)]
    dark = mix(colour, PLUM, 0.2)
    front_poly = rounded_poly_points(front, 5)
    side_poly = rounded_poly_points(side, 5)
    items = [path(rounded_poly_d(side, 5), fill=CREAM_SHADE, **outline(sw))]
    items += clipped([(10, 34), (40, 22), (40, 70), (10, 70)], side_poly, fill=dark)
    items.append(path(rounded_poly_d(side, 5), fill="none", **outline(sw)))
    items += [path(rounded_poly_d(gable, 4), fill=CREAM_SHADE, **outline(sw)),
              path(rounded_poly_d(fin, 3), fill=dark, **outline(sw)),
              path(rounded_poly_d(front, 5), fill=CREAM, **outline(sw))]
    items += clipped(wave_band(-32, 18, 36, 70, 2.6, 21, 0.0), front_poly, fill=colour)
    items.append(path(rounded_poly_d(front, 5), fill="none", **outline(sw)))
    items.append(path(rounded_poly_d(roof, 4), fill=colour, **outline(sw)))
    items.append(highlight(-8, -23, 11, 4, -4))
    items += fruit_label(fruit, -7, 18, 17, sw)
    return items


def juice_icon(colour, kind, cap_colour, fruit, sw):
    if kind == "carton":
        return [place(juice_carton(colour, fruit, sw), -1.5, -4.3)]
    dy = {"bottle": -1.2, "milk": -1.8, "jar": 2.2}[kind]
    return [place(juice_bottle(colour, kind, cap_colour, fruit, sw), 0, dy)]


# ==========================================================================
# Ice
# ==========================================================================

ICE_TINTS = {   # top, left and right face colours
    "clear": (ICE, ICE_SIDE, ICE_SHADE),
    "blue": ("#9FD6FF", "#68B8F7", "#3F98E8"),
    "mint": ("#C8F8E4", "#8EEAC6", "#55D2A5"),
    "pink": ("#FFD9EC", "#FFB0D5", "#FF86BE"),
}


def cube_ice(sw, tint="clear", size=44, tilt=-8, shine=True):
    top, left, right = ICE_TINTS[tint]
    faces, d, _, hexa, mid = hex_cube(size, top, left, right, sw, tilt=tilt)
    items = faces + cube_edges(hexa, mid, sw, WHITE, 0.85)
    items.append(path(d, fill="none", **outline(sw)))
    if shine:
        a = lerp(hexa[5], hexa[4], 0.25)
        items.append(highlight(a[0] + size * 0.2, a[1] + size * 0.12, size * 0.1, size * 0.26, -8))
    return items


def extruded(top_pts, depth, top, side, sw, rounding):
    """A flat shape with thickness: side copies stepped along `depth`, one outline."""
    steps = 6
    shapes = [(rounded_poly_d(move_pts(top_pts, depth[0] * k / steps, depth[1] * k / steps),
                              rounding), side) for k in range(steps, 0, -1)]
    shapes.append((rounded_poly_d(top_pts, rounding), top))
    items = merged(shapes, sw)
    items.append(path(rounded_poly_d(top_pts, rounding), fill="none", stroke=PLUM,
                      stroke_width=sw * 0.55, stroke_opacity=0.5, stroke_linejoin="round"))
    return items


def star_ice(sw, r=42):
    pts = star_points(-3, -4, 5, r, r * 0.52)
    items = extruded(pts, (5, 8), ICE, ICE_SHADE, sw, r * 0.12)
    for i in range(0, 10, 2):
        items.append(line(seg((-3, -4), lerp((-3, -4), pts[i], 0.6)), WHITE, sw * 0.55, 0.85))
    items.append(highlight(-17, -11, r * 0.09, r * 0.2, 35))
    return items


def heart_pts(k, cx=0.0, cy=0.0, n=36):
    out = []
    for i in range(n):
        t = 2 * math.pi * i / n
        x = 16 * math.sin(t) ** 3
        y = -(13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t))
        out.append((cx + k * x, cy + k * y))
    return out


def heart_ice(sw, k=2.6):
    pts = heart_pts(k, -3, -2)
    items = extruded(pts, (5, 8), "#E4F6FF", "#9AD7F7", sw, 2)
    items.append(line(quad((-3 - 5 * k, -2 - 3 * k), (-3 - 2 * k, -2 + 2 * k), (-3, -2 + 6 * k)),
                      WHITE, sw * 0.55, 0.85))
    items.append(highlight(-3 - 8.5 * k, -2 - 4 * k, 2.2 * k, 4 * k, 40))
    return items


def ball_ice(sw, r=42):
    base = ellipse_pts(0, 0, r, r, 40)
    items = [circle(0, 0, r, fill=ICE_SHADE, **outline(sw))]
    items += clipped(ellipse_pts(-r * 0.1, -r * 0.12, r * 0.86, r * 0.84, 40), base, fill=ICE_SIDE)
    items += clipped(ellipse_pts(-r * 0.22, -r * 0.26, r * 0.64, r * 0.6, 36), base, fill=ICE)
    items.append(path("M%s A%s %s 0 0 0 %s" % (pt((r * 0.72, r * 0.06)), num(r * 0.72),
                                               num(r * 0.72), pt((r * 0.06, r * 0.72))),
                      fill="none", stroke=WHITE, stroke_opacity=0.8, stroke_width=sw * 0.6,
                      stroke_linecap="round"))
    items.append(circle(0, 0, r, fill="none", **outline(sw)))
    items.append(highlight(-r * 0.38, -r * 0.4, r * 0.2, r * 0.12, -40))
    return items


SHARDS = [  # a heap: centre, size, rotation, corner count
    (4, -34, 13, 15, 4), (-10, -16, 16, 40, 5), (16, -14, 15, -10, 4),
    (-28, 2, 15, -30, 4), (2, 4, 17, 5, 5), (28, 6, 15, 30, 4),
    (-34, 26, 15, 10, 5), (-10, 26, 17, -20, 4), (14, 28, 16, 60, 5), (37, 27, 13, 20, 4),
]


def shard(cx, cy, r, rot, n, sw):
    pts = []
    for i in range(n):
        a = math.radians(rot + 360.0 * i / n)
        k = 1.0 if i % 2 == 0 else 0.78
        pts.append((cx + r * k * math.cos(a), cy + r * k * math.sin(a) * 0.9))
    poly = rounded_poly_points(pts, r * 0.28)
    items = [path(rounded_poly_d(pts, r * 0.28), fill=ICE, **outline(sw))]
    items += clipped([(cx - 2 * r, cy + r * 0.15), (cx + 2 * r, cy - r * 0.3),
                      (cx + 2 * r, cy + 2 * r), (cx - 2 * r, cy + 2 * r)], poly, fill=ICE_SIDE)
    items.append(path(rounded_poly_d(pts, r * 0.28), fill="none", **outline(sw)))
    return items


def crushed_ice(sw, shards=SHARDS):
    items = []
    for cx, cy, r, rot, n in shards:
        items += shard(cx, cy, r, rot, n, sw)
    x, y, r = shards[-3][0], shards[-3][1], shards[-3][2]
    items.append(highlight(x - r * 0.3, y - r * 0.35, r * 0.35, r * 0.18, -20))
    return items


def raspberry(sw, r=6.5):
    spots = [(-r, -r * 1.6), (r, -r * 1.6), (-r * 1.9, 0), (0, 0), (r * 1.9, 0),
             (-r, r * 1.6), (r, r * 1.6), (0, r * 3)]
    items = merged([(circle_d(x, y, r), "#F0305A") for x, y in spots], sw * 0.7)
    items += [circle(x - r * 0.3, y - r * 0.3, r * 0.25, fill="#FF8FA8") for x, y in spots]
    items += [leaf(0, -r * 2.2, r * 2.4, r * 0.9, a, sw * 0.7) for a in (-150, -90, -30)]
    return items


def berry_cube(sw, size=44, tilt=-8):
    top, left, right = ICE_TINTS["clear"]
    faces, d, _, hexa, mid = hex_cube(size, top, left, right, sw, tilt=tilt)
    veil, _, _, _, _ = hex_cube(size, top, left, right, sw, opacity=0.45, tilt=tilt)
    k = size / 44.0
    items = faces + [place(raspberry(sw / k), 1 * k, 2 * k, k, 12)] + veil
    items += cube_edges(hexa, mid, sw, WHITE, 0.85)
    items.append(path(d, fill="none", **outline(sw)))
    a = lerp(hexa[5], hexa[4], 0.25)
    items.append(highlight(a[0] + size * 0.2, a[1] + size * 0.12, size * 0.1, size * 0.26, -8))
    return items


ICES = [
    # name, icon, piece
    ("cube", lambda sw: cube_ice(sw), lambda sw: cube_ice(sw, size=46, tilt=6)),
    ("crushed", crushed_ice,
     lambda sw: crushed_ice(sw, [(2, -18, 25, 40, 4), (-20, 14, 27, 10, 5), (20, 13, 26, -20, 4)])),
    ("star", lambda sw: [place(star_ice(sw), 0, 3)], lambda sw: [place(star_ice(sw, 46), 0, 2)]),
    ("heart", lambda sw: [place(heart_ice(sw), 0, -8)],
     lambda sw: [place(heart_ice(sw, 2.55), 0, -4)]),
    ("round", ball_ice, lambda sw: ball_ice(sw, 44)),
    ("blue", lambda sw: cube_ice(sw, "blue"), lambda sw: cube_ice(sw, "blue", 46, 6)),
    ("mint", lambda sw: cube_ice(sw, "mint"), lambda sw: cube_ice(sw, "mint", 46, 6)),
    ("pink", lambda sw: cube_ice(sw, "pink"), lambda sw: cube_ice(sw, "pink", 46, 6)),
    ("berry", berry_cube, lambda sw: berry_cube(sw, 46, 6)),
]


# ==========================================================================
# Nuts
# ==========================================================================

WALNUT = "#D9A866"
WALNUT_DARK = "#A8733C"
CASHEW = "#F7D392"
CASHEW_DARK = "#D9A85C"
PISTACHIO_SHELL = "#EBD6A8"
PISTACHIO = "#93C83E"
PECAN = "#9A4F2C"
PECAN_DARK = "#6A3118"
MACADAMIA = "#F8E7C2"
MACADAMIA_SHELL = "#7A4A2A"
BRAZIL = "#6E4428"
BRAZIL_LIGHT = "#A8724A"
CHESTNUT = "#93401F"
CHESTNUT_BASE = "#EED2A2"
PINE = "#F8DB9C"


def walnut(sw):
    """A whole walnut in its wrinkly shell, seam down the middle."""
    pts = []
    for i in range(20):
        a = 2 * math.pi * i / 20
        r = 40 + (2.2 if i % 2 else -1.2)
        pts.append((r * 0.92 * math.cos(a), 2 + r * math.sin(a)))
    items = [path(smooth_d(pts), fill=WALNUT, **outline(sw))]
    for d in ("M-8 -30 Q-18 -22 -12 -12 Q-4 -4 -14 6 Q-24 16 -12 26",
              "M-24 -22 Q-32 -10 -26 0", "M-30 8 Q-26 20 -20 30",
              "M10 -28 Q20 -20 14 -10 Q8 0 18 8", "M26 -14 Q32 -4 26 6",
              "M12 18 Q20 26 28 20", "M14 34 Q6 30 10 22"):
        items.append(line(d, WALNUT_DARK, sw * 0.7))
    items.append(line("M0 -36 Q4 2 0 42", PLUM, sw * 0.9))
    items.append(path(smooth_d(pts), fill="none", **outline(sw)))
    items.append(path("M-2 -38 Q0 -46 4 -46 Q6 -40 2 -36 Z", fill=WALNUT_DARK, **outline(sw * 0.7)))
    items.append(highlight(-20, -18, 5, 9, 30))
    return items


def cashew(sw):
    """A fat crescent."""
    cx, cy, rad = 6.0, -6.0, 28.0

    def spine(t, off):
        a = math.radians(200 - 250 * t)
        return (cx + off * math.cos(a), cy - off * math.sin(a))

    def half(t):
        return 6 + 12 * min(1.0, 3.2 * min(t, 1 - t)) ** 0.5

    ts = [i / 14 for i in range(15)]
    body = [spine(t, rad + half(t)) for t in ts] + [spine(t, rad - half(t)) for t in ts[::-1]]
    items = [path(smooth_d(body), fill=CASHEW, **outline(sw)),
             line(smooth_d([spine(t, rad + 5) for t in (0.2, 0.4, 0.6, 0.8)], closed=False),
                  CASHEW_DARK, sw * 0.7),
             highlight(*spine(0.28, rad + 6), 4, 8, -40)]
    return [place(items, -9, 13, 1.0, 8)]


def pistachio(sw):
    """A beige shell split open at the top, the green nut peeping out."""
    shell = ellipse_pts(0, 0, 30, 42, 36)
    items = [polygon(shell, fill=PISTACHIO_SHELL, **outline(sw))]
    nut = "M-2 -34 C18 -30 20 2 8 18 C-2 8 -8 -14 -2 -34 Z"
    items.append(path(nut, fill=PISTACHIO, **outline(sw * 0.8)))
    items.append(path("M10 -26 C16 -16 16 -4 12 6 C8 -4 6 -16 10 -26 Z", fill="#B04E86"))
    items.append(path("M-4 -38 C-14 -16 -10 12 8 22", fill="none", **outline(sw)))
    items += [line(d, "#C9AE78", sw * 0.6) for d in ("M-18 -10 Q-16 10 -6 24",
                                                     "M-22 6 Q-18 22 -10 30")]
    items.append(polygon(shell, fill="none", **outline(sw)))
    items.append(highlight(-17, -14, 4, 9, 15))
    return [place(items, 0, 0, 1.0, 28)]


def pecan(sw):
    """A shelled pecan half: long, dark and grooved."""
    pts = [(0, -48), (14, -40), (22, -20), (24, 4), (20, 28), (10, 44), (0, 48), (-10, 44),
           (-20, 28), (-24, 4), (-22, -20), (-14, -40)]
    shape = smooth_points(pts)
    items = [path(smooth_d(pts), fill=PECAN, **outline(sw))]
    for x, lean in ((-12, -1), (12, 1)):
        items += clipped([(x - 5, -50), (x + 5, -50), (x + 5 + lean * 2, 50), (x - 5 + lean * 2, 50)],
                         shape, fill="#B86A3E")
    for y in (-28, -10, 8, 26):
        items.append(line(quad((-20, y), (-11, y + 5), (-3, y)), PECAN_DARK, sw * 0.7))
        items.append(line(quad((3, y), (11, y + 5), (20, y)), PECAN_DARK, sw * 0.7))
    items.append(line("M0 -44 L0 44", PECAN_DARK, sw * 0.9))
    items.append(path(smooth_d(pts), fill="none", **outline(sw)))
    items.append(highlight(-13, -26, 3.5, 8, 10))
    return [place(items, 0, 0, 1.0, 35)]


def macadamia(sw):
    """A round, creamy nut sitting in its cracked brown shell."""
    ball = [circle(0, -6, 32, fill=MACADAMIA, **outline(sw)),
            path("M-10 -30 Q-2 -34 8 -32", fill="none", stroke="#E6CD98", stroke_width=sw * 0.7,
                 stroke_linecap="round"),
            highlight(-13, -18, 7, 10, 30)]
    cup = [(-40, 2), (-32, -4), (-24, 4), (-14, -4), (-4, 4), (6, -4), (16, 4), (26, -4),
           (34, 4), (40, 2)]
    bowl = "M%s " % pt(cup[0]) + " ".join("L" + pt(p) for p in cup[1:]) + \
        " C40 30 22 44 0 44 C-22 44 -40 30 -40 2 Z"
    shell = [path(bowl, fill=MACADAMIA_SHELL, **outline(sw)),
             line("M-26 22 Q-14 34 4 36", "#A06A44", sw * 0.7)]
    return [place(ball + shell, 0, -3)]


def brazil_nut(sw):
    """A long three-sided wedge: dark skin with a lighter ridge."""
    pts = [(-44, 10), (-30, -10), (0, -24), (30, -22), (46, -8), (40, 10), (10, 22), (-24, 24)]
    shape = smooth_points(pts)
    items = [path(smooth_d(pts), fill=BRAZIL, **outline(sw))]
    items += clipped([(-50, -2), (0, -16), (50, -14), (50, -40), (-50, -40)], shape, fill=BRAZIL_LIGHT)
    items.append(line("M-40 2 Q-10 -12 44 -12", PLUM, sw * 0.6, 0.6))
    items += [line(d, "#5A3420", sw * 0.6) for d in ("M-18 10 Q-6 6 8 10", "M10 4 Q22 2 32 4")]
    items.append(path(smooth_d(pts), fill="none", **outline(sw)))
    items.append(highlight(-4, -14, 10, 3, -12))
    return [place(items, -2, 0, 1.0, -28)]


def chestnut(sw):
    """Glossy, round-shouldered, with a pale flat bottom and a little tip."""
    pts = [(0, -42), (10, -34), (30, -20), (40, 4), (36, 30), (0, 40), (-36, 30), (-40, 4),
           (-30, -20), (-10, -34)]
    shape = smooth_points(pts)
    items = [path(smooth_d(pts), fill=CHESTNUT, **outline(sw))]
    items += clipped(wave_band(-50, 50, 20, 60, 2, 22, 0.5), shape, fill=CHESTNUT_BASE)
    items.append(path("M-4 -42 Q0 -52 6 -48 Q4 -42 3 -40 Z", fill=CHESTNUT_BASE, **outline(sw * 0.7)))
    items += [dots([(-14, 30), (0, 32), (14, 30), (-6, 26), (8, 26)], 1.6, "#C9A874")][0]
    items.append(path(smooth_d(pts), fill="none", **outline(sw)))
    items.append(highlight(-18, -10, 7, 13, 25))
    return [place(items, 0, 4)]


def coconut_half(sw):
    """Half a coconut: hairy brown shell, a thick ring of white flesh."""
    shell = "M-44 -6 A44 42 0 0 0 44 -6 Z"
    items = [path(shell, fill="#8A5530", **outline(sw))]
    items += [line(seg(p, q), "#B57A45", sw * 0.7)
              for p, q in (((-34, 6), (-26, 10)), ((-16, 20), (-8, 22)), ((4, 28), (12, 26)),
                           ((22, 16), (30, 12)), ((-28, 22), (-20, 26)), ((8, 12), (16, 12)),
                           ((-4, 6), (4, 8)), ((28, 28), (32, 24)))]
    items += [ellipse(0, -6, 44, 15, fill=WHITE, **outline(sw)),
              ellipse(0, -5, 33, 9, fill="#EFE6D6"),
              path("M-33 -5 A33 9 0 0 1 33 -5", fill="none", stroke="#D9CBB2",
                   stroke_width=sw * 0.8),
              highlight(-24, 14, 9, 5, -25)]
    return [place(items, 0, -8)]


def coconut_piece(sw):
    return [place(coconut_chunk(sw / 1.3), 0, 12, 1.3, -12)]


def pine_nut(x, y, rot, sw, k=1.0):
    pts = [(0, -14), (6, -7), (7, 4), (0, 14), (-7, 4), (-6, -7)]
    return [place([path(smooth_d(pts), fill=PINE, **outline(sw / k)),
                   path("M-2 -11 Q0 -15 2 -11 Q0 -9 -2 -11 Z", fill="#C98E52")],
                  x, y, k, rot)]


def pine_nuts(sw):
    items = []
    for x, y, rot in ((-24, -14, -40), (4, -26, 10), (28, -8, 50), (-16, 16, -100),
                      (12, 12, 70), (-2, 36, 160), (34, 28, 110)):
        items += pine_nut(x, y, rot, sw, 1.25)
    items.append(highlight(-2, 8, 2.5, 6, 70))
    return [place(items, -7, -5)]


def single_pine_nuts(sw):
    return pine_nut(-14, 0, -25, sw, 2.1) + pine_nut(18, 4, 30, sw, 2.1) + [
        highlight(-22, -10, 3, 8, -25)]


NUTS = [
    # name, icon, piece
    ("almond", lambda sw: [place(g.almond(sw / 1.15), 0, 4, 1.15, 24)],
     lambda sw: [place(g.almond(sw / 1.2), 0, 4, 1.2, 24)]),
    ("hazelnut", lambda sw: [place(g.hazelnut(sw / 1.2), 0, 3, 1.2)],
     lambda sw: [place(g.hazelnut(sw / 1.25), 0, 3, 1.25)]),
    ("walnut", walnut, walnut),
    ("peanut", lambda sw: [place(g.peanut(sw / 1.05), 0, 0, 1.05, 35)],
     lambda sw: [place(g.peanut(sw / 1.05), 0, 0, 1.05, 35)]),
    ("cashew", cashew, cashew),
    ("pistachio", pistachio, pistachio),
    ("pecan", pecan, pecan),
    ("macadamia", macadamia, macadamia),
    ("brazil", brazil_nut, brazil_nut),
    ("chestnut", chestnut, chestnut),
    ("coconut", coconut_half, coconut_piece),
    ("pinenuts", pine_nuts, single_pine_nuts),
]


# ==========================================================================
# Vegetables
# ==========================================================================

TOMATO = "#FF4B3E"
TOMATO_DARK = "#D9302A"
BEET = "#B0245E"
BEET_LIGHT = "#D9588F"
CELERY = "#A6DB6E"
CELERY_DARK = "#79B947"
PUMPKIN = "#FF8A1F"
PUMPKIN_DARK = "#E0680A"
AVOCADO_SKIN = "#3F7A2E"
AVOCADO_RIM = "#B2D65A"
AVOCADO = "#E6F2A2"
PIT = "#9A5B30"
BROCCOLI = "#4CB050"
BROCCOLI_DARK = "#2F8A3E"
BROCCOLI_STEM = "#A8D983"
PEPPER = "#FFC928"
PEPPER_DARK = "#F2A516"
STEM = "#5FA83A"
KALE = "#2F8C76"
KALE_LIGHT = "#8FD1B8"
ZUCCHINI = "#2F7A3A"
ZUCCHINI_LIGHT = "#6FB35E"
ZUCCHINI_FLESH = "#F4F0C4"


def pill_d(length, width):
    """A pill lying along x, centred on (0, 0)."""
    r = width / 2
    return "M%s L%s A%s %s 0 0 1 %s L%s A%s %s 0 0 1 %s Z" % (
        pt((-length / 2 + r, -r)), pt((length / 2 - r, -r)), num(r), num(r),
        pt((length / 2 - r, r)), pt((-length / 2 + r, r)), num(r), num(r),
        pt((-length / 2 + r, -r)))


def carrot(sw):
    return [place(g.carrot(sw / 0.94), -5, 5, 0.94, 32)]


def cucumber(sw):
    body = [path(pill_d(100, 32), fill=CUCUMBER, **outline(sw))]
    body += [line(seg((-36, -5), (30, -5)), "#6CC874", sw * 1.2)]
    body += dots([(-30, 7), (-16, 10), (-2, 7), (12, 10), (26, 7), (-24, -9), (6, -10), (34, -2)],
                 1.8, "#2A8A42")
    body.append(path("M50 -4 L55 -4 L55 4 L50 4", fill="none", **outline(sw)))
    body.append(highlight(-20, -9, 14, 3.5))
    return [place([place(body, -10, -10, 1.0, -40), place(g.cucumber_slice(sw / 0.9), 26, 26, 0.9)],
                  0, 0, 0.95)]


def spinach(sw):
    return [place(g.spinach_leaf(sw / 0.78), -18, 6, 0.78, -28),
            place(g.spinach_leaf(sw / 0.78), 20, 8, 0.78, 26),
            place(g.spinach_leaf(sw / 0.86), 0, -2, 0.86, 0)]


def tomato(sw):
    body = ellipse_pts(0, 6, 44, 39, 40)
    items = [polygon(body, fill=TOMATO, **outline(sw)),
             line("M-18 -22 Q-30 6 -14 34", TOMATO_DARK, sw * 0.8, 0.6),
             line("M18 -22 Q30 6 14 34", TOMATO_DARK, sw * 0.8, 0.6),
             path(rounded_poly_d(star_points(0, -30, 5, 22, 7, rot=90, squash=0.5), 2.5),
                  fill=LEAF, **outline(sw)),
             line("M0 -32 Q0 -40 5 -46", PLUM, sw * 3),
             line("M0 -32 Q0 -40 5 -46", LEAF_DARK, sw * 1.2),
             highlight(-22, -8, 8, 12, 35)]
    return [place(items, 0, 4)]


def beetroot(sw):
    pts = [(0, -24), (24, -18), (34, 2), (26, 24), (10, 38), (2, 54), (-4, 38), (-26, 24),
           (-34, 2), (-24, -18)]
    items = []
    for rot, ln in ((-120, 40), (-60, 40), (-90, 46)):
        a = math.radians(rot)
        x1, y1 = ln * 0.36 * math.cos(a), -22 + ln * 0.36 * math.sin(a)
        items += [line(seg((0, -20), (x1, y1)), PLUM, sw * 3), line(seg((0, -20), (x1, y1)), BEET, sw * 1.2)]
        items.append(leaf(x1, y1, ln * 0.5, 12, rot, sw, "#4CC46A"))
    items.append(path(smooth_d(pts), fill=BEET, **outline(sw)))
    items += [line(d, BEET_LIGHT, sw * 0.7) for d in ("M-20 4 Q-22 16 -14 24", "M18 -6 Q22 4 20 12")]
    items.append(highlight(-16, -6, 6, 10, 30))
    return [place(items, 0, 4, 0.9)]


def celery(sw):
    items = []
    for rot, dx in ((-16, -14), (14, 14), (0, 0)):
        stalk_items = [leaf(0, -42, 22, 8, a, sw, "#5CC65C") for a in (-130, -90, -50)]
        stalk_items.append(path(g.rounded_poly_d([(-9, -44), (9, -44), (7, 46), (-7, 46)], 7),
                                fill=CELERY, **outline(sw)))
        stalk_items += [line(seg((x, -36), (x * 0.8, 38)), CELERY_DARK, sw * 0.6) for x in (-3.5, 3.5)]
        items.append(place(stalk_items, dx, 9, 0.94, rot))
    items.append(highlight(-4, -10, 2.5, 12))
    return items


def pumpkin(sw):
    lobes = [(-24, 8, 20, 30), (24, 8, 20, 30), (-12, 8, 22, 34), (12, 8, 22, 34), (0, 8, 20, 36)]
    items = [leaf(6, -28, 26, 9, -20, sw),
             line("M-4 -26 Q-6 -40 2 -44", PLUM, sw * 4.2),
             line("M-4 -26 Q-6 -40 2 -44", "#7C8F3A", sw * 2.2)]
    items += merged([(poly_d(ellipse_pts(x, y, rx, ry, 32)), PUMPKIN) for x, y, rx, ry in lobes], sw)
    items += [line(d, PUMPKIN_DARK, sw * 0.8) for d in
              ("M-10 -22 Q-20 8 -10 38", "M10 -22 Q20 8 10 38", "M-28 -16 Q-40 8 -28 32",
               "M28 -16 Q40 8 28 32")]
    items.append(highlight(-22, -4, 5, 11, 15))
    return [place(items, 0, 4, 1.08)]


def avocado(sw):
    pts = [(0, -44), (16, -36), (24, -12), (36, 16), (30, 40), (0, 50), (-30, 40), (-36, 16),
           (-24, -12), (-16, -36)]
    pts = [(x, y - 2) for x, y in pts]
    rim = [(x * 0.86, y * 0.88 + 2) for x, y in pts]
    flesh = [(x * 0.76, y * 0.8 + 3) for x, y in pts]
    items = [path(smooth_d(pts), fill=AVOCADO_SKIN, **outline(sw)),
             path(smooth_d(rim), fill=AVOCADO_RIM), path(smooth_d(flesh), fill=AVOCADO),
             circle(0, 18, 16, fill=PIT, **outline(sw)),
             glint(-5, 12, 3.5),
             highlight(-14, -10, 5, 11, 20)]
    return [place(items, 6, -1, 1.0, 18)]


BROCCOLI_BUDS = [(-26, -8, 17), (26, -8, 17), (-14, -26, 19), (14, -26, 19), (0, -12, 20),
                 (-30, 12, 12), (30, 12, 12)]


def broccoli(sw, buds=BROCCOLI_BUDS, stem_w=13):
    items = [path(g.rounded_poly_d([(-stem_w, 0), (stem_w, 0), (stem_w * 0.7, 46),
                                    (-stem_w * 0.7, 46)], 6), fill=BROCCOLI_STEM, **outline(sw)),
             line("M-6 6 L-18 14", PLUM, sw * 3.6), line("M-6 6 L-18 14", BROCCOLI_STEM, sw * 1.6),
             line("M6 6 L18 14", PLUM, sw * 3.6), line("M6 6 L18 14", BROCCOLI_STEM, sw * 1.6)]
    items += merged([(poly_d(ellipse_pts(x, y, r, r, 28)), BROCCOLI) for x, y, r in buds], sw)
    for x, y, r in buds:
        items += dots([(x - r * 0.3, y + r * 0.2), (x + r * 0.35, y - r * 0.1),
                       (x + r * 0.05, y + r * 0.5)], r * 0.12, BROCCOLI_DARK)
    items.append(line("M-4 18 L-3 40", "#86BF5E", sw * 0.7))
    items.append(highlight(-18, -30, 5, 8, 30))
    return items


def pepper(sw):
    pts = [(0, -28), (18, -32), (34, -22), (40, 0), (36, 26), (22, 44), (10, 38), (0, 44),
           (-10, 38), (-22, 44), (-36, 26), (-40, 0), (-34, -22), (-18, -32)]
    items = [path(smooth_d(pts), fill=PEPPER, **outline(sw))]
    items += [line(d, PEPPER_DARK, sw * 0.8) for d in ("M-12 -18 Q-16 10 -10 36",
                                                       "M12 -18 Q16 10 10 36")]
    items += [path("M-14 -28 Q0 -20 14 -28 Q8 -36 0 -36 Q-8 -36 -14 -28 Z", fill=STEM,
                   **outline(sw)),
              line("M0 -32 Q0 -44 10 -48", PLUM, sw * 4.2),
              line("M0 -32 Q0 -44 10 -48", STEM, sw * 2.2),
              highlight(-24, -6, 5, 13, 12)]
    return [place(items, 0, 5)]


def frilly(rx, ry, bumps, amp, cy=0.0):
    pts = []
    n = bumps * 2
    for i in range(n):
        a = 2 * math.pi * i / n
        k = 1 + (amp if i % 2 == 0 else -amp * 0.4)
        pts.append((rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    return pts


def kale(sw, rx=26, ry=44):
    pts = frilly(rx, ry, 14, 0.12)
    items = [line("M0 %s L0 %s" % (num(ry * 0.8), num(ry * 1.15)), PLUM, sw * 3.4),
             line("M0 %s L0 %s" % (num(ry * 0.8), num(ry * 1.15)), KALE_LIGHT, sw * 1.4),
             path(smooth_d(pts, tension=0.22), fill=KALE, **outline(sw)),
             line("M0 %s Q2 0 0 %s" % (num(ry * 0.85), num(-ry * 0.8)), KALE_LIGHT, sw * 1.0)]
    for y in (-ry * 0.5, -ry * 0.15, ry * 0.2, ry * 0.5):
        for side in (-1, 1):
            items.append(line(quad((0, y + 4), (side * rx * 0.35, y), (side * rx * 0.7, y - 6)),
                              KALE_LIGHT, sw * 0.6))
    items.append(highlight(-rx * 0.45, -ry * 0.35, 3.5, 8, 20))
    return items


def kale_bunch(sw):
    return [place([place(kale(sw), -16, 0, 1.0, -24), place(kale(sw), 16, 0, 1.0, 22),
                   place(kale(sw, 24, 46), 0, -4)], 0, 0, 0.93)]


def zucchini(sw):
    body = [path(pill_d(104, 30), fill=ZUCCHINI, **outline(sw))]
    for y in (-7, 0, 7):
        body.append(line(seg((-38, y), (36, y * 1.1)), ZUCCHINI_LIGHT, sw * 0.7, 0.85))
    body += [path("M52 -8 L60 -6 L60 6 L52 8 Z", fill="#9CB54A", **outline(sw)),
             ellipse(-50, 0, 3, 6, fill="#C8D86A", **outline(sw * 0.6)),
             highlight(-10, -8, 18, 3)]
    return [place(body, -3, -2, 1.0, 40)]


# --- vegetable pieces ------------------------------------------------------


def carrot_coin(sw):
    return [circle(0, 0, 40, fill=ORANGE, **outline(sw)), circle(0, 0, 26, fill=ORANGE_FLESH),
            circle(0, 0, 12, fill="#FFD98A"),
            *[line(seg((14 * math.cos(a), 14 * math.sin(a)), (23 * math.cos(a), 23 * math.sin(a))),
                   "#FFB23A", sw * 0.7) for a in [math.radians(i * 60 + 15) for i in range(6)]],
            highlight(-16, -18, 9, 5, -40)]


def tomato_slice(sw):
    items = [circle(0, 0, 42, fill=TOMATO, **outline(sw)), circle(0, 0, 35, fill="#FF7A64")]
    for i in range(3):
        a = math.radians(i * 120 - 90)
        x, y = 17 * math.cos(a), 17 * math.sin(a)
        items.append(ellipse(x, y, 9, 12, fill="#FFC09E",
                             transform="rotate(%s %s %s)" % (num(i * 120), num(x), num(y))))
        items += specks([(x - 3, y, i * 120), (x + 3, y + 1, i * 120)], 1.8, 3, "#F2D36B")
    items.append(circle(0, 0, 6, fill=TOMATO))
    items.append(highlight(-18, -20, 9, 5, -40))
    return items


def beet_slice(sw):
    return [circle(0, 0, 40, fill="#8E1C4D", **outline(sw)), circle(0, 0, 34, fill=BEET),
            circle(0, 0, 24, fill="none", stroke=BEET_LIGHT, stroke_width=sw * 1.1),
            circle(0, 0, 12, fill="none", stroke=BEET_LIGHT, stroke_width=sw * 1.1),
            highlight(-16, -18, 9, 5, -40)]


def celery_piece(sw):
    """A short length of stalk, its cut end towards us."""
    items = [path(pill_d(70, 30), fill=CELERY, **outline(sw))]
    items += [line(seg((-22, y), (30, y)), CELERY_DARK, sw * 0.7) for y in (-5, 5)]
    items += [ellipse(-24, 0, 9, 14, fill="#D6F0B4", **outline(sw * 0.8)),
              highlight(4, -9, 14, 3)]
    return [place(items, 0, 0, 1.3, -35)]


def pumpkin_cube(sw):
    cube, d, shape, hexa, mid = hex_cube(44, "#FFB347", PUMPKIN, PUMPKIN_DARK, sw)
    items = cube + clipped([(-60, 30), (60, 30), (60, 60), (-60, 60)], shape, fill="#E96F12")
    return items + cube_edges(hexa, mid, sw, WHITE, 0.6) + [
        path(d, fill="none", **outline(sw)), highlight(-14, -24, 10, 5, 30)]


def broccoli_piece(sw):
    return [place(broccoli(sw / 1.1, [(-16, -10, 17), (16, -10, 17), (0, -18, 19)], 11),
                  0, -4, 1.1)]


def pepper_ring(sw):
    """A ring cut across the pepper: a wavy yellow band round an open middle."""
    pts = [(0, -36), (22, -36), (38, -14), (36, 14), (18, 34), (0, 30), (-18, 34), (-36, 14),
           (-38, -14), (-22, -36)]
    ring = smooth_d(pts)
    return [path(ring, fill="none", stroke=PLUM, stroke_width=sw * 2 + 11, stroke_linejoin="round"),
            path(ring, fill="none", stroke=PEPPER, stroke_width=11, stroke_linejoin="round"),
            path(smooth_d([(x * 1.05, y * 1.05) for x, y in pts]), fill="none",
                 stroke=PEPPER_DARK, stroke_width=sw * 0.6, stroke_opacity=0.7),
            path("M-26 -22 Q-16 -32 0 -32", fill="none", stroke=WHITE,
                 stroke_opacity=HIGHLIGHT_OPACITY, stroke_width=5, stroke_linecap="round")]


def kale_piece(sw):
    return [place(kale(sw / 1.05, 30, 40), 0, -2, 1.05, 30)]


def zucchini_slice(sw):
    items = [circle(0, 0, 40, fill=ZUCCHINI, **outline(sw)), circle(0, 0, 33, fill=ZUCCHINI_FLESH),
             circle(0, 0, 17, fill="none", stroke="#E4DE9C", stroke_width=sw * 0.9)]
    for i in range(6):
        a = math.radians(i * 60)
        items.append(ellipse(10 * math.cos(a), 10 * math.sin(a), 1.8, 3.2, fill="#D9CF7E",
                             transform="rotate(%s %s %s)" % (num(i * 60 + 90), num(10 * math.cos(a)),
                                                             num(10 * math.sin(a)))))
    items.append(highlight(-16, -18, 9, 5, -40))
    return items


VEGETABLES = [
    # name, icon, piece
    ("carrot", carrot, carrot_coin),
    ("cucumber", cucumber, lambda sw: [place(g.cucumber_slice(sw / 1.5), 0, 0, 1.5)]),
    ("spinach", spinach, lambda sw: [place(g.spinach_leaf(sw / 0.98), 0, -2, 0.98, 20)]),
    ("tomato", tomato, tomato_slice),
    ("beetroot", beetroot, beet_slice),
    ("celery", celery, celery_piece),
    ("pumpkin", pumpkin, pumpkin_cube),
    ("avocado", avocado, lambda sw: [place(avocado(sw / 0.95), -4, 0, 0.95)]),
    ("broccoli", lambda sw: [place(broccoli(sw), 0, 2)], broccoli_piece),
    ("pepper", pepper, pepper_ring),
    ("kale", kale_bunch, kale_piece),
    ("zucchini", zucchini, zucchini_slice),
]


# ==========================================================================
# Registry and writing
# ==========================================================================

ITEMS = []   # (category, file stem, size, draw function(sw) -> items, scale, (dx, dy) in pixels)


def add(category, index, name, icon, piece=None, icon_scale=1.2, piece_scale=0.44,
        icon_off=(0, 0), piece_off=(0, 0)):
    stem = "%02d_%s" % (index, name)
    ITEMS.append((category, stem, ICON, icon, icon_scale, icon_off))
    if piece:
        ITEMS.append((category, stem + "_piece", PIECE, piece, piece_scale, piece_off))


def register():
    for i, (name, colour, dy) in enumerate(ICECREAMS):
        add("icecream", i, name,
            lambda sw, n=name, c=colour: icecream_icon(n, c, sw),
            lambda sw, n=name, c=colour: icecream_piece(n, c, sw),
            icon_scale=1.12, icon_off=(0, dy), piece_scale=0.5, piece_off=(0, -3.5))
    for i, (name, icon, piece, off, piece_off) in enumerate(FRUITS):
        add("fruits", i, name, icon, piece, icon_off=off, piece_off=piece_off)
    for i, (name, icon, piece) in enumerate(ICES):
        add("ice", i, name, icon, piece)
    for i, (name, icon, piece) in enumerate(NUTS):
        add("nuts", i, name, icon, piece)
    for i, (name, icon, piece) in enumerate(VEGETABLES):
        add("vegetables", i, name, icon, piece)
    for i, (name, colour, kind, cap, fruit) in enumerate(JUICES):
        add("juice", i, name, lambda sw, a=(colour, kind, cap, fruit): juice_icon(*a, sw),
            icon_scale=1.14)


def juice_colours():
    return [colour for _, colour, _, _, _ in JUICES]


def render(size, fn, scale, off):
    sw = OUTLINE_SHARE * size / scale
    doc = Doc(size, size)
    doc.add(place(fn(sw), size / 2 + off[0], size / 2 + off[1], scale))
    return doc.text()


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=OUT, help="output folder (default content/art/items)")
    args = ap.parse_args()
    register()
    ok = True
    for category, stem, size, fn, scale, off in ITEMS:
        svg = render(size, fn, scale, off)
        nbytes, problems = g.write_svg(args.out, os.path.join(category, stem), svg)
        ok = ok and not problems
        print("%-40s %3dx%-3d %6d B %s" % (category + "/" + stem + ".svg", size, size, nbytes,
                                            "; ".join(problems)))
    dest = os.path.join(args.out, "juice", "colors.json")
    with open(dest, "w", encoding="utf-8", newline="\n") as f:
        f.write(json.dumps(juice_colours()) + "\n")
    print("juice/colors.json")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
