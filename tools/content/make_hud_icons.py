#!/usr/bin/env python3
"""Writes the HUD's small pictures as anti-aliased PNGs: assets/UI/Hud/Ring.png (the level-up
burst), Check.png (a finished target), Finger.png (the first level's hint) and TopShade.png (the
soft shade behind the HUD's top band), white with a dark
ink outline where they need one, so the Image colour tints them. Standard library only.

    python3 tools/content/make_hud_icons.py [--out DIR]        (DIR defaults to assets/)
"""
import math

import content

SIZE, SAMPLES = 192, 3
BLOCK = 4  # pixels
REACH = BLOCK * math.sqrt(0.5) / SIZE + 1e-6  # beyond every sample of a block, from its centre
INK = (58, 46, 92)


def seg(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def box(px, py, cx, cy, hx, hy, r):
    qx, qy = abs(px - cx) - hx + r, abs(py - cy) - hy + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def ring(x, y):
    d = math.hypot(x - 0.5, y - 0.5)
    return abs(d - 0.42) - 0.06


def check(x, y):
    return min(seg(x, y, 0.2, 0.52, 0.41, 0.73), seg(x, y, 0.41, 0.73, 0.8, 0.3)) - 0.085


def finger(x, y):
    parts = [box(x, y, 0.56, 0.74, 0.22, 0.19, 0.12),
             seg(x, y, 0.42, 0.16, 0.42, 0.62) - 0.085,
             seg(x, y, 0.57, 0.46, 0.57, 0.62) - 0.075,
             seg(x, y, 0.69, 0.5, 0.69, 0.64) - 0.07,
             seg(x, y, 0.8, 0.55, 0.8, 0.68) - 0.062,
             seg(x, y, 0.34, 0.8, 0.22, 0.6) - 0.07]
    return min(parts)


def render(out, rel, sdf, outline):
    rows = []
    n = SAMPLES * SAMPLES
    # The shapes are distances (they change no faster than the point moves), so one sample at a
    # block's centre tells when all of the block lies outside the shape, or inside its outline.
    blocks = {}
    for bj in range(0, SIZE, BLOCK):
        for bi in range(0, SIZE, BLOCK):
            d = sdf((bi + BLOCK / 2) / SIZE, (bj + BLOCK / 2) / SIZE)
            blocks[bi // BLOCK, bj // BLOCK] = (0, 0) if d - REACH >= 0 else (n, 0) if d + REACH < -outline else None
    for j in range(SIZE):
        row = bytearray([0])
        for i in range(SIZE):
            known = blocks[i // BLOCK, j // BLOCK]
            fill, edge = known or (0, 0)
            for sj in range(SAMPLES) if known is None else ():
                for si in range(SAMPLES):
                    x = (i + (si + 0.5) / SAMPLES) / SIZE
                    y = (j + (sj + 0.5) / SAMPLES) / SIZE
                    d = sdf(x, y)
                    if d < -outline:
                        fill += 1
                    elif d < 0:
                        edge += 1
            cover = (fill + edge) / n
            if cover == 0:
                row += bytes(4)
                continue
            w = fill / (fill + edge)
            rgb = [round(255 * w + c * (1 - w)) for c in INK]
            row += bytes(rgb + [round(255 * cover)])
        rows.append(bytes(row))
    out.png(rel, SIZE, SIZE, b"".join(rows))


def top_shade(out, rel, height=128):
    """A white strip whose opacity eases from full at the top to none at the bottom: tinted, it
    quiets whatever stands up into the HUD's band behind the badges."""
    rows = []
    for j in range(height):
        t = j / (height - 1)
        a = round(255 * (1 - t * t * (3 - 2 * t)))
        rows.append(bytes([0]) + bytes([255, 255, 255, a]) * 4)
    out.png(rel, 4, height, b"".join(rows))


if __name__ == "__main__":
    out = content.output(__doc__)
    top_shade(out, "UI/Hud/TopShade.png")
    render(out, "UI/Hud/Ring.png", ring, 0.0)
    render(out, "UI/Hud/Check.png", check, 0.0)
    render(out, "UI/Hud/Finger.png", finger, 0.035)
