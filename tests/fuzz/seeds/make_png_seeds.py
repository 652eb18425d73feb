#!/usr/bin/env python3
"""Writes the PNG picture fuzzer's seeds (tests/fuzz/corpus/png_picture):
tiny pictures of every colour type and bit depth PNG has, palettes with and
without transparency, interlaced ones, and the ancillary chunks that
painting programs write. The files are committed; run this only after
changing it:  python3 tests/fuzz/seeds/make_png_seeds.py
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "corpus", "png_picture")

# Samples per pixel of each colour type.
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}
# Adam7: (first column, first row, column step, row step) of each pass.
ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def pack_row(samples, depth):
    """Samples of one row packed at depth bits (below 8: most significant
    bits first, the last byte padded)."""
    if depth == 8:
        return bytes(samples)
    if depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    out, bits, value = bytearray(), 0, 0
    for s in samples:
        value = (value << depth) | s
        bits += depth
        if bits == 8:
            out.append(value)
            bits, value = 0, 0
    if bits:
        out.append(value << (8 - bits))
    return bytes(out)


def filtered(rows, depth, channels, filters):
    """Each row with a filter byte in front: the filter types cycle through
    filters (0 none, 1 sub, 2 up, 3 average, 4 Paeth), applied for real."""
    bpp = max(1, depth * channels // 8)
    out, previous = b"", None
    for y, row in enumerate(rows):
        kind = filters[y % len(filters)]
        prior = previous if previous is not None else bytes(len(row))
        line = bytearray()
        for i, x in enumerate(row):
            a = row[i - bpp] if i >= bpp else 0
            b = prior[i]
            c = prior[i - bpp] if i >= bpp else 0
            if kind == 1:
                x = x - a
            elif kind == 2:
                x = x - b
            elif kind == 3:
                x = x - (a + b) // 2
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                x = x - (a if pa <= pb and pa <= pc else b if pb <= pc else c)
            line.append(x & 0xFF)
        out += bytes([kind]) + bytes(line)
        previous = row
    return out


def png(width, height, depth, color_type, pixel, extra=b"", interlace=False, filters=(0,)):
    """pixel(x, y) gives the tuple of samples of one pixel."""
    channels = CHANNELS[color_type]

    def rows_of(xs, ys):
        return [pack_row([s for x in xs for s in pixel(x, y)], depth) for y in ys]

    if interlace:
        raw = b""
        for x0, y0, dx, dy in ADAM7:
            xs, ys = range(x0, width, dx), range(y0, height, dy)
            if len(xs) and len(ys):
                raw += filtered(rows_of(xs, ys), depth, channels, filters)
    else:
        raw = filtered(rows_of(range(width), range(height)), depth, channels, filters)
    ihdr = struct.pack(">IIBBBBB", width, height, depth, color_type, 0, 0, 1 if interlace else 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + extra + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def main():
    os.makedirs(OUT, exist_ok=True)
    w, h = 5, 4
    for depth in (1, 2, 4, 8, 16):
        top = (1 << depth) - 1
        write("grey%d.png" % depth, png(w, h, depth, 0, lambda x, y, t=top: ((x + y) % (t + 1),)))
    write("grey8_trns.png", png(w, h, 8, 0, lambda x, y: (x * 60,), chunk(b"tRNS", b"\x00\x3c")))
    write("grey_alpha8.png", png(w, h, 8, 4, lambda x, y: (x * 60, y * 80), filters=(1, 2)))
    write("grey_alpha16.png", png(w, h, 16, 4, lambda x, y: (x * 9000, 65535 - y * 9000)))
    write("rgb8.png", png(w, h, 8, 2, lambda x, y: (x * 60, y * 80, 200), filters=(0, 1, 2, 3, 4)))
    write("rgb16.png", png(w, h, 16, 2, lambda x, y: (x * 9000, y * 12000, 40000), filters=(4, 3)))
    write("rgb8_trns.png", png(w, h, 8, 2, lambda x, y: (x * 60, 0, 0), chunk(b"tRNS", b"\x00\x00\x00\x00\x00\x00")))
    write("rgba8.png", png(w, h, 8, 6, lambda x, y: (200, x * 60, y * 80, (x * 64 + y * 20) % 256), filters=(2, 4)))
    write("rgba16.png", png(w, h, 16, 6, lambda x, y: (50000, x * 9000, y * 12000, x * 16000)))
    colours = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255), (0, 0, 0), (128, 64, 32)]
    plte = chunk(b"PLTE", b"".join(bytes(c) for c in colours))
    for depth in (1, 2, 4, 8):
        count = min(len(colours), 1 << depth)
        write("palette%d.png" % depth, png(w, h, depth, 3, lambda x, y, n=count: ((x + 2 * y) % n,), plte))
    write("palette8_trns.png", png(w, h, 8, 3, lambda x, y: ((x + y) % 6,), plte + chunk(b"tRNS", b"\x00\x80\xff")))
    write("rgba8_interlaced.png", png(9, 9, 8, 6, lambda x, y: (x * 28, y * 28, 90, 255 - x * 20), interlace=True))
    write("grey2_interlaced.png", png(9, 7, 2, 0, lambda x, y: ((x ^ y) & 3,), interlace=True, filters=(1,)))
    write("palette4_interlaced.png", png(10, 3, 4, 3, lambda x, y: ((x + y) % 6,), plte, interlace=True))
    write("rgb16_interlaced.png", png(3, 9, 16, 2, lambda x, y: (x * 20000, y * 7000, 1), interlace=True))
    # The ancillary chunks of a painting program's export, which the
    # decoder reads past without applying.
    ancillary = (chunk(b"gAMA", struct.pack(">I", 45455)) +
                 chunk(b"cHRM", struct.pack(">8I", 31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000)) +
                 chunk(b"sRGB", b"\x00") + chunk(b"pHYs", struct.pack(">IIB", 2835, 2835, 1)) +
                 chunk(b"tEXt", b"Software\x00tarvel") + chunk(b"bKGD", struct.pack(">HHH", 1, 2, 3)) +
                 chunk(b"zTXt", b"Comment\x00\x00" + zlib.compress(b"a tiny picture")) +
                 chunk(b"iCCP", b"none\x00\x00" + zlib.compress(b"\x00" * 16)))
    write("rgba8_chunks.png", png(w, h, 8, 6, lambda x, y: (x * 60, y * 80, 200, 255), ancillary))
    # One picture in two IDAT chunks, as streaming encoders split them.
    whole = png(w, h, 8, 2, lambda x, y: (x, y, x * y))
    at = whole.index(b"IDAT") - 4
    size = struct.unpack(">I", whole[at:at + 4])[0]
    data = whole[at + 8:at + 8 + size]
    split = chunk(b"IDAT", data[:7]) + chunk(b"IDAT", data[7:])
    write("rgb8_two_idat.png", whole[:at] + split + whole[at + 12 + size:])


main()
