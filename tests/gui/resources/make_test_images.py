#!/usr/bin/env python3
"""Writes the small images that the drawing tests load as resources of the
test programs (gui_test.rc). Each one exercises one decoding path with pixels
whose stored values the tests know. The files are committed; run this only
after changing it:  python3 tests/gui/resources/make_test_images.py
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, depth, color_type, rows, extra=b"", interlace=0):
    """rows: list of raw scanline bytes (without filter bytes), or for an
    interlaced image the already filtered, concatenated pass data."""
    ihdr = struct.pack(">IIBBBBB", width, height, depth, color_type, 0, 0, interlace)
    raw = rows if interlace else b"".join(b"\x00" + r for r in rows)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + extra + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def bmp24(width, height, pixels):
    """A bottom-up 24-bit Windows bitmap; pixels[y][x] = (r, g, b), top row first."""
    stride = (width * 3 + 3) & ~3
    body = b""
    for y in reversed(range(height)):
        row = b"".join(bytes((b, g, r)) for (r, g, b) in pixels[y])
        body += row + b"\x00" * (stride - len(row))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(header) + len(body), 0, 0, 14 + len(header)) + header + body


def rgba_rows(pixels):
    return [b"".join(bytes(p) for p in row) for row in pixels]


# 200: RGBA, 4 x 2, the premultiplication cases.
RGBA = [
    [(200, 0, 0, 128), (10, 20, 30, 0), (255, 255, 255, 255), (255, 0, 0, 255)],
    [(0, 0, 255, 255), (0, 255, 0, 255), (64, 128, 192, 255), (0, 0, 0, 255)],
]
write("rgba.png", png(4, 2, 8, 6, rgba_rows(RGBA)))

# 201: grey, 2 bits per pixel, 4 x 1: levels 0 to 3.
write("grey2.png", png(4, 1, 2, 0, [bytes([0b00011011])]))

# 202: palette with transparency, 3 x 1: opaque red, half green, clear blue.
plte = chunk(b"PLTE", bytes([255, 0, 0, 0, 255, 0, 0, 0, 255]))
trns = chunk(b"tRNS", bytes([255, 128, 0]))
write("palette.png", png(3, 1, 8, 3, [bytes([0, 1, 2])], extra=plte + trns))

# 203: RGB, 16 bits per sample, 2 x 1.
write("rgb16.png", png(2, 1, 16, 2, [struct.pack(">6H", 0xFF00, 0x8000, 0x0000, 0x1234, 0xABCD, 0xFFFF)]))

# 204: grey with alpha, 2 x 1.
write("grey_alpha.png", png(2, 1, 8, 4, [bytes([100, 128, 255, 255])]))


# 205: RGB, Adam7 interlaced, 9 x 9; pixel (x, y) = (x * 20, y * 20, 100).
def interlaced_rgb(width, height, color):
    passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
    data = b""
    for x0, y0, dx, dy in passes:
        xs = range(x0, width, dx)
        if not xs:
            continue
        for y in range(y0, height, dy):
            data += b"\x00" + b"".join(bytes(color(x, y)) for x in xs)
    return data


write("interlaced.png", png(9, 9, 8, 2, interlaced_rgb(9, 9, lambda x, y: (x * 20, y * 20, 100)), interlace=1))

# 210: damaged: a valid header, but the image data is not a zlib stream.
good = png(4, 2, 8, 6, rgba_rows(RGBA))
ihdr_end = 8 + 25
write("corrupt.png", good[:ihdr_end] + chunk(b"IDAT", b"this is not deflated data") + chunk(b"IEND", b""))

# 211: truncated in the middle of the image data of a larger picture.
big = png(64, 64, 8, 6,
          [b"".join(bytes((x * 4, y * 4, (x ^ y) * 4, 255)) for x in range(64)) for y in range(64)])
write("truncated.png", big[: len(big) // 2])

# 212: only the signature.
write("signature_only.png", b"\x89PNG\r\n\x1a\n")

# 220: a plain 24-bit bitmap, 3 x 2, white where it is transparent.
W, R, G, B = (255, 255, 255), (255, 0, 0), (0, 255, 0), (0, 0, 255)
write("plain.bmp", bmp24(3, 2, [[R, W, G], [W, B, W]]))
