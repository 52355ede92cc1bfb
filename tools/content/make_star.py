#!/usr/bin/env python3
"""Writes assets/UI/Screens/Star.png: a white five-pointed star with soft, anti-aliased edges
(tinted by the Image colour in the screens). Standard library only.

    python3 tools/content/make_star.py [--out DIR]        (DIR defaults to assets/)
"""
import math

import content

SIZE, SAMPLES = 256, 4


def star_points(cx, cy, outer, inner):
    pts = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        a = math.pi / 2 + i * math.pi / 5
        pts.append((cx + r * math.cos(a), cy - r * math.sin(a)))
    return pts


def crossings(poly, y):
    """Where the edges of `poly` cross the line at height y: a point (x, y) is inside when an odd
    number of them lie to its right (the even-odd rule)."""
    xs = []
    j = len(poly) - 1
    for i in range(len(poly)):
        xi, yi = poly[i]
        xj, yj = poly[j]
        if (yi > y) != (yj > y):
            xs.append((xj - xi) * (y - yi) / (yj - yi) + xi)
        j = i
    return xs


def star():
    """The star's scanlines: a filter byte, then white pixels whose alpha is the covered share."""
    poly = star_points(SIZE / 2, SIZE / 2 + 8, SIZE * 0.48, SIZE * 0.22)
    rows = []
    for y in range(SIZE):
        lines = [crossings(poly, y + (sy + 0.5) / SAMPLES) for sy in range(SAMPLES)]
        row = bytearray([0])
        for x in range(SIZE):
            n = 0
            for sx in range(SAMPLES):
                px = x + (sx + 0.5) / SAMPLES
                n += sum(sum(1 for c in xs if px < c) % 2 for xs in lines)
            a = round(255 * n / (SAMPLES * SAMPLES))
            row += bytes([255, 255, 255, a])
        rows.append(bytes(row))
    return b"".join(rows)


if __name__ == "__main__":
    content.output(__doc__).png("UI/Screens/Star.png", SIZE, SIZE, star())
