#!/usr/bin/env python3
"""Writes the surface textures of the places: wood grain, tatami weave, tiles, cloth and stone.

    python3 tools/content/make_textures.py [--out DIR]        (DIR defaults to assets/)

Each is a seamless 256 x 256 tile of light greys (RGBA, opaque) that the floor, the border and
the room's big surfaces multiply with their own colour, so one texture serves every palette.
The values stay near white (about 0.7 .. 1.0) so a place keeps its colours and only gains grain.
Everything is computed from fixed seeds: the same bytes on every run.

Textures/ContactShadow.png is the soft dark patch that grounds every item on the floor: white,
its alpha falling smoothly from the middle to nothing at the edge (the item's material colours
it black)."""
import math

import content

SIZE = 256


def hash01(*ints):
    """A repeatable pseudo-random number in [0, 1) for integer coordinates."""
    h = 2166136261
    for i in ints:
        h = ((h ^ (i & 0xFFFFFFFF)) * 16777619) & 0xFFFFFFFF
        h ^= h >> 13
        h = (h * 1274126177) & 0xFFFFFFFF
    return (h & 0xFFFFFF) / float(0x1000000)


def smooth(t):
    return t * t * (3 - 2 * t)


def value_noise(x, y, cell, seed):
    """Smooth noise that repeats every SIZE pixels (cell divides SIZE)."""
    n = SIZE // cell
    gx, gy = x / cell, y / cell
    x0, y0 = int(math.floor(gx)), int(math.floor(gy))
    fx, fy = smooth(gx - x0), smooth(gy - y0)

    def at(i, j):
        return hash01(i % n, j % n, seed)

    top = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx
    bottom = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx
    return top * (1 - fy) + bottom * fy


def fbm(x, y, seed, cells=(64, 32, 16, 8)):
    total, weight, amp = 0.0, 0.0, 1.0
    for k, cell in enumerate(cells):
        total += amp * value_noise(x, y, cell, seed + k)
        weight += amp
        amp *= 0.5
    return total / weight


def wood(x, y):
    """Planks 32 pixels wide running along x, ends staggered, with wavy grain and a few knots."""
    plank = y // 32
    v = y % 32
    shift = int(hash01(plank, 7) * SIZE)
    u = (x + shift) % SIZE
    tone = 0.9 + 0.08 * hash01(plank, 3)
    warp = 6.0 * fbm(u, y, 11, (64, 32))
    grain = 0.5 + 0.5 * math.sin((v + warp) * 0.9 + 3.0 * fbm(u, y * 4, 17, (32, 16)))
    value = tone - 0.07 * grain * grain - 0.04 * fbm(u * 0.25, y * 3, 23, (16, 8))
    if v < 1 or v > 30:
        value -= 0.22  # the seam between two planks
    elif v < 2:
        value += 0.04  # a lit edge under the seam
    if (u + 128 * (plank % 2)) % SIZE < 2:
        value -= 0.18  # the end of a plank
    return value


def tatami(x, y):
    """Rush straw woven in rows 4 pixels high, the rows running along x, a stitched band every 128."""
    row = y // 4
    v = y % 4
    strand = 0.9 + 0.06 * hash01(row, 5) + 0.04 * math.sin((x + 3 * (row % 2)) * math.pi / 3.0)
    value = strand - (0.12 if v == 0 else 0.0) - 0.05 * fbm(x, y, 31, (32, 16))
    if x % 128 < 3:
        value -= 0.15  # the stitching between two mats
    return value


def tiles(x, y):
    """Square tiles of 64 pixels with grout lines and a soft bevel."""
    tx, ty = x % 64, y % 64
    if tx < 3 or ty < 3:
        return 0.7 + 0.03 * fbm(x, y, 41)
    tone = 0.93 + 0.05 * hash01(x // 64, y // 64, 9)
    edge = min(tx - 3, ty - 3, 63 - tx, 63 - ty)
    bevel = 0.04 if edge < 3 and (tx < 8 or ty < 8) else (-0.04 if edge < 3 else 0.0)
    return tone + bevel - 0.03 * fbm(x, y, 43, (32, 16))


def cloth(x, y):
    """Gingham: bands 32 pixels wide across and along, a woven thread texture over them."""
    across = (x // 32) % 2
    along = (y // 32) % 2
    value = 1.0 - 0.1 * across - 0.1 * along
    thread = 0.03 * ((x % 2) ^ (y % 2)) + 0.03 * math.sin(x * 0.7) * math.sin(y * 0.7)
    return value - thread - 0.03 * fbm(x, y, 51, (64, 32))


def stone(x, y):
    """Cobbles: a seamless cellular pattern of rounded stones with mortar between them."""
    n, cell = 8, 32
    gx, gy = x // cell, y // cell
    best, second, pick = 1e9, 1e9, (0, 0)
    for j in (-1, 0, 1):
        for i in (-1, 0, 1):
            cx, cy = gx + i, gy + j
            px = (cx + 0.2 + 0.6 * hash01(cx % n, cy % n, 61)) * cell
            py = (cy + 0.2 + 0.6 * hash01(cx % n, cy % n, 67)) * cell
            d = math.hypot(x - px, y - py)
            if d < best:
                best, second, pick = d, best, (cx % n, cy % n)
            elif d < second:
                second = d
    gap = second - best
    tone = 0.84 + 0.14 * hash01(pick[0], pick[1], 71)
    if gap < 2.5:
        return 0.68 + 0.03 * fbm(x, y, 73)
    rounded = min(1.0, (gap - 2.5) / 6.0)
    return tone * (0.9 + 0.1 * rounded) - 0.05 * fbm(x, y, 79, (32, 16, 8))


TEXTURES = {"Wood": wood, "Tatami": tatami, "Tiles": tiles, "Cloth": cloth, "Stone": stone}


def scanlines(shade):
    rows = bytearray()
    for y in range(SIZE):
        rows.append(0)
        for x in range(SIZE):
            g = max(0, min(255, int(round(255 * shade(x, y)))))
            rows += bytes((g, g, g, 255))
    return rows


SHADOW_SIZE = 64


def contact_shadow():
    """Alpha: full in the middle third (under the item), then a smooth fall to 0 well inside the
    square's edge, so the patch shows most right beside the item and no edge shows."""
    rows = bytearray()
    half = SHADOW_SIZE / 2.0
    for y in range(SHADOW_SIZE):
        rows.append(0)
        for x in range(SHADOW_SIZE):
            r = math.hypot((x + 0.5 - half) / half, (y + 0.5 - half) / half)
            t = min(1.0, max(0.0, (r - 0.35) / 0.6))
            a = 1.0 - smooth(t)
            rows += bytes((255, 255, 255, int(round(255 * a))))
    return rows


def main():
    out = content.output(__doc__)
    for name, shade in TEXTURES.items():
        out.png("Textures/%s.png" % name, SIZE, SIZE, scanlines(shade))
    out.png("Textures/ContactShadow.png", SHADOW_SIZE, SHADOW_SIZE, contact_shadow())


if __name__ == "__main__":
    main()
