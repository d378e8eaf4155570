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

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import gen_art as g  # noqa: E402
from gen_art import (  # noqa: E402
    PLUM, WHITE, CREAM, CREAM_SHADE, HIGHLIGHT_OPACITY,
    RED, RED_DARK, ORANGE, ORANGE_DARK, ORANGE_FLESH, ORANGE_PITH, LEMON, YELLOW,
    YELLOW_DARK, LEAF, LEAF_DARK, BROWN, SEED, GLASS,
    WOOD, WOOD_DARK, NUT, NUT_DARK, NUT_LIGHT, PEANUT, PEANUT_DARK,
    ICE, ICE_SIDE, ICE_SHADE, CUCUMBER, SPINACH,
    num, pt, outline, circle, ellipse, rect, path, polygon, group, place, mix,
    highlight, Doc, lerp, rounded_poly_d, rounded_poly_points, smooth_d, smooth_points,
    circle_d, star_points, clip_convex, clipped, wave_band, leaf, sparkle_d,
)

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


def poly_d(points):
    return "M" + " L".join(pt(p) for p in points) + " Z"


def rot_pts(points, deg, cx=0.0, cy=0.0):
    a = math.radians(deg)
    ca, sa = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * ca - (y - cy) * sa, cy + (x - cx) * sa + (y - cy) * ca)
            for x, y in points]


def move_pts(points, dx, dy):
    return [(x + dx, y + dy) for x, y in points]


def ellipse_pts(cx, cy, rx, ry, n=28, rot=0.0):
    pts = [(cx + rx * math.cos(2 * math.pi * i / n), cy + ry * math.sin(2 * math.pi * i / n))
           for i in range(n)]
    return rot_pts(pts, rot, cx, cy) if rot else pts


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
ICECREAMS = [
    ("strawberry", "#FF8FAB"),
    ("chocolate", CHOC),
    ("vanilla", "#FFF0C2"),
    ("mint", "#86E8C0"),
    ("blueberry", "#8C93F2"),
    ("mango", "#FFB23F"),
    ("pistachio", "#BFD67A"),
    ("bubblegum", "#FF6FCF"),
    ("caramel", "#E4A05A"),
    ("lemon", "#FFF07A"),
    ("cookie", "#F4EFEA"),
    ("cherry", "#E8415A"),
    ("coconut", WHITE),
    ("grape", "#B27AE8"),
    ("rainbow", "#FF8FAB"),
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
            cube, d, _, hx, md = hex_cube(r * 0.34, "#FFC94A", "#FF9F1C", "#F08A10", sw)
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
            t += [circle(cx, cy - r * lift * 0.74, r * 0.12, fill="#FFE2A8")]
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
                         circle(0, 0, cr * 0.62, fill="none", stroke="#5A4650",
                                stroke_width=sw * 0.6, stroke_dasharray="%s %s" % (
                                    num(cr * 0.3), num(cr * 0.25))),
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
            t += [place(coconut_chunk(sw / 0.42), cx + r * 0.12, cy - r * lift * 0.84, 0.42, -12)]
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
# Registry and writing
# ==========================================================================

ITEMS = []   # (category, file stem, size, draw function(sw) -> items, scale, dx, dy)


def add(category, index, name, icon, piece=None, icon_scale=1.2, piece_scale=0.44,
        icon_off=(0, 0), piece_off=(0, 0)):
    stem = "%02d_%s" % (index, name)
    ITEMS.append((category, stem, ICON, icon, icon_scale, icon_off))
    if piece:
        ITEMS.append((category, stem + "_piece", PIECE, piece, piece_scale, piece_off))


def register():
    for i, (name, colour) in enumerate(ICECREAMS):
        add("icecream", i, name,
            lambda sw, n=name, c=colour: icecream_icon(n, c, sw),
            lambda sw, n=name, c=colour: icecream_piece(n, c, sw),
            icon_scale=1.12, icon_off=(0, 4), piece_scale=0.5, piece_off=(0, -1))


def render(size, fn, scale, off):
    sw = OUTLINE_SHARE * size / scale
    doc = Doc(size, size)
    doc.add(place(fn(sw), size / 2 + off[0] * size / ICON, size / 2 + off[1] * size / ICON, scale))
    return doc.text()


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=OUT, help="output folder (default content/art/items)")
    args = ap.parse_args()
    register()
    ok = True
    for category, stem, size, fn, scale, off in ITEMS:
        svg = render(size, fn, scale, off)
        dest = os.path.join(args.out, category, stem + ".svg")
        os.makedirs(os.path.dirname(dest), exist_ok=True)
        with open(dest, "w", encoding="utf-8", newline="\n") as f:
            f.write(svg)
        nbytes = len(svg.encode("utf-8"))
        problems = []
        if nbytes > g.MAX_BYTES:
            problems.append("larger than %d bytes" % g.MAX_BYTES)
        if g.FORBIDDEN.search(svg):
            problems.append("uses an unsupported element")
        ok = ok and not problems
        print("%-40s %3dx%-3d %6d B %s" % (category + "/" + stem + ".svg", size, size, nbytes,
                                            "; ".join(problems)))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
