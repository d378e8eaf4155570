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
        only inside band_d()), and patterns/colors.json with the colour of
        the thin line along each band's top (cup_band_line.svg, tinted).
  backgrounds/NN_name.svg   12 scenes, 720x1280, quiet where the cup stands.
  stickers/NN_name.svg      12 stickers, 160x160, with a white die-cut edge.
  patterns/thumbs/NN_name.svg   each print's band close up, for the item tiles.
  tool_frame.svg (300x300), tool_delete / tool_scale / tool_check.svg (96x96)
        the sticker transform tool.
  icon_restart / icon_clear_stickers / icon_drink.svg (120x120)
        the bottom menu's second page: the cup turning round (start afresh),
        a sponge wiping the stickers off, a cup with a straw (go and drink).
  counter.svg (720x300) and saucer.svg (460x120).

The cup is a tapered tumbler seen a little from above. Every curve on it is
part of a horizontal cross-section: at height y (a level between RIM_Y and
BOT_Y) the cup is an ellipse centred on (CX, y) with half-axes half_width(y)
and K * half_width(y). cup_point(angle, y) is the point of that ellipse at
`angle` degrees round the cup (0 = nearest the viewer, -90 = left wall,
+90 = right wall, 180 = the far side). The drink's surface, the band's edges
and the highlights are all such curves, so the layers agree to the pixel.

The cup's drink layer is white only (and a faint shade down one side): the
game multiplies it by the drink's colour, and the cup's near wall is the same
glass as the blender jar's (GLASS at 0.2), so the drink in the cup shows the
colour of the mixed drink in the blender.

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
from gen_art import poly_d, rot_pts, move_pts, ellipse_pts  # noqa: E402
from gen_art import (  # noqa: E402
    PLUM, PLUM_SOFT, WHITE, HIGHLIGHT_OPACITY,
    PINK, PINK_DARK, PINK_LIGHT, HOT_PINK, PURPLE, RED, RED_DARK, ORANGE,
    ORANGE_FLESH, ORANGE_PITH, LEMON, YELLOW, YELLOW_DARK, GREEN, GREEN_DARK, LEAF,
    BLUE, BLUE_DARK, TEAL, GOLD, GOLD_DARK, GOLD_LIGHT, GLASS,
    WOOD, WOOD_DARK, WOOD_LIGHT, CHEEK,
    num, pt, outline, circle, ellipse, rect, path, polygon, group, place,
    vertical_blend, highlight, Doc, lerp, rounded_poly_d, rounded_poly_points, smooth_d,
    circle_d, star_points, pill_points, clip_convex, clipped, sparkle_d,
    round_button, outlined_strokes, face,
)

OUT = os.path.join(g.DEFAULT_OUT, "cup")

ART, art = g.registry()


# --------------------------------------------------------------------------
# Small helpers
# --------------------------------------------------------------------------


def line(d, colour, width, opacity=None, cap="round"):
    """An open stroke with round ends."""
    return path(d, fill="none", stroke=colour, stroke_width=width, stroke_linecap=cap,
                stroke_linejoin="round", stroke_opacity=opacity)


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


def front_arc_d(y, from_left=True):
    """SVG arc command along the near half of the cross-section at level y,
    from its left end to its right end (or back, if not from_left)."""
    hw = half_width(y)
    end = (CX + hw, y) if from_left else (CX - hw, y)
    return "A%s %s 0 0 %d %s" % (num(hw), num(K * hw), 0 if from_left else 1, pt(end))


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
    """The straw's centre line: the points along the bend, and the tip."""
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
    for p in centre_line:   # the straw must stay inside the box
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
    body, shade = WHITE, "#F2F2F2"

    def ripple(a):
        # gentle ripples on the near edge of the surface, still at the walls
        return 5.5 * math.sin(math.radians(a) * 5.0 + 0.6) * math.cos(math.radians(a))

    near_edge = [(x, y + ripple(-90 + 3.0 * i))
                 for i, (x, y) in enumerate(section(SURFACE_Y, -90, 90, 3.0))]
    far_edge = section(SURFACE_Y, 90, 270, 4.0)
    # the body reaches up behind the surface so no seam shows along the ripples
    d.add(polygon(section(BASE_Y, -90, 90) + far_edge, fill=body))
    # a faint shade down the right-hand side
    d.add(polygon(on_cup_shape([(66, SURFACE_Y), (90, SURFACE_Y), (90, BASE_Y),
                                (66, BASE_Y)], 3.0), fill=shade))
    # the liquid's top, lit from above
    d.add(polygon(near_edge + far_edge[1:-1], fill=WHITE))
    # one soft shine down the left of the drink
    d.add(polygon(shine_stripe(-38, -27, SURFACE_Y + 50, SURFACE_Y + 150), fill=WHITE,
                  fill_opacity=0.6))


@art("cup_front", CUP_W, CUP_H)
def cup_front(d):
    """The near wall: the blender jar's glass, the thick base, the shine and the outline."""
    d.add(path(front_face_d(), fill=GLASS, fill_opacity=0.2))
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
    return "M%s %s L%s %s Z" % (
        pt((CX - half_width(BAND_TOP), BAND_TOP)), front_arc_d(BAND_TOP),
        pt((CX + half_width(BAND_BOT), BAND_BOT)), front_arc_d(BAND_BOT, False))


def wrap(shape, step=6.0, **st):
    """A flat band shape (polygon in s, t) wrapped onto the cup, clipped.

    The shape may be concave, as the clip (a rectangle) is convex; a shape
    that leaves the band and comes back keeps a zero-width seam along the
    edge, which draws nothing.
    """
    poly = clip_convex(shape, BAND_RECT)
    if len(poly) < 3:
        return []
    return [polygon([band_point(s, t) for s, t in densify(poly, step)], **st)]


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


# The band's ground lets the drink show through (so its level reads at every
# height); the motifs are printed solid.
BAND_GROUND_OPACITY = 0.55


def band_box(margin=8.0):
    """The band's bounding box (x, y, w, h) in the cup's box, with a margin."""
    x0, x1 = CX - half_width(BAND_TOP), CX + half_width(BAND_TOP)
    y0, y1 = BAND_TOP, BAND_BOT + K * half_width(BAND_BOT)
    return x0 - margin, y0 - margin, x1 - x0 + 2 * margin, y1 - y0 + 2 * margin


def pattern(index, name, base, line_colour):
    """Register a print: `base` fills the band, fn() returns the motifs, and
    `line_colour` goes into colors.json for the line along the band's top.
    The print's tile picture is the band alone, solid and outlined."""
    def register(fn):
        def draw(d):
            d.add(path(band_d(), fill=base, fill_opacity=BAND_GROUND_OPACITY))
            d.add(fn())

        bx, by, bw, bh = band_box()

        def thumb(d):
            items = [path(band_d(), fill=base)] + fn() + [path(band_d(), fill="none", **outline(0.03 * bw))]
            d.add(group(items, transform="translate(%s %s)" % (num(-bx), num(-by))))
        PATTERNS.append((index, line_colour))
        art("patterns/%02d_%s" % (index, name), CUP_W, CUP_H)(draw)
        art("patterns/thumbs/%02d_%s" % (index, name), round(bw), round(bh))(thumb)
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
    else:   # a watermelon wedge: a half disc, rind round the curve
        def half(r):
            return [(cx + r * math.cos(math.radians(rot + a)),
                     cy + r * math.sin(math.radians(rot + a))) for a in range(0, 181, 15)]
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
        if kind == "melon":     # flat side up, tipped a little either way
            items += fruit_slice(s, t - 8, kind, 25 * ((r + k) % 3 - 1))
        else:
            items += fruit_slice(s, t, kind, 15 * ((k + r) % 4))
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


def pattern_colours():
    return [line_colour for _, line_colour in sorted(PATTERNS)]


# ==========================================================================
# Backgrounds
# ==========================================================================
#
# 720x1280. The cup stands in the middle on the counter (counter.svg covers
# the bottom 300 units), so the area CALM (x 150..570, y 360..1000) keeps
# only big soft shapes; the scenery lives along the top and the sides. No
# outlines here: the plum outlines belong to the things the child handles.

BG_W, BG_H = 720, 1280
CALM = (150, 360, 570, 1000)


def scatter(seed, n, r0, r1, avoid=CALM, box=(20, 20, 700, 1000)):
    """Seeded random spots outside the calm area."""
    rnd = random.Random(seed)
    out = []
    tries = 0
    while len(out) < n and tries < n * 50:
        tries += 1
        x, y = rnd.uniform(box[0], box[2]), rnd.uniform(box[1], box[3])
        if avoid and avoid[0] < x < avoid[2] and avoid[1] < y < avoid[3]:
            continue
        out.append((x, y, rnd.uniform(r0, r1)))
    return out


def hill(x0, x1, top, colour, base=BG_H + 20):
    """A wide soft mound from x0 to x1 rising to `top`."""
    mid = (x0 + x1) / 2
    return path("M%s C%s %s %s Z" % (
        pt((x0, base)), pt((x0 + (mid - x0) * 0.3, top)), pt((x1 - (x1 - mid) * 0.3, top)),
        pt((x1, base))), fill=colour)


def blob_row(y, colours, width=BG_W, r=(60, 90), seed=1, step=80):
    """A row of overlapping circles: far trees, bushes, snow drifts."""
    rnd = random.Random(seed)
    items = []
    x = -40
    i = 0
    while x < width + 60:
        rr = rnd.uniform(*r)
        items.append(circle(x, y + rnd.uniform(-14, 14), rr, fill=colours[i % len(colours)]))
        x += step
        i += 1
    return items


def sun(cx, cy, r, colour="#FFE27A", glow=WHITE, rays=True):
    items = [circle(cx, cy, r * 1.45, fill=glow, fill_opacity=0.45)]
    if rays:
        for i in range(10):
            a = math.radians(i * 36 + 8)
            c, s_ = math.cos(a), math.sin(a)
            items.append(line("M%s L%s" % (pt((cx + r * 1.18 * c, cy + r * 1.18 * s_)),
                                           pt((cx + r * 1.36 * c, cy + r * 1.36 * s_))),
                              colour, r * 0.12))
    items.append(circle(cx, cy, r, fill=colour))
    return items


def sparkles(spots, colour=WHITE, opacity=0.85):
    return [path(sparkle_d(x, y, r), fill=colour, fill_opacity=opacity) for x, y, r in spots]


def birds(spots, colour=PLUM_SOFT):
    return [line("M%s Q%s %s Q%s %s" % (pt((x - r, y)), pt((x - r / 2, y - r * 0.6)), pt((x, y)),
                                        pt((x + r / 2, y - r * 0.6)), pt((x + r, y))),
                 colour, 3.5, 0.6) for x, y, r in spots]


def background(index, name):
    def register(fn):
        art("backgrounds/%02d_%s" % (index, name), BG_W, BG_H)(fn)
        return fn
    return register


@background(0, "beach")
def bg_beach(d):
    d.add(vertical_blend(BG_W, 720, "#BDEBFF", "#FFF1DC", 24))
    d.add(sun(590, 170, 62))
    d.add(g.cloud(150, 220, 230, WHITE))
    d.add(g.cloud(560, 380, 150, "#F4FBFF"))
    d.add(birds([(250, 120, 16), (300, 150, 11), (440, 250, 13)]))
    # sea and shore
    d.add(rect(0, 700, BG_W, 200, fill="#86DAF2"))
    d.add(polygon(g.wave_band(-20, 740, 744, 760, 6, 180, 0.5), fill="#A8E7F8"))
    d.add(polygon(g.wave_band(-20, 740, 790, 802, 5, 140, 2.0), fill="#A8E7F8"))
    d.add(rect(0, 840, BG_W, 440, fill="#FFE7B3"))
    d.add(polygon(g.wave_band(-20, 740, 828, 850, 9, 160, 1.0), fill=WHITE, fill_opacity=0.9))
    for x, y, r in ((110, 930, 9), (260, 900, 6), (470, 960, 7), (610, 905, 9), (380, 1100, 8)):
        d.add(ellipse(x, y, r * 1.6, r, fill="#F6D495"))
    # palm tree on the left
    def trunk_at(t):
        p = lerp((30, 1010), (118, 600), t)
        return (p[0] + 24 * math.sin(t * math.pi), p[1]), 26 - 10 * t

    left = [(x - w, y) for (x, y), w in (trunk_at(i / 10) for i in range(11))]
    right = [(x + w, y) for (x, y), w in (trunk_at(i / 10) for i in range(11))]
    d.add(polygon(left + right[::-1], fill="#E9B884"))
    for i in range(1, 10):
        (x, y), w = trunk_at(i / 10)
        d.add(line("M%s Q%s %s" % (pt((x - w + 3, y - 6)), pt((x, y + 6)), pt((x + w - 3, y - 6))),
                   "#D29A62", 5))
    top = (122, 590)
    for ang, length in ((-160, 170), (-125, 150), (-60, 160), (-20, 170), (20, 130), (170, 120)):
        d.add(group([path(g.leaf_d(length, 30), fill="#5CCB7E")],
                    transform="translate(%s %s) rotate(%s)" % (num(top[0]), num(top[1]), num(ang))))
    for dx, dy in ((-12, 14), (12, 18), (2, 30)):
        d.add(circle(top[0] + dx, top[1] + dy, 13, fill="#B8733C"))
    # beach umbrella on the right
    d.add(line("M640 1000 L600 640", "#FFFFFF", 10))
    canopy = [(600 + 130 * math.cos(math.radians(a)), 640 + 70 * math.sin(math.radians(a)))
              for a in range(180, 361, 10)]
    d.add(polygon(canopy, fill="#FF9DBE"))
    for k in range(0, 6, 2):
        a0, a1 = 180 + k * 30, 180 + (k + 1) * 30
        wedge = [(600, 640)] + [(600 + 130 * math.cos(math.radians(a)),
                                 640 + 70 * math.sin(math.radians(a)))
                                for a in range(a0, a1 + 1, 5)]
        d.add(polygon(wedge, fill=WHITE))
    d.add(path("M470 640 Q492 656 513 640 Q535 656 557 640 Q578 656 600 640 Q622 656 643 640 "
               "Q665 656 687 640 Q708 656 730 640 Z", fill="#FF9DBE"))
    # a starfish and a shell near the edges
    d.add(path(rounded_poly_d(star_points(80, 1080, 5, 34, 15), 6), fill="#FFA98A"))
    d.add(path("M620 1110 Q600 1060 640 1050 Q680 1060 660 1110 Z", fill="#FFD0DD"))


@background(1, "candy_land")
def bg_candy_land(d):
    d.add(vertical_blend(BG_W, BG_H, "#FFD7EE", "#EADCFF", 28))
    for x, y, w, c in ((140, 200, 220, "#FFF0F8"), (570, 300, 190, "#F7EBFF"),
                       (620, 120, 130, "#FFF0F8")):
        d.add(g.cloud(x, y, w, c))
    rnd = random.Random(12)
    for i, (x, y, r) in enumerate(scatter(11, 26, 4, 6, box=(20, 40, 700, 760))):
        d.add(rect(x - 2.2 * r, y - r * 0.7, 4.4 * r, 1.4 * r, rx=0.7 * r,
                   fill=["#FFFFFF", "#FF9ECB", "#B9A3FF", "#FFD978", "#8FDDF5"][i % 5],
                   transform="rotate(%s %s %s)" % (num(rnd.uniform(0, 180)), num(x), num(y))))
    # hills of frosting
    d.add(hill(-200, 420, 760, "#FFC4E0"))
    d.add(hill(300, 920, 800, "#D7C6FF"))
    d.add(hill(-100, 820, 900, "#FFE1EF"))
    # lollipops at the sides
    for x, y, r, a, b in ((96, 640, 64, "#FF8FC2", WHITE), (640, 700, 52, "#8FD8FF", WHITE)):
        d.add(rect(x - 7, y, 14, 330, rx=7, fill=WHITE))
        for k, rr in enumerate([r, r * 0.78, r * 0.56, r * 0.34, r * 0.14]):
            d.add(circle(x + (k % 2) * 3, y, rr, fill=a if k % 2 == 0 else b))
    # candy cane
    cane = [(560, 1000), (560, 880)] + [(594 - 34 * math.cos(math.radians(a)),
                                          880 - 34 * math.sin(math.radians(a)))
                                         for a in range(0, 181, 15)] + [(628, 900)]
    pts = densify(cane, 14, closed=False)
    d.add(line(poly_d(pts, False), WHITE, 24))
    for i in range(0, len(pts) - 1, 2):
        d.add(line("M%s L%s" % (pt(pts[i]), pt(pts[i + 1])), "#FF7A9C", 24, cap="butt"))
    # gumdrops
    for x, y, c in ((230, 950, "#A7E8B8"), (470, 975, "#FFD27A"), (680, 960, "#C9A8FF"),
                    (30, 960, "#FFA3C7")):
        d.add(path("M%s Q%s %s Q%s %s Z" % (pt((x - 34, y)), pt((x - 30, y - 62)), pt((x, y - 62)),
                                             pt((x + 30, y - 62)), pt((x + 34, y))), fill=c))
        d.add(circle(x - 10, y - 40, 4, fill=WHITE, fill_opacity=0.7))
        d.add(circle(x + 8, y - 26, 3, fill=WHITE, fill_opacity=0.7))


def fish(x, y, size, colour, flip=False):
    s = size
    body = ellipse(0, 0, s, s * 0.62, fill=colour)
    tail = polygon([(-s * 0.8, 0), (-s * 1.45, -s * 0.55), (-s * 1.35, s * 0.55)], fill=colour)
    fin = path("M%s Q%s %s" % (pt((-s * 0.2, -s * 0.5)), pt((0, -s * 0.95)),
                               pt((s * 0.35, -s * 0.5))), fill=colour)
    eye = [circle(s * 0.45, -s * 0.1, s * 0.16, fill=WHITE), circle(s * 0.5, -s * 0.1, s * 0.08,
                                                                   fill=PLUM_SOFT)]
    t = "translate(%s %s)%s" % (num(x), num(y), " scale(-1 1)" if flip else "")
    return group([tail, fin, body] + eye, transform=t)


def seaweed(x, base, height, colour, phase=0.0):
    left, right = [], []
    n = 10
    for i in range(n + 1):
        t = i / n
        cx = x + 18 * math.sin(t * 5 + phase)
        w = 16 * (1 - t) + 3
        y = base - height * t
        left.append((cx - w, y))
        right.append((cx + w, y))
    return path(smooth_d(left + right[::-1]), fill=colour)


@background(2, "underwater")
def bg_underwater(d):
    d.add(vertical_blend(BG_W, BG_H, "#C4F1FF", "#86CFEF", 28))
    for x0, w in ((80, 70), (260, 50), (430, 80), (600, 60)):
        d.add(polygon([(x0, -10), (x0 + w, -10), (x0 + w * 2.4 - 120, 900), (x0 - 160 + w, 900)],
                      fill=WHITE, fill_opacity=0.12))
    for x, y, r in scatter(21, 16, 8, 24, box=(20, 60, 700, 950)):
        d.add(g.bubble(x, y, r))
    d.add(fish(620, 230, 34, "#FFB27A"))
    d.add(fish(90, 420, 28, "#FF9EC0", flip=True))
    d.add(fish(640, 560, 24, "#FFE17A", flip=True))
    d.add(fish(100, 180, 20, "#B8A4FF"))
    # sandy floor, weed and coral
    d.add(hill(-300, 1020, 860, "#FFE8B8"))
    for x, h, c, ph in ((40, 420, "#6FD39B", 0.0), (90, 300, "#8FE0AE", 1.5),
                        (650, 380, "#6FD39B", 2.5), (700, 260, "#8FE0AE", 0.8)):
        d.add(seaweed(x, 1010, h, c, ph))
    for x, c in ((170, "#FF9FB8"), (560, "#FFB08A")):
        for a, ln in ((-30, 90), (0, 120), (30, 90), (-60, 60), (60, 60)):
            tip = (x + ln * math.sin(math.radians(a)), 990 - ln * math.cos(math.radians(a)))
            d.add(line("M%s Q%s %s" % (pt((x, 1000)), pt((x + ln * 0.2 * math.sin(math.radians(a)),
                                                          960)), pt(tip)), c, 16))
            d.add(circle(tip[0], tip[1], 11, fill=c))
    d.add(path(rounded_poly_d(star_points(300, 1000, 5, 26, 11), 5), fill="#FFB07A"))


def ringed_planet(cx, cy, r, body, ring, tilt=-18):
    back = "M%s A%s %s 0 0 1 %s" % (pt((cx - r * 1.7, cy)), num(r * 1.7), num(r * 0.42),
                                     pt((cx + r * 1.7, cy)))
    front = "M%s A%s %s 0 0 0 %s" % (pt((cx - r * 1.7, cy)), num(r * 1.7), num(r * 0.42),
                                      pt((cx + r * 1.7, cy)))
    return [group([line(back, ring, r * 0.22),
                   circle(cx, cy, r, fill=body),
                   ellipse(cx - r * 0.3, cy - r * 0.35, r * 0.35, r * 0.2, fill=WHITE,
                           fill_opacity=0.3),
                   line(front, ring, r * 0.22)],
                  transform="rotate(%s %s %s)" % (num(tilt), num(cx), num(cy)))]


@background(3, "space")
def bg_space(d):
    d.add(vertical_blend(BG_W, BG_H, "#5D5BAA", "#B59CE2", 30))
    for x, y, r in scatter(5, 60, 1.6, 3.6, avoid=None, box=(10, 10, 710, 960)):
        d.add(circle(x, y, r, fill=WHITE, fill_opacity=0.75))
    d.add(sparkles(scatter(6, 12, 9, 16, box=(20, 20, 700, 900)), "#FFF3B0", 0.9))
    d.add(ringed_planet(140, 220, 70, "#FFB3D1", "#FFE08A"))
    d.add(circle(600, 520, 44, fill="#9FE8D1"))
    d.add(circle(588, 508, 10, fill="#7FD6BC"))
    d.add(circle(614, 534, 7, fill="#7FD6BC"))
    d.add(ellipse(586, 500, 16, 9, fill=WHITE, fill_opacity=0.3))
    # crescent moon top right
    d.add(path("M610 80 A78 78 0 1 0 690 190 A62 62 0 1 1 610 80 Z", fill="#FFF1B8"))
    # a comet
    d.add(polygon([(70, 560), (190, 500), (76, 574)], fill=WHITE, fill_opacity=0.35))
    d.add(circle(70, 566, 12, fill="#FFF6D0"))
    # the moon's ground
    d.add(hill(-260, 980, 850, "#D9CDF2"))
    for x, y, rx in ((90, 960, 46), (300, 1000, 30), (600, 950, 54), (470, 1100, 40)):
        d.add(ellipse(x, y, rx, rx * 0.32, fill="#C7B8EA"))


def flower(x, y, r, petal, centre="#FFD84D", stem=True, base=None):
    items = []
    if stem:
        items.append(line("M%s L%s" % (pt((x, y)), pt((x, base or y + 120))), "#6CC36F", 8))
        items.append(group([path(g.leaf_d(40, 14), fill="#6CC36F")],
                           transform="translate(%s %s) rotate(-30)" % (num(x), num(y + 70))))
    for i in range(5):
        a = math.radians(i * 72 - 90)
        items.append(circle(x + r * 0.62 * math.cos(a), y + r * 0.62 * math.sin(a), r * 0.5,
                            fill=petal))
    items.append(circle(x, y, r * 0.42, fill=centre))
    return items


def butterfly(x, y, s, colour, rot=0):
    items = [ellipse(-s * 0.55, -s * 0.35, s * 0.6, s * 0.5, fill=colour),
             ellipse(s * 0.55, -s * 0.35, s * 0.6, s * 0.5, fill=colour),
             ellipse(-s * 0.42, s * 0.4, s * 0.4, s * 0.34, fill=colour),
             ellipse(s * 0.42, s * 0.4, s * 0.4, s * 0.34, fill=colour),
             rect(-s * 0.09, -s * 0.6, s * 0.18, s * 1.3, rx=s * 0.09, fill=PLUM_SOFT)]
    return place(items, x, y, 1.0, rot)


@background(4, "garden")
def bg_garden(d):
    d.add(vertical_blend(BG_W, 820, "#C6EEFF", "#F2FFF0", 24))
    # the sun on the right, clear of the Home button in the top-left corner
    d.add(sun(600, 330, 58))
    d.add(g.cloud(430, 200, 210, WHITE))
    d.add(g.cloud(300, 320, 140, "#F4FCFF"))
    d.add(hill(-200, 520, 700, "#C6EFB5"))
    d.add(hill(260, 980, 740, "#B2E8A4"))
    d.add(rect(0, 820, BG_W, 460, fill="#9EDF8C"))
    # picket fence
    for i in range(13):
        x = i * 58 + 6
        d.add(polygon([(x, 960), (x, 760), (x + 20, 736), (x + 40, 760), (x + 40, 960)],
                      fill=WHITE))
    d.add(rect(-10, 800, 740, 20, rx=8, fill="#F3F0FA"))
    d.add(rect(-10, 900, 740, 20, rx=8, fill="#F3F0FA"))
    d.add(rect(0, 950, BG_W, 330, fill="#8FD77E"))
    for x, y, r, c in ((50, 760, 34, "#FF9EC4"), (120, 820, 28, "#FFD27A"),
                       (620, 740, 36, "#B9A0FF"), (680, 820, 28, "#FF9EC4"),
                       (570, 850, 24, "#FFFFFF")):
        d.add(flower(x, y, r, c, base=1000))
    d.add(butterfly(200, 470, 30, "#FFB3D9", -15))
    d.add(butterfly(600, 420, 24, "#A8DFFF", 20))
    d.add(butterfly(90, 600, 20, "#FFE27A", 10))


@background(5, "rainbow_sky")
def bg_rainbow_sky(d):
    d.add(vertical_blend(BG_W, BG_H, "#D4EEFF", "#FFEFF6", 28))
    colours = ["#FFC6D1", "#FFDDB8", "#FFF1B3", "#D3F4CB", "#C9E6FF", "#E3D4FF"]
    cx, cy = 360, 1060
    for i, c in enumerate(colours):
        r = 600 - i * 44
        d.add(path("M%s A%s %s 0 0 1 %s Z" % (pt((cx - r, cy)), num(r), num(r), pt((cx + r, cy))),
                   fill=c))
    r = 600 - len(colours) * 44
    d.add(path("M%s A%s %s 0 0 1 %s Z" % (pt((cx - r, cy)), num(r), num(r), pt((cx + r, cy))),
               fill="#F4F6FF"))
    for x, y, w in ((40, 1000, 300), (680, 1010, 300), (150, 180, 170), (580, 130, 200)):
        d.add(g.cloud(x, y, w, WHITE))
    d.add(sparkles([(90, 360, 14), (640, 330, 12), (300, 90, 10), (660, 560, 10), (60, 640, 12)],
                   WHITE, 0.9))


def pine(x, base, h, colour, snow=None):
    items = [rect(x - 9, base - h * 0.18, 18, h * 0.2, rx=4, fill="#B88A66")]
    for k in range(3):
        w = h * (0.42 - k * 0.1)
        top = base - h * (0.42 + k * 0.22) - h * 0.2
        bot = base - h * (0.16 + k * 0.24)
        tri = [(x, top), (x + w, bot), (x - w, bot)]
        items.append(path(rounded_poly_d(tri, 10), fill=colour))
        if snow:
            cap_y = top + (bot - top) * 0.4
            items.append(path(rounded_poly_d([(x, top), (x + w * 0.4, cap_y),
                                              (x - w * 0.4, cap_y)], 6), fill=snow))
    return items


def snowflake(x, y, r, opacity=0.9):
    items = []
    for i in range(3):
        a = math.radians(i * 60)
        items.append(line("M%s L%s" % (pt((x - r * math.cos(a), y - r * math.sin(a))),
                                       pt((x + r * math.cos(a), y + r * math.sin(a)))),
                          WHITE, max(2.5, r * 0.22), opacity))
    return items


@background(6, "snowy")
def bg_snowy(d):
    d.add(vertical_blend(BG_W, BG_H, "#C8E6FF", "#F2F8FF", 28))
    d.add(sun(600, 150, 46, "#FFF0B0", "#FFFFFF", rays=False))
    d.add(hill(-300, 600, 700, "#E6F2FF"))
    d.add(hill(200, 1000, 760, "#EEF6FF"))
    for x, h in ((60, 300), (150, 220), (660, 320), (570, 210)):
        d.add(pine(x, 880, h, "#7FCFA8", WHITE))
    d.add(hill(-200, 960, 860, WHITE))
    # a snowman on the right
    d.add(ellipse(640, 1020, 80, 16, fill="#DCEAF8"))
    for cy_, r in ((960, 64), (870, 44)):
        d.add(circle(640, cy_, r, fill="#E4EFFA"))
        d.add(circle(634, cy_ - 4, r - 5, fill=WHITE))
    d.add(circle(628, 862, 5, fill=PLUM_SOFT))
    d.add(circle(652, 862, 5, fill=PLUM_SOFT))
    d.add(polygon([(640, 872), (672, 880), (640, 884)], fill="#FFA04D"))
    d.add(rect(604, 900, 72, 16, rx=8, fill="#FF8FB0"))
    d.add(rect(650, 906, 16, 40, rx=8, fill="#FF8FB0"))
    for x, y, r in scatter(8, 26, 6, 13, box=(20, 30, 700, 700)):
        d.add(snowflake(x, y, r))
    for x, y, r in scatter(9, 30, 3, 5, avoid=None, box=(10, 10, 710, 980)):
        d.add(circle(x, y, r, fill=WHITE, fill_opacity=0.8))


def tree(x, base, h, trunk, crown, crown2):
    return [rect(x - h * 0.06, base - h * 0.5, h * 0.12, h * 0.5, rx=h * 0.04, fill=trunk),
            circle(x, base - h * 0.72, h * 0.3, fill=crown),
            circle(x - h * 0.2, base - h * 0.55, h * 0.22, fill=crown),
            circle(x + h * 0.2, base - h * 0.57, h * 0.22, fill=crown2),
            circle(x + h * 0.06, base - h * 0.85, h * 0.14, fill=crown2)]


def mushroom(x, base, r, cap="#FF8A8A"):
    return [rect(x - r * 0.32, base - r * 0.9, r * 0.64, r * 0.9, rx=r * 0.22, fill="#FFF3E0"),
            path("M%s A%s %s 0 0 1 %s Z" % (pt((x - r, base - r * 0.7)), num(r), num(r * 0.85),
                                             pt((x + r, base - r * 0.7))), fill=cap),
            circle(x - r * 0.4, base - r * 1.05, r * 0.14, fill=WHITE),
            circle(x + r * 0.25, base - r * 1.25, r * 0.12, fill=WHITE),
            circle(x + r * 0.55, base - r * 0.9, r * 0.1, fill=WHITE)]


@background(7, "forest")
def bg_forest(d):
    d.add(vertical_blend(BG_W, BG_H, "#DDF6E2", "#F8FFE6", 28))
    for x0, w in ((40, 60), (200, 40), (380, 70)):
        d.add(polygon([(x0, -10), (x0 + w, -10), (x0 + w + 300, 1000), (x0 + 200, 1000)],
                      fill=WHITE, fill_opacity=0.22))
    d.add(blob_row(760, ["#C8EDC0", "#BFE8B5"], r=(70, 100), seed=4, step=95))
    d.add(rect(0, 780, BG_W, 500, fill="#C8EDC0"))
    d.add(hill(-300, 1040, 870, "#B7E6A4"))
    d.add(tree(70, 1000, 520, "#C79A70", "#8FDB8D", "#A6E59A"))
    d.add(tree(660, 1000, 560, "#C79A70", "#8FDB8D", "#A6E59A"))
    d.add(tree(170, 900, 260, "#D4AC86", "#AEE6A0", "#BDEBAE"))
    d.add(tree(560, 880, 240, "#D4AC86", "#AEE6A0", "#BDEBAE"))
    d.add(mushroom(210, 990, 30))
    d.add(mushroom(250, 1000, 20, "#FFB08A"))
    d.add(mushroom(520, 995, 26))
    for x, y, r in ((300, 140, 7), (420, 220, 5), (620, 640, 6), (120, 700, 6), (560, 80, 5)):
        d.add(circle(x, y, r * 2.2, fill="#FFF7B0", fill_opacity=0.35))
        d.add(circle(x, y, r, fill="#FFF3A0"))
    d.add(birds([(300, 300, 14), (350, 330, 10)]))


def pennants(y0, sag, colours, x0=-20, x1=740, n=9):
    items = [path("M%s Q%s %s" % (pt((x0, y0)), pt(((x0 + x1) / 2, y0 + 2 * sag)), pt((x1, y0))),
                  fill="none", stroke=PLUM_SOFT, stroke_width=3, stroke_opacity=0.6)]
    c = ((x0 + x1) / 2, y0 + 2 * sag)
    for i in range(1, n):
        t = i / n
        p = lerp(lerp((x0, y0), c, t), lerp(c, (x1, y0), t), t)
        flag = [(p[0] - 22, p[1]), (p[0] + 22, p[1]), (p[0], p[1] + 46)]
        items.append(path(rounded_poly_d(flag, 5), fill=colours[i % len(colours)]))
    return items


@background(8, "circus")
def bg_circus(d):
    d.add(rect(0, 0, BG_W, BG_H, fill="#FFF4F7"))
    apex = (360, -260)
    for i in range(-9, 10):
        if i % 2:
            continue
        a0, a1 = math.radians(90 + i * 6 - 3), math.radians(90 + i * 6 + 3)
        d.add(polygon([apex, (apex[0] + 2000 * math.cos(a0), apex[1] + 2000 * math.sin(a0)),
                       (apex[0] + 2000 * math.cos(a1), apex[1] + 2000 * math.sin(a1))],
                      fill="#FFDCE8"))
    # scalloped valance along the top
    dd = "M-10 -10 L730 -10 L730 120"
    for i in range(8, 0, -1):
        x1, x0 = (i - 1) * 90, i * 90
        dd += " Q%s %s" % (pt(((x0 + x1) / 2, 190)), pt((x1, 120)))
    d.add(path(dd + " L-10 120 Z", fill="#FF8FB4"))
    d.add(rect(-10, -10, 740, 96, fill="#FF7AA6"))
    for i in range(9):
        d.add(circle(i * 90, 120, 11, fill="#FFD36E"))
    d.add(pennants(200, 40, ["#FFD36E", "#8FD8FF", "#B8F0C0", "#C9B3FF"]))
    d.add(sparkles([(80, 420, 16), (650, 380, 14), (110, 760, 12), (620, 720, 16), (360, 330, 10)],
                   "#FFD36E", 0.9))
    # stage floor and a drum podium at each side
    d.add(rect(0, 880, BG_W, 400, fill="#FFDDB0"))
    d.add(ellipse(360, 890, 420, 40, fill="#FFE9C8"))
    for x in (60, 660):
        d.add(rect(x - 80, 800, 160, 150, rx=14, fill="#FF8FB4"))
        d.add(rect(x - 80, 840, 160, 30, fill="#FFD36E"))
        d.add(ellipse(x, 800, 80, 20, fill="#FFB3CB"))
    # balloons
    for x, y, c in ((130, 560, "#8FD8FF"), (600, 560, "#FFD36E"), (560, 610, "#B8F0C0")):
        d.add(line("M%s Q%s %s" % (pt((x, y + 50)), pt((x - 10, y + 110)), pt((x + 4, y + 170))),
                   PLUM_SOFT, 3, 0.5))
        d.add(ellipse(x, y, 38, 48, fill=c))
        d.add(ellipse(x - 12, y - 18, 9, 14, fill=WHITE, fill_opacity=0.45))


@background(9, "night_city")
def bg_night_city(d):
    d.add(vertical_blend(BG_W, BG_H, "#4E4A96", "#C2A6E2", 30))
    d.add(circle(580, 170, 96, fill="#FFF6D6", fill_opacity=0.18))
    d.add(circle(580, 170, 62, fill="#FFF3C8"))
    d.add(circle(560, 150, 12, fill="#F3E4B0"))
    d.add(circle(600, 196, 8, fill="#F3E4B0"))
    for x, y, r in scatter(12, 40, 1.6, 3.4, avoid=None, box=(10, 10, 710, 640)):
        d.add(circle(x, y, r, fill=WHITE, fill_opacity=0.8))
    d.add(sparkles(scatter(13, 6, 8, 13, box=(20, 20, 700, 600)), "#FFF3B0", 0.9))
    rnd = random.Random(17)
    # far row, then near row at the sides
    x = -10
    while x < BG_W:
        w = rnd.uniform(70, 110)
        h = rnd.uniform(160, 300)
        d.add(rect(x, 1000 - h - 80, w - 6, h + 400, rx=8, fill="#8676C6"))
        x += w
    rnd = random.Random(18)
    for x, w, h in ((-10, 130, 420), (110, 90, 300), (560, 100, 330), (650, 90, 460)):
        d.add(rect(x, 1000 - h, w, h + 300, rx=10, fill="#6A5BAE"))
        for row in range(int((h - 40) / 46)):
            for col in range(int((w - 20) / 30)):
                if rnd.random() < 0.55:
                    d.add(rect(x + 16 + col * 30, 1000 - h + 30 + row * 46, 16, 24, rx=4,
                               fill="#FFE9A0", fill_opacity=0.9))
    d.add(rect(0, 960, BG_W, 320, fill="#5B4E9E"))


@background(10, "clouds")
def bg_clouds(d):
    d.add(vertical_blend(BG_W, BG_H, "#A6DBFF", "#EAF7FF", 30))
    for x, y, w, c in ((110, 150, 240, WHITE), (560, 230, 280, WHITE), (330, 60, 150, "#F2FAFF"),
                       (90, 520, 200, "#F7FCFF"), (650, 610, 220, WHITE), (70, 860, 260, WHITE),
                       (640, 900, 240, "#F7FCFF"), (360, 1010, 420, WHITE)):
        d.add(g.cloud(x, y, w, c))
    # a little balloon drifting on the right
    d.add(circle(600, 420, 46, fill="#FFA8C8"))
    d.add(path("M560 440 Q600 500 640 440 Z", fill="#FFA8C8"))
    for xa in (588, 612):
        d.add(line("M%s L%s" % (pt((xa, 476)), pt((xa + (xa - 600) * 0.3, 500))),
                   PLUM_SOFT, 2.5, 0.6))
    d.add(rect(588, 498, 24, 18, rx=5, fill="#E4B27A"))
    d.add(rect(576, 404, 48, 10, rx=5, fill=WHITE, fill_opacity=0.5))
    d.add(sparkles([(240, 330, 12), (500, 110, 10), (660, 760, 12), (60, 700, 10)], WHITE, 0.95))
    d.add(birds([(230, 250, 14), (270, 275, 10)]))


@background(11, "ice_cream_parlour")
def bg_ice_cream_parlour(d):
    d.add(rect(0, 0, BG_W, BG_H, fill="#FFF5F0"))
    for i in range(10):
        d.add(rect(i * 80 + 20, 0, 40, BG_H, fill="#FFE4EE"))
    # striped awning
    for i in range(9):
        d.add(rect(i * 80, 0, 80, 150, fill="#9FE6D2" if i % 2 == 0 else WHITE))
    for i in range(9):
        x = i * 80
        d.add(path("M%s L%s Q%s %s Z" % (pt((x, 148)), pt((x + 80, 148)), pt((x + 40, 214)),
                                          pt((x, 148))), fill="#9FE6D2" if i % 2 == 0 else WHITE))
    d.add(rect(-10, 140, 740, 14, fill="#7FD8BF"))
    # round sign with a cone
    d.add(circle(360, 300, 78, fill="#FFB3CC"))
    d.add(circle(360, 300, 64, fill="#FFF8F0"))
    d.add(polygon([(336, 300), (384, 300), (360, 352)], fill="#F4BE85"))
    d.add(circle(360, 288, 26, fill="#FF9EC0"))
    d.add(circle(360, 260, 6, fill="#FF5A6A"))
    # shelves with sundae glasses and cones at the sides
    for x0, x1 in ((-10, 170), (550, 730)):
        d.add(rect(x0, 520, x1 - x0, 16, rx=6, fill="#F4BE85"))
    for x, c in ((40, "#FFB3CC"), (110, "#C9F0E0"), (610, "#FFE59A"), (680, "#D8C8FF")):
        d.add(path("M%s L%s L%s L%s Z" % (pt((x - 28, 470)), pt((x + 28, 470)), pt((x + 10, 508)),
                                           pt((x - 10, 508))), fill="#E7F6FF"))
        d.add(rect(x - 5, 506, 10, 14, fill="#E7F6FF"))
        d.add(path("M%s A28 26 0 0 1 %s Z" % (pt((x - 28, 472)), pt((x + 28, 472))), fill=c))
        d.add(circle(x, 446, 6, fill="#FF5A6A"))
    # hanging lamps
    for x in (120, 600):
        d.add(line("M%s L%s" % (pt((x, 154)), pt((x, 300))), PLUM_SOFT, 3, 0.5))
        d.add(path("M%s A40 34 0 0 1 %s Z" % (pt((x - 40, 330)), pt((x + 40, 330))),
                   fill="#FFB3CC"))
        d.add(circle(x, 334, 12, fill="#FFF3B0"))
    # wainscot
    d.add(rect(0, 820, BG_W, 460, fill="#C9F0E0"))
    d.add(rect(0, 820, BG_W, 18, fill="#9FE6D2"))
    for i in range(5):
        d.add(rect(i * 150 - 20, 870, 120, 160, rx=16, fill="#B5EAD5"))


# ==========================================================================
# Stickers
# ==========================================================================
#
# 160x160, drawn round (0, 0) within about 64 units and placed in the middle.
# Each has a white die-cut edge round its silhouette so it reads on any drink
# and any pattern; inside that, the usual plum outline.

STICKER = 160
ST_SW = 0.03 * STICKER        # plum outline
ST_EDGE = 7.0                 # white edge outside the outline

def sticker(index, name, scale=1.0, dx=0.0, dy=0.0, rot=0.0):
    """Register a sticker drawn round (0, 0); it is scaled, moved and turned
    into the middle of the picture, with its outline kept at ST_SW."""
    def register(fn):
        def draw(d):
            silhouette, items = fn(ST_SW / scale)
            edge = (ST_SW + 2 * ST_EDGE) / scale
            out = [path(dd, fill=PLUM_SOFT, fill_opacity=0.35, stroke=PLUM_SOFT,
                        stroke_opacity=0.35, stroke_width=edge + 3 / scale, stroke_linejoin="round",
                        stroke_linecap="round") for dd in silhouette]
            out += [path(dd, fill=WHITE, stroke=WHITE, stroke_width=edge, stroke_linejoin="round",
                         stroke_linecap="round") for dd in silhouette]
            d.add(place(out + items, STICKER / 2 + dx, STICKER / 2 + dy, scale, rot))
        art("stickers/%02d_%s" % (index, name), STICKER, STICKER)(draw)
        return fn
    return register


def smile_face(sw, s=1.0, y=0.0, eyes="open"):
    """A face in the house style; `eyes` "happy" draws closed happy arcs."""
    if eyes == "open":
        return face(sw, s, y)
    items = [ellipse(-24 * s, y + 10 * s, 8 * s, 5.5 * s, fill=CHEEK, fill_opacity=0.75),
             ellipse(24 * s, y + 10 * s, 8 * s, 5.5 * s, fill=CHEEK, fill_opacity=0.75)]
    for x in (-13, 13):
        items.append(line("M%s Q%s %s" % (pt(((x - 6) * s, y - 3 * s)), pt((x * s, y - 11 * s)),
                                          pt(((x + 6) * s, y - 3 * s))), PLUM, sw * 0.9))
    items.append(line("M%s Q%s %s" % (pt((-9 * s, y + 8 * s)), pt((0, y + 17 * s)),
                                      pt((9 * s, y + 8 * s))), PLUM, sw * 0.8))
    return items


@sticker(0, "star", 1.06, dy=-2)
def st_star(sw):
    dd = rounded_poly_d(star_points(0, 4, 5, 64, 31), 10)
    return [dd], [path(dd, fill=YELLOW, **outline(sw)),
                  path(rounded_poly_d(star_points(0, 4, 5, 50, 24), 8), fill="none",
                       stroke=GOLD_LIGHT, stroke_width=sw * 1.2, stroke_linejoin="round"),
                  highlight(-18, -16, 9, 5, -30)] + face(sw / 0.8, 0.8, 10)


@sticker(1, "heart", 0.95, dy=-2)
def st_heart(sw):
    dd = heart_d(0, 2, 128)
    return [dd], [path(dd, fill="#FF5F86", **outline(sw)),
                  highlight(-30, -26, 14, 8, -35)] + face(sw / 0.85, 0.85, 4)


@sticker(2, "sun")
def st_sun(sw):
    rays = []
    for i in range(10):
        a = math.radians(i * 36 - 90)
        tri = [(62 * math.cos(a), 62 * math.sin(a)),
               (40 * math.cos(a + 0.26), 40 * math.sin(a + 0.26)),
               (40 * math.cos(a - 0.26), 40 * math.sin(a - 0.26))]
        rays.append(rounded_poly_d(tri, 5))
    disc = circle_d(0, 0, 42)
    shapes = [(r, ORANGE) for r in rays] + [(disc, YELLOW)]
    return rays + [disc], merged(shapes, sw) + [highlight(-16, -22, 10, 6, -35)] + face(sw, 0.95, 4)


@sticker(3, "rainbow", 0.92, dy=-4)
def st_rainbow(sw):
    colours = [RED, ORANGE, YELLOW, GREEN, BLUE]
    outer, inner, cy = 60, 22, 18
    arch = "M%s A%s %s 0 0 1 %s L%s A%s %s 0 0 0 %s Z" % (
        pt((-outer, cy)), num(outer), num(outer), pt((outer, cy)), pt((inner, cy)), num(inner),
        num(inner), pt((-inner, cy)))
    items = [path(arch, fill=PLUM, **outline(sw))]
    step = (outer - inner) / len(colours)
    for i, c in enumerate(colours):
        r0, r1 = outer - i * step, outer - (i + 1) * step
        items.append(path("M%s A%s %s 0 0 1 %s L%s A%s %s 0 0 0 %s Z" % (
            pt((-r0, cy)), num(r0), num(r0), pt((r0, cy)), pt((r1, cy)), num(r1), num(r1),
            pt((-r1, cy))), fill=c))
    items.append(path(arch, fill="none", **outline(sw)))
    items.append(path("M%s A%s %s 0 0 1 %s" % (pt((-52, 4)), "52", "52", pt((-30, -36))),
                      fill="none", stroke=WHITE, stroke_opacity=HIGHLIGHT_OPACITY + 0.1,
                      stroke_width=5, stroke_linecap="round"))
    clouds = []
    for x in (-42, 42):
        parts = [circle_d(x - 12, cy + 14, 13), circle_d(x + 2, cy + 6, 17),
                 circle_d(x + 16, cy + 16, 12),
                 "M%s L%s A10 10 0 0 1 %s L%s A10 10 0 0 1 %s Z" % (
                     pt((x - 14, cy + 30)), pt((x + 18, cy + 30)), pt((x + 18, cy + 10)),
                     pt((x - 14, cy + 10)), pt((x - 14, cy + 30)))]
        clouds += parts
    items += merged([(c, WHITE) for c in clouds], sw)
    return [arch] + clouds, items


@sticker(4, "cat_face")
def st_cat(sw):
    head = smooth_d([(0, -40), (30, -38), (44, -52), (52, -20), (58, 10), (44, 40), (0, 50),
                     (-44, 40), (-58, 10), (-52, -20), (-44, -52), (-30, -38)])
    items = [path(head, fill="#FFB35C", **outline(sw))]
    for side in (-1, 1):
        items.append(path(rounded_poly_d([(side * 42, -44), (side * 46, -26), (side * 30, -34)], 3),
                          fill=PINK_LIGHT))
    for x in (-10, 0, 10):
        items.append(line("M%s L%s" % (pt((x * 1.1, -38)), pt((x, -24))), "#E8862C", 4.5))
    items.append(ellipse(0, 28, 26, 16, fill="#FFF1DC"))
    items += face(sw, 1.0, 4)[:6]
    items.append(path(rounded_poly_d([(-6, 16), (6, 16), (0, 22)], 2.5), fill=PINK_DARK,
                      **outline(sw * 0.5)))
    items.append(line("M-9 28 Q-4 33 0 27 Q4 33 9 28", PLUM, sw * 0.7))
    for side in (-1, 1):
        for dy in (-4, 4):
            items.append(line("M%s L%s" % (pt((side * 30, 22 + dy)),
                                           pt((side * 54, 18 + dy * 2.2))), PLUM, 2.6))
    items.append(highlight(-30, -14, 8, 5, -35))
    return [head], items


@sticker(5, "unicorn", 0.92, dx=2, dy=6)
def st_unicorn(sw):
    horn_tri = [(8, -74), (20, -36), (-4, -36)]
    horn = rounded_poly_d(horn_tri, 4)
    ears = [rounded_poly_d([(-26, -50), (-14, -30), (-34, -28)], 5),
            rounded_poly_d([(26, -50), (14, -30), (34, -28)], 5)]
    head = smooth_d([(0, -40), (28, -34), (38, -8), (34, 22), (22, 50), (0, 56), (-22, 50),
                     (-34, 22), (-38, -8), (-28, -34)])
    mane = [circle_d(-40, -20, 15), circle_d(-48, 4, 14), circle_d(-46, 28, 12),
            circle_d(-22, -40, 14), circle_d(-6, -46, 11)]
    mane_cols = [PURPLE, "#FF8FC7", BLUE, "#FF8FC7", PURPLE]
    shapes = [(horn, GOLD)] + [(e, WHITE) for e in ears] + \
        [(m, c) for m, c in zip(mane, mane_cols)] + [(head, WHITE)]
    items = merged(shapes, sw)
    items += [path(m, fill=c) for m, c in zip(mane[3:], mane_cols[3:])]
    # horn grooves
    for y in (-62, -52, -43):
        w = 12 * (y + 74) / 38
        items.append(line("M%s L%s" % (pt((8 - w, y + 3)), pt((8 + w, y - 2))), GOLD_DARK, 2.4))
    items.append(path(rounded_poly_d([(25, -43), (17, -32), (29, -31)], 3), fill=PINK_LIGHT))
    items.append(ellipse(0, 36, 22, 14, fill="#FFD6E8"))
    items.append(circle(-8, 36, 2.6, fill=PLUM))
    items.append(circle(8, 36, 2.6, fill=PLUM))
    items += smile_face(sw, 0.85, 0, "happy")[:4]
    for side in (-1, 1):
        x = side * 11 * 0.85 + side * 5
        items.append(line("M%s L%s" % (pt((x, -6)), pt((x + side * 4, -10))), PLUM, 2.4))
    items.append(highlight(-18, -18, 6, 9, 20))
    return [horn] + ears + mane + [head], items


@sticker(6, "butterfly")
def st_butterfly(sw):
    wings = [smooth_d([(0, -4), (-24, -46), (-56, -50), (-60, -20), (-30, 4)]),
             smooth_d([(0, -4), (24, -46), (56, -50), (60, -20), (30, 4)]),
             smooth_d([(0, 2), (-30, 8), (-48, 34), (-26, 52), (-6, 30)]),
             smooth_d([(0, 2), (30, 8), (48, 34), (26, 52), (6, 30)])]
    cols = ["#FF7EB6", "#FF7EB6", PURPLE, PURPLE]
    body = "M-7 -26 A7 7 0 0 1 7 -26 L7 36 A7 7 0 0 1 -7 36 Z"
    antennae = ["M-3 -30 Q-10 -50 -20 -56", "M3 -30 Q10 -50 20 -56"]
    items = [path(a, fill="none", **outline(sw)) for a in antennae]
    items += [circle(x, -57, 5, fill=PLUM) for x in (-21, 21)]
    items += merged([(w, c) for w, c in zip(wings, cols)], sw)
    for x, y, r, c in ((-36, -28, 9, YELLOW), (36, -28, 9, YELLOW), (-28, 30, 7, "#8FE0FF"),
                       (28, 30, 7, "#8FE0FF"), (-48, -36, 4, WHITE), (48, -36, 4, WHITE)):
        items.append(circle(x, y, r, fill=c))
    items.append(path(body, fill="#6B4A7C", **outline(sw)))
    items.append(highlight(-32, -40, 10, 5, -30))
    return wings + [body] + antennae, items


@sticker(7, "flower")
def st_flower(sw):
    petals = []
    for i in range(6):
        a = math.radians(i * 60 - 90)
        petals.append(circle_d(36 * math.cos(a), 36 * math.sin(a), 26))
    centre = circle_d(0, 0, 28)
    items = merged([(p, "#FF8FC7") for p in petals] + [(centre, YELLOW)], sw)
    for i in range(6):
        a = math.radians(i * 60 - 90)
        items.append(circle(40 * math.cos(a), 40 * math.sin(a), 10, fill="#FFC2DC"))
    items.append(path(centre, fill=YELLOW, **outline(sw)))
    items.append(highlight(-36, -40, 9, 5, -35))
    items += face(sw / 0.62, 0.62, 2)
    return petals + [centre], items


@sticker(8, "ice_cream", 0.86, dx=-3, dy=7)
def st_ice_cream(sw):
    cone_tri = [(-30, 4), (30, 4), (0, 66)]
    cone = rounded_poly_d(cone_tri, 7)
    scoop2 = circle_d(0, -32, 28)
    scoop1 = "M-36 8 C-46 -30 46 -30 36 8 A9 8 0 0 1 18 8 A9 10 0 0 1 0 8 A9 8 0 0 1 -18 8 " \
             "A9 12 0 0 1 -36 8 Z"
    cherry = circle_d(4, -64, 9)
    items = [path("M6 -70 Q12 -80 22 -82", fill="none", **outline(sw))]
    items += merged([(cone, WOOD), (scoop2, "#8FE0C4"), (scoop1, "#FF9EC4"), (cherry, RED)], sw)
    poly = rounded_poly_points(cone_tri, 7)
    for i in range(-4, 5):
        for lean in (1, -1):
            x = i * 14
            items += clipped([(x - 1.6, 4), (x + 1.6, 4), (x + 1.6 + lean * 44, 70),
                              (x - 1.6 + lean * 44, 70)], poly, fill=WOOD_DARK)
    items.append(path(scoop1, fill="#FF9EC4", **outline(sw)))
    for x, y, rot, c in ((-16, -10, 30, YELLOW), (6, -14, -30, WHITE), (20, -4, 70, BLUE),
                         (-4, -2, -60, LEAF), (-10, -40, 20, WHITE), (10, -46, -40, PINK)):
        items.append(rect(x - 5, y - 2, 10, 4, rx=2, fill=c,
                          transform="rotate(%s %s %s)" % (num(rot), num(x), num(y))))
    items.append(highlight(-14, -44, 7, 5, -35))
    return [cone, scoop2, scoop1, cherry, "M6 -70 Q12 -80 22 -82"], items


@sticker(9, "cupcake", 0.95, dy=6)
def st_cupcake(sw):
    wrap_pts = [(-40, 10), (40, 10), (28, 60), (-28, 60)]
    wrapper = rounded_poly_d(wrap_pts, 6)
    frost = [rounded_poly_d([(-48, 18), (48, 18), (44, -2), (-44, -2)], 12),
             rounded_poly_d([(-38, 0), (38, 0), (30, -24), (-30, -24)], 12),
             rounded_poly_d([(-24, -20), (24, -20), (12, -44), (-12, -44)], 10)]
    cherry = circle_d(0, -50, 10)
    items = [path("M2 -58 Q8 -70 18 -72", fill="none", **outline(sw))]
    items += merged([(wrapper, BLUE), (cherry, RED)] + [(f, "#FFC2DC") for f in frost], sw)
    poly = rounded_poly_points(wrap_pts, 6)
    for i in range(-3, 4):
        x = i * 12
        items += clipped([(x - 2.5, 10), (x + 2.5, 10), (x * 0.7 + 2.5, 62), (x * 0.7 - 2.5, 62)],
                         poly, fill=BLUE_DARK)
    for f in frost[1:]:
        items.append(path(f, fill="#FFC2DC", **outline(sw)))
    items.append(path(cherry, fill=RED, **outline(sw)))
    for x, y, rot, c in ((-30, 8, 30, YELLOW), (-8, 10, -20, BLUE), (20, 6, 60, LEAF),
                         (34, 10, -40, PURPLE), (-16, -12, 70, YELLOW), (12, -10, 10, BLUE),
                         (0, -32, -30, LEAF)):
        items.append(rect(x - 5, y - 2, 10, 4, rx=2, fill=c,
                          transform="rotate(%s %s %s)" % (num(rot), num(x), num(y))))
    items.append(highlight(-4, -54, 3.5, 2.5, -35))
    items.append(highlight(-26, -10, 8, 4, -20))
    return [wrapper, cherry] + frost + ["M2 -58 Q8 -70 18 -72"], items


@sticker(10, "rocket", rot=35)
def st_rocket(sw):
    body = "M0 -60 C26 -40 28 0 20 32 L-20 32 C-28 0 -26 -40 0 -60 Z"
    fins = [rounded_poly_d([(-20, 0), (-40, 28), (-38, 48), (-18, 32)], 5),
            rounded_poly_d([(20, 0), (40, 28), (38, 48), (18, 32)], 5)]
    flame = "M-14 32 L14 32 Q16 54 0 68 Q-16 54 -14 32 Z"
    shapes = [(flame, ORANGE)] + [(f, RED) for f in fins] + [(body, WHITE)]
    items = merged(shapes, sw)
    items.append(path("M-7 34 L7 34 Q8 48 0 58 Q-8 48 -7 34 Z", fill=YELLOW))
    # red nose cone and foot band, inside the body's outline
    items.append(path("M0 -60 C11 -51 17 -44 21 -36 L-21 -36 C-17 -44 -11 -51 0 -60 Z", fill=RED))
    items.append(path("M-23 18 L23 18 L20 32 L-20 32 Z", fill=RED))
    items.append(path(body, fill="none", **outline(sw)))
    items.append(line("M-21 -36 L21 -36", PLUM, sw * 0.7))
    items.append(line("M-23 18 L23 18", PLUM, sw * 0.7))
    items.append(circle(0, -10, 13, fill="#8FD8FF", **outline(sw)))
    items.append(highlight(-4, -14, 5, 3.5, -35))
    items.append(line("M-14 -28 Q-18 -8 -14 10", WHITE, 4, HIGHLIGHT_OPACITY))
    return [flame] + fins + [body], items


@sticker(11, "dinosaur")
def st_dino(sw):
    body = smooth_d([(-64, 36), (-44, 18), (-20, -4), (4, -12), (14, -30), (20, -48), (40, -58),
                     (58, -52), (64, -38), (56, -25), (38, -20), (32, -4), (38, 16), (30, 38),
                     (0, 46), (-30, 44)])
    legs = [rounded_poly_d([(-28, 30), (-8, 30), (-8, 60), (-28, 60)], 8),
            rounded_poly_d([(6, 30), (26, 30), (26, 60), (6, 60)], 8)]
    spikes = []
    for x, y, rot in ((-44, 16, -50), (-28, 0, -40), (-10, -10, -25), (8, -20, -10), (14, -40, 10)):
        tri = rot_pts([(0, -17), (11, 4), (-11, 4)], rot)
        spikes.append(rounded_poly_d(move_pts(tri, x, y), 4))
    arm = rounded_poly_d([(34, 6), (48, 10), (46, 18), (32, 16)], 5)
    shapes = [(sp, ORANGE) for sp in spikes] + [(lg, GREEN) for lg in legs] + [(body, GREEN),
                                                                              (arm, GREEN)]
    items = merged(shapes, sw)
    items.append(path(arm, fill=GREEN, **outline(sw * 0.8)))
    items.append(path("M-2 42 C-10 24 14 6 30 16 C34 30 24 40 -2 42 Z", fill="#C9F2A8"))
    for x, y, r in ((-30, 20, 5), (-14, 10, 6), (0, 20, 4.5), (-40, 32, 3.5)):
        items.append(circle(x, y, r, fill=GREEN_DARK))
    items.append(ellipse(42, -42, 5, 6.5, fill=PLUM))
    items.append(circle(43.5, -44.5, 1.8, fill=WHITE))
    items.append(ellipse(48, -28, 6, 4, fill=CHEEK, fill_opacity=0.75))
    items.append(line("M52 -34 Q58 -30 62 -36", PLUM, sw * 0.7))
    items.append(circle(60, -46, 1.8, fill=PLUM))
    items.append(highlight(28, -50, 7, 4, -25))
    return [body, arm] + legs + spikes, items


# ==========================================================================
# The sticker transform tool
# ==========================================================================

FRAME = 300
FRAME_INSET, FRAME_R = 14.0, 44.0   # the dashed line's middle: a rounded square
FRAME_DASHES = 32


def rounded_square_walk(x0, x1, r, u):
    """Point and heading (degrees) at distance u round the rounded square
    x0..x1 (both ways) with corner radius r, starting at the middle of its
    top edge and going clockwise."""
    side = x1 - x0 - 2 * r
    a, b = x0 + r, x1 - r
    # (kind, x, y, heading or start angle, length)
    pieces = [("line", (x0 + x1) / 2, x0, 0, side / 2), ("arc", b, a, -90, 0),
              ("line", x1, a, 90, side), ("arc", b, b, 0, 0),
              ("line", b, x1, 180, side), ("arc", a, b, 90, 0),
              ("line", x0, b, 270, side), ("arc", a, a, 180, 0),
              ("line", a, x0, 0, side / 2)]
    for i, (kind, x, y, ang, length) in enumerate(pieces):
        if kind == "arc":
            length = math.pi * r / 2
        if u <= length or i == len(pieces) - 1:
            if kind == "line":
                h = math.radians(ang)
                return (x + u * math.cos(h), y + u * math.sin(h)), ang
            t = math.radians(ang) + u / r
            return (x + r * math.cos(t), y + r * math.sin(t)), math.degrees(t) + 90
        u -= length


@art("tool_frame", FRAME, FRAME)
def tool_frame(d):
    """The dashed selection frame; every dash is its own rounded bar."""
    x0, x1, r = FRAME_INSET, FRAME - FRAME_INSET, FRAME_R
    perimeter = 4 * (x1 - x0 - 2 * r) + 2 * math.pi * r
    pitch = perimeter / FRAME_DASHES
    dash, thick = pitch * 0.6, 9.0
    for i in range(FRAME_DASHES):
        (x, y), ang = rounded_square_walk(x0, x1, r, i * pitch)
        d.add(rect(-dash / 2, -thick / 2, dash, thick, rx=thick / 2, fill=WHITE,
                   stroke=PLUM, stroke_width=3.5,
                   transform="translate(%s %s) rotate(%s)" % (num(x), num(y), num(ang))))


def tool_button(d, main, shade, strokes, width):
    """A round 96x96 button with a white glyph made of bold strokes."""
    round_button(d, 96, main, shade)
    d.add(group(outlined_strokes(strokes, width, 2.9), transform="translate(0 -2)"))


@art("tool_delete", 96, 96)
def tool_delete(d):
    tool_button(d, RED, RED_DARK, ["M35 35 L61 61", "M61 35 L35 61"], 11)


@art("tool_scale", 96, 96)
def tool_scale(d):
    round_button(d, 96, BLUE, BLUE_DARK)
    heads = [rounded_poly_d([(69, 27), (67, 55), (41, 29)], 4),
             rounded_poly_d([(27, 69), (29, 41), (55, 67)], 4)]
    d.add(group(outlined_strokes(["M38 58 L58 38"], 11, 2.9, fill_shapes=heads),
                transform="translate(0 -2)"))


@art("tool_check", 96, 96)
def tool_check(d):
    tool_button(d, GREEN, GREEN_DARK, ["M30 50 L43 63 L67 36"], 11)


# ==========================================================================
# The second page of the bottom menu: pictures, no words
# ==========================================================================

ICON = 120
ICON_SW = 0.03 * ICON * 1.25   # drawn at about 106 units on a 150 button


def little_cup(cx, top, w, h, drink, straw=True, sw=ICON_SW):
    """A small tapered cup of drink with a striped straw, its rim at `top`."""
    items = []
    x0, x1 = cx - w / 2, cx + w / 2
    b0, b1 = cx - w * 0.36, cx + w * 0.36
    bottom = top + h
    if straw:
        sx, sy = cx + w * 0.12, top + h * 0.35
        tx, ty = cx + w * 0.34, top - h * 0.42
        ex, ey = tx + w * 0.22, ty - h * 0.02
        straw_d = "M%s L%s L%s" % (pt((sx, sy)), pt((tx, ty)), pt((ex, ey)))
        items.append(path(straw_d, fill="none", stroke=PLUM, stroke_width=w * 0.16 + sw,
                          stroke_linecap="round", stroke_linejoin="round"))
        items.append(path(straw_d, fill="none", stroke=WHITE, stroke_width=w * 0.16,
                          stroke_linecap="round", stroke_linejoin="round"))
        items.append(path("M%s L%s" % (pt((sx + (tx - sx) * 0.45, sy + (ty - sy) * 0.45)),
                                       pt((sx + (tx - sx) * 0.6, sy + (ty - sy) * 0.6))),
                          fill="none", stroke=HOT_PINK, stroke_width=w * 0.16))
        items.append(path("M%s L%s" % (pt((tx, ty)), pt((tx + (ex - tx) * 0.5, ty + (ey - ty) * 0.5))),
                          fill="none", stroke=HOT_PINK, stroke_width=w * 0.16, stroke_linecap="round"))
    body = rounded_poly_d([(x0, top), (x1, top), (b1, bottom), (b0, bottom)], w * 0.08)
    items.append(path(body, fill=GLASS))
    level = top + h * 0.22
    lx0 = x0 + (b0 - x0) * 0.22
    lx1 = x1 - (x1 - b1) * 0.22
    items.append(path(rounded_poly_d([(lx0, level), (lx1, level), (b1 - 2, bottom - 2),
                                      (b0 + 2, bottom - 2)], w * 0.07), fill=drink))
    items.append(ellipse(cx, level, (lx1 - lx0) / 2, h * 0.06, fill=WHITE, fill_opacity=0.5))
    items.append(path(body, fill="none", **outline(sw)))
    items.append(ellipse(cx, top, w / 2, h * 0.07, fill="none", **outline(sw * 0.8)))
    items.append(highlight(x0 + w * 0.2, top + h * 0.5, w * 0.05, h * 0.22, 8))
    return items


@art("icon_restart", ICON, ICON)
def icon_restart(d):
    """Start afresh: a plain cup with a round arrow turning it about."""
    c, r = ICON / 2, 46.0
    # the arrow: three quarters of a ring, a head at its end
    a0, a1 = math.radians(-60), math.radians(215)
    ring = "M%s A%s %s 0 1 1 %s" % (pt((c + r * math.cos(a0), c + r * math.sin(a0))), num(r), num(r),
                                    pt((c + r * math.cos(a1), c + r * math.sin(a1))))
    d.add(path(ring, fill="none", stroke=PLUM, stroke_width=15 + ICON_SW, stroke_linecap="round"))
    d.add(path(ring, fill="none", stroke=YELLOW, stroke_width=15, stroke_linecap="round"))
    # the head at the ring's end, pointing the way it turns (clockwise)
    ex, ey = c + r * math.cos(a1), c + r * math.sin(a1)
    tx, ty = -math.sin(a1), math.cos(a1)
    nx, ny = math.cos(a1), math.sin(a1)
    head = [(ex + tx * 18, ey + ty * 18), (ex + nx * 16 - tx * 4, ey + ny * 16 - ty * 4),
            (ex - nx * 16 - tx * 4, ey - ny * 16 - ty * 4)]
    d.add(path(rounded_poly_d(head, 3), fill=YELLOW, **outline(ICON_SW)))
    d.add(little_cup(c, c - 22, 46, 56, PINK_LIGHT, straw=False))


@art("icon_clear_stickers", ICON, ICON)
def icon_clear_stickers(d):
    """Take the stickers off: a sponge sweeping them away, a clean trail behind it."""
    sw = ICON_SW
    # the stickers still waiting (a star, a heart), each with its white die-cut edge
    star = star_points(30, 36, 5, 20, 9)
    d.add(polygon(star, fill=WHITE, **outline(sw + 8, PLUM_SOFT)))
    d.add(polygon(star, fill=WHITE, stroke=WHITE, stroke_width=8, stroke_linejoin="round"))
    d.add(polygon(star, fill=YELLOW, **outline(sw)))
    d.add(path(heart_d(32, 86, 34), fill=WHITE, **outline(sw + 8, PLUM_SOFT)))
    d.add(path(heart_d(32, 86, 34), fill=WHITE, stroke=WHITE, stroke_width=8, stroke_linejoin="round"))
    d.add(path(heart_d(32, 86, 34), fill=HOT_PINK, **outline(sw)))
    # the wiped trail: swoosh lines and sparkles where a sticker was
    for y, x0, x1 in ((44, 58, 74), (62, 54, 76), (80, 58, 72)):
        d.add(line("M%s L%s" % (pt((x0, y)), pt((x1, y))), WHITE, 6))
    d.add(path(sparkle_d(64, 20, 9), fill=WHITE))
    d.add(path(sparkle_d(60, 102, 7), fill=WHITE))
    # the sponge, tilted, its soft top and its scrubbing side
    sponge = [group([rect(-20, -30, 40, 60, rx=10, fill=LEMON, **outline(sw)),
                     rect(-20, 12, 40, 18, rx=8, fill=GREEN, **outline(sw)),
                     circle(-7, -14, 3.5, fill=YELLOW_DARK),
                     circle(7, -2, 3, fill=YELLOW_DARK),
                     circle(-5, 4, 2.5, fill=YELLOW_DARK),
                     highlight(-10, -20, 4, 7, 0)])]
    d.add(place(sponge, 92, 62, 1.0, -18))


@art("icon_drink", ICON, ICON)
def icon_drink(d):
    """Go and drink it: a full cup with a straw and a happy sip rising from it."""
    d.add(little_cup(ICON / 2 - 6, 42, 66, 66, ORANGE))
    for x, y, r in ((96, 22, 5), (104, 36, 3.5)):
        d.add(circle(x, y, r, fill=WHITE, **outline(ICON_SW * 0.6)))


# ==========================================================================
# The counter the cup stands on, and its saucer
# ==========================================================================

SCENE_SW = 9.0


@art("counter", 720, 300)
def counter(d):
    sw = SCENE_SW
    top, lip, lip_h = sw / 2, 92.0, 40.0
    # front panel with soft doors
    d.add(rect(-20, lip + lip_h - 6, 760, 320, fill="#FFC4D8", **outline(sw)))
    for x0, x1 in ((30, 240), (260, 460), (480, 690)):
        d.add(rect(x0, lip + lip_h + 26, x1 - x0, 190, rx=24, fill="#FFB3CD"))
        d.add(rect(x0 + 14, lip + lip_h + 40, x1 - x0 - 28, 162, rx=16, fill="#FFC9DB"))
        d.add(circle((x0 + x1) / 2, lip + lip_h + 60, 9, fill=GOLD, **outline(sw * 0.6)))
    d.add(rect(-20, lip + lip_h - 2, 760, 16, fill=PLUM, fill_opacity=0.08))
    # the top, seen a little from above, and its rounded front edge
    d.add(rect(-20, top, 760, lip - top + 10, fill=WOOD_LIGHT, **outline(sw)))
    for y, x0, x1 in ((30, 40, 260), (58, 420, 680), (44, 300, 380)):
        d.add(line("M%s Q%s %s" % (pt((x0, y)), pt(((x0 + x1) / 2, y - 5)), pt((x1, y))),
                   WOOD, 4))
    d.add(rect(-20, lip, 760, lip_h, rx=lip_h / 2, fill=WOOD, **outline(sw)))
    d.add(rect(30, lip + 8, 660, 9, rx=4.5, fill=WHITE, fill_opacity=HIGHLIGHT_OPACITY))


SAUCER_W, SAUCER_H = 460, 120
SAUCER_C = (230.0, 54.0)      # middle of the saucer's top, where the cup's foot goes
SAUCER_RX = 220.0
SAUCER_WELL_RX = 138.0


@art("saucer", SAUCER_W, SAUCER_H)
def saucer(d):
    sw = SCENE_SW
    cx, cy = SAUCER_C
    rx, ry = SAUCER_RX, SAUCER_RX * K
    depth = 22.0
    # the side, then the top face
    d.add(path("M%s A%s %s 0 0 0 %s L%s A%s %s 0 0 1 %s Z" % (
        pt((cx - rx, cy)), num(rx), num(ry), pt((cx + rx, cy)), pt((cx + rx * 0.86, cy + depth)),
        num(rx * 0.86), num(ry * 0.86), pt((cx - rx * 0.86, cy + depth))),
        fill="#F2B8CF", **outline(sw)))
    d.add(ellipse(cx, cy, rx, ry, fill="#FFF6FA", **outline(sw)))
    d.add(ellipse(cx, cy, rx - 30, (rx - 30) * K, fill="none", stroke=PINK, stroke_width=7))
    wrx = SAUCER_WELL_RX
    d.add(ellipse(cx, cy + 2, wrx, wrx * K, fill="#F6E4EF"))
    d.add(ellipse(cx, cy + 4, wrx * 0.8, wrx * 0.8 * K, fill=PLUM, fill_opacity=0.1))
    d.add(highlight(cx - rx * 0.55, cy - ry * 0.45, 44, 6, -4))


# ==========================================================================
# Writing
# ==========================================================================


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=OUT, help="output folder (default content/art/cup)")
    args = ap.parse_args()
    ok = g.write_docs(args.out, ART, 36)
    dest = os.path.join(args.out, "patterns", "colors.json")
    with open(dest, "w", encoding="utf-8", newline="\n") as f:
        f.write(json.dumps(pattern_colours()) + "\n")
    print("patterns/colors.json")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
