#!/usr/bin/env python3
"""Draws the page's icons (web/icons/icon-192.png, icon-512.png): a pale blade rising across a night
sky with a gold hilt. Standard library only; run it again only to change the icon."""
import math
import struct
import zlib
from pathlib import Path


def png(path, size, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x / size, y / size)) for x in range(size)) for y in range(size))
    chunk = lambda kind, data: struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
                     + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy)), t


def pixel(u, v):
    sky = (int(11 + 30 * v), int(24 + 50 * v), int(48 + 70 * v))
    d, t = segment_distance(u, v, 0.30, 0.74, 0.76, 0.22)  # the blade, thinning to its point
    if d < 0.045 * (1.0 - 0.8 * t):
        return (232, 240, 250)
    if segment_distance(u, v, 0.18, 0.64, 0.38, 0.84)[0] < 0.03:  # the guard
        return (230, 180, 70)
    if segment_distance(u, v, 0.30, 0.74, 0.20, 0.86)[0] < 0.03:  # the grip
        return (150, 100, 50)
    return sky


out = Path(__file__).resolve().parent.parent / "web" / "icons"
out.mkdir(parents=True, exist_ok=True)
for size in (192, 512):
    png(out / f"icon-{size}.png", size, pixel)
