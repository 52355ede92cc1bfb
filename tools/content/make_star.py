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


def inside(poly, x, y):
    hit = False
    j = len(poly) - 1
    for i in range(len(poly)):
        xi, yi = poly[i]
        xj, yj = poly[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def star():
    """The star's scanlines: a filter byte, then white pixels whose alpha is the covered share."""
    poly = star_points(SIZE / 2, SIZE / 2 + 8, SIZE * 0.48, SIZE * 0.22)
    rows = []
    for y in range(SIZE):
        row = bytearray([0])
        for x in range(SIZE):
            n = sum(inside(poly, x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES)
                    for sx in range(SAMPLES) for sy in range(SAMPLES))
            a = round(255 * n / (SAMPLES * SAMPLES))
            row += bytes([255, 255, 255, a])
        rows.append(bytes(row))
    return b"".join(rows)


if __name__ == "__main__":
    content.output(__doc__).png("UI/Screens/Star.png", SIZE, SIZE, star())
