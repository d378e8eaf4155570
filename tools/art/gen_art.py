#!/usr/bin/env python3
"""Generates the game's vector artwork into content/art/<folder>/<name>.svg.

Usage:  python3 tools/art/gen_art.py [--out DIR]

Standard library only; the output is byte-for-byte identical on every run
(random scatter uses fixed seeds).

The SVGs are kept to the subset that both librsvg and nanosvg (SDL2_image)
draw the same way: paths, rects with rx, circles, ellipses, polygons, groups
with transforms and fill/stroke opacity; colour blends are flat bands.
There is no text, no filter, no mask, no clipPath, no <style> and no <use>:
anything that must stay inside another shape is clipped here, in Python,
before it is written (see clip_convex).
"""

import argparse
import math
import os
import random
import re
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DEFAULT_OUT = os.path.join(ROOT, "content", "art")
MAX_BYTES = 30 * 1024

# --------------------------------------------------------------------------
# Palette
# --------------------------------------------------------------------------

PLUM = "#4A2C5A"          # every outline
PLUM_SOFT = "#7A5A8C"     # thin details on backgrounds
WHITE = "#FFFFFF"
HIGHLIGHT_OPACITY = 0.35  # the one white highlight each object gets
CREAM = "#FFF8EA"
CREAM_SHADE = "#F7E4C8"

PINK = "#FF7EB6"
PINK_DARK = "#E0548F"
PINK_LIGHT = "#FFC2DC"
HOT_PINK = "#FF5FA2"
PURPLE = "#A35BE0"
RED = "#FF5A6A"
RED_DARK = "#D93A52"
ORANGE = "#FF9F1C"
ORANGE_DARK = "#E8800C"
ORANGE_FLESH = "#FFC14D"
ORANGE_PITH = "#FFF1CC"
LEMON = "#FFE14D"
YELLOW = "#FFD23F"
YELLOW_DARK = "#F2A516"
GREEN = "#5CD65C"
GREEN_DARK = "#34A853"
LEAF = "#4CC46A"
LEAF_DARK = "#2E9E4F"
BLUE = "#4FC3F7"
BLUE_DARK = "#2B98D6"
SKY = "#BFEBFF"
TEAL = "#33C9B8"
GOLD = "#FFC93C"
GOLD_DARK = "#E39B12"
GOLD_LIGHT = "#FFE68A"
BROWN = "#A0653A"
SEED = "#FFEFA6"
CHEEK = "#FF8FB1"
GLASS = "#E3F6FF"
METAL = "#D5E1EC"

WOOD = "#F4BE85"
WOOD_DARK = "#DE9C5C"
WOOD_LIGHT = "#FFD9AE"

NUT = "#B8733C"           # hazelnut shell
NUT_DARK = "#8E5228"
NUT_LIGHT = "#E9BE86"     # hazelnut base, almond skin lines
ALMOND = "#D38B52"
PEANUT = "#EFC98E"
PEANUT_DARK = "#CE9C5E"
ICE = "#D4F1FF"
ICE_SIDE = "#A9E1FB"
ICE_SHADE = "#86CFF2"
CUCUMBER = "#3FAE55"
CUCUMBER_FLESH = "#D3F2A4"
CUCUMBER_SEEDS = "#EAF9C8"
SPINACH = "#2F9A57"
SWITCH_OFF = "#CFC6DC"
SWITCH_OFF_DARK = "#B0A5C2"

CURTAIN_DARK = "#A3104A"
CURTAIN_MID = "#C8185A"
CURTAIN_LIGHT = "#E5306F"

# --------------------------------------------------------------------------
# SVG writing
# --------------------------------------------------------------------------


def num(v):
    """Short, stable number text: one decimal at most."""
    v = round(float(v), 1)
    if v == 0:
        v = 0.0
    s = "%.1f" % v
    return s[:-2] if s.endswith(".0") else s


def pt(p):
    return "%s %s" % (num(p[0]), num(p[1]))


def _attrs(kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        if isinstance(v, (int, float)):
            v = num(v)
        out.append('%s="%s"' % (k.rstrip("_").replace("_", "-"), v))
    return " ".join(out)


def el(tag, **kw):
    return "<%s %s/>" % (tag, _attrs(kw))


def outline(sw, colour=PLUM):
    """Style keywords for the standard rounded plum outline."""
    return dict(stroke=colour, stroke_width=sw, stroke_linejoin="round",
                stroke_linecap="round")


def circle(cx, cy, r, **st):
    return el("circle", cx=cx, cy=cy, r=r, **st)


def ellipse(cx, cy, rx, ry, **st):
    return el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, **st)


def rect(x, y, w, h, rx=None, **st):
    return el("rect", x=x, y=y, width=w, height=h, rx=rx, **st)


def path(d, **st):
    return el("path", d=d, **st)


def polygon(points, **st):
    return el("polygon", points=" ".join("%s,%s" % (num(x), num(y))
                                          for x, y in points), **st)


def group(items, transform=None, **st):
    return "<g %s>\n%s\n</g>" % (_attrs(dict(transform=transform, **st)),
                                 "\n".join(items))


def place(items, x, y, scale=1.0, rot=0.0):
    """Put art drawn around (0, 0) at (x, y), rotated (degrees) and scaled."""
    t = "translate(%s %s)" % (num(x), num(y))
    if rot:
        t += " rotate(%s)" % num(rot)
    if scale != 1.0:
        t += " scale(%s)" % ("%.3f" % scale).rstrip("0").rstrip(".")
    return group(items, transform=t)


def mix(c0, c1, t):
    """Colour between two #RRGGBB colours."""
    a = [int(c0[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02X%02X%02X" % tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def vertical_blend(w, h, top, bottom, bands=32):
    """A top-to-bottom colour blend made of flat bands.

    Neighbouring bands are about one colour step apart, so no seams show.
    Flat bands render the same in every rasteriser, unlike gradients
    (nanosvg paints bounding-box gradients wrongly).
    """
    step = h / bands
    return [rect(0, i * step, w, step + 1, fill=mix(top, bottom, i / (bands - 1)))
            for i in range(bands)]


def highlight(cx, cy, rx, ry, rot=0.0):
    """The soft white shine an object gets once."""
    e = ellipse(cx, cy, rx, ry, fill=WHITE, fill_opacity=HIGHLIGHT_OPACITY)
    if rot:
        return group([e], transform="rotate(%s %s %s)" % (num(rot), num(cx), num(cy)))
    return e


class Doc:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.items = []

    def add(self, *items):
        for it in items:
            if isinstance(it, (list, tuple)):
                self.add(*it)
            else:
                self.items.append(it)

    def text(self):
        head = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
                'viewBox="0 0 %d %d">' % (self.w, self.h, self.w, self.h))
        return head + "\n" + "\n".join(self.items) + "\n</svg>\n"


# --------------------------------------------------------------------------
# Point lists (shared by the art scripts)
# --------------------------------------------------------------------------


def poly_d(points, closed=True):
    return "M" + " L".join(pt(p) for p in points) + (" Z" if closed else "")


def rot_pts(points, deg, cx=0.0, cy=0.0):
    a = math.radians(deg)
    ca, sa = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * ca - (y - cy) * sa, cy + (x - cx) * sa + (y - cy) * ca)
            for x, y in points]


def move_pts(points, dx, dy):
    return [(x + dx, y + dy) for x, y in points]


def ellipse_pts(cx, cy, rx, ry, n=24, rot=0.0):
    pts = [(cx + rx * math.cos(2 * math.pi * i / n), cy + ry * math.sin(2 * math.pi * i / n))
           for i in range(n)]
    return rot_pts(pts, rot, cx, cy) if rot else pts


# --------------------------------------------------------------------------
# Geometry
# --------------------------------------------------------------------------


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def toward(p, q, dist):
    dx, dy = q[0] - p[0], q[1] - p[1]
    length = math.hypot(dx, dy) or 1.0
    t = min(dist, 0.45 * length) / length
    return (p[0] + dx * t, p[1] + dy * t)


def rounded_poly_d(points, r):
    """Closed polygon whose corners are rounded off by quadratic curves."""
    n = len(points)
    d = []
    for i in range(n):
        p0, p1, p2 = points[i - 1], points[i], points[(i + 1) % n]
        a, b = toward(p1, p0, r), toward(p1, p2, r)
        d.append(("M" if i == 0 else "L") + pt(a))
        d.append("Q" + pt(p1) + " " + pt(b))
    return " ".join(d) + " Z"


def rounded_poly_points(points, r, steps=6):
    """The outline rounded_poly_d draws, sampled into a polygon."""
    n = len(points)
    out = []
    for i in range(n):
        p0, p1, p2 = points[i - 1], points[i], points[(i + 1) % n]
        a, b = toward(p1, p0, r), toward(p1, p2, r)
        for k in range(steps + 1):
            t = k / steps
            q0, q1 = lerp(a, p1, t), lerp(p1, b, t)
            out.append(lerp(q0, q1, t))
    return out


def smooth_d(points, closed=True, tension=1.0 / 6.0):
    """Catmull-Rom spline through the points, written as cubic Beziers."""
    n = len(points)
    d = ["M" + pt(points[0])]
    last = n if closed else n - 1
    for i in range(last):
        p0 = points[(i - 1) % n] if closed or i > 0 else points[0]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if closed or i + 2 < n else points[-1]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension, p1[1] + (p2[1] - p0[1]) * tension)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension, p2[1] - (p3[1] - p1[1]) * tension)
        d.append("C" + pt(c1) + " " + pt(c2) + " " + pt(p2))
    return " ".join(d) + (" Z" if closed else "")


def smooth_points(points, steps=8, tension=1.0 / 6.0):
    """The closed outline smooth_d draws, sampled into a polygon."""
    n = len(points)
    out = []
    for i in range(n):
        p0, p1, p2, p3 = points[i - 1], points[i], points[(i + 1) % n], points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension, p1[1] + (p2[1] - p0[1]) * tension)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension, p2[1] - (p3[1] - p1[1]) * tension)
        for k in range(steps):
            t = k / steps
            u = 1 - t
            out.append(tuple(u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * e
                             for a, b, c, e in zip(p1, c1, c2, p2)))
    return out


def circle_d(cx, cy, r):
    return "M%s A%s %s 0 1 0 %s A%s %s 0 1 0 %s Z" % (
        pt((cx - r, cy)), num(r), num(r), pt((cx + r, cy)), num(r), num(r),
        pt((cx - r, cy)))


def star_points(cx, cy, n, r_out, r_in, rot=-90.0, squash=1.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + 180.0 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a) * squash))
    return pts


def pill_points(x, y, w, h, steps=14):
    """A horizontal pill (fully rounded ends) as a polygon."""
    r = h / 2.0
    pts = []
    for i in range(steps + 1):
        a = math.pi / 2 + math.pi * i / steps
        pts.append((x + r + r * math.cos(a), y + r + r * math.sin(a)))
    for i in range(steps + 1):
        a = -math.pi / 2 + math.pi * i / steps
        pts.append((x + w - r + r * math.cos(a), y + r + r * math.sin(a)))
    return pts


def _area(poly):
    return 0.5 * sum(poly[i - 1][0] * poly[i][1] - poly[i][0] * poly[i - 1][1]
                     for i in range(len(poly)))


def clip_convex(subject, clip):
    """Sutherland-Hodgman: the part of `subject` inside the convex `clip`."""
    sign = 1.0 if _area(clip) > 0 else -1.0

    def inside(p, a, b):
        return sign * ((b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])) >= 0

    def cut(p, q, a, b):
        x1, y1, x2, y2 = p[0], p[1], q[0], q[1]
        x3, y3, x4, y4 = a[0], a[1], b[0], b[1]
        den = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4)
        if den == 0:
            return q
        t = ((x1 - x3) * (y3 - y4) - (y1 - y3) * (x3 - x4)) / den
        return (x1 + t * (x2 - x1), y1 + t * (y2 - y1))

    out = list(subject)
    for i in range(len(clip)):
        a, b = clip[i - 1], clip[i]
        src, out = out, []
        if not src:
            break
        for j in range(len(src)):
            p, q = src[j - 1], src[j]
            if inside(q, a, b):
                if not inside(p, a, b):
                    out.append(cut(p, q, a, b))
                out.append(q)
            elif inside(p, a, b):
                out.append(cut(p, q, a, b))
    return out


def clipped(subject, clip, **st):
    """A polygon element for subject ∩ clip, or nothing if they miss."""
    poly = clip_convex(subject, clip)
    return [polygon(poly, **st)] if len(poly) >= 3 else []


def wave_band(x0, x1, y_top, y_bot, amp, length, phase, steps=24):
    """A horizontal band whose edges are parallel sine waves."""
    top, bot = [], []
    for i in range(steps + 1):
        x = x0 + (x1 - x0) * i / steps
        w = amp * math.sin(2 * math.pi * (x - x0) / length + phase)
        top.append((x, y_top + w))
        bot.append((x, y_bot + w))
    return top + bot[::-1]


def outlined_strokes(lines, width, sw, colour=WHITE, fill_shapes=()):
    """Bold glyph strokes (and filled shapes) with one shared plum outline.

    Everything is first drawn fat in plum, then again in `colour`, so
    overlapping parts merge into one outlined glyph.
    """
    out = []
    for d in fill_shapes:
        out.append(path(d, fill=PLUM, **outline(2 * sw)))
    for d in lines:
        out.append(path(d, fill="none", **outline(width + 2 * sw)))
    for d in fill_shapes:
        out.append(path(d, fill=colour))
    for d in lines:
        out.append(path(d, fill="none", stroke=colour, stroke_width=width,
                        stroke_linecap="round", stroke_linejoin="round"))
    return out


# --------------------------------------------------------------------------
# Small reusable pieces. Fruits are drawn around (0, 0) in a ~100 unit box
# and positioned with place(); `sw` is in those local units.
# --------------------------------------------------------------------------


def face(sw, scale=1.0, y=0.0):
    """Friendly face: eyes with glints, smile and pink cheeks."""
    s = scale
    return [
        ellipse(-24 * s, y + 10 * s, 8 * s, 5.5 * s, fill=CHEEK, fill_opacity=0.75),
        ellipse(24 * s, y + 10 * s, 8 * s, 5.5 * s, fill=CHEEK, fill_opacity=0.75),
        ellipse(-13 * s, y - 4 * s, 5 * s, 7 * s, fill=PLUM),
        ellipse(13 * s, y - 4 * s, 5 * s, 7 * s, fill=PLUM),
        circle(-11.5 * s, y - 7 * s, 2 * s, fill=WHITE),
        circle(14.5 * s, y - 7 * s, 2 * s, fill=WHITE),
        path("M%s Q%s %s" % (pt((-9 * s, y + 8 * s)), pt((0, y + 17 * s)),
                             pt((9 * s, y + 8 * s))),
             fill="none", **outline(sw * 0.8)),
    ]


def leaf_d(length, width):
    """A leaf pointing right from (0, 0)."""
    return "M0 0 Q%s %s %s 0 Q%s %s 0 0 Z" % (
        num(length * 0.45), num(-width), num(length), num(length * 0.55), num(width))


def leaf(x, y, length, width, rot, sw, colour=LEAF):
    return group([path(leaf_d(length, width), fill=colour, **outline(sw)),
                  path("M%s L%s" % (pt((length * 0.15, 0)), pt((length * 0.7, 0))),
                       fill="none", stroke=LEAF_DARK, stroke_width=sw * 0.6,
                       stroke_linecap="round")],
                 transform="translate(%s %s) rotate(%s)" % (num(x), num(y), num(rot)))


# a lemon: an oval with a small nub at each end
LEMON_OUTLINE = [(62, 0), (52, -7), (44, -18), (24, -33), (0, -38), (-24, -33), (-44, -18),
                 (-52, -7), (-62, 0), (-52, 7), (-44, 18), (-24, 33), (0, 38), (24, 33),
                 (44, 18), (52, 7)]


def lemon_d():
    return smooth_d(LEMON_OUTLINE)


def lemon(sw):
    return [path(lemon_d(), fill=LEMON, **outline(sw)),
            highlight(-14, -18, 18, 7, -12)]


def orange(sw):
    return [circle(0, 4, 44, fill=ORANGE, **outline(sw)),
            circle(18, 24, 2.5, fill=ORANGE_DARK),
            circle(26, 12, 2.5, fill=ORANGE_DARK),
            circle(12, 34, 2.5, fill=ORANGE_DARK),
            highlight(-18, -14, 14, 9, -35),
            path("M0 -38 Q2 -46 6 -50", fill="none", **outline(sw * 1.2, BROWN)),
            leaf(4, -42, 34, 12, -25, sw)]


STRAWBERRY_D = ("M0 -30 C30 -44 52 -22 44 4 C36 30 14 50 0 52 "
                "C-14 50 -36 30 -44 4 C-52 -22 -30 -44 0 -30 Z")
STRAWBERRY_SEEDS = [(-22, -12), (0, -14), (22, -12), (-30, 6), (-10, 4), (10, 4),
                    (30, 6), (-18, 22), (0, 22), (18, 22), (-8, 38), (8, 38)]


def strawberry_crown_d():
    return rounded_poly_d(star_points(0, -32, 5, 30, 9, rot=90, squash=0.55), 3)


def strawberry(sw):
    items = [path(STRAWBERRY_D, fill=RED, **outline(sw))]
    items += [ellipse(x, y, 2.6, 4, fill=SEED) for x, y in STRAWBERRY_SEEDS]
    items.append(highlight(-22, -14, 10, 6, -35))
    items.append(path(strawberry_crown_d(), fill=LEAF, **outline(sw)))
    items.append(path("M0 -36 L0 -48", fill="none", **outline(sw * 1.3, LEAF_DARK)))
    return items


APPLE_D = ("M0 -28 C18 -44 48 -36 48 -4 C48 28 24 48 0 42 "
           "C-24 48 -48 28 -48 -4 C-48 -36 -18 -44 0 -28 Z")


def apple(sw, colour=RED):
    return [path(APPLE_D, fill=colour, **outline(sw)),
            highlight(-22, -12, 10, 14, 20),
            path("M0 -28 Q0 -40 6 -48", fill="none", **outline(sw * 1.2, BROWN)),
            leaf(4, -40, 30, 11, -30, sw)]


def banana(sw):
    """A banana curving like a smile, stalk on the right."""
    def spine(t, off):
        a = math.radians(150 - 120 * t)
        return (off * math.cos(a), -50 + off * math.sin(a))

    def half(t):
        return 3 + 13 * math.sin(math.pi * t) ** 0.7

    ts = [i / 8 for i in range(9)]
    body = [spine(t, 60 + half(t)) for t in ts] + [spine(t, 60 - half(t)) for t in ts[-2:0:-1]]
    ridge = [spine(t, 63) for t in (0.15, 0.32, 0.5, 0.68, 0.85)]
    tip = spine(1, 60)
    return [path("M%s L%s" % (pt(tip), pt((tip[0] + 8, tip[1] - 14))), fill="none",
                 **outline(sw * 2.6)),
            path("M%s L%s" % (pt(tip), pt((tip[0] + 8, tip[1] - 14))), fill="none",
                 stroke="#9C8A3A", stroke_width=sw * 0.9, stroke_linecap="round"),
            path(smooth_d(body), fill=YELLOW, **outline(sw)),
            path(smooth_d(ridge, closed=False), fill="none", stroke=YELLOW_DARK,
                 stroke_width=sw * 0.6, stroke_linecap="round"),
            circle(*spine(0, 60), sw * 0.7, fill=PLUM),
            highlight(-22, 2, 13, 4.5, 28)]


def orange_slice(sw, face_sw=None):
    """Round orange slice seen face-on; with a face if face_sw is given."""
    items = [circle(0, 0, 46, fill=ORANGE, **outline(sw)),
             circle(0, 0, 39, fill=ORANGE_PITH),
             circle(0, 0, 34, fill=ORANGE_FLESH)]
    for i in range(8):
        a = math.radians(i * 45 + 22.5)
        items.append(path("M0 0 L%s" % pt((33 * math.cos(a), 33 * math.sin(a))),
                          fill="none", stroke=ORANGE_PITH, stroke_width=3.5,
                          stroke_linecap="round"))
    items.append(circle(0, 0, 5, fill=ORANGE_PITH))
    items.append(path("M%s A26 26 0 0 1 %s" % (
        pt((26 * math.cos(math.radians(195)), 26 * math.sin(math.radians(195)))),
        pt((26 * math.cos(math.radians(255)), 26 * math.sin(math.radians(255))))),
        fill="none", stroke=WHITE, stroke_opacity=HIGHLIGHT_OPACITY + 0.2,
        stroke_width=6, stroke_linecap="round"))
    if face_sw:
        items += face(face_sw, 0.9, 2)
    return items


def sparkle_d(cx, cy, r, waist=0.18):
    """Four-pointed star with curved, pinched sides."""
    w = r * waist
    return ("M%s Q%s %s Q%s %s Q%s %s Q%s %s Z" % (
        pt((cx, cy - r)), pt((cx + w, cy - w)), pt((cx + r, cy)),
        pt((cx + w, cy + w)), pt((cx, cy + r)), pt((cx - w, cy + w)),
        pt((cx - r, cy)), pt((cx - w, cy - w)), pt((cx, cy - r))))


def jar(x, base_y, w, h, lid, content, sw, fill_level=0.6, label=None):
    """A stubby kitchen jar standing on base_y, centred on x.

    `label` is the colour of the squiggle on an optional white label.
    """
    body_top = base_y - h + h * 0.16
    items = [rect(x - w / 2, body_top, w, base_y - body_top, rx=w * 0.22,
                  fill=GLASS, **outline(sw))]
    ch = (base_y - body_top) * fill_level
    inset = sw * 0.9
    items.append(rect(x - w / 2 + inset, base_y - ch, w - 2 * inset, ch - inset,
                      rx=w * 0.16, fill=content))
    if label:
        lh = ch * 0.42
        items.append(rect(x - w * 0.3, base_y - ch * 0.5 - lh / 2, w * 0.6, lh, rx=lh * 0.3,
                          fill=WHITE, **outline(sw * 0.6)))
        items.append(path("M%s Q%s %s" % (pt((x - w * 0.14, base_y - ch * 0.5)),
                                           pt((x, base_y - ch * 0.5 - lh * 0.3)),
                                           pt((x + w * 0.14, base_y - ch * 0.5))),
                          fill="none", stroke=label, stroke_width=sw * 0.8,
                          stroke_linecap="round"))
    items.append(rect(x - w / 2 + w * 0.14, body_top + h * 0.08, w * 0.12,
                      (base_y - body_top) * 0.55, rx=w * 0.06, fill=WHITE,
                      fill_opacity=0.55))
    items.append(rect(x - w * 0.42, base_y - h, w * 0.84, h * 0.2, rx=h * 0.06,
                      fill=lid, **outline(sw)))
    return items


# --------------------------------------------------------------------------
# Registry
# --------------------------------------------------------------------------

def registry():
    """The list an art script draws, and its decorator: @art(name, w, h) adds a
    drawing function for the picture `name` (w x h) to the list."""
    found = []

    def art(name, w, h):
        def register(fn):
            found.append((name, w, h, fn))
            return fn
        return register
    return found, art


ART, art = registry()


# ==========================================================================
# Backgrounds
# ==========================================================================


def cloud(cx, cy, w, colour):
    """Flat-bottomed puffy cloud; all parts one opaque colour so they merge."""
    h = w * 0.3
    return [rect(cx - w / 2, cy - h / 2, w, h, rx=h / 2, fill=colour),
            circle(cx - w * 0.2, cy - h * 0.45, w * 0.19, fill=colour),
            circle(cx + w * 0.08, cy - h * 0.7, w * 0.25, fill=colour),
            circle(cx + w * 0.3, cy - h * 0.3, w * 0.15, fill=colour)]


def bubble(cx, cy, r):
    return [circle(cx, cy, r, fill=WHITE, fill_opacity=0.22, stroke=WHITE,
                   stroke_opacity=0.75, stroke_width=max(2.0, r * 0.09)),
            ellipse(cx - r * 0.38, cy - r * 0.38, r * 0.22, r * 0.14, fill=WHITE,
                    fill_opacity=0.8)]


@art("backgrounds/intro_bg", 720, 1280)
def intro_bg(d):
    d.add(vertical_blend(720, 1280, "#FFD0E6", "#FFE3C4"))
    for r, op in ((330, 0.16), (250, 0.18), (175, 0.2)):
        d.add(circle(360, 640, r, fill=WHITE, fill_opacity=op))
    d.add(cloud(150, 190, 240, "#FFF0F6"))
    d.add(cloud(590, 330, 200, "#FFF1F4"))
    d.add(cloud(560, 1040, 260, "#FFF4EC"))
    d.add(cloud(130, 1150, 210, "#FFF5EC"))
    for cx, cy, r in ((90, 470, 30), (640, 560, 22), (610, 760, 40), (110, 860, 24),
                      (330, 110, 18), (450, 1210, 26), (250, 990, 14), (680, 140, 14)):
        d.add(bubble(cx, cy, r))
    for cx, cy, r in ((230, 380, 16), (520, 890, 14), (420, 250, 11), (80, 660, 12),
                      (300, 1160, 12), (660, 950, 11)):
        d.add(path(sparkle_d(cx, cy, r), fill=WHITE, fill_opacity=0.85))


@art("backgrounds/studio_mark", 360, 360)
def studio_mark(d):
    sw = 10.8
    c, n, base_r = 180.0, 18, 148.0
    pts = [(c + base_r * math.cos(2 * math.pi * i / n - math.pi / 2),
            c + base_r * math.sin(2 * math.pi * i / n - math.pi / 2)) for i in range(n)]
    bump = math.hypot(pts[1][0] - pts[0][0], pts[1][1] - pts[0][1]) * 0.52
    dd = "M" + pt(pts[0])
    for i in range(n):
        dd += " A%s %s 0 0 1 %s" % (num(bump), num(bump), pt(pts[(i + 1) % n]))
    d.add(path(dd + " Z", fill=TEAL, **outline(sw)))
    # stitched ring
    for i in range(n):
        a = 2 * math.pi * (i + 0.5) / n - math.pi / 2
        d.add(circle(c + 140 * math.cos(a), c + 140 * math.sin(a), 4.5, fill=WHITE,
                     fill_opacity=0.7))
    d.add(circle(c, c, 122, fill=CREAM, **outline(sw)))
    d.add(circle(c, c, 108, fill="#FFE9C7"))
    # little leaves sprouting from the slice
    d.add(leaf(c + 4, c - 92, 46, 15, -60, sw * 0.6))
    d.add(leaf(c - 4, c - 92, 40, 13, -130, sw * 0.6))
    d.add(place(orange_slice(sw / 2.0, face_sw=sw / 1.6), c, c + 6, 2.0))
    d.add(path(sparkle_d(c - 104, c - 52, 14), fill=YELLOW, **outline(3)))
    d.add(path(sparkle_d(c + 100, c + 62, 11), fill=YELLOW, **outline(3)))
    d.add(path("M%s A150 150 0 0 1 %s" % (pt((c - 132, c - 40)), pt((c - 40, c - 132))),
               fill="none", stroke=WHITE, stroke_opacity=HIGHLIGHT_OPACITY,
               stroke_width=12, stroke_linecap="round"))


def silhouette(kind, colour, leaf_colour):
    """Flat, outline-free pastel fruit shapes for calm backgrounds."""
    if kind == "lemon":
        return [path(lemon_d(), fill=colour)]
    if kind == "orange":
        return [group([path(leaf_d(34, 13), fill=leaf_colour)],
                      transform="translate(4 -38) rotate(-25)"),
                circle(0, 6, 44, fill=colour)]
    if kind == "strawberry":
        return [path(STRAWBERRY_D, fill=colour)] + [
            ellipse(x, y, 2.6, 4, fill=WHITE, fill_opacity=0.6)
            for x, y in STRAWBERRY_SEEDS[1::2]] + [
            path(strawberry_crown_d(), fill=leaf_colour)]
    raise ValueError(kind)


@art("backgrounds/splash_bg", 720, 1280)
def splash_bg(d):
    d.add(vertical_blend(720, 1280, "#CDF4E2", "#FFF4C2"))
    rnd = random.Random(7)
    kinds = [("lemon", "#FFF2B0"), ("strawberry", "#FFDAE3"), ("orange", "#FFE1C0")]
    cols, rows = 4, 8
    for row in range(rows):
        for col in range(cols):
            k = kinds[(row + col * 2) % 3]
            x = (col + 0.5 + (0.5 if row % 2 else 0.0)) * 720 / cols - 90
            y = (row + 0.5) * 1280 / rows
            x += rnd.uniform(-34, 34)
            y += rnd.uniform(-26, 26)
            s = rnd.uniform(0.8, 1.1)
            d.add(place(silhouette(k[0], k[1], "#B8EDCB"), x, y, s, rnd.uniform(-35, 35)))
    for i in range(14):
        x, y = rnd.uniform(30, 690), rnd.uniform(30, 1250)
        d.add(circle(x, y, rnd.uniform(5, 10), fill=WHITE, fill_opacity=0.55))


def bunting(d, y0, sag, colours, sw):
    """A garland of little flags hanging across the top of the wall."""
    for a, b in ((-20, 360), (360, 740)):
        c = ((a + b) / 2, y0 + 2 * sag)
        d.add(path("M%s Q%s %s" % (pt((a, y0)), pt(c), pt((b, y0))), fill="none",
                   stroke=PLUM_SOFT, stroke_width=4))
        for i in range(1, 6):
            t = i / 6
            p = lerp(lerp((a, y0), c, t), lerp(c, (b, y0), t), t)
            slope = math.degrees(math.atan2(
                2 * (1 - t) * (c[1] - y0) + 2 * t * (y0 - c[1]),
                2 * (1 - t) * (c[0] - a) + 2 * t * (b - c[0])))
            col = colours[(i + (0 if a < 0 else 2)) % len(colours)]
            flag = rounded_poly_d([(-24, 0), (24, 0), (0, 52)], 6)
            d.add(group([path(flag, fill=col, **outline(sw)),
                         path("M-14 8 L4 8", fill="none", stroke=WHITE,
                              stroke_opacity=HIGHLIGHT_OPACITY + 0.15, stroke_width=5,
                              stroke_linecap="round")],
                        transform="translate(%s %s) rotate(%s)" % (
                            num(p[0]), num(p[1]), num(slope))))


def window(d, x, y, w, h, sw):
    """A four-pane window with the sun and a cloud outside."""
    d.add(rect(x, y, w, h, rx=26, fill=WHITE, **outline(sw)))
    gx, gy, gw, gh = x + 16, y + 16, w - 32, h - 32
    d.add(rect(gx, gy, gw, gh, rx=14, fill=SKY))
    sx, sy, sr = gx + gw * 0.68, gy + gh * 0.32, gw * 0.17
    for i in range(8):
        a = math.radians(i * 45 + 10)
        d.add(path("M%s L%s" % (pt((sx + (sr + 8) * math.cos(a), sy + (sr + 8) * math.sin(a))),
                                pt((sx + (sr + 20) * math.cos(a), sy + (sr + 20) * math.sin(a)))),
                   fill="none", stroke=YELLOW_DARK, stroke_width=6, stroke_linecap="round"))
    d.add(circle(sx, sy, sr, fill=YELLOW, **outline(sw * 0.8)))
    d.add(highlight(sx - sr * 0.35, sy - sr * 0.35, sr * 0.3, sr * 0.2, -35))
    d.add(cloud(gx + gw * 0.34, gy + gh * 0.7, gw * 0.46, WHITE))
    d.add(rect(x + w / 2 - 6, gy, 12, gh, fill=WHITE))
    d.add(rect(gx, y + h / 2 - 6, gw, 12, fill=WHITE))
    d.add(rect(gx, gy, gw, gh, rx=14, fill="none", stroke=PLUM, stroke_width=sw * 0.6))
    d.add(rect(x - 18, y + h - 10, w + 36, 26, rx=13, fill=WOOD, **outline(sw)))


def plant_pot(x, base_y, sw):
    stem = base_y - 64
    items = [leaf(x, stem, 46, 15, -25, sw), leaf(x, stem, 46, 15, -155, sw),
             leaf(x, stem, 58, 17, -65, sw), leaf(x, stem, 54, 16, -115, sw)]
    items.append(path(rounded_poly_d([(x - 36, base_y - 62), (x + 36, base_y - 62),
                                      (x + 26, base_y), (x - 26, base_y)], 8),
                      fill="#FF9B6A", **outline(sw)))
    items.append(rect(x - 42, base_y - 70, 84, 18, rx=8, fill="#FFB58C", **outline(sw)))
    items.append(highlight(x - 18, base_y - 36, 5, 12))
    return items


def straw_jar(x, base_y, sw):
    items = []
    for dx, rot, col in ((-14, -12, PINK), (4, 6, BLUE), (18, 16, YELLOW)):
        items.append(group([rect(-6, -120, 12, 110, rx=6, fill=col, **outline(sw * 0.8))],
                           transform="translate(%s %s) rotate(%s)" % (
                               num(x + dx), num(base_y - 20), num(rot))))
    items.append(rect(x - 36, base_y - 84, 72, 84, rx=16, fill=GLASS, **outline(sw)))
    items.append(rect(x - 24, base_y - 74, 10, 50, rx=5, fill=WHITE, fill_opacity=0.8))
    return items


def fruit_bowl(sw, fruits):
    """A teal bowl standing on y=0, centred on x=0, with fruit peeking out.

    `fruits` holds (x, y, scale, draw_fn) for each fruit, drawn behind the bowl.
    """
    items = [place(fn(sw / s), fx, fy, s) for fx, fy, s, fn in fruits]
    items.append(path("M-96 -70 L96 -70 Q90 0 0 0 Q-90 0 -96 -70 Z", fill=TEAL, **outline(sw)))
    items.append(path("M-70 -48 Q-60 -22 -34 -14", fill="none", stroke=WHITE,
                      stroke_opacity=HIGHLIGHT_OPACITY, stroke_width=9, stroke_linecap="round"))
    items.append(rect(-104, -80, 208, 18, rx=9, fill="#5ED8C9", **outline(sw)))
    return items


def counter(d, top, colour_front, door_colour, sw, doors, bottom=1290):
    """Wooden counter top slab with pastel cupboard doors underneath."""
    d.add(rect(-20, top + 30, 760, bottom - top, fill=colour_front, **outline(sw)))
    d.add(rect(-20, top + 30, 760, 22, fill="#000000", fill_opacity=0.06))
    for x0, x1, y0, y1 in doors:
        d.add(rect(x0, y0, x1 - x0, y1 - y0, rx=20, fill=door_colour, **outline(sw * 0.8)))
        kx = x1 - 26 if (x0 + x1) / 2 < 360 else x0 + 26
        d.add(circle(kx, (y0 + y1) / 2 - 30, 10, fill=GOLD, **outline(sw * 0.7)))
    d.add(rect(-20, top, 760, 40, rx=14, fill=WOOD, **outline(sw)))
    d.add(rect(-20, top + 4, 760, 10, fill=WHITE, fill_opacity=HIGHLIGHT_OPACITY))


@art("backgrounds/home_bg", 720, 1280)
def home_bg(d):
    sw = 6
    d.add(rect(0, 0, 720, 1280, fill="#FFEAF2"))
    rnd = random.Random(3)
    for row in range(9):
        for col in range(5):
            x = col * 170 + (85 if row % 2 else 0) + 20
            y = 150 + row * 85
            d.add(circle(x, y, 12 + rnd.uniform(-2, 3), fill="#FFDDEA"))
    # backsplash tiles just above the counter
    d.add(rect(-10, 816, 740, 100, fill="#FFF4F8"))
    for i in range(13):
        d.add(rect(i * 60 - 18, 826, 52, 36, rx=10, fill="#FFE2EE"))
        d.add(rect(i * 60 + 12, 870, 52, 36, rx=10, fill="#FFE2EE"))
    bunting(d, 18, 40, [PINK, YELLOW, TEAL, "#B994F5", ORANGE], 4)
    window(d, 42, 150, 210, 250, sw)
    # shelf with a plant on the right
    d.add(plant_pot(600, 330, sw))
    d.add(rect(500, 330, 210, 20, rx=10, fill=WOOD, **outline(sw)))
    d.add(path("M530 350 L530 380 L560 350 Z", fill=WOOD_DARK, **outline(sw * 0.8)))
    d.add(path("M680 350 L680 380 L650 350 Z", fill=WOOD_DARK, **outline(sw * 0.8)))
    counter(d, 910, "#FFC4D8", "#FFB0CB", sw,
            [(24, 244, 990, 1300), (500, 696, 990, 1300)])
    d.add(place(fruit_bowl(sw, [(-50, -96, 0.7, orange), (36, -98, 0.68, apple),
                                 (-4, -116, 0.72, orange)]), 132, 918))
    d.add(straw_jar(540, 918, sw))
    d.add(place(lemon(sw / 0.62), 622, 892, 0.62, -8))
    d.add(place(strawberry(sw / 0.56), 680, 886, 0.56, 12))


@art("backgrounds/kitchen_bg", 720, 1280)
def kitchen_bg(d):
    sw = 6
    d.add(rect(0, 0, 720, 1280, fill="#D2F4EE"))
    for i in range(12):
        d.add(rect(i * 64 + 16, -10, 32, 840, fill="#C8EFE8"))
    # top shelf full of jars (everything above y=250)
    jars = [(62, 74, 96, PINK, "#FF6F91", None), (150, 64, 118, YELLOW, LEMON, None),
            (240, 78, 88, TEAL, ORANGE_FLESH, ORANGE), (332, 66, 108, "#B994F5", PURPLE, None),
            (420, 72, 94, ORANGE, "#FF8C5A", RED), (512, 62, 116, LEAF, "#9BE07A", None),
            (600, 76, 100, BLUE, "#7FD4FF", BLUE_DARK), (674, 48, 74, PINK, RED, None)]
    for x, w, h, lid, content, mark in jars:
        d.add(jar(x, 196, w, h, lid, content, sw, label=mark))
    d.add(rect(-20, 196, 760, 24, rx=10, fill=WOOD, **outline(sw)))
    d.add(rect(-20, 200, 760, 6, fill=WHITE, fill_opacity=HIGHLIGHT_OPACITY))
    for bx in (90, 630):
        d.add(path("M%s L%s L%s Z" % (pt((bx - 22, 220)), pt((bx + 22, 220)), pt((bx, 262))),
                   fill=WOOD_DARK, **outline(sw * 0.8)))
    # side shelves, clear of the blender area
    d.add(jar(50, 520, 58, 82, PINK, "#FF6F91", sw))
    d.add(jar(112, 520, 50, 66, YELLOW, LEMON, sw))
    d.add(rect(-20, 520, 170, 20, rx=10, fill=WOOD, **outline(sw)))
    d.add(plant_pot(640, 520, sw))
    d.add(rect(570, 520, 170, 20, rx=10, fill=WOOD, **outline(sw)))
    # hanging ladle and whisk on the left
    d.add(rect(14, 572, 130, 12, rx=6, fill=WOOD_DARK, **outline(sw * 0.8)))
    d.add(path("M50 584 L50 660", fill="none", **outline(10)))
    d.add(path("M50 584 L50 660", fill="none", stroke=METAL, stroke_width=4,
               stroke_linecap="round"))
    d.add(path("M28 660 A22 22 0 0 0 72 660 Z", fill=METAL, **outline(sw * 0.8)))
    d.add(rect(101, 584, 10, 40, rx=5, fill=PINK, **outline(sw * 0.8)))
    d.add(path("M106 624 C82 652 86 690 106 696 C126 690 130 652 106 624 Z "
               "M106 624 C96 652 98 680 106 694 M106 624 C116 652 114 680 106 694",
               fill="none", **outline(sw * 0.7)))
    # clock on the right wall
    d.add(circle(650, 680, 46, fill=WHITE, **outline(sw)))
    d.add(circle(650, 680, 36, fill="none", stroke=PINK, stroke_width=6))
    for i in range(4):
        a = math.radians(90 * i)
        d.add(circle(650 + 26 * math.cos(a), 680 + 26 * math.sin(a), 3.5, fill=PLUM))
    d.add(path("M650 680 L650 660 M650 680 L666 688", fill="none", **outline(5)))
    d.add(highlight(634, 664, 12, 7, -35))
    # counter whose top edge is at y=820, floor strip below
    counter(d, 820, "#FFC0D4", "#FFACC7", sw,
            [(20, 230, 900, 1130), (255, 465, 900, 1130), (490, 700, 900, 1130)], 1160)
    d.add(rect(-10, 1160, 740, 130, fill="#E9DEFF", **outline(sw)))
    for i in range(13):
        d.add(rect(i * 60 - 20, 1176, 40, 40, rx=10, fill="#DCCCFA"))
        d.add(rect(i * 60 + 10, 1228, 40, 40, rx=10, fill="#DCCCFA"))
    bowl_scale = 0.7
    d.add(place(fruit_bowl(sw / bowl_scale, [(-46, -100, 0.7, orange), (38, -102, 0.66, apple),
                                              (-2, -122, 0.72, lemon)]),
                82, 828, bowl_scale))
    d.add(place(strawberry(sw / 0.55), 610, 802, 0.55, -10))
    d.add(place(lemon(sw / 0.6), 672, 806, 0.6, 6))


@art("backgrounds/transition_bg", 720, 1280)
def transition_bg(d):
    d.add(rect(0, 0, 720, 1280, fill="#EFE5FF"))
    d.add(circle(40, 60, 190, fill="#E7DAFF"))
    d.add(circle(690, 1240, 220, fill="#E7DAFF"))
    d.add(circle(700, 80, 110, fill="#FBE3F3"))
    d.add(circle(20, 1210, 120, fill="#FBE3F3"))
    colours = ["#E2D2FF", "#F8F3FF", "#FDE0F0", "#DCEFFF"]
    for row in range(12):
        for col in range(6):
            x = col * 130 + (65 if row % 2 else 0) + 10
            y = row * 112 + 40
            k = (row * 5 + col * 3) % 4
            r = (10, 16, 7, 13)[(row + col) % 4]
            d.add(circle(x, y, r, fill=colours[k]))


# ==========================================================================
# UI
# ==========================================================================


def round_button(d, size, main, shade, sw=None):
    """A round candy button: darker rim at the bottom, shine top-left."""
    sw = sw or 0.03 * size
    c = size / 2.0
    r = c - sw / 2 - 1
    d.add(circle(c, c, r, fill=shade, **outline(sw)))
    d.add(circle(c, c - r * 0.07, r * 0.9, fill=main))
    d.add(highlight(c - r * 0.38, c - r * 0.45, r * 0.3, r * 0.17, -35))
    return c, r


@art("ui/logo", 560, 420)
def logo(d):
    sw = 15
    # a tapered glass with rounded bottom corners; the top is under the cream
    rim_y, bot_y = 160, 404
    glass_corners = [(158, rim_y - 30), (402, rim_y - 30), (368, bot_y), (192, bot_y)]
    glass_d = rounded_poly_d(glass_corners, 36)
    glass_poly = rounded_poly_points(glass_corners, 36)
    drink = clip_convex(glass_poly, [(0, 176), (560, 176), (560, 420), (0, 420)])
    # splashes and sparkles around the cup
    for x, y, r, rot in ((78, 236, 20, -40), (118, 168, 12, -20), (482, 262, 18, 40),
                         (452, 338, 11, 30), (100, 318, 9, 0)):
        drop = "M0 %s C%s %s %s %s 0 %s C%s %s %s %s 0 %s Z" % (
            num(-r * 1.6), num(r * 0.9), num(-r * 0.4), num(r * 0.9), num(r),
            num(r), num(-r * 0.9), num(r), num(-r * 0.9), num(-r * 0.4), num(-r * 1.6))
        d.add(group([path(drop, fill=HOT_PINK, **outline(sw * 0.5)),
                     ellipse(-r * 0.3, r * 0.05, r * 0.22, r * 0.35, fill=WHITE,
                             fill_opacity=HIGHLIGHT_OPACITY + 0.1)],
                    transform="translate(%s %s) rotate(%s)" % (num(x), num(y), num(rot))))
    for x, y, r in ((70, 110, 18), (496, 150, 16), (508, 388, 12), (46, 384, 14)):
        d.add(path(sparkle_d(x, y, r), fill=YELLOW, **outline(4)))
    # straw: drawn along +x, then turned; stripes are clipped to its pill shape
    straw_len, straw_w = 170, 28
    straw_shape = pill_points(0, -straw_w / 2, straw_len, straw_w, 8)
    straw = [polygon(straw_shape, fill=WHITE)]
    for i in range(-1, 8):
        x0 = i * 26
        straw += clipped([(x0, -20), (x0 + 13, -20), (x0 + 25, 20), (x0 + 12, 20)],
                         straw_shape, fill=PINK)
    straw.append(rect(0, -straw_w / 2, straw_len, straw_w, rx=straw_w / 2, fill="none",
                      **outline(sw * 0.75)))
    d.add(group(straw, transform="translate(300 168) rotate(-58)"))
    # drink: pink with purple and light-pink swirls, inside the glass
    d.add(path(glass_d, fill=GLASS))
    d.add(polygon(drink, fill=HOT_PINK))
    d.add(clipped(wave_band(120, 440, 214, 248, 13, 150, 0.3), drink, fill=PURPLE))
    d.add(clipped(wave_band(120, 440, 276, 298, 11, 150, 2.2), drink, fill=PINK_LIGHT))
    d.add(clipped(wave_band(120, 440, 328, 360, 13, 150, 4.1), drink, fill=PURPLE))
    for x, y, r in ((236, 268, 7), (322, 316, 6), (272, 378, 5), (336, 232, 5)):
        d.add(circle(x, y, r, fill=WHITE, fill_opacity=0.55))
    d.add(path(glass_d, fill="none", **outline(sw)))
    d.add(path("M%s L%s" % (pt((190, 196)), pt((208, 364))), fill="none", stroke=WHITE,
               stroke_opacity=HIGHLIGHT_OPACITY + 0.15, stroke_width=16, stroke_linecap="round"))
    d.add(path("M%s L%s" % (pt((216, 196)), pt((219, 226))), fill="none", stroke=WHITE,
               stroke_opacity=HIGHLIGHT_OPACITY + 0.15, stroke_width=8, stroke_linecap="round"))
    # soft-serve cream in three tiers, overflowing the rim
    cream = "#FFF6EC"
    for x0, x1, y0, y1 in ((146, 414, 136, 184), (184, 376, 100, 146), (222, 338, 66, 110)):
        d.add(rect(x0, y0, x1 - x0, y1 - y0, rx=(y1 - y0) / 2, fill=cream, **outline(sw)))
    d.add(highlight(206, 162, 30, 7, -4))
    # a cherry on top
    d.add(path("M282 50 Q286 22 306 8", fill="none", **outline(sw * 0.5, LEAF_DARK)))
    d.add(circle(278, 52, 20, fill=RED, **outline(sw * 0.8)))
    d.add(highlight(271, 45, 6, 4, -35))
    # orange slice hooked on the rim
    d.add(place(orange_slice(sw / 1.2), 412, 170, 1.2, 15))


@art("ui/app_icon", 512, 512)
def app_icon(d):
    """The game's icon (the desktop entry, the stores): the logo on a rounded sky tile."""
    d.add(rect(14, 14, 484, 484, rx=116, fill=SKY, **outline(14)))
    d.add(rect(44, 44, 424, 160, rx=80, fill=WHITE, fill_opacity=0.35))
    cup = Doc(560, 420)
    logo(cup)
    d.add(place(cup.items, 36, 110, 440 / 560))


@art("ui/sparkle", 64, 64)
def sparkle(d):
    d.add(path(sparkle_d(32, 32, 28, 0.2), fill=GOLD_LIGHT, **outline(2.2)))
    d.add(path(sparkle_d(32, 32, 13, 0.22), fill=WHITE))
    d.add(circle(24, 22, 3, fill=WHITE, fill_opacity=0.9))


@art("ui/btn_play", 260, 260)
def btn_play(d):
    c, r = round_button(d, 260, GREEN, GREEN_DARK)
    tri = rounded_poly_d([(c - 36, c - 58), (c + 62, c - 4), (c - 36, c + 50)], 18)
    d.add(path(tri, fill=WHITE, **outline(7.8)))


@art("ui/btn_round_pink", 140, 140)
def btn_round_pink(d):
    round_button(d, 140, PINK, PINK_DARK)


@art("ui/btn_round_blue", 140, 140)
def btn_round_blue(d):
    round_button(d, 140, BLUE, BLUE_DARK)


@art("ui/btn_round_yellow", 140, 140)
def btn_round_yellow(d):
    round_button(d, 140, YELLOW, YELLOW_DARK)


ICON_SW = 3.0


def speaker_d():
    return rounded_poly_d([(14, 36), (30, 36), (50, 18), (50, 78), (30, 60), (14, 60)], 5)


@art("ui/icon_sound_on", 96, 96)
def icon_sound_on(d):
    d.add(outlined_strokes(["M62 36 Q70 48 62 60", "M72 24 Q88 48 72 72"], 8, ICON_SW,
                           fill_shapes=[speaker_d()]))


@art("ui/icon_sound_off", 96, 96)
def icon_sound_off(d):
    d.add(outlined_strokes([], 0, ICON_SW, fill_shapes=[speaker_d()]))
    d.add(outlined_strokes(["M62 36 L84 60", "M84 36 L62 60"], 9, ICON_SW, colour=RED))


@art("ui/icon_music", 96, 96)
def icon_music(d):
    note_heads = [
        "M%s A12 9 -20 1 0 %s A12 9 -20 1 0 %s Z" % (pt((19, 74)), pt((42, 66)), pt((19, 74))),
        "M%s A12 9 -20 1 0 %s A12 9 -20 1 0 %s Z" % (pt((57, 66)), pt((80, 58)), pt((57, 66))),
    ]
    beam = rounded_poly_d([(36, 22), (80, 12), (80, 26), (36, 36)], 3)
    d.add(outlined_strokes(["M38 68 L38 28", "M76 60 L76 20"], 7, ICON_SW,
                           fill_shapes=note_heads + [beam]))


@art("ui/icon_star", 96, 96)
def icon_star(d):
    d.add(path(rounded_poly_d(star_points(48, 51, 5, 42, 19), 7), fill=YELLOW,
               **outline(ICON_SW)))
    d.add(highlight(38, 38, 8, 5, -30))


@art("ui/icon_gear", 96, 96)
def icon_gear(d):
    pts = []
    n = 8
    for i in range(n):
        a0 = 2 * math.pi * i / n
        for da, r in ((-0.2, 42), (0.2, 42), (0.32, 31), (0.62 * 2 * math.pi / n - 0.04, 31)):
            pts.append((48 + r * math.cos(a0 + da), 48 + r * math.sin(a0 + da)))
    dd = rounded_poly_d(pts, 3.5) + " " + circle_d(48, 48, 12)
    d.add(path(dd, fill=WHITE, fill_rule="evenodd", **outline(ICON_SW)))


@art("ui/icon_home", 96, 96)
def icon_home(d):
    house = rounded_poly_d([(48, 10), (88, 46), (78, 46), (78, 84), (18, 84), (18, 46),
                            (8, 46)], 5)
    door = "M40 84 L40 66 A8 8 0 0 1 56 66 L56 84 Z"
    d.add(path(house, fill=WHITE, **outline(ICON_SW)))
    d.add(path(door, fill=PLUM))


@art("ui/icon_next", 96, 96)
def icon_next(d):
    d.add(outlined_strokes(["M20 48 L72 48", "M50 24 L74 48 L50 72"], 14, ICON_SW))


@art("ui/icon_back", 96, 96)
def icon_back(d):
    d.add(outlined_strokes(["M76 48 L24 48", "M46 24 L22 48 L46 72"], 14, ICON_SW))


@art("ui/icon_close", 96, 96)
def icon_close(d):
    d.add(outlined_strokes(["M24 24 L72 72", "M72 24 L24 72"], 16, ICON_SW))


@art("ui/icon_check", 96, 96)
def icon_check(d):
    d.add(outlined_strokes(["M18 50 L40 72 L78 26"], 16, ICON_SW))


@art("ui/off_marker", 96, 96)
def off_marker(d):
    ring_w, sw = 9, ICON_SW
    r = 48 - ring_w / 2 - sw - 1
    d.add(circle(48, 48, r, fill="none", stroke=PLUM, stroke_width=ring_w + 2 * sw))
    k = r / math.sqrt(2)
    slash = "M%s L%s" % (pt((48 - k, 48 - k)), pt((48 + k, 48 + k)))
    d.add(path(slash, fill="none", **outline(ring_w + 2 * sw)))
    d.add(circle(48, 48, r, fill="none", stroke=RED, stroke_width=ring_w))
    d.add(path(slash, fill="none", stroke=RED, stroke_width=ring_w, stroke_linecap="round"))
    d.add(path("M%s A%s %s 0 0 1 %s" % (pt((48 - r * 0.85, 48 - r * 0.5)), num(r), num(r),
                                         pt((48 - r * 0.5, 48 - r * 0.85))),
               fill="none", stroke=WHITE, stroke_opacity=HIGHLIGHT_OPACITY + 0.1,
               stroke_width=3.5, stroke_linecap="round"))


@art("ui/progress_bg", 520, 64)
def progress_bg(d):
    # The 500x44 fill sits centred inside; the inner edge of the outline is 10px in.
    sw = 8
    d.add(rect(sw / 2, sw / 2, 520 - sw, 64 - sw, rx=(64 - sw) / 2, fill="#F4E6F8"))
    top_half = pill_points(sw / 2, sw / 2, 520 - sw, 64 - sw, 12)
    d.add(clipped(top_half, [(0, 0), (520, 0), (520, 26), (0, 26)], fill="#E5D0EE"))
    d.add(rect(40, 46, 440, 6, rx=3, fill=WHITE, fill_opacity=HIGHLIGHT_OPACITY + 0.2))
    d.add(rect(sw / 2, sw / 2, 520 - sw, 64 - sw, rx=(64 - sw) / 2, fill="none",
               **outline(sw)))


@art("ui/progress_fill", 500, 44)
def progress_fill(d):
    shape = pill_points(0, 0, 500, 44, 12)
    d.add(polygon(shape, fill=HOT_PINK))
    for i in range(-1, 13):
        x0 = i * 44
        d.add(clipped([(x0, 0), (x0 + 22, 0), (x0 + 4, 44), (x0 - 18, 44)], shape,
                      fill="#FF9E4A"))
    d.add(rect(16, 7, 468, 9, rx=4.5, fill=WHITE, fill_opacity=HIGHLIGHT_OPACITY + 0.1))
    d.add(rect(1.5, 1.5, 497, 41, rx=20.5, fill="none", stroke="#D94282", stroke_width=3))


def card_panel(d, w, h, head, band, sw=18, r=52):
    """A rounded cream card with a coloured header band `head` px tall."""
    a, b = sw / 2, w - sw / 2
    top, bot = sw / 2, h - sw / 2
    d.add(rect(a, top, b - a, bot - top, rx=r, fill=CREAM))
    d.add(path("M%s A%s %s 0 0 0 %s L%s A%s %s 0 0 0 %s Z" % (
        pt((a, bot - r)), num(r), num(r), pt((a + r, bot)), pt((b - r, bot)),
        num(r), num(r), pt((b, bot - r))), fill=CREAM_SHADE))
    d.add(path("M%s A%s %s 0 0 1 %s L%s A%s %s 0 0 1 %s L%s L%s Z" % (
        pt((a, top + r)), num(r), num(r), pt((a + r, top)), pt((b - r, top)),
        num(r), num(r), pt((b, top + r)), pt((b, head)), pt((a, head))), fill=band))
    d.add(rect(54, 26, w - 108, 16, rx=8, fill=WHITE, fill_opacity=HIGHLIGHT_OPACITY))
    d.add(path("M%s L%s" % (pt((a, head)), pt((b, head))), fill="none",
               stroke=PLUM, stroke_width=sw * 0.6))
    d.add(rect(a, top, b - a, bot - top, rx=r, fill="none", **outline(sw)))


@art("ui/panel", 600, 700)
def panel(d):
    card_panel(d, 600, 700, 112, PINK)


@art("ui/toggle_row", 440, 120)
def toggle_row(d):
    sw = 8
    x, y, w, h = sw / 2, sw / 2, 440 - sw, 120 - sw
    r = h / 2
    d.add(rect(x, y, w, h, rx=r, fill="#F3EAFF"))
    d.add(path("M%s A%s %s 0 0 0 %s L%s A%s %s 0 0 0 %s Z" % (
        pt((x, y + r)), num(r), num(r), pt((x + r, y + h)), pt((x + w - r, y + h)),
        num(r), num(r), pt((x + w, y + r))), fill="#E6D8FA"))
    d.add(rect(60, 16, 320, 12, rx=6, fill=WHITE, fill_opacity=HIGHLIGHT_OPACITY + 0.15))
    d.add(rect(x, y, w, h, rx=r, fill="none", **outline(sw)))


# The lighter band across the middle of ribbon.svg, where the title goes.
RIBBON_TEXT_BAND = (100, 28, 360, 56)   # x, y, width, height


@art("ui/ribbon", 560, 150)
def ribbon(d):
    sw = 9
    left, right, top, bottom = 66, 494, 10, 108
    drop, fold, notch = 30, 40, 26
    tail_colour, fold_colour = PINK_DARK, mix(PINK_DARK, PLUM, 0.35)
    for side in (1, -1):
        def x(v):
            return v if side == 1 else 560 - v
        tail = [(x(sw / 2 + 2), top + drop), (x(left + fold), top + drop),
                (x(left + fold), bottom + drop), (x(sw / 2 + 2), bottom + drop),
                (x(sw / 2 + 2 + notch), (top + bottom) / 2 + drop)]
        d.add(path(rounded_poly_d(tail, 5), fill=tail_colour, **outline(sw)))
        d.add(path("M%s L%s" % (pt((x(28), top + drop + 13)), pt((x(left - 8), top + drop + 13))),
                   fill="none", stroke=PINK, stroke_width=7, stroke_linecap="round"))
        crease = [(x(left), bottom), (x(left + fold), bottom), (x(left + fold), bottom + drop)]
        d.add(path(rounded_poly_d(crease, 3), fill=fold_colour, **outline(sw)))
    d.add(rect(left, top, right - left, bottom - top, rx=12, fill=HOT_PINK, **outline(sw)))
    d.add(rect(left + sw / 2, bottom - 16, right - left - sw, 11.5,
               fill=mix(HOT_PINK, PINK_DARK, 0.6)))
    bx, by, bw, bh = RIBBON_TEXT_BAND
    d.add(rect(bx, by, bw, bh, rx=bh / 2, fill=mix(HOT_PINK, WHITE, 0.45)))
    # stitching above and below the band, centred on the ribbon
    n, pitch, dash = 12, 32.5, 16
    x0 = (left + right - (n - 1) * pitch - dash) / 2
    for y in (top + 8, bottom - 22.5):
        for i in range(n):
            d.add(rect(x0 + i * pitch, y, dash, 4.5, rx=2.25, fill=PINK_LIGHT))
    d.add(rect(left, top, right - left, bottom - top, rx=12, fill="none", **outline(sw)))
    d.add(highlight(bx + 40, by + 11, 26, 5))


def pill_button(d, w, h, main, shade, sw):
    """A pill-shaped candy button: darker rim at the bottom, shine top-left."""
    x, y = sw / 2 + 1, sw / 2 + 1
    pw, ph = w - 2 * x, h - 2 * x
    r = ph / 2
    d.add(rect(x, y, pw, ph, rx=r, fill=shade, **outline(sw)))
    top, bot, side = r * 0.06, r * 0.2, r * 0.12
    d.add(rect(x + side, y + top, pw - 2 * side, ph - top - bot,
               rx=(ph - top - bot) / 2, fill=main))
    d.add(highlight(x + r * 0.95, y + r * 0.42, r * 0.42, r * 0.16, -12))


@art("ui/btn_pill_green", 300, 110)
def btn_pill_green(d):
    pill_button(d, 300, 110, GREEN, GREEN_DARK, 7)


def toggle_switch(d, on):
    sw = 5
    w, h = 150, 80
    x, y = sw / 2 + 1, sw / 2 + 1
    tw, th = w - 2 * x, h - 2 * x
    main, shade = (GREEN, GREEN_DARK) if on else (SWITCH_OFF, SWITCH_OFF_DARK)
    track = pill_points(x, y, tw, th, 14)
    d.add(polygon(track, fill=main))
    d.add(clipped(track, [(0, 0), (w, 0), (w, y + th * 0.3), (0, y + th * 0.3)], fill=shade))
    d.add(rect(x, y, tw, th, rx=th / 2, fill="none", **outline(sw)))
    kr = th / 2 - 5
    kx = x + tw - th / 2 if on else x + th / 2
    ky = y + th / 2
    d.add(circle(kx, ky, kr, fill=WHITE, **outline(sw)))
    d.add(path("M%s A%s %s 0 0 1 %s" % (pt((kx + kr * 0.8, ky + kr * 0.3)), num(kr * 0.85),
                                         num(kr * 0.85), pt((kx - kr * 0.8, ky + kr * 0.3))),
               fill="none", stroke=CREAM_SHADE, stroke_width=5, stroke_linecap="round"))
    d.add(highlight(kx - kr * 0.35, ky - kr * 0.42, kr * 0.32, kr * 0.18, -30))


@art("ui/toggle_knob_on", 150, 80)
def toggle_knob_on(d):
    toggle_switch(d, True)


@art("ui/toggle_knob_off", 150, 80)
def toggle_knob_off(d):
    toggle_switch(d, False)


# ==========================================================================
# Kitchen (blender parts share one outline width so they fit together)
# ==========================================================================

BLENDER_SW = 9
BLENDER = RED
BLENDER_SHADE = RED_DARK
BLENDER_LIGHT = "#FF8794"

# The jar's mouth spans x 44..256 at y 14..34 of blender_jar.svg; the body
# inside (where the game draws the drink) is the trapezoid
# (52,34)-(248,34)-(212,400)-(88,400); the jar's foot is x 80..220.
JAR_TOP, JAR_BOT = 34, 400
JAR_TL, JAR_TR, JAR_BL, JAR_BR = 52, 248, 88, 212


@art("kitchen/blender_base", 300, 200)
def blender_base(d):
    sw = BLENDER_SW
    for x in (44, 206):
        d.add(rect(x, 168, 50, 26, rx=11, fill=PLUM))
    d.add(rect(76, 8, 148, 40, rx=12, fill=BLENDER_SHADE, **outline(sw)))
    body = [(62, 34), (238, 34), (278, 178), (22, 178)]
    d.add(path(rounded_poly_d(body, 26), fill=BLENDER, **outline(sw)))
    shade = rounded_poly_points(body, 26)
    d.add(clipped([(0, 150), (300, 150), (300, 200), (0, 200)], shade, fill=BLENDER_SHADE))
    d.add(path(rounded_poly_d(body, 26), fill="none", **outline(sw)))
    d.add(path("M72 60 L54 136", fill="none", stroke=WHITE,
               stroke_opacity=HIGHLIGHT_OPACITY, stroke_width=14, stroke_linecap="round"))
    d.add(rect(96, 64, 108, 80, rx=26, fill="#FFE4E8", **outline(sw * 0.7)))
    d.add(circle(150, 106, 26, fill=WHITE, **outline(sw * 0.8)))
    d.add(circle(150, 106, 16, fill=YELLOW, **outline(sw * 0.5)))
    d.add(path("M150 106 L150 88", fill="none", **outline(6)))
    for a in (-145, -90, -35):
        ang = math.radians(a)
        d.add(circle(150 + 36 * math.cos(ang), 106 + 36 * math.sin(ang), 3.5, fill=PLUM))
    d.add(circle(116, 128, 7, fill=GREEN, **outline(3.5)))
    d.add(circle(184, 128, 7, fill=BLUE, **outline(3.5)))


@art("kitchen/blender_jar", 300, 460)
def blender_jar(d):
    sw = BLENDER_SW
    body = [(JAR_TL, JAR_TOP), (JAR_TR, JAR_TOP), (JAR_BR, JAR_BOT + 10), (JAR_BL, JAR_BOT + 10)]
    body_d = rounded_poly_d(body, 10)
    # handle: a filled C whose open side lies on the right wall, under its outline
    def wall_x(y):
        return JAR_TR - (JAR_TR - JAR_BR) * (y - JAR_TOP) / (JAR_BOT - JAR_TOP)
    handle = [(wall_x(84), 84), (262, 84), (284, 100), (276, 300), (256, 318),
              (wall_x(318), 318), (wall_x(292), 292), (248, 292), (254, 284), (258, 118),
              (250, 110), (wall_x(110), 110)]
    d.add(path(rounded_poly_d(handle, 12), fill=BLENDER, **outline(sw)))
    d.add(path("M271 118 L265 282", fill="none", stroke=WHITE,
               stroke_opacity=HIGHLIGHT_OPACITY, stroke_width=6, stroke_linecap="round"))
    d.add(path(body_d, fill=GLASS, fill_opacity=0.25))
    # blades peeking above the foot
    for rot in (-18, 18):
        d.add(ellipse(150, 384, 34, 8, fill=METAL, transform="rotate(%d 150 384)" % rot,
                      **outline(5)))
    d.add(rect(140, 380, 20, 24, rx=6, fill=METAL, **outline(5)))
    d.add(circle(150, 382, 7, fill=WHITE, **outline(4)))
    # shine stripe along the left wall
    d.add(path("M78 70 L100 330", fill="none", stroke=WHITE, stroke_opacity=HIGHLIGHT_OPACITY + 0.2,
               stroke_width=16, stroke_linecap="round"))
    d.add(path("M104 70 L108 120", fill="none", stroke=WHITE,
               stroke_opacity=HIGHLIGHT_OPACITY + 0.2, stroke_width=8, stroke_linecap="round"))
    # measuring ticks on the right wall
    for i, y in enumerate(range(110, 331, 44)):
        xw = JAR_TR - (JAR_TR - JAR_BR) * (y - JAR_TOP) / (JAR_BOT - JAR_TOP) - 16
        length = 30 if i % 2 == 0 else 18
        d.add(path("M%s L%s" % (pt((xw, y)), pt((xw - length, y))), fill="none",
                   stroke=PLUM, stroke_width=5, stroke_linecap="round", stroke_opacity=0.8))
    d.add(path(body_d, fill="none", **outline(sw)))
    d.add(rect(40, 14, 220, 24, rx=12, fill=GLASS, fill_opacity=0.35, **outline(sw)))
    # opaque foot that locks onto the motor base
    d.add(rect(80, 400, 140, 52, rx=14, fill=BLENDER, **outline(sw)))
    d.add(rect(88, 432, 124, 14, rx=7, fill=BLENDER_SHADE))
    d.add(rect(98, 410, 60, 9, rx=4.5, fill=WHITE, fill_opacity=HIGHLIGHT_OPACITY))


@art("kitchen/blender_lid", 240, 90)
def blender_lid(d):
    # The box is the lid's drawn size. Centred over the jar, the plug at the
    # bottom fits inside the jar's rim (x 14..226 here, 44..256 of the jar).
    sw = BLENDER_SW
    d.add(rect(32, 58, 176, 26, rx=8, fill=BLENDER_SHADE, **outline(sw)))
    d.add(rect(96, 8, 48, 34, rx=14, fill=BLENDER_LIGHT, **outline(sw)))
    d.add(rect(6, 30, 228, 38, rx=19, fill=BLENDER, **outline(sw)))
    d.add(rect(34, 38, 120, 9, rx=4.5, fill=WHITE, fill_opacity=HIGHLIGHT_OPACITY))


# The crank turns about the centre of its box: the arm reaches CRANK_REACH
# up and to the right, where the scene puts the knob (a picture of its own,
# drawn as large as a child's fingertip).
CRANK_BOX, CRANK_REACH, KNOB_BOX = 240, 100, 104


@art("kitchen/blender_handle", CRANK_BOX, CRANK_BOX)
def blender_handle(d):
    # Every part lies within the box's half side of the centre, so the picture
    # never leaves its box at any angle.
    sw = 6
    c = CRANK_BOX / 2
    end = (c + CRANK_REACH * math.sqrt(0.5), c - CRANK_REACH * math.sqrt(0.5))
    arm = "M%s L%s" % (pt((c, c)), pt(end))
    d.add(path(arm, fill="none", **outline(20 + 2 * sw)))
    d.add(path(arm, fill="none", stroke=METAL, stroke_width=20, stroke_linecap="round"))
    d.add(circle(c, c, 24, fill=BLENDER_SHADE, **outline(sw)))
    d.add(circle(c, c, 8, fill=PLUM))


@art("kitchen/blender_knob", KNOB_BOX, KNOB_BOX)
def blender_knob(d):
    sw = 6
    c = KNOB_BOX / 2
    d.add(circle(c, c, c - sw / 2, fill=YELLOW, **outline(sw)))
    d.add(circle(c, c, c * 0.52, fill=GOLD_LIGHT, stroke=YELLOW_DARK, stroke_width=5))
    d.add(highlight(c - 18, c - 22, 14, 8, -40))


@art("kitchen/bottom_bar", 720, 220)
def bottom_bar(d):
    sw = 10
    d.add(rect(20, 40, 680, 200, rx=34, fill=WOOD_LIGHT, **outline(sw)))
    d.add(rect(26, 54, 668, 18, fill=WOOD, fill_opacity=0.7))
    for y, x0, x1 in ((120, 70, 300), (160, 400, 650), (190, 120, 360), (110, 470, 620)):
        d.add(path("M%s Q%s %s" % (pt((x0, y)), pt(((x0 + x1) / 2, y - 8)), pt((x1, y))),
                   fill="none", stroke=WOOD, stroke_width=5, stroke_linecap="round"))
    d.add(rect(sw / 2, 8, 720 - sw, 48, rx=24, fill=WOOD, **outline(sw)))
    d.add(rect(40, 17, 640, 10, rx=5, fill=WHITE, fill_opacity=HIGHLIGHT_OPACITY))


# ==========================================================================
# Ingredient category buttons: one object on a soft round disc
# ==========================================================================

CAT_SIZE = 160
CAT_SW = 0.03 * CAT_SIZE


def category_button(d, main, shade, items, scale, dx=0.0, dy=0.0):
    """The disc, then `items` (drawn around (0, 0) at 1/scale) on its face."""
    c, r = round_button(d, CAT_SIZE, main, shade)
    d.add(place(items, c + dx, c - r * 0.07 + dy, scale))


def ice_cream(sw):
    cone = [(-30, -2), (30, -2), (0, 62)]
    cone_poly = rounded_poly_points(cone, 8)
    items = [path(rounded_poly_d(cone, 8), fill=WOOD, **outline(sw))]
    for i in range(-4, 5):
        x = i * 13
        for lean in (1, -1):
            strip = [(x - 1.6, -4), (x + 1.6, -4), (x + 1.6 + lean * 40, 66),
                     (x - 1.6 + lean * 40, 66)]
            items += clipped(strip, cone_poly, fill=WOOD_DARK)
    items.append(path(rounded_poly_d(cone, 8), fill="none", **outline(sw)))
    # scoop with a dripping lip; one long drip
    dd = "M-38 6 C-44 -46 44 -46 38 6"
    bumps = 5
    w = 76 / bumps
    for i in range(bumps):
        x1 = 38 - (i + 1) * w
        ry = 11 if i == 1 else 6.5
        dd += " A%s %s 0 0 1 %s" % (num(w / 2), num(ry), pt((x1, 6)))
    items.append(path(dd + " Z", fill=PINK, **outline(sw)))
    for x, y, rot, col in ((-14, -20, 30, YELLOW), (8, -26, -20, WHITE), (20, -10, 60, BLUE),
                           (-2, -6, -50, LEAF), (-24, -4, 80, WHITE), (24, -26, 10, YELLOW)):
        items.append(rect(x - 5, y - 2, 10, 4, rx=2, fill=col,
                          transform="rotate(%s %s %s)" % (num(rot), num(x), num(y))))
    items.append(highlight(-20, -22, 7, 11, 30))
    return items


@art("kitchen/cat_icecream", CAT_SIZE, CAT_SIZE)
def cat_icecream(d):
    s = 1.06
    category_button(d, "#BDE6FF", "#8CCDF3", ice_cream(CAT_SW / s), s, dy=-13)


def juice_carton(sw):
    front = [(-30, -6), (16, -6), (16, 56), (-30, 56)]
    side = [(16, -6), (34, -16), (34, 46), (16, 56)]
    gable = [(16, -6), (34, -16), (25, -35)]
    roof = [(-30, -6), (16, -6), (25, -35), (-21, -35)]
    fin = [(-21, -35), (25, -35), (25, -44), (-21, -44)]
    front_poly = rounded_poly_points(front, 5)
    items = [path(rounded_poly_d(side, 5), fill=CREAM_SHADE, **outline(sw)),
             path(rounded_poly_d(gable, 4), fill=CREAM_SHADE, **outline(sw)),
             path(rounded_poly_d(fin, 3), fill=ORANGE_DARK, **outline(sw)),
             path(rounded_poly_d(front, 5), fill=CREAM, **outline(sw))]
    items += clipped([(-40, 44), (20, 44), (20, 60), (-40, 60)], front_poly, fill=ORANGE)
    items.append(path(rounded_poly_d(front, 5), fill="none", **outline(sw)))
    items.append(path(rounded_poly_d(roof, 4), fill=ORANGE, **outline(sw)))
    items.append(highlight(-10, -21, 11, 4, -4))
    # the orange printed on the front
    items.append(leaf(-6, 4, 16, 6, -30, sw * 0.7))
    items.append(circle(-7, 21, 15, fill=ORANGE, **outline(sw * 0.8)))
    items += [circle(x, y, 1.6, fill=ORANGE_DARK) for x, y in ((0, 26), (3, 18), (-4, 31))]
    items.append(circle(-7, 7.5, 2, fill=BROWN))
    return items


@art("kitchen/cat_juice", CAT_SIZE, CAT_SIZE)
def cat_juice(d):
    s = 1.14
    category_button(d, "#FFD6B0", "#F5B27A", juice_carton(CAT_SW / s), s, dx=2, dy=-8)


def ice_cube(size, sw):
    """A rounded ice cube seen corner-on; lit from the top."""
    k = size * math.cos(math.radians(30))
    hexa = [(0, -size), (k, -size / 2), (k, size / 2), (0, size), (-k, size / 2),
            (-k, -size / 2)]
    shape = rounded_poly_points(hexa, size * 0.3)
    mid = (0, size * 0.08)
    faces = (([hexa[0], hexa[1], mid, hexa[5]], ICE),
             ([hexa[5], mid, hexa[3], hexa[4]], ICE_SIDE),
             ([mid, hexa[1], hexa[2], hexa[3]], ICE_SHADE))
    items = []
    for face_pts, col in faces:
        items += clipped(face_pts, shape, fill=col, fill_opacity=0.88)
    for p in (hexa[1], hexa[3], hexa[5]):
        q = lerp(mid, p, 0.78)
        items.append(path("M%s L%s" % (pt(mid), pt(q)), fill="none", stroke=WHITE,
                          stroke_opacity=0.8, stroke_width=sw * 0.6, stroke_linecap="round"))
    items.append(path(rounded_poly_d(hexa, size * 0.3), fill="none", **outline(sw)))
    return items


@art("kitchen/cat_ice", CAT_SIZE, CAT_SIZE)
def cat_ice(d):
    s = 1.0
    sw = CAT_SW / s
    items = [place(ice_cube(27, sw), 2, -22, 1.0, 10),
             place(ice_cube(27, sw), -22, 18, 1.0, -12),
             place(ice_cube(27, sw), 26, 20, 1.0, 6),
             highlight(-30, 12, 4, 8, 20),
             path(sparkle_d(40, -26, 9), fill=WHITE, **outline(sw * 0.5))]
    category_button(d, "#DCCCFF", "#BBA2F0", items, s, dy=2)


def hazelnut(sw):
    outline_pts = [(0, -40), (16, -32), (31, -14), (33, 8), (22, 28), (0, 35), (-22, 28),
                   (-33, 8), (-31, -14), (-16, -32)]
    shape = smooth_points(outline_pts)
    items = [path(smooth_d(outline_pts), fill=NUT, **outline(sw))]
    items += clipped(wave_band(-40, 40, 14, 60, 3, 20, 0.0), shape, fill=NUT_LIGHT)
    for x0 in (-12, 10):
        items.append(path("M%s Q%s %s" % (pt((x0 * 0.3, -30)), pt((x0 * 1.4, -12)),
                                          pt((x0 * 1.3, 8))),
                          fill="none", stroke=NUT_DARK, stroke_width=sw * 0.5,
                          stroke_linecap="round"))
    items.append(path(smooth_d(outline_pts), fill="none", **outline(sw)))
    items.append(highlight(-16, -12, 5, 9, 25))
    return items


def almond(sw):
    outline_pts = [(0, -44), (16, -22), (22, 6), (14, 30), (0, 36), (-14, 30), (-22, 6),
                   (-16, -22)]
    items = [path(smooth_d(outline_pts), fill=ALMOND, **outline(sw))]
    for x0, y0, x1, y1 in ((-6, -24, -9, -6), (6, -12, 7, 8), (-7, 6, -4, 22), (9, 16, 6, 26)):
        items.append(path("M%s L%s" % (pt((x0, y0)), pt((x1, y1))), fill="none",
                          stroke=NUT_DARK, stroke_width=sw * 0.5, stroke_linecap="round",
                          stroke_opacity=0.6))
    items.append(highlight(-10, 0, 4, 10, 10))
    return items


def peanut(sw):
    outline_pts = [(0, -46), (15, -41), (22, -26), (18, -10), (15, 0), (20, 10), (25, 26),
                   (18, 42), (0, 48), (-18, 42), (-25, 26), (-20, 10), (-15, 0), (-18, -10),
                   (-22, -26), (-15, -41)]
    items = [path(smooth_d(outline_pts), fill=PEANUT, **outline(sw))]
    for x, y in ((-8, -32), (6, -30), (-10, -16), (4, -14), (-12, 14), (2, 12), (14, 22),
                 (-8, 30), (6, 36), (-15, 29)):
        items.append(circle(x, y, 2.2, fill=PEANUT_DARK))
    items.append(path("M-12 0 Q0 5 12 0", fill="none", stroke=PEANUT_DARK,
                      stroke_width=sw * 0.6, stroke_linecap="round"))
    items.append(highlight(-12, 20, 4, 9, 15))
    return items


@art("kitchen/cat_nuts", CAT_SIZE, CAT_SIZE)
def cat_nuts(d):
    s = 0.94
    sw = CAT_SW / s
    items = [place(peanut(sw / 0.9), 6, -20, 0.9, 62),
             place(almond(sw / 0.82), -26, 14, 0.82, -28),
             place(hazelnut(sw / 0.82), 24, 16, 0.82, 8)]
    category_button(d, "#FFE9A0", "#F2C659", items, s, dy=-1)


@art("kitchen/cat_fruits", CAT_SIZE, CAT_SIZE)
def cat_fruits(d):
    sw = CAT_SW
    items = [place(banana(sw / 0.62), 2, -14, 0.62, -8),
             place(orange(sw / 0.5), -22, 16, 0.5, -10),
             place(strawberry(sw / 0.48), 26, 20, 0.48, 14)]
    category_button(d, "#C4F0CF", "#8CDAA3", items, 1.0, dy=0)


def carrot(sw):
    body = [(-18, -32), (18, -32), (2, 60), (-2, 60)]
    items = [leaf(0, -30, 32, 10, -58, sw), leaf(0, -30, 32, 10, -122, sw),
             leaf(0, -30, 38, 11, -90, sw),
             path(rounded_poly_d(body, 12), fill=ORANGE, **outline(sw))]
    for y, side in ((-14, 1), (4, -1), (22, 1), (38, -1)):
        w = 18 - 16 * (y + 32) / 92
        x0 = side * w
        items.append(path("M%s L%s" % (pt((x0, y)), pt((x0 - side * w * 0.55, y + 2))),
                          fill="none", stroke=ORANGE_DARK, stroke_width=sw * 0.6,
                          stroke_linecap="round"))
    items.append(highlight(-7, -16, 4, 10, 4))
    return items


def cucumber_slice(sw):
    items = [circle(0, 0, 28, fill=CUCUMBER, **outline(sw)),
             circle(0, 0, 22, fill=CUCUMBER_FLESH),
             circle(0, 0, 12, fill=CUCUMBER_SEEDS)]
    for i in range(6):
        a = math.radians(i * 60 + 30)
        x, y = 7 * math.cos(a), 7 * math.sin(a)
        items.append(ellipse(x, y, 2, 3.6, fill="#B9DD84",
                             transform="rotate(%s %s %s)" % (num(i * 60 + 120), num(x), num(y))))
    items.append(highlight(-10, -13, 6, 3.5, -35))
    return items


def spinach_leaf(sw):
    outline_pts = [(0, 30), (22, 22), (31, -2), (24, -30), (0, -48), (-24, -30), (-31, -2),
                   (-22, 22)]
    items = [path("M0 26 L0 42", fill="none", **outline(sw * 3.2)),
             path("M0 26 L0 42", fill="none", stroke=LEAF, stroke_width=sw * 1.2,
                  stroke_linecap="round"),
             path(smooth_d(outline_pts), fill=SPINACH, **outline(sw)),
             path("M0 28 Q2 -8 0 -38", fill="none", stroke=LEAF, stroke_width=sw * 0.8,
                  stroke_linecap="round")]
    for y, dx, dy in ((10, 16, -10), (-8, 17, -11), (-24, 12, -9)):
        for side in (-1, 1):
            items.append(path("M%s Q%s %s" % (pt((0, y)), pt((side * dx * 0.5, y - 2)),
                                              pt((side * dx, y + dy))),
                              fill="none", stroke=LEAF, stroke_width=sw * 0.55,
                              stroke_linecap="round"))
    items.append(highlight(-14, -20, 4, 8, 30))
    return items


@art("kitchen/cat_vegetables", CAT_SIZE, CAT_SIZE)
def cat_vegetables(d):
    sw = CAT_SW
    items = [place(spinach_leaf(sw / 0.76), -26, -8, 0.76, -30),
             place(carrot(sw / 0.86), 4, 0, 0.86, 36),
             place(cucumber_slice(sw / 0.74), 32, 26, 0.74)]
    category_button(d, "#FFCFE3", "#F5A0C4", items, 1.0)


# ==========================================================================
# Curtain
# ==========================================================================

CURTAIN_W, CURTAIN_H = 380, 1280
CURTAIN_SW = 10
HEM_EDGE, HEM_DIP = 1232, 1262


def _curtain_half():
    """The left half; the right half is the same art mirrored."""
    sw = CURTAIN_SW
    trim_x = 338
    edges = [sw / 2 + (trim_x - sw / 2) * k / 6 for k in range(7)]
    sway = [0, 12, -10, 12, -10, 12, 0]
    items = []

    def edge_down(k):
        x = edges[k]
        return "C%s %s %s" % (pt((x + sway[k], 420)), pt((x - sway[k], 840)), pt((x, HEM_EDGE)))

    def edge_up(k):
        x = edges[k]
        return "C%s %s %s" % (pt((x - sway[k], 840)), pt((x + sway[k], 420)), pt((x, -20)))

    def hem(k0, k1, dip):
        x0, x1 = edges[k0], edges[k1]
        return "Q%s %s" % (pt(((x0 + x1) / 2, 2 * dip - HEM_EDGE)), pt((x1, HEM_EDGE)))

    # folds, alternating dark and light
    for k in range(6):
        colour = CURTAIN_LIGHT if k % 2 == 0 else CURTAIN_MID
        dd = "M%s %s %s %s Z" % (pt((edges[k], -20)), edge_down(k), hem(k, k + 1, HEM_DIP),
                                 edge_up(k + 1))
        items.append(path(dd, fill=colour))
    # darker creases between folds
    for k in range(1, 6):
        x = edges[k]
        items.append(path("M%s C%s %s %s" % (pt((x, -20)), pt((x + sway[k], 420)),
                                              pt((x - sway[k], 840)), pt((x, HEM_EDGE - 6))),
                          fill="none", stroke=CURTAIN_DARK, stroke_width=12,
                          stroke_linecap="round"))
    # a soft shine down the middle of each light fold
    for k in (0, 2, 4):
        x = (edges[k] + edges[k + 1]) / 2 - 6
        s = (sway[k] + sway[k + 1]) / 2
        items.append(path("M%s C%s %s %s" % (pt((x, 40)), pt((x + s, 420)),
                                              pt((x - s, 840)), pt((x, 1150))),
                          fill="none", stroke=WHITE, stroke_opacity=HIGHLIGHT_OPACITY - 0.1,
                          stroke_width=10, stroke_linecap="round"))
    # golden hem piping along the scallops
    lift = 10
    dd = "M%s" % pt((edges[0], HEM_EDGE - lift))
    for k in range(6):
        x0, x1 = edges[k], edges[k + 1]
        dd += " Q%s %s" % (pt(((x0 + x1) / 2, 2 * HEM_DIP - HEM_EDGE - lift)),
                           pt((x1, HEM_EDGE - lift)))
    items.append(path(dd, fill="none", stroke=GOLD, stroke_width=13, stroke_linecap="round",
                      stroke_linejoin="round"))
    # golden trim along the inner edge
    items.append(rect(trim_x, -20, CURTAIN_W - sw / 2 - trim_x, HEM_EDGE + 18, rx=14, fill=GOLD))
    items.append(rect(trim_x + 8, -20, 7, HEM_EDGE + 8, rx=3.5, fill=GOLD_LIGHT))
    for i in range(20):
        y = 40 + i * 62
        items.append(circle(trim_x + 24, y, 6.5, fill=GOLD_DARK))
    # one outline around everything
    outer = "M%s L%s" % (pt((sw / 2, -20)), pt((sw / 2, HEM_EDGE)))
    for k in range(6):
        outer += " " + hem(k, k + 1, HEM_DIP)
    outer += " L%s Q%s %s L%s" % (pt((trim_x, HEM_EDGE)), pt((CURTAIN_W - sw / 2, HEM_EDGE + 6)),
                                   pt((CURTAIN_W - sw / 2, HEM_EDGE - 14)),
                                   pt((CURTAIN_W - sw / 2, -20)))
    items.append(path(outer, fill="none", **outline(sw)))
    items.append(path("M%s L%s" % (pt((trim_x, -20)), pt((trim_x, HEM_EDGE))), fill="none",
                      stroke=PLUM, stroke_width=sw * 0.5))
    return items


@art("curtain/curtain_left", CURTAIN_W, CURTAIN_H)
def curtain_left(d):
    d.add(_curtain_half())


@art("curtain/curtain_right", CURTAIN_W, CURTAIN_H)
def curtain_right(d):
    d.add(group(_curtain_half(), transform="translate(%d 0) scale(-1 1)" % CURTAIN_W))


@art("curtain/curtain_valance", 720, 200)
def curtain_valance(d):
    sw = 10
    n, w = 6, 120
    edge, dip, band = 126, 176, 16

    def scallops(edge_y, dip_y):
        dd = ""
        for i in range(n - 1, -1, -1):
            x1, x0 = i * w, (i + 1) * w
            dd += " C%s %s %s" % (pt((x0 - 8, 2 * dip_y - edge_y + 16)),
                                   pt((x1 + 8, 2 * dip_y - edge_y + 16)), pt((x1, edge_y)))
        return dd

    def shape(edge_y, dip_y):
        return "M-20 -20 L740 -20 L740 %s L720 %s%s L-20 %s Z" % (
            num(edge_y), num(edge_y), scallops(edge_y, dip_y), num(edge_y))

    d.add(path(shape(edge, dip), fill=GOLD))
    d.add(path(shape(edge - band, dip - band), fill=CURTAIN_MID))
    for i in range(n):
        cx = (i + 0.5) * w
        d.add(rect(cx - 24, 30, 48, 112, rx=24, fill=CURTAIN_LIGHT))
        d.add(rect(cx - 12, 44, 8, 80, rx=4, fill=WHITE, fill_opacity=HIGHLIGHT_OPACITY - 0.1))
    d.add(path(shape(edge, dip), fill="none", **outline(sw)))
    # rod across the top
    d.add(rect(-20, 4, 760, 34, rx=17, fill=GOLD, **outline(sw)))
    d.add(rect(20, 11, 680, 8, rx=4, fill=WHITE, fill_opacity=HIGHLIGHT_OPACITY + 0.1))
    # tassels where the scallops meet
    for i in range(1, n):
        x = i * w
        d.add(path(rounded_poly_d([(x - 7, 134), (x + 7, 134), (x + 15, 186), (x - 15, 186)], 5),
                   fill=GOLD, **outline(sw * 0.5)))
        d.add(path("M%s L%s" % (pt((x, 150)), pt((x, 180))), fill="none", stroke=GOLD_DARK,
                   stroke_width=3, stroke_linecap="round"))
        d.add(circle(x, edge - 2, 11, fill=GOLD_DARK, **outline(sw * 0.5)))


@art("curtain/curtain_star", 120, 120)
def curtain_star(d):
    sw = 3.6
    d.add(path(rounded_poly_d(star_points(60, 64, 5, 56, 27), 9), fill=GOLD, **outline(sw)))
    d.add(highlight(44, 44, 9, 5, -30))
    d.add(place(face(sw / 0.8), 60, 66, 0.8))


# ==========================================================================
# Pop-ups (panels, rating stars, daily reward tiles and coins)
# ==========================================================================

# Where the pictures' parts sit, for the templates that lay text over them.
POPUP_HEAD = 110          # header band of panel_body / panel_rate (px from the top)
DAILY_HEAD = 120          # header band of panel_daily
LILAC = "#E9E1F2"         # the unlit day card
LILAC_SHADE = "#D6C9E5"
LILAC_LIGHT = "#F6F1FA"
STAR_OFF = "#D9CDE6"      # an unearned star
STAR_OFF_SHADE = "#C2B2D6"


@art("popups/panel_body", 600, 560)
def panel_body(d):
    card_panel(d, 600, 560, POPUP_HEAD, PINK)


@art("popups/panel_rate", 600, 560)
def panel_rate(d):
    card_panel(d, 600, 560, POPUP_HEAD, BLUE)


@art("popups/panel_daily", 640, 900)
def panel_daily(d):
    card_panel(d, 640, 900, DAILY_HEAD, ORANGE)
    # confetti in the cream part, kept to the margins the tiles leave free
    for x, y, r, colour in ((40, 180, 6, PINK), (600, 196, 5, BLUE), (36, 640, 5, GREEN),
                            (604, 620, 6, PURPLE), (52, 820, 4, YELLOW_DARK),
                            (588, 834, 5, PINK)):
        d.add(circle(x, y, r, fill=colour))


@art("popups/text_bg", 520, 240)
def text_bg(d):
    """The soft well a pop-up's message sits in."""
    r = 34
    d.add(rect(0, 0, 520, 240, rx=r, fill=mix(CREAM_SHADE, PINK_LIGHT, 0.35)))
    d.add(rect(0, 8, 520, 232, rx=r, fill=mix(CREAM, PINK_LIGHT, 0.22)))


def star_shape(cx, cy, r_out):
    return rounded_poly_d(star_points(cx, cy, 5, r_out, r_out * 0.47), r_out * 0.16)


def rating_star(d, main, shade, shine):
    """A chunky star: a darker rim below, the face above, one shine."""
    sw = 4.5
    d.add(path(star_shape(55, 59, 50), fill=shade, **outline(sw)))
    d.add(path(star_shape(55, 56, 42), fill=main))
    d.add(highlight(42, 40, 9, 5, -30) if shine else [])


@art("popups/star_empty", 110, 110)
def star_empty(d):
    rating_star(d, STAR_OFF, STAR_OFF_SHADE, False)


@art("popups/star_full", 110, 110)
def star_full(d):
    rating_star(d, GOLD, GOLD_DARK, True)


def coin_items(c, r, sw):
    """A gold coin of radius r centred at (c, c), embossed with a star."""
    return [circle(c, c, r, fill=GOLD_DARK, **outline(sw)),
            circle(c, c - r * 0.06, r * 0.84, fill=GOLD),
            circle(c, c - r * 0.06, r * 0.6, fill="none", stroke=GOLD_DARK,
                   stroke_width=r * 0.08),
            path(star_shape(c, c - r * 0.02, r * 0.38), fill=GOLD_LIGHT,
                 stroke=GOLD_DARK, stroke_width=r * 0.06, stroke_linejoin="round"),
            highlight(c - r * 0.42, c - r * 0.46, r * 0.24, r * 0.13, -35)]


@art("popups/coin", 80, 80)
def coin(d):
    d.add(coin_items(40, 36.5, 3))


TILE_W, TILE_H, TILE_SW, TILE_R = 180, 200, 6, 28


def tile_corners():
    a = TILE_SW / 2
    return [(a, a), (TILE_W - a, a), (TILE_W - a, TILE_H - a), (a, TILE_H - a)]


def day_tile_card(d, main, shade):
    """The day card: a rounded face with a darker foot band; returns its shape."""
    a = TILE_SW / 2
    shape = rounded_poly_points(tile_corners(), TILE_R, 8)
    d.add(polygon(shape, fill=main))
    d.add(clipped(shape, [(0, TILE_H - 40), (TILE_W, TILE_H - 40), (TILE_W, TILE_H),
                          (0, TILE_H)], fill=shade))
    return shape, a


@art("popups/day_tile", TILE_W, TILE_H)
def day_tile(d):
    shape, a = day_tile_card(d, LILAC, LILAC_SHADE)
    d.add(circle(90, 96, 46, fill=LILAC_LIGHT))
    d.add(rect(a, a, TILE_W - 2 * a, TILE_H - 2 * a, rx=TILE_R, fill="none",
               **outline(TILE_SW)))


@art("popups/day_tile_lit", TILE_W, TILE_H)
def day_tile_lit(d):
    shape, a = day_tile_card(d, ORANGE, ORANGE_DARK)
    # sun rays from behind the coin, clipped to the card
    cx, cy, n = 90, 96, 12
    for i in range(n):
        a0 = 2 * math.pi * i / n
        a1 = a0 + math.pi / n
        ray = [(cx, cy), (cx + 200 * math.cos(a0), cy + 200 * math.sin(a0)),
               (cx + 200 * math.cos(a1), cy + 200 * math.sin(a1))]
        d.add(clipped(ray, clip_convex(shape, [(0, 0), (TILE_W, 0), (TILE_W, TILE_H - 40),
                                               (0, TILE_H - 40)]), fill=GOLD))
    d.add(circle(cx, cy, 50, fill=GOLD_LIGHT))
    d.add(circle(cx, cy, 36, fill=LEMON))
    for x, y, r in ((24, 104, 9), (158, 82, 7), (154, 136, 6)):
        d.add(path(sparkle_d(x, y, r), fill=WHITE))
    d.add(highlight(44, 22, 24, 7, -8))
    d.add(rect(a, a, TILE_W - 2 * a, TILE_H - 2 * a, rx=TILE_R, fill="none",
               **outline(TILE_SW)))


@art("popups/coin_counter", 260, 84)
def coin_counter(d):
    sw = 6
    x, y, w, h = sw / 2, sw / 2, 260 - sw, 84 - sw
    r = h / 2
    d.add(rect(x, y, w, h, rx=r, fill="#F3EAFF"))
    d.add(path("M%s A%s %s 0 0 0 %s L%s A%s %s 0 0 0 %s Z" % (
        pt((x, y + r)), num(r), num(r), pt((x + r, y + h)), pt((x + w - r, y + h)),
        num(r), num(r), pt((x + w, y + r))), fill="#E6D8FA"))
    d.add(rect(x, y, w, h, rx=r, fill="none", **outline(sw)))


@art("popups/btn_pill_pink", 300, 110)
def btn_pill_pink(d):
    pill_button(d, 300, 110, PINK, PINK_DARK, 7)


# --------------------------------------------------------------------------

# Elements nanosvg ignores or draws differently from librsvg.
FORBIDDEN = re.compile(r"<(text|style|use|filter|mask|clipPath|image|foreignObject|"
                       r"linearGradient|radialGradient)\b")


def write_svg(out, name, svg):
    """Writes one picture as out/name.svg and returns (its size in bytes, what is
    wrong with it): too large, or using an element nanosvg cannot draw.
    Shared by every art script."""
    dest = os.path.join(out, name + ".svg")
    os.makedirs(os.path.dirname(dest), exist_ok=True)
    with open(dest, "w", encoding="utf-8", newline="\n") as f:
        f.write(svg)
    size = len(svg.encode("utf-8"))
    problems = []
    if size > MAX_BYTES:
        problems.append("larger than %d bytes" % MAX_BYTES)
    if FORBIDDEN.search(svg):
        problems.append("uses an unsupported element")
    return size, problems


def write_docs(out, art, width=32):
    """Draws and writes a list of (name, w, h, draw function); True when all are sound."""
    ok = True
    for name, w, h, fn in art:
        doc = Doc(w, h)
        fn(doc)
        size, problems = write_svg(out, name, doc.text())
        ok = ok and not problems
        print("%-*s %4dx%-4d %6d B %s" % (width, name + ".svg", w, h, size, "; ".join(problems)))
    return ok


def run(doc, art_list, width=32):
    """The command line of an art script: --out DIR, then every picture drawn and written."""
    ap = argparse.ArgumentParser(description=doc.splitlines()[0])
    ap.add_argument("--out", default=DEFAULT_OUT, help="output folder (default content/art)")
    args = ap.parse_args()
    return 0 if write_docs(args.out, art_list, width) else 1


def main():
    return run(__doc__, ART)


if __name__ == "__main__":
    sys.exit(main())
