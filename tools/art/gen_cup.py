#!/usr/bin/env python3
"""Generates the serving scene's artwork into content/art/cup/.

Usage:  python3 tools/art/gen_cup.py [--out DIR]

After blending, the child decorates a cup of the drink and drinks it. This
writes:

  cup_back.svg, cup_straw.svg, cup_drink.svg, cup_band_line.svg, cup_front.svg
        the cup's layers, all in one 400x560 box so they line up when drawn
        at the same rectangle. Stack them back to front in that order, with
        one of the patterns between the drink and the band line.
  patterns/NN_name.svg   12 prints for the cup's front band (400x560, drawn
        only inside BAND_POLY), and patterns/colors.json with the colour of
        the thin line above each band (cup_band_line.svg, tinted).
  backgrounds/NN_name.svg   12 scenes, 720x1280, quiet where the cup stands.
  stickers/NN_name.svg      12 stickers, 160x160, with a white die-cut edge.
  tool_frame.svg (300x300), tool_delete / tool_scale / tool_check.svg (96x96)
        the sticker transform tool.
  counter.svg (720x300) and saucer.svg (460x120).

The cup is a tapered tumbler seen a little from above. Every curve on it is
part of a horizontal cross-section: at height y (a level between RIM_Y and
BOT_Y) the cup is an ellipse centred on (CX, y), half as wide as half_width(y)
and K times as tall. cup_point(angle, y) is the point of that ellipse at
`angle` degrees round the cup (0 = nearest the viewer, -90 = left wall,
+90 = right wall, 180 = the far side). The drink's surface, the band's edges
and the highlights are all such curves, so the layers agree to the pixel.

The cup's drink layer is white and light grey only: the game multiplies it
by the drink's colour. The pure white parts (the liquid's top surface and the
shine) come out as the drink's colour itself, the light grey body a little
darker.

Same rules as gen_art.py, whose palette and SVG helpers are shared: flat
shapes, plum outlines about 3% of the picture, one soft white highlight, only
the SVG subset nanosvg draws, byte-identical output on every run.
"""

import argparse
import json
import math
import os
import random
import sys

sys.dont_write_bytecode = True   # leave tools/art/__pycache__ alone
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import gen_art as g  # noqa: E402
from gen_art import (  # noqa: E402
    PLUM, PLUM_SOFT, WHITE, CREAM, CREAM_SHADE, HIGHLIGHT_OPACITY,
    PINK, PINK_DARK, PINK_LIGHT, HOT_PINK, PURPLE, RED, RED_DARK, ORANGE, ORANGE_DARK,
    ORANGE_FLESH, ORANGE_PITH, LEMON, YELLOW, YELLOW_DARK, GREEN, GREEN_DARK, LEAF,
    LEAF_DARK, BLUE, BLUE_DARK, SKY, TEAL, GOLD, GOLD_DARK, GOLD_LIGHT, BROWN, GLASS,
    WOOD, WOOD_DARK, WOOD_LIGHT, CHEEK, ICE_SIDE,
    num, pt, outline, circle, ellipse, rect, path, polygon, group, place, mix,
    vertical_blend, highlight, Doc, lerp, rounded_poly_d, rounded_poly_points, smooth_d,
    smooth_points, circle_d, star_points, pill_points, clip_convex, clipped, sparkle_d,
    round_button, outlined_strokes, face,
)

OUT = os.path.join(g.DEFAULT_OUT, "cup")

ART = []


def art(name, w, h):
    def register(fn):
        ART.append((name, w, h, fn))
        return fn
    return register


# --------------------------------------------------------------------------
# Small helpers
# --------------------------------------------------------------------------


def line(d, colour, width, opacity=None, cap="round"):
    """An open stroke with round ends."""
    return path(d, fill="none", stroke=colour, stroke_width=width, stroke_linecap=cap,
                stroke_linejoin="round", stroke_opacity=opacity)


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


def heart_pts(cx, cy, size, n=28, rot=0.0):
    """A plump heart about `size` wide, its middle at (cx, cy)."""
    out = []
    k = size / 34.0
    for i in range(n):
        t = 2 * math.pi * i / n
        x = 16 * math.sin(t) ** 3
        y = -(13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t))
        out.append((cx + k * x, cy + k * (y + 2)))
    return rot_pts(out, rot, cx, cy) if rot else out


def heart_d(cx, cy, size):
    """The same heart as a smooth path (for stickers)."""
    w, h = size / 2.0, size * 0.9
    top = cy - h * 0.28
    return ("M%s C%s %s %s C%s %s %s C%s %s %s C%s %s %s Z" % (
        pt((cx, top)),
        pt((cx - w * 0.18, cy - h * 0.62)), pt((cx - w * 1.08, cy - h * 0.6)), pt((cx - w, top)),
        pt((cx - w * 0.95, cy + h * 0.08)), pt((cx - w * 0.35, cy + h * 0.36)),
        pt((cx, cy + h * 0.58)),
        pt((cx + w * 0.35, cy + h * 0.36)), pt((cx + w * 0.95, cy + h * 0.08)), pt((cx + w, top)),
        pt((cx + w * 1.08, cy - h * 0.6)), pt((cx + w * 0.18, cy - h * 0.62)), pt((cx, top))))


def merged(shapes, sw):
    """Shapes (path d, fill) sharing one outline round their union."""
    out = [path(d, fill=PLUM, **outline(2 * sw)) for d, _ in shapes]
    out += [path(d, fill=f) for d, f in shapes]
    return out


def densify(points, step, closed=True):
    """Extra points along every edge so no edge is longer than `step`."""
    out = []
    n = len(points)
    for i in range(n if closed else n - 1):
        p, q = points[i], points[(i + 1) % n]
        k = max(1, int(math.ceil(math.hypot(q[0] - p[0], q[1] - p[1]) / step)))
        for j in range(k):
            out.append(lerp(p, q, j / k))
    if not closed:
        out.append(points[-1])
    return out


# ==========================================================================
# The cup
# ==========================================================================

CUP_W, CUP_H = 400, 560
SW = 14                       # outline width of the cup (3.5% of its width)
CX = 200.0
RIM_Y, RIM_RX = 150.0, 146.0  # the rim's ellipse: centre (CX, RIM_Y)
BOT_Y, BOT_RX = 520.0, 100.0  # the bottom's ellipse: centre (CX, BOT_Y)
K = 26.0 / 146.0              # ellipse height / width of every cross-section
SURFACE_Y = 184.0             # the drink's level
BAND_TOP, BAND_BOT = 296.0, 466.0   # levels of the pattern band's edges
BASE_Y = 500.0                # level where the thick base of the cup starts


def half_width(y):
    return RIM_RX - (RIM_RX - BOT_RX) * (y - RIM_Y) / (BOT_Y - RIM_Y)


def cup_point(angle, y):
    """The point `angle` degrees round the cup's cross-section at level y."""
    a = math.radians(angle)
    hw = half_width(y)
    return (CX + hw * math.sin(a), y + K * hw * math.cos(a))


def section(y, a0, a1, step=4.0):
    """Points of the cross-section at level y from angle a0 to a1 (degrees)."""
    n = max(1, int(math.ceil(abs(a1 - a0) / step)))
    return [cup_point(a0 + (a1 - a0) * i / n, y) for i in range(n + 1)]


def front_arc_d(y, sweep_from_left=True):
    """SVG arc along the front half of the cross-section at level y."""
    hw = half_width(y)
    a, b = (CX - hw, y), (CX + hw, y)
    if not sweep_from_left:
        a, b = b, a
    return "A%s %s 0 0 %d %s" % (num(hw), num(K * hw), 0 if sweep_from_left else 1, pt(b))


def cup_outline_d():
    """The whole cup: walls, rounded bottom and the far half of the rim."""
    return "M%s L%s %s L%s A%s %s 0 0 0 %s Z" % (
        pt((CX - RIM_RX, RIM_Y)), pt((CX - BOT_RX, BOT_Y)), front_arc_d(BOT_Y),
        pt((CX + RIM_RX, RIM_Y)), num(RIM_RX), num(K * RIM_RX), pt((CX - RIM_RX, RIM_Y)))


def front_face_d():
    """The cup's front face: walls, bottom and the near half of the rim."""
    return "M%s L%s %s L%s %s Z" % (
        pt((CX - RIM_RX, RIM_Y)), pt((CX - BOT_RX, BOT_Y)), front_arc_d(BOT_Y),
        pt((CX + RIM_RX, RIM_Y)), front_arc_d(RIM_Y, False))


def rim_ellipse(**st):
    return ellipse(CX, RIM_Y, RIM_RX, K * RIM_RX, **st)


def between_levels(y0, y1, a0=-90.0, a1=90.0, step=3.0):
    """The front strip of the cup between levels y0 < y1 (a polygon)."""
    top = section(y0, a0, a1, step)
    bot = section(y1, a1, a0, step)
    return top + bot


def on_cup_shape(points, step=2.0):
    """A shape drawn in (angle, level) coordinates, wrapped round the cup."""
    return [cup_point(a, y) for a, y in densify(points, step)]


def shine_stripe(a0, a1, y0, y1):
    """A stripe of shine running down the cup with rounded ends."""
    mid = (a0 + a1) / 2.0
    half = (a1 - a0) / 2.0
    cap = 10.0     # level units of rounding at each end
    pts = []
    for i in range(9):
        t = math.pi * i / 8
        pts.append((mid - half * math.cos(t), y0 + cap - cap * math.sin(t)))
    for i in range(9):
        t = math.pi * i / 8
        pts.append((mid + half * math.cos(t), y1 - cap + cap * math.sin(t)))
    return on_cup_shape(pts, 1.5)


@art("cup_back", CUP_W, CUP_H)
def cup_back(d):
    """The far wall of the cup, seen through the glass, and the far rim."""
    d.add(path(cup_outline_d(), fill=GLASS, fill_opacity=0.55))
    # the inside of the far wall, a little deeper where it meets the rim
    d.add(path("M%s %s A%s %s 0 0 0 %s Z" % (
        pt((CX - RIM_RX, RIM_Y)), front_arc_d(RIM_Y), num(RIM_RX), num(K * RIM_RX),
        pt((CX - RIM_RX, RIM_Y))), fill="#CFEFFF", fill_opacity=0.8))
    # far half of the rim
    d.add(path("M%s A%s %s 0 0 1 %s" % (pt((CX - RIM_RX, RIM_Y)), num(RIM_RX),
                                         num(K * RIM_RX), pt((CX + RIM_RX, RIM_Y))),
               fill="none", **outline(SW)))


# The straw leans on the far side of the cup: it stands on the far edge of the
# bottom, rises behind the drink, comes out at the far edge of the surface,
# crosses the far rim and bends over to the right above the cup.
STRAW_FOOT = (180.0, 494.0)
STRAW_LEAN = 8.0              # degrees right of upright, below the bend
STRAW_BEND_Y = 88.0           # where the bend starts
STRAW_TURN = 56.0             # degrees the bend turns to the right
STRAW_BEND_R = 40.0           # radius of the bend's centre line
STRAW_TOP_LEN = 60.0          # the short piece above the bend
STRAW_W = 44.0                # outside of the outline
STRAW_SW = 8.0


def heading(deg):
    """Unit vector `deg` degrees clockwise from straight up."""
    a = math.radians(deg)
    return (math.sin(a), -math.cos(a))


def straw_path():
    """Centre-line points: foot, start of the bend, end of the bend, tip."""
    up = heading(STRAW_LEAN)
    length = (STRAW_FOOT[1] - STRAW_BEND_Y) / -up[1]
    bend0 = (STRAW_FOOT[0] + up[0] * length, STRAW_BEND_Y)
    right = (math.cos(math.radians(STRAW_LEAN)), math.sin(math.radians(STRAW_LEAN)))
    centre = (bend0[0] + right[0] * STRAW_BEND_R, bend0[1] + right[1] * STRAW_BEND_R)
    arc = []
    for i in range(13):
        a = math.radians(STRAW_LEAN + STRAW_TURN * i / 12)
        arc.append((centre[0] - STRAW_BEND_R * math.cos(a), centre[1] - STRAW_BEND_R * math.sin(a)))
    top_dir = heading(STRAW_LEAN + STRAW_TURN)
    tip = (arc[-1][0] + top_dir[0] * STRAW_TOP_LEN, arc[-1][1] + top_dir[1] * STRAW_TOP_LEN)
    return arc, tip


def striped_piece(p, q, width, base, stripe, pitch=26.0):
    """A straight piece of straw from p to q with slanting stripes."""
    length = math.hypot(q[0] - p[0], q[1] - p[1])
    angle = math.degrees(math.atan2(q[1] - p[1], q[0] - p[0]))
    body = [(0, -width / 2), (length, -width / 2), (length, width / 2), (0, width / 2)]
    items = [polygon(body, fill=base)]
    i = -1
    while i * pitch < length + pitch:
        x0 = i * pitch
        items += clipped([(x0, -width / 2 - 1), (x0 + pitch / 2, -width / 2 - 1),
                          (x0 + pitch / 2 - 10, width / 2 + 1), (x0 - 10, width / 2 + 1)],
                         body, fill=stripe)
        i += 1
    return group(items, transform="translate(%s %s) rotate(%s)" % (
        num(p[0]), num(p[1]), num(angle)))


@art("cup_straw", CUP_W, CUP_H)
def cup_straw(d):
    arc, tip = straw_path()
    inner = STRAW_W - 2 * STRAW_SW
    centre_line = [STRAW_FOOT] + arc + [tip]
    for p in centre_line:
        assert STRAW_W / 2 <= p[0] <= CUP_W - STRAW_W / 2 and STRAW_W / 2 <= p[1], p
    d.add(line(poly_d(centre_line, False), PLUM, STRAW_W))
    d.add(line(poly_d(centre_line, False), WHITE, inner))
    d.add(striped_piece(STRAW_FOOT, arc[0], inner, WHITE, HOT_PINK))
    d.add(striped_piece(arc[-1], tip, inner, WHITE, HOT_PINK))
    # the bendy part: ridges across a plain pink tube
    d.add(line(poly_d(arc, False), PINK_LIGHT, inner, cap="butt"))
    for i in (2, 5, 8, 11):
        a, b = arc[i - 1], arc[i]
        dx, dy = b[0] - a[0], b[1] - a[1]
        n = math.hypot(dx, dy)
        nx, ny = -dy / n * inner / 2, dx / n * inner / 2
        m = lerp(a, b, 0.5)
        d.add(line("M%s L%s" % (pt((m[0] + nx, m[1] + ny)), pt((m[0] - nx, m[1] - ny))),
                   PINK_DARK, 4))
    # the open end
    top_dir = heading(STRAW_LEAN + STRAW_TURN)
    end_angle = math.degrees(math.atan2(top_dir[1], top_dir[0]))
    d.add(ellipse(tip[0], tip[1], 5.5, inner / 2 + 1, fill=PINK_DARK, **outline(STRAW_SW * 0.6),
                  transform="rotate(%s %s %s)" % (num(end_angle), num(tip[0]), num(tip[1]))))
    # one shine along the long piece
    up = heading(STRAW_LEAN)
    left = (-math.cos(math.radians(STRAW_LEAN)), -math.sin(math.radians(STRAW_LEAN)))
    s0 = (STRAW_FOOT[0] + up[0] * 60 + left[0] * 5, STRAW_FOOT[1] + up[1] * 60 + left[1] * 5)
    s1 = (arc[0][0] - up[0] * 20 + left[0] * 5, arc[0][1] - up[1] * 20 + left[1] * 5)
    d.add(line("M%s L%s" % (pt(s0), pt(s1)), WHITE, 4, HIGHLIGHT_OPACITY + 0.2))


@art("cup_drink", CUP_W, CUP_H)
def cup_drink(d):
    """The drink: white and greys only, tinted by the game.

    It fills the cup from the top of the thick base (level BASE_Y) to a
    rippled surface at level SURFACE_Y; its sides run along the middle of
    the cup's walls, under their outline.
    """
    body_grey, shade_grey = "#E0E0E0", "#C9C9C9"

    def ripple(a):
        # gentle ripples on the near edge of the surface, still at the walls
        return 5.5 * math.sin(math.radians(a) * 5.0 + 0.6) * math.cos(math.radians(a))

    near_edge = [(x, y + ripple(-90 + 3.0 * i))
                 for i, (x, y) in enumerate(section(SURFACE_Y, -90, 90, 3.0))]
    far_edge = section(SURFACE_Y, 90, 270, 4.0)
    # the body reaches up behind the surface so no seam shows along the ripples
    d.add(polygon(section(BASE_Y, -90, 90) + far_edge, fill=body_grey))
    # darker towards the bottom and down the right-hand side
    d.add(polygon(section(BASE_Y - 46, -90, 90) + section(BASE_Y, 90, -90), fill=shade_grey))
    d.add(polygon(on_cup_shape([(66, SURFACE_Y), (90, SURFACE_Y), (90, BASE_Y),
                                (66, BASE_Y)], 3.0), fill=shade_grey))
    # the liquid's top, lit from above
    d.add(polygon(near_edge + far_edge[1:-1], fill=WHITE))
    # one soft shine down the left of the drink
    d.add(polygon(shine_stripe(-38, -27, SURFACE_Y + 50, SURFACE_Y + 150), fill=WHITE,
                  fill_opacity=0.6))


@art("cup_front", CUP_W, CUP_H)
def cup_front(d):
    """The near wall: a faint tint, the thick base, the shine and the outline."""
    d.add(path(front_face_d(), fill=WHITE, fill_opacity=0.06))
    d.add(polygon(between_levels(BASE_Y, BOT_Y), fill=GLASS, fill_opacity=0.5))
    d.add(path("M%s %s" % (pt((CX - half_width(BASE_Y), BASE_Y)), front_arc_d(BASE_Y)),
               fill="none", stroke=WHITE, stroke_width=5, stroke_opacity=0.7,
               stroke_linecap="round"))
    # the rolled lip along the near rim
    d.add(path("M%s %s" % (pt((CX - RIM_RX + 12, RIM_Y + 6)),
                           "A%s %s 0 0 0 %s" % (num(RIM_RX - 12), num(K * RIM_RX - 1),
                                                pt((CX + RIM_RX - 12, RIM_Y + 6)))),
               fill="none", stroke=WHITE, stroke_width=6, stroke_opacity=0.6,
               stroke_linecap="round"))
    # the one shine: a long stripe and a short one beside it
    d.add(polygon(shine_stripe(-72, -60, RIM_Y + 40, BASE_Y - 20), fill=WHITE,
                  fill_opacity=HIGHLIGHT_OPACITY + 0.1))
    d.add(polygon(shine_stripe(-54, -48, RIM_Y + 40, RIM_Y + 100), fill=WHITE,
                  fill_opacity=HIGHLIGHT_OPACITY + 0.1))
    d.add(path(front_face_d(), fill="none", **outline(SW)))


@art("cup_band_line", CUP_W, CUP_H)
def cup_band_line(d):
    """The thin line along the band's top edge; white, tinted by the game."""
    d.add(line("M%s %s" % (pt((CX - half_width(BAND_TOP), BAND_TOP)), front_arc_d(BAND_TOP)),
               WHITE, 8))



# ==========================================================================
# Patterns for the cup's front band
# ==========================================================================
#
# The band is the near half of the cup between levels BAND_TOP and BAND_BOT.
# Patterns are designed flat, in band units: s runs across the band from
# -BAND_S (the left wall) to +BAND_S (the right wall), t runs down from 0 (top
# edge) to BAND_H (bottom edge); one unit is about one pixel at the front.
# band_point() wraps that flat sheet round the cup, so motifs shrink sideways
# towards the walls as if printed on the glass. Everything is clipped to the
# flat rectangle before it is wrapped, so nothing leaves the band.

BAND_H = BAND_BOT - BAND_TOP
BAND_S = math.pi / 2 * half_width((BAND_TOP + BAND_BOT) / 2)
BAND_RECT = [(-BAND_S, 0.0), (BAND_S, 0.0), (BAND_S, BAND_H), (-BAND_S, BAND_H)]


def band_point(s, t):
    return cup_point(90.0 * s / BAND_S, BAND_TOP + t)


def band_d():
    """The band's exact outline in the cup's box."""
    return "M%s %s L%s A%s %s 0 0 1 %s Z" % (
        pt((CX - half_width(BAND_TOP), BAND_TOP)), front_arc_d(BAND_TOP),
        pt((CX + half_width(BAND_BOT), BAND_BOT)), num(half_width(BAND_BOT)),
        num(K * half_width(BAND_BOT)), pt((CX - half_width(BAND_BOT), BAND_BOT)))


def wrap(shape, step=6.0, **st):
    """A flat band shape (polygon in s, t) wrapped onto the cup, clipped.

    The shape may be concave: the clip is a rectangle, which is convex.
    """
    poly = clip_convex(shape, BAND_RECT)
    if len(poly) < 3:
        return []
    return [polygon([band_point(s, t) for s, t in densify(poly, step)], **st)]


def wrap_line(points, width, colour, step=3.0, opacity=None):
    """An open stroke through flat band points, wrapped (not clipped)."""
    pts = [band_point(s, t) for s, t in densify(points, step, closed=False)]
    return [line(poly_d(pts, False), colour, width, opacity)]


def rows(pitch_s, pitch_t, t0=None, stagger=0.5, margin=1):
    """Grid positions covering the band, every other row shifted."""
    t0 = pitch_t / 2 if t0 is None else t0
    out = []
    r = 0
    t = t0
    while t < BAND_H + pitch_t * 0.5:
        shift = (r % 2) * stagger * pitch_s
        k0 = -int(BAND_S / pitch_s) - margin - 1
        for k in range(k0, -k0 + 1):
            s = k * pitch_s + shift
            if -BAND_S - pitch_s <= s <= BAND_S + pitch_s:
                out.append((r, k, s, t))
        r += 1
        t += pitch_t
    return out


PATTERNS = []


def pattern(index, name, base, line_colour):
    def register(fn):
        PATTERNS.append((index, name, base, line_colour, fn))
        return fn
    return register


@pattern(0, "polka_dots", "#FF8FC0", "#D93A7E")
def pat_polka_dots():
    items = []
    for r, k, s, t in rows(50, 42, t0=18):
        big = (r + k) % 3 != 1
        items += wrap(ellipse_pts(s, t, 12 if big else 7, 12 if big else 7, 20),
                      fill=WHITE if big else "#FFE066")
    return items


@pattern(1, "stripes", "#7FD4FF", "#2B86D6")
def pat_stripes():
    items = []
    pitch, w = 46.0, 20.0
    for i in range(-10, 11):
        x = i * pitch
        items += wrap([(x, -2), (x + w, -2), (x + w - 60, BAND_H + 2), (x - 60, BAND_H + 2)],
                      fill=WHITE)
        items += wrap([(x + w + 6, -2), (x + w + 11, -2), (x + w - 49, BAND_H + 2),
                       (x + w - 54, BAND_H + 2)], fill="#FFE066")
    return items


@pattern(2, "hearts", "#FFD9E8", "#F0456A")
def pat_hearts():
    items = []
    for r, k, s, t in rows(56, 46, t0=22):
        colour = RED if (r + k) % 2 == 0 else HOT_PINK
        rot = 14 if (r + 2 * k) % 3 == 0 else -12
        items += wrap(heart_pts(s, t, 30, 28, rot), fill=colour)
    for r, k, s, t in rows(56, 46, t0=45):
        items += wrap(ellipse_pts(s + 28, t, 3.2, 3.2, 10), fill=WHITE)
    return items


@pattern(3, "stars", "#7C6CF2", "#FFC93C")
def pat_stars():
    items = []
    rnd = random.Random(31)
    for r, k, s, t in rows(58, 52, t0=24):
        rot = rnd.uniform(-20, 20)
        size = 17 if (r + k) % 2 == 0 else 13
        items += wrap(rounded_poly_points(star_points(s, t, 5, size, size * 0.48, rot=-90 + rot),
                                          size * 0.16, 3), fill=GOLD_LIGHT if size < 15 else YELLOW)
    for r, k, s, t in rows(58, 52, t0=50):
        items += wrap(ellipse_pts(s + 29, t, 3, 3, 10), fill=WHITE)
    return items


@pattern(4, "zigzag", "#FFE14D", "#E8800C")
def pat_zigzag():
    items = []
    pitch, amp = 40.0, 13.0
    colours = [ORANGE, WHITE, HOT_PINK, WHITE]
    for j, t0 in enumerate(range(12, 200, 30)):
        w = 14.0 if j % 2 == 0 else 7.0
        colour = colours[j % 4]
        top, bot = [], []
        n = int(2 * BAND_S / (pitch / 2)) + 4
        for i in range(n + 1):
            s = -BAND_S - pitch + i * pitch / 2
            y = t0 + (amp if i % 2 else -amp) / 2
            top.append((s, y - w / 2))
            bot.append((s, y + w / 2))
        items += wrap(top + bot[::-1], fill=colour)
    return items


def flower_pts(cx, cy, r, petals=5, rot=0.0):
    """A round-petalled flower outline."""
    pts = []
    for i in range(petals * 8):
        a = 2 * math.pi * i / (petals * 8) + math.radians(rot)
        rr = r * (0.72 + 0.28 * abs(math.cos(petals * a / 2)))
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


def wrap_pieces(pieces, **st):
    """Wrap a non-convex shape given as convex pieces (all one colour)."""
    out = []
    for piece in pieces:
        out += wrap(piece, **st)
    return out


def flower_pieces(cx, cy, r, petals=5, rot=0.0):
    pts = flower_pts(cx, cy, r, petals, rot)
    # fan of triangles round the centre: each one is convex
    return [[(cx, cy), pts[i], pts[(i + 1) % len(pts)]] for i in range(len(pts))]


@pattern(5, "flowers", "#8FE3A0", "#2E9E4F")
def pat_flowers():
    items = []
    for r, k, s, t in rows(60, 56, t0=26):
        petal = WHITE if (r + k) % 2 == 0 else PINK_LIGHT
        rot = 12 * ((r * 3 + k) % 5)
        fl = flower_pts(s, t, 19, 5, rot)
        items += wrap(fl, fill=petal)
        items += wrap(ellipse_pts(s, t, 7, 7, 14), fill=YELLOW)
    for r, k, s, t in rows(60, 56, t0=54):
        items += wrap([(s + 30, t - 5), (s + 38, t), (s + 30, t + 5), (s + 22, t)], fill=LEAF)
    return items


@pattern(6, "rainbow_arcs", "#C7EEFF", "#A35BE0")
def pat_rainbow_arcs():
    items = []
    bands = [RED, ORANGE, YELLOW, GREEN, BLUE]
    for r, k, s, t in rows(92, 82, t0=52):
        for j, colour in enumerate(bands):
            outer, inner = 34 - j * 5.5, 34 - (j + 1) * 5.5
            arc = [math.pi + math.pi * q / 12 for q in range(13)]
            items += wrap([(s + outer * math.cos(a), t + outer * math.sin(a)) for a in arc]
                          + [(s + inner * math.cos(a), t + inner * math.sin(a)) for a in arc[::-1]],
                          fill=colour)
        for dx in (-26, 26):
            items += wrap(ellipse_pts(s + dx, t, 12, 7.5, 14), fill=WHITE)
            items += wrap(ellipse_pts(s + dx * 1.2, t - 3, 7, 7, 12), fill=WHITE)
    return items


@pattern(7, "checks", "#FFFFFF", "#1FA595")
def pat_checks():
    items = []
    size = 28.0
    for i in range(-8, 9):
        x = i * 2 * size
        items += wrap([(x, -1), (x + size, -1), (x + size, BAND_H + 1), (x, BAND_H + 1)],
                      fill=TEAL, fill_opacity=0.45)
    for j in range(0, 4):
        y = j * 2 * size + 4
        items += wrap([(-BAND_S - 1, y), (BAND_S + 1, y), (BAND_S + 1, y + size),
                       (-BAND_S - 1, y + size)], fill=TEAL, fill_opacity=0.45)
    return items


@pattern(8, "waves", "#5CC8F7", "#2F6FD0")
def pat_waves():
    items = []
    length = 64.0
    for j, (t0, colour, w) in enumerate(((20, "#A9E6FF", 16), (56, WHITE, 7), (86, "#A9E6FF", 16),
                                         (122, WHITE, 7), (150, "#A9E6FF", 16))):
        phase = j * 1.7
        pts = []
        s = -BAND_S - 8
        while s <= BAND_S + 8:
            pts.append((s, t0 + 7 * math.sin(2 * math.pi * s / length + phase)))
            s += 4
        items += wrap([(x, y - w / 2) for x, y in pts] + [(x, y + w / 2) for x, y in pts[::-1]],
                      fill=colour)
    return items


@pattern(9, "confetti", "#FFF4D8", "#FF5FA2")
def pat_confetti():
    items = []
    rnd = random.Random(9)
    colours = [HOT_PINK, BLUE, YELLOW, GREEN, PURPLE, ORANGE]
    for i, (r, k, s, t) in enumerate(rows(34, 30, t0=12)):
        x, y = s + rnd.uniform(-9, 9), t + rnd.uniform(-8, 8)
        colour = colours[(i * 5 + r) % len(colours)]
        if i % 3 == 0:
            items += wrap(ellipse_pts(x, y, 5, 5, 12), fill=colour)
        else:
            items += wrap(rot_pts(rounded_poly_points(
                [(x - 8, y - 3), (x + 8, y - 3), (x + 8, y + 3), (x - 8, y + 3)], 2.5, 2),
                rnd.uniform(0, 180), x, y), fill=colour)
    return items


def fruit_slice(cx, cy, kind, rot):
    """One flat fruit slice on the band, in band units."""
    items = []
    if kind in ("orange", "lemon"):
        rind, flesh = (ORANGE, ORANGE_FLESH) if kind == "orange" else ("#F7C325", LEMON)
        items += wrap(ellipse_pts(cx, cy, 20, 20, 22), fill=rind)
        items += wrap(ellipse_pts(cx, cy, 16.5, 16.5, 20), fill=ORANGE_PITH)
        for i in range(6):
            a0 = math.radians(rot + i * 60 + 6)
            a1 = math.radians(rot + (i + 1) * 60 - 6)
            wedge = [(cx + 2.4 * math.cos((a0 + a1) / 2), cy + 2.4 * math.sin((a0 + a1) / 2))]
            wedge += [(cx + 14.5 * math.cos(a0 + (a1 - a0) * q / 3),
                       cy + 14.5 * math.sin(a0 + (a1 - a0) * q / 3)) for q in range(4)]
            items += wrap(wedge, fill=flesh)
    elif kind == "kiwi":
        items += wrap(ellipse_pts(cx, cy, 20, 17, 22, rot), fill="#A8743F")
        items += wrap(ellipse_pts(cx, cy, 17, 14, 22, rot), fill="#8BCB3C")
        items += wrap(ellipse_pts(cx, cy, 6, 4.5, 12, rot), fill="#EAF7C4")
        for i in range(8):
            a = math.radians(rot + i * 45)
            items += wrap(ellipse_pts(cx + 10 * math.cos(a), cy + 8.5 * math.sin(a), 1.8, 1.8, 6),
                          fill=PLUM)
    else:   # a watermelon wedge: a half disc, rind at the curve
        def half(r):
            return [(cx + r * math.cos(math.radians(rot + a)), cy + r * math.sin(math.radians(rot + a)))
                    for a in range(0, 181, 15)]
        items += wrap(half(22), fill="#3FAE55")
        items += wrap(half(18.5), fill="#D8F5B0")
        items += wrap(half(16), fill="#FF5A6A")
        for a in (45, 90, 135):
            rad = math.radians(rot + a)
            items += wrap(ellipse_pts(cx + 9 * math.cos(rad), cy + 9 * math.sin(rad), 1.8, 2.8, 8,
                                      rot + a), fill=PLUM)
    return items


@pattern(10, "fruit_slices", "#FFF3B0", "#FF9F1C")
def pat_fruit_slices():
    items = []
    kinds = ["orange", "kiwi", "melon", "lemon"]
    for r, k, s, t in rows(62, 56, t0=28):
        kind = kinds[(k + 2 * r) % 4]
        rot = -90 + 25 * ((r + k) % 3 - 1) if kind == "melon" else 15 * ((k + r) % 4)
        if kind == "melon":
            t -= 8
        items += fruit_slice(s, t, kind, 180 + rot if kind == "melon" else rot)
    return items


def cloud_pieces(cx, cy, w):
    h = w * 0.32
    return [pill_points(cx - w / 2, cy - h / 2, w, h, 6),
            ellipse_pts(cx - w * 0.18, cy - h * 0.45, w * 0.2, w * 0.2, 16),
            ellipse_pts(cx + w * 0.1, cy - h * 0.6, w * 0.25, w * 0.25, 18)]


@pattern(11, "clouds", "#A6DCFF", "#5A86E8")
def pat_clouds():
    items = []
    for r, k, s, t in rows(78, 62, t0=34):
        w = 50 if (r + k) % 2 == 0 else 40
        items += wrap_pieces(cloud_pieces(s, t, w), fill=WHITE)
    for r, k, s, t in rows(78, 62, t0=64):
        items += wrap(ellipse_pts(s + 39, t, 3, 3, 8), fill=WHITE, fill_opacity=0.8)
    return items


def register_patterns():
    for index, name, base, line_colour, fn in PATTERNS:
        def draw(d, base=base, fn=fn):
            d.add(path(band_d(), fill=base))
            d.add(fn())
        art("patterns/%02d_%s" % (index, name), CUP_W, CUP_H)(draw)


def pattern_colours():
    return [line_colour for _, _, _, line_colour, _ in sorted(PATTERNS)]


# ==========================================================================
# Writing and checking
# ==========================================================================


def check(svg):
    """What is wrong with a picture: too big, or using what nanosvg can't draw."""
    problems = []
    if len(svg.encode("utf-8")) > g.MAX_BYTES:
        problems.append("larger than %d bytes" % g.MAX_BYTES)
    if g.FORBIDDEN.search(svg) or "style=" in svg or "dasharray" in svg:
        problems.append("uses an unsupported element")
    return problems


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=OUT, help="output folder (default content/art/cup)")
    args = ap.parse_args()
    register_patterns()
    ok = True
    for name, w, h, fn in ART:
        doc = Doc(w, h)
        fn(doc)
        svg = doc.text()
        dest = os.path.join(args.out, name + ".svg")
        os.makedirs(os.path.dirname(dest), exist_ok=True)
        with open(dest, "w", encoding="utf-8", newline="\n") as f:
            f.write(svg)
        problems = check(svg)
        ok = ok and not problems
        print("%-36s %4dx%-4d %6d B %s" % (name + ".svg", w, h, len(svg.encode("utf-8")),
                                            "; ".join(problems)))
    dest = os.path.join(args.out, "patterns", "colors.json")
    with open(dest, "w", encoding="utf-8", newline="\n") as f:
        f.write(json.dumps(pattern_colours()) + "\n")
    print("patterns/colors.json")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
