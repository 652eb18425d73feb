#!/usr/bin/python3
"""Draws the Tarvel editor artwork and writes the five PNG images.

Run through generate.sh, which makes sure the tools are installed.  Usage:

    draw_artwork.py OUTDIR [--preview FILE]

Everything is drawn with cairo from code, so the pictures are the same on
every run.  The PNG files are written by our own small encoder (not by
cairo) so that the colour type is exactly what the editor's loader expects:
RGB for the background, RGBA for everything else, never interlaced and never
with a tRNS chunk.

The editor lays its controls over the background at fixed places; the
geometry below must stay in step with the editor's control rectangles.
"""

import math
import os
import random
import struct
import sys
import zlib

import cairo

FONT = "Liberation Sans"   # metric twin of Arial, which the dB fields use

# ---------------------------------------------------------------- geometry
PANEL_W, PANEL_H = 752, 80

KNOB_SIZE = 80
KNOB_FRAMES = 61
BUTTON_SIZE = 42
PICTURE_W, PICTURE_H = 134, 56

# (left, top, right, bottom) in editor coordinates
MIDDLE_KNOB = (64, 0, 144, 80)
SIDE_KNOB = (272, 0, 352, 80)
MIDDLE_FIELD = (146, 24, 194, 48)
SIDE_FIELD = (354, 24, 402, 48)
MIDDLE_ENABLE = (196, 13, 238, 55)
SIDE_ENABLE = (404, 13, 446, 55)
MODE_BUTTON = (483, 13, 525, 55)
MODE_PICTURE = (530, 8, 664, 64)

# The knob turns clockwise from 225 degrees (lower left) through the top to
# -45 degrees (lower right); angles count counter-clockwise from 3 o'clock.
KNOB_START_DEG = 225.0
KNOB_SWEEP_DEG = -270.0
# radius of the value arc, shared by the knob and the track under it
KNOB_ARC_R = 33.5

# ------------------------------------------------------------------ palette
INK = (0.80, 0.82, 0.85)          # label text
INK_DIM = (0.52, 0.55, 0.59)
GREEN = (0.36, 0.93, 0.55)        # lit elements, close to the dB readout
GREEN_DIM = (0.20, 0.50, 0.31)


def rgb(hexstr):
    hexstr = hexstr.lstrip("#")
    return tuple(int(hexstr[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


# ============================================================ PNG writing
def _chunk(kind, data):
    body = kind + data
    return (struct.pack(">I", len(data)) + body
            + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF))


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _filter_rows(rows, bpp):
    """Per row, pick the PNG filter with the smallest sum of magnitudes."""
    out = bytearray()
    prev = bytes(len(rows[0]))
    for row in rows:
        n = len(row)
        cands = []
        cands.append(bytes(row))
        cands.append(bytes((row[i] - (row[i - bpp] if i >= bpp else 0)) & 255
                           for i in range(n)))
        cands.append(bytes((row[i] - prev[i]) & 255 for i in range(n)))
        cands.append(bytes((row[i] - (((row[i - bpp] if i >= bpp else 0)
                                        + prev[i]) >> 1)) & 255
                           for i in range(n)))
        cands.append(bytes((row[i] - _paeth(row[i - bpp] if i >= bpp else 0,
                                            prev[i],
                                            prev[i - bpp] if i >= bpp else 0))
                           & 255 for i in range(n)))
        best = min(range(5),
                   key=lambda f: sum(v if v < 128 else 256 - v
                                     for v in cands[f]))
        out.append(best)
        out += cands[best]
        prev = row
    return bytes(out)


def surface_rows(surface, alpha):
    """Rows of straight (not premultiplied) RGB or RGBA bytes."""
    surface.flush()
    w, h = surface.get_width(), surface.get_height()
    stride = surface.get_stride()
    data = bytes(surface.get_data())
    little = sys.byteorder == "little"
    rows = []
    for y in range(h):
        src = data[y * stride:y * stride + w * 4]
        row = bytearray()
        for x in range(w):
            px = src[x * 4:x * 4 + 4]
            if little:
                b, g, r, a = px
            else:
                a, r, g, b = px
            if alpha:
                if a == 0:
                    row += b"\0\0\0\0"
                    continue
                if a < 255:
                    r = min(255, (r * 255 + a // 2) // a)
                    g = min(255, (g * 255 + a // 2) // a)
                    b = min(255, (b * 255 + a // 2) // a)
                row += bytes((r, g, b, a))
            else:
                row += bytes((r, g, b))
        rows.append(bytes(row))
    return rows


def write_png(surface, path, alpha):
    w, h = surface.get_width(), surface.get_height()
    rows = surface_rows(surface, alpha)
    colour_type = 6 if alpha else 2
    raw = _filter_rows(rows, 4 if alpha else 3)
    png = b"\x89PNG\r\n\x1a\n"
    # 8 bits per channel, deflate, adaptive filtering, no interlace
    png += _chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, colour_type,
                                       0, 0, 0))
    # Tagged as sRGB; the loader ignores these, but image tools show the
    # colours as drawn.
    png += _chunk(b"sRGB", b"\x00")
    png += _chunk(b"gAMA", struct.pack(">I", 45455))
    png += _chunk(b"cHRM", struct.pack(">8I", 31270, 32900, 64000, 33000,
                                       30000, 60000, 15000, 6000))
    png += _chunk(b"IDAT", zlib.compress(raw, 9))
    png += _chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# ============================================================ drawing aids
def new_surface(w, h, alpha=True):
    fmt = cairo.FORMAT_ARGB32 if alpha else cairo.FORMAT_RGB24
    s = cairo.ImageSurface(fmt, w, h)
    cr = cairo.Context(s)
    fo = cairo.FontOptions()
    fo.set_antialias(cairo.ANTIALIAS_GRAY)
    fo.set_hint_style(cairo.HINT_STYLE_SLIGHT)
    fo.set_hint_metrics(cairo.HINT_METRICS_OFF)
    cr.set_font_options(fo)
    return s, cr


def rounded_rect(cr, x, y, w, h, r):
    cr.new_sub_path()
    cr.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    cr.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    cr.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    cr.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    cr.close_path()


def vgrad(y0, y1, stops):
    g = cairo.LinearGradient(0, y0, 0, y1)
    for off, col in stops:
        g.add_color_stop_rgba(off, *col) if len(col) == 4 \
            else g.add_color_stop_rgb(off, *col)
    return g


def polar(cx, cy, r, deg):
    """Point at angle deg (counter-clockwise from 3 o'clock, y up)."""
    a = math.radians(deg)
    return cx + r * math.cos(a), cy - r * math.sin(a)


def set_font(cr, size, bold=True):
    cr.select_font_face(FONT, cairo.FONT_SLANT_NORMAL,
                        cairo.FONT_WEIGHT_BOLD if bold
                        else cairo.FONT_WEIGHT_NORMAL)
    cr.set_font_size(size)


def text_width(cr, text, tracking=0.0):
    w = 0.0
    for i, ch in enumerate(text):
        w += cr.text_extents(ch).x_advance
        if i < len(text) - 1:
            w += tracking
    return w


def draw_text(cr, text, cx, baseline, colour, tracking=0.0, shadow=True):
    """Centred text with letter spacing; the 1 px dark shadow under it
    lifts small labels off the panel without looking embossed."""
    x0 = round(cx - text_width(cr, text, tracking) / 2.0)
    for pass_ in ((0.0, 0.0, 0.0, 0.55), colour) if shadow else (colour,):
        dy = 1 if (shadow and len(pass_) == 4) else 0
        if len(pass_) == 4:
            cr.set_source_rgba(*pass_)
        else:
            cr.set_source_rgb(*pass_)
        x = x0
        for ch in text:
            cr.move_to(x, baseline + dy)
            cr.show_text(ch)
            x += cr.text_extents(ch).x_advance + tracking


def centre(rect):
    l, t, r, b = rect
    return (l + r) / 2.0, (t + b) / 2.0


# ============================================================== background
def draw_background():
    s, cr = new_surface(PANEL_W, PANEL_H, alpha=False)

    # Panel: dark graphite with a faint vertical falloff.
    cr.set_source(vgrad(0, PANEL_H, [(0.0, rgb("#34383e")),
                                      (1.0, rgb("#24272b"))]))
    cr.paint()

    # Fine horizontal grain, seeded so that every run is identical.
    rnd = random.Random(0x7A4E1)
    for y in range(PANEL_H):
        for _ in range(6):
            x = rnd.uniform(-40, PANEL_W)
            ln = rnd.uniform(30, 160)
            v = rnd.choice((0.0, 1.0))
            cr.set_source_rgba(v, v, v, rnd.uniform(0.012, 0.03))
            cr.rectangle(x, y, ln, 1)
            cr.fill()

    # Edges of the panel.
    cr.set_source_rgba(1, 1, 1, 0.10)
    cr.rectangle(0, 0, PANEL_W, 1)
    cr.fill()
    cr.set_source_rgba(0, 0, 0, 0.55)
    cr.rectangle(0, PANEL_H - 1, PANEL_W, 1)
    cr.fill()

    # Sections: raised plates, one per group of controls.
    for x0, x1 in ((60, 250), (268, 458), (474, 674)):
        plate(cr, x0, 3, x1 - x0, PANEL_H - 6)

    for rect in (MIDDLE_KNOB, SIDE_KNOB):
        knob_well(cr, *centre(rect))

    for rect in (MIDDLE_FIELD, SIDE_FIELD):
        readout_field(cr, rect)

    for rect in (MIDDLE_ENABLE, SIDE_ENABLE, MODE_BUTTON):
        button_well(cr, rect)

    picture_window(cr, MODE_PICTURE)

    # Labels sit below the readouts and buttons, on one baseline.
    set_font(cr, 9)
    base = 68
    draw_text(cr, "MIDDLE", centre(MIDDLE_FIELD)[0], base, INK, 1.0)
    draw_text(cr, "SIDE", centre(SIDE_FIELD)[0], base, INK, 1.0)
    draw_text(cr, "MODE", centre(MODE_BUTTON)[0], base, INK, 1.0)
    set_font(cr, 8)
    draw_text(cr, "ON", centre(MIDDLE_ENABLE)[0], base, INK_DIM, 1.0)
    draw_text(cr, "ON", centre(SIDE_ENABLE)[0], base, INK_DIM, 1.0)

    emblem(cr, 30, 46)
    wordmark(cr, 713, 40)
    return s


def plate(cr, x, y, w, h):
    # drop shadow
    rounded_rect(cr, x + 0.5, y + 1.5, w, h, 5)
    cr.set_source_rgba(0, 0, 0, 0.35)
    cr.fill()
    rounded_rect(cr, x, y, w, h, 5)
    cr.set_source(vgrad(y, y + h, [(0.0, rgb("#3a3f46")),
                                   (1.0, rgb("#2b2f34"))]))
    cr.fill()
    # bevel: light top edge, dark bottom edge
    rounded_rect(cr, x + 0.5, y + 0.5, w - 1, h - 1, 4.5)
    cr.set_source(vgrad(y, y + h, [(0.0, (1, 1, 1, 0.16)),
                                   (0.5, (1, 1, 1, 0.03)),
                                   (1.0, (0, 0, 0, 0.30))]))
    cr.set_line_width(1)
    cr.stroke()


def knob_well(cr, cx, cy):
    # The knob's value arc runs on a dark track just inside the frame edge.
    r_track = KNOB_ARC_R
    a0 = math.radians(-KNOB_START_DEG)
    a1 = math.radians(-(KNOB_START_DEG + KNOB_SWEEP_DEG))
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_line_width(4.5)
    cr.set_source_rgba(0, 0, 0, 0.6)
    cr.arc(cx, cy, r_track, a0, a1)
    cr.stroke()
    cr.set_line_width(1.0)
    cr.set_source_rgba(1, 1, 1, 0.06)
    cr.arc(cx, cy + 0.6, r_track + 2.4, a0 + 0.05, a1 - 0.05)
    cr.stroke()
    cr.set_line_cap(cairo.LINE_CAP_BUTT)

    # Unity gain: a small notch in the track at the top, where the value
    # arc starts.
    x0, y0 = polar(cx, cy, r_track - 2.0, 90.0)
    cr.set_source_rgba(*INK_DIM, 0.9)
    cr.rectangle(x0 - 0.6, y0 - 0.5, 1.2, 4.0)
    cr.fill()

    # A shallow recess for the knob to sit in.
    g = cairo.RadialGradient(cx, cy, 26, cx, cy, 32)
    g.add_color_stop_rgba(0.0, 0, 0, 0, 0.55)
    g.add_color_stop_rgba(0.7, 0, 0, 0, 0.25)
    g.add_color_stop_rgba(1.0, 0, 0, 0, 0.0)
    cr.set_source(g)
    cr.arc(cx, cy, 32, 0, 2 * math.pi)
    cr.fill()


def readout_field(cr, rect):
    l, t, r, b = rect
    w, h = r - l, b - t
    # outer bevel: a dark line above, a light line below, so it reads sunken
    rounded_rect(cr, l - 1.5, t - 1.5, w + 3, h + 3, 3)
    cr.set_source(vgrad(t - 2, b + 2, [(0.0, (0, 0, 0, 0.55)),
                                       (1.0, (1, 1, 1, 0.16))]))
    cr.set_line_width(1)
    cr.stroke()
    rounded_rect(cr, l - 1, t - 1, w + 2, h + 2, 2.5)
    cr.set_source_rgb(0, 0, 0)
    cr.fill()
    # a hint of depth at the top of the glass
    cr.set_source(vgrad(t, t + 5, [(0.0, (1, 1, 1, 0.05)),
                                   (1.0, (1, 1, 1, 0.0))]))
    cr.rectangle(l, t, w, 5)
    cr.fill()


def button_well(cr, rect):
    cx, cy = centre(rect)
    g = cairo.RadialGradient(cx, cy, 16, cx, cy, 22)
    g.add_color_stop_rgba(0.0, 0, 0, 0, 0.45)
    g.add_color_stop_rgba(1.0, 0, 0, 0, 0.0)
    cr.set_source(g)
    cr.arc(cx, cy, 22, 0, 2 * math.pi)
    cr.fill()


def picture_window(cr, rect):
    l, t, r, b = rect
    w, h = r - l, b - t
    rounded_rect(cr, l - 1.5, t - 1.5, w + 3, h + 3, 4)
    cr.set_source(vgrad(t - 2, b + 2, [(0.0, (0, 0, 0, 0.55)),
                                       (1.0, (1, 1, 1, 0.16))]))
    cr.set_line_width(1)
    cr.stroke()
    rounded_rect(cr, l - 1, t - 1, w + 2, h + 2, 3.5)
    cr.set_source(vgrad(t, b, [(0.0, rgb("#0b0f0d")),
                               (1.0, rgb("#050706"))]))
    cr.fill()
    # faint grid, like a scope graticule
    cr.set_line_width(1)
    cr.set_source_rgba(*GREEN, 0.045)
    for x in range(l + 8, r - 4, 10):
        cr.move_to(x + 0.5, t + 2)
        cr.line_to(x + 0.5, b - 2)
    for y in range(t + 8, b - 4, 10):
        cr.move_to(l + 2, y + 0.5)
        cr.line_to(r - 2, y + 0.5)
    cr.stroke()


def emblem(cr, cx, cy):
    """The product's mark: the two polar patterns of a mid/side microphone
    pair, a cardioid facing forward (middle) over a sideways figure eight
    (side)."""
    cr.save()
    cr.translate(cx, cy)

    def figure_eight(scale):
        for sign in (1, -1):
            for i in range(0, 181):
                t = math.radians(i - 90)
                rr = scale * math.cos(t)
                p = (sign * rr * math.cos(t), rr * math.sin(t))
                (cr.move_to if i == 0 else cr.line_to)(*p)
            cr.close_path()

    def cardioid(scale):
        for i in range(0, 361):
            t = math.radians(i)
            rr = scale * (1 + math.sin(t)) / 2
            (cr.move_to if i == 0 else cr.line_to)(rr * math.cos(t),
                                                   -rr * math.sin(t))
        cr.close_path()

    figure_eight(21.0)
    cr.set_source_rgba(*INK, 0.08)
    cr.fill_preserve()
    cr.set_source_rgba(*INK_DIM, 1.0)
    cr.set_line_width(1.3)
    cr.stroke()
    cardioid(23.0)
    cr.set_source_rgba(*GREEN, 0.14)
    cr.fill_preserve()
    cr.set_source_rgb(*GREEN)
    cr.set_line_width(1.5)
    cr.stroke()
    cr.set_source_rgb(*rgb("#e9ecef"))
    cr.arc(0, 0, 2.0, 0, 2 * math.pi)
    cr.fill()
    cr.restore()


def wordmark(cr, cx, cy):
    set_font(cr, 19)
    draw_text(cr, "Tarvel", cx, cy + 3, rgb("#e9ecef"), 0.2)
    cr.set_source_rgb(*GREEN)
    cr.rectangle(cx - 26, cy + 8, 52, 1.5)
    cr.fill()
    set_font(cr, 8)
    draw_text(cr, "VELKANO", cx, cy + 20, INK_DIM, 1.4)


# ==================================================================== knob
def knob_angle(frame):
    return KNOB_START_DEG + KNOB_SWEEP_DEG * frame / (KNOB_FRAMES - 1)


def draw_knob_frame(cr, deg):
    cx = cy = KNOB_SIZE / 2.0

    # value arc, bipolar: grows from the top (unity) towards the pointer
    top = -90.0
    here = -deg
    if abs(here - top) > 0.01:
        a0, a1 = sorted((math.radians(top), math.radians(here)))
        for width, alpha in ((6.0, 0.18), (2.6, 1.0)):
            cr.set_line_width(width)
            cr.set_source_rgba(*GREEN, alpha)
            cr.arc(cx, cy, KNOB_ARC_R, a0, a1)
            cr.stroke()

    # soft shadow under the body
    g = cairo.RadialGradient(cx, cy + 2, 22, cx, cy + 2, 31)
    g.add_color_stop_rgba(0.0, 0, 0, 0, 0.65)
    g.add_color_stop_rgba(1.0, 0, 0, 0, 0.0)
    cr.set_source(g)
    cr.arc(cx, cy + 2, 31, 0, 2 * math.pi)
    cr.fill()

    # skirt
    r_skirt = 27.0
    cr.arc(cx, cy, r_skirt, 0, 2 * math.pi)
    cr.set_source(vgrad(cy - r_skirt, cy + r_skirt,
                        [(0.0, rgb("#2c3035")), (1.0, rgb("#121417"))]))
    cr.fill()
    # knurled grip, turning with the knob
    cr.set_line_width(1.0)
    for i in range(48):
        a = deg + i * 7.5
        x0, y0 = polar(cx, cy, 23.2, a)
        x1, y1 = polar(cx, cy, 26.4, a)
        light = 0.5 + 0.5 * math.sin(math.radians(a))  # lit from above
        cr.set_source_rgba(1, 1, 1, 0.04 + 0.10 * light)
        cr.move_to(x0, y0)
        cr.line_to(x1, y1)
        cr.stroke()
    cr.arc(cx, cy, r_skirt - 0.5, 0, 2 * math.pi)
    cr.set_source(vgrad(cy - r_skirt, cy + r_skirt,
                        [(0.0, (1, 1, 1, 0.22)), (0.5, (1, 1, 1, 0.02)),
                         (1.0, (0, 0, 0, 0.4))]))
    cr.stroke()

    # cap
    r_cap = 20.5
    cr.arc(cx, cy + 0.8, r_cap + 1.2, 0, 2 * math.pi)
    cr.set_source_rgba(0, 0, 0, 0.5)
    cr.fill()
    cr.arc(cx, cy, r_cap, 0, 2 * math.pi)
    cr.set_source(vgrad(cy - r_cap, cy + r_cap,
                        [(0.0, rgb("#5d636b")), (1.0, rgb("#30343a"))]))
    cr.fill()
    g = cairo.RadialGradient(cx - 5, cy - 9, 1, cx - 3, cy - 5, r_cap)
    g.add_color_stop_rgba(0.0, 1, 1, 1, 0.16)
    g.add_color_stop_rgba(1.0, 1, 1, 1, 0.0)
    cr.set_source(g)
    cr.arc(cx, cy, r_cap, 0, 2 * math.pi)
    cr.fill()
    cr.arc(cx, cy, r_cap - 0.5, 0, 2 * math.pi)
    cr.set_line_width(1.0)
    cr.set_source(vgrad(cy - r_cap, cy + r_cap,
                        [(0.0, (1, 1, 1, 0.30)), (1.0, (1, 1, 1, 0.03))]))
    cr.stroke()

    # pointer: a white line across the cap, with its shadow
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    x0, y0 = polar(cx, cy, 7.5, deg)
    x1, y1 = polar(cx, cy, 18.0, deg)
    cr.set_line_width(3.2)
    cr.set_source_rgba(0, 0, 0, 0.45)
    cr.move_to(x0, y0 + 1)
    cr.line_to(x1, y1 + 1)
    cr.stroke()
    cr.set_line_width(2.6)
    cr.set_source_rgb(*rgb("#f4f6f8"))
    cr.move_to(x0, y0)
    cr.line_to(x1, y1)
    cr.stroke()
    # and a dot on the skirt in line with it
    x2, y2 = polar(cx, cy, 24.6, deg)
    cr.set_source_rgb(*rgb("#f4f6f8"))
    cr.arc(x2, y2, 1.3, 0, 2 * math.pi)
    cr.fill()
    cr.set_line_cap(cairo.LINE_CAP_BUTT)


def draw_knob_strip():
    s, cr = new_surface(KNOB_SIZE, KNOB_SIZE * KNOB_FRAMES)
    for i in range(KNOB_FRAMES):
        cr.save()
        cr.rectangle(0, i * KNOB_SIZE, KNOB_SIZE, KNOB_SIZE)
        cr.clip()
        cr.translate(0, i * KNOB_SIZE)
        draw_knob_frame(cr, knob_angle(i))
        cr.restore()
    return s


# ================================================================= buttons
def round_button_body(cr, cx, cy, pressed):
    g = cairo.RadialGradient(cx, cy + 1.5, 15, cx, cy + 1.5, 20.5)
    g.add_color_stop_rgba(0.0, 0, 0, 0, 0.6)
    g.add_color_stop_rgba(1.0, 0, 0, 0, 0.0)
    cr.set_source(g)
    cr.arc(cx, cy + 1.5, 20.5, 0, 2 * math.pi)
    cr.fill()
    # bezel
    cr.arc(cx, cy, 17.5, 0, 2 * math.pi)
    cr.set_source(vgrad(cy - 17.5, cy + 17.5,
                        [(0.0, rgb("#1a1c1f")), (1.0, rgb("#2e3237"))]))
    cr.fill()
    # face: raised when off, a touch sunk when on
    top, bottom = ("#4a5057", "#2b2f34") if not pressed \
        else ("#33373d", "#3b4047")
    cr.arc(cx, cy, 14.5, 0, 2 * math.pi)
    cr.set_source(vgrad(cy - 14.5, cy + 14.5, [(0.0, rgb(top)),
                                               (1.0, rgb(bottom))]))
    cr.fill()
    cr.arc(cx, cy, 14.0, 0, 2 * math.pi)
    cr.set_line_width(1.0)
    cr.set_source(vgrad(cy - 14.5, cy + 14.5,
                        [(0.0, (1, 1, 1, 0.25 if not pressed else 0.06)),
                         (1.0, (1, 1, 1, 0.02 if not pressed else 0.10))]))
    cr.stroke()


def power_symbol(cr, cx, cy, width):
    """The power sign in the current source colour."""
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_line_width(width)
    cr.new_path()
    cr.arc(cx, cy + 0.5, 6.5, math.radians(-55), math.radians(235))
    cr.stroke()
    cr.move_to(cx, cy - 8.0)
    cr.line_to(cx, cy - 1.0)
    cr.stroke()
    cr.set_line_cap(cairo.LINE_CAP_BUTT)


def draw_enable_button():
    s, cr = new_surface(BUTTON_SIZE, 2 * BUTTON_SIZE)
    c = BUTTON_SIZE / 2.0
    # upper half: off
    round_button_body(cr, c, c, pressed=False)
    cr.set_source_rgba(0, 0, 0, 0.5)
    power_symbol(cr, c, c + 1, 2.2)
    cr.set_source_rgb(*rgb("#7d848c"))
    power_symbol(cr, c, c, 2.0)
    # lower half: on, the ring and the symbol lit
    cy = BUTTON_SIZE + c
    g = cairo.RadialGradient(c, cy, 14, c, cy, 21)
    g.add_color_stop_rgba(0.0, *GREEN, 0.35)
    g.add_color_stop_rgba(1.0, *GREEN, 0.0)
    cr.set_source(g)
    cr.arc(c, cy, 21, 0, 2 * math.pi)
    cr.fill()
    round_button_body(cr, c, cy, pressed=True)
    cr.arc(c, cy, 16.0, 0, 2 * math.pi)
    cr.set_line_width(1.6)
    cr.set_source_rgba(*GREEN, 0.95)
    cr.stroke()
    for width, alpha in ((5.0, 0.18), (3.4, 0.3)):
        cr.set_source_rgba(*GREEN, alpha)
        power_symbol(cr, c, cy, width)
    cr.set_source_rgb(*rgb("#b9ffd0"))
    power_symbol(cr, c, cy, 2.0)
    return s


def square_button_body(cr, x, y, size, pressed):
    g_off = 2.0
    rounded_rect(cr, x - 1, y, size + 2, size + 2.5, 6)
    cr.set_source_rgba(0, 0, 0, 0.45)
    cr.fill()
    rounded_rect(cr, x, y, size, size, 5)
    cr.set_source(vgrad(y, y + size, [(0.0, rgb("#1a1c1f")),
                                      (1.0, rgb("#2e3237"))]))
    cr.fill()
    i = g_off + 0.5
    top, bottom = ("#4a5057", "#2b2f34") if not pressed \
        else ("#33373d", "#3b4047")
    rounded_rect(cr, x + i, y + i, size - 2 * i, size - 2 * i, 3.5)
    cr.set_source(vgrad(y, y + size, [(0.0, rgb(top)), (1.0, rgb(bottom))]))
    cr.fill()
    rounded_rect(cr, x + i + 0.5, y + i + 0.5, size - 2 * i - 1,
                 size - 2 * i - 1, 3)
    cr.set_line_width(1.0)
    cr.set_source(vgrad(y, y + size, [(0.0, (1, 1, 1, 0.22)),
                                      (1.0, (1, 1, 1, 0.02))]))
    cr.stroke()


def draw_mode_button():
    """Upper half: value 0, encoder.  Lower half: value 1, decoder."""
    s, cr = new_surface(BUTTON_SIZE, 2 * BUTTON_SIZE)
    for half, word in ((0, "ENC"), (1, "DEC")):
        y0 = half * BUTTON_SIZE
        square_button_body(cr, 4, y0 + 4, 34, pressed=False)
        # a small lamp bar over the legend shows the button is a selector
        cr.set_source_rgba(*GREEN, 0.25)
        rounded_rect(cr, 13, y0 + 11, 16, 4, 2)
        cr.fill()
        cr.set_source_rgb(*GREEN)
        rounded_rect(cr, 14, y0 + 12, 14, 2, 1)
        cr.fill()
        set_font(cr, 10)
        draw_text(cr, word, 21, y0 + 29, rgb("#e9ecef"), 0.4)
    return s


# ============================================================ mode picture
def arrow_head(cr, x, y, direction=0.0, size=4.0):
    cr.save()
    cr.translate(x, y)
    cr.rotate(direction)
    cr.move_to(0, 0)
    cr.line_to(-size, -size * 0.6)
    cr.line_to(-size, size * 0.6)
    cr.close_path()
    cr.fill()
    cr.restore()


def draw_flow(cr, y0, ins, outs, half_gain):
    """One 134 x 56 signal-flow picture: two inputs, a sum and a
    difference node, optional halving, two outputs."""
    rows = (y0 + 17.5, y0 + 38.5)
    x_in, x_node, x_out = 12, 74, 122
    node_r = 7.0

    set_font(cr, 12)
    for name, y in zip(ins, rows):
        ext = cr.text_extents(name)
        cr.set_source_rgb(*GREEN)
        cr.move_to(x_in - ext.x_advance / 2, y + 4.5)
        cr.show_text(name)
    for name, y in zip(outs, rows):
        ext = cr.text_extents(name)
        cr.set_source_rgb(*GREEN)
        cr.move_to(x_out - ext.x_advance / 2, y + 4.5)
        cr.show_text(name)

    cr.set_line_width(1.3)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    # the butterfly: each input feeds both nodes
    x_split = 30
    for yi in rows:
        cr.set_source_rgba(*GREEN, 0.75)
        cr.move_to(x_in + 8, yi)
        cr.line_to(x_split, yi)
        cr.stroke()
        cr.arc(x_split, yi, 1.7, 0, 2 * math.pi)
        cr.fill()
        for yo in rows:
            ang = math.atan2(yo - yi, (x_node - node_r) - x_split)
            xe = x_node + node_r * math.cos(math.pi + ang) - 0.8
            ye = yo + node_r * math.sin(math.pi + ang)
            cr.move_to(x_split, yi)
            cr.line_to(xe - 3 * math.cos(ang), ye - 3 * math.sin(ang))
            cr.stroke()
            arrow_head(cr, xe, ye, ang, 3.6)

    # nodes: sum on top, difference below; the lower input enters the
    # difference node negated
    for y, sign in zip(rows, ("+", "\u2212")):
        cr.arc(x_node, y, node_r, 0, 2 * math.pi)
        cr.set_source_rgb(*rgb("#07100a"))
        cr.fill_preserve()
        cr.set_source_rgb(*GREEN)
        cr.set_line_width(1.3)
        cr.stroke()
        cr.set_line_width(1.6)
        cr.move_to(x_node - 3.5, y)
        cr.line_to(x_node + 3.5, y)
        if sign == "+":
            cr.move_to(x_node, y - 3.5)
            cr.line_to(x_node, y + 3.5)
        cr.stroke()

    # outputs, through a halving stage when encoding
    for y in rows:
        cr.set_source_rgba(*GREEN, 0.75)
        cr.set_line_width(1.3)
        x = x_node + node_r
        if half_gain:
            xt = 92
            cr.move_to(x, y)
            cr.line_to(xt, y)
            cr.stroke()
            # gain triangle
            cr.move_to(xt, y - 5.5)
            cr.line_to(xt + 10, y)
            cr.line_to(xt, y + 5.5)
            cr.close_path()
            cr.set_source_rgb(*rgb("#07100a"))
            cr.fill_preserve()
            cr.set_source_rgb(*GREEN)
            cr.stroke()
            x = xt + 10
        cr.set_source_rgba(*GREEN, 0.75)
        cr.move_to(x, y)
        cr.line_to(x_out - 10, y)
        cr.stroke()
        arrow_head(cr, x_out - 7, y, 0.0, 3.6)
    if half_gain:
        set_font(cr, 9)
        cr.set_source_rgb(*GREEN)
        for y in rows:
            cr.move_to(93.5, y - 7.0)
            cr.show_text("\u00bd")


def draw_mode_picture():
    s, cr = new_surface(PICTURE_W, 2 * PICTURE_H)
    draw_flow(cr, 0, ("L", "R"), ("M", "S"), half_gain=True)
    draw_flow(cr, PICTURE_H, ("M", "S"), ("L", "R"), half_gain=False)
    return s


# ================================================================= preview
def draw_preview(bg, knob, enable, mode, picture, path):
    """The editor as it will look: controls laid over the background."""
    s, cr = new_surface(PANEL_W, PANEL_H)
    cr.set_source_surface(bg, 0, 0)
    cr.paint()

    def place(src, rect, src_y):
        l, t, r, b = rect
        cr.save()
        cr.rectangle(l, t, r - l, b - t)
        cr.clip()
        cr.set_source_surface(src, l, t - src_y)
        cr.paint()
        cr.restore()

    place(knob, MIDDLE_KNOB, 30 * KNOB_SIZE)
    place(knob, SIDE_KNOB, 45 * KNOB_SIZE)
    place(enable, MIDDLE_ENABLE, BUTTON_SIZE)       # on
    place(enable, SIDE_ENABLE, 0)                   # off
    place(mode, MODE_BUTTON, 0)                     # encoder
    place(picture, MODE_PICTURE, 0)                 # encoder
    set_font(cr, 11, bold=False)
    cr.set_source_rgb(0, 1, 0)
    for rect, text in ((MIDDLE_FIELD, "0.0 dB"), (SIDE_FIELD, "6.4 dB")):
        l, t, r, b = rect
        ext = cr.text_extents(text)
        cr.move_to(round((l + r - ext.x_advance) / 2), (t + b) / 2 + 4)
        cr.show_text(text)
    write_png(s, path, alpha=False)


# ==================================================================== main
def check_png(path, width, height, colour_type):
    with open(path, "rb") as f:
        data = f.read()
    w, h, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB",
                                                        data[16:29])
    ok = ((w, h, depth, ctype, interlace) == (width, height, 8,
                                              colour_type, 0)
          and b"tRNS" not in data)
    if not ok:
        sys.exit("%s: wrong format (%dx%d depth %d type %d interlace %d)"
                 % (path, w, h, depth, ctype, interlace))


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    out = argv[1]
    preview = None
    if len(argv) == 4 and argv[2] == "--preview":
        preview = argv[3]

    bg = draw_background()
    knob = draw_knob_strip()
    enable = draw_enable_button()
    mode = draw_mode_button()
    picture = draw_mode_picture()

    outputs = (
        (bg, "background.png", False, PANEL_W, PANEL_H),
        (knob, "knob.png", True, KNOB_SIZE, KNOB_SIZE * KNOB_FRAMES),
        (enable, "button_enable.png", True, BUTTON_SIZE, 2 * BUTTON_SIZE),
        (mode, "button_mode.png", True, BUTTON_SIZE, 2 * BUTTON_SIZE),
        (picture, "mode_picture.png", True, PICTURE_W, 2 * PICTURE_H),
    )
    for surface, name, alpha, w, h in outputs:
        path = os.path.join(out, name)
        write_png(surface, path, alpha)
        check_png(path, w, h, 6 if alpha else 2)
        print("wrote", path)

    if preview:
        draw_preview(bg, knob, enable, mode, picture, preview)
        print("wrote", preview)


if __name__ == "__main__":
    main(sys.argv)
