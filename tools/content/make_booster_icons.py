#!/usr/bin/env python3
"""Writes the booster pictures (assets/Boosters/Icons/Enlarge.png, Magnet, Compass, Freeze), the
ring the buttons' timers drain (assets/Boosters/Ring.png), the padlock (Lock.png), the compass
marker's pointer (Pointer.png) and the free offer's arrow (Arrow.png). Shapes are signed
distance functions, anti-aliased over one pixel. Standard library only.

    python3 tools/content/make_booster_icons.py [--out DIR]        (DIR defaults to assets/)
"""
import math

import content

SIZE = 192


def hexc(s, a=255):
    s = s.lstrip("#")
    return (int(s[0:2], 16), int(s[2:4], 16), int(s[4:6], 16), a)


# --- distance functions (pixels; negative inside) ---
def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def capsule(ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy or 1e-9

    def f(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / ll))
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - r
    return f


def box(cx, cy, hw, hh, r=0.0):
    def f(x, y):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return f


def polygon(pts):
    n = len(pts)

    def f(x, y):
        d = float("inf")
        inside = False
        for i in range(n):
            ax, ay = pts[i]
            bx, by = pts[(i + 1) % n]
            dx, dy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
            d = min(d, math.hypot(x - ax - t * dx, y - ay - t * dy))
            if (ay > y) != (by > y) and x < dx * (y - ay) / dy + ax:
                inside = not inside
        return -d if inside else d
    return f


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def intersect(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


def grow(f, w):
    return lambda x, y: f(x, y) - w


# Every distance function here changes no faster than the point moves (circles, capsules, boxes,
# polygons, and their unions, intersections, differences and growths all do), so one sample at
# the centre of a block of pixels tells when the whole block lies outside a layer's anti-aliased
# edge, or wholly inside it.
BLOCK = 4
REACH = BLOCK * math.sqrt(0.5) + 0.01  # beyond every pixel centre of a block, from its centre


def render(layers, size=SIZE):
    """layers: list of (distance function, rgba), bottom first. Returns rows of RGBA bytes."""
    px = [[(0.0, 0.0, 0.0, 0.0)] * size for _ in range(size)]
    for f, (r, g, b, a) in layers:
        a /= 255.0
        for by in range(0, size, BLOCK):
            for bx in range(0, size, BLOCK):
                centre = f(bx + BLOCK / 2, by + BLOCK / 2)
                if centre - REACH >= 0.75:
                    continue
                inside = centre + REACH <= -0.75
                for y in range(by, min(by + BLOCK, size)):
                    row = px[y]
                    for x in range(bx, min(bx + BLOCK, size)):
                        d = -1.0 if inside else f(x + 0.5, y + 0.5)
                        if d >= 0.75:
                            continue
                        cov = min(1.0, 0.75 - d) if d > -0.75 else 1.0
                        cov *= a
                        pr, pg, pb, pa = row[x]
                        oa = cov + pa * (1 - cov)
                        if oa <= 0:
                            continue
                        row[x] = ((r * cov + pr * pa * (1 - cov)) / oa, (g * cov + pg * pa * (1 - cov)) / oa,
                                  (b * cov + pb * pa * (1 - cov)) / oa, oa)
    return px


def write_png(out, rel, px):
    raw = bytearray()
    for row in px:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes([int(round(r)), int(round(g)), int(round(b)), int(round(a * 255))])
    out.png(rel, len(px[0]), len(px), raw)


INK = hexc("#3A2E5C")
WHITE = hexc("#FFFFFF")
OUT = 9  # outline width


def outlined(shape, color, outline=INK, w=OUT):
    return [(grow(shape, w), outline), (shape, color)]


def enlarge():
    # Four arrows bursting out of the centre: "bigger".
    c = SIZE / 2
    parts = []
    for sx, sy in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
        tip = (c + sx * 74, c + sy * 74)
        base = (c + sx * 20, c + sy * 20)
        shaft = capsule(base[0], base[1], tip[0] - sx * 16, tip[1] - sy * 16, 11)
        head = polygon([tip, (tip[0] - sx * 50, tip[1]), (tip[0], tip[1] - sy * 50)])
        parts.append(union(shaft, grow(head, 3)))
    shape = union(*parts, circle(c, c, 24))
    return outlined(shape, hexc("#FFD23F")) + [(circle(c - 8, c - 8, 7), hexc("#FFFFFF"))]


def magnet():
    c = SIZE / 2
    cy = c - 6
    ring = subtract(circle(c, cy, 70), circle(c, cy, 30))
    top = intersect(ring, box(c, cy - 40, 80, 40))  # the curved half (upper in image space)
    legs = union(box(c - 50, cy + 30, 20, 32), box(c + 50, cy + 30, 20, 32))
    body = union(top, legs)
    tips = union(box(c - 50, cy + 52, 20, 14), box(c + 50, cy + 52, 20, 14))
    shine = capsule(c - 44, cy - 30, c - 20, cy - 52, 6)
    return [(grow(body, OUT), INK), (body, hexc("#FF4B5C")), (tips, hexc("#E6E9F5")),
            (intersect(grow(tips, 0), box(c, cy + 62, 80, 4)), hexc("#B9BDD6")), (shine, hexc("#FFFFFF", 170))]


def compass():
    c = SIZE / 2
    dial = circle(c, c, 78)
    face = circle(c, c, 62)
    north = polygon([(c, c - 56), (c + 18, c), (c - 18, c)])
    south = polygon([(c, c + 56), (c + 18, c), (c - 18, c)])
    ticks = [capsule(c + 52 * math.cos(a), c + 52 * math.sin(a), c + 60 * math.cos(a), c + 60 * math.sin(a), 3)
             for a in (0, math.pi / 2, math.pi, 3 * math.pi / 2)]
    return [(grow(dial, OUT), INK), (dial, hexc("#FFD23F")), (face, hexc("#FFF7E8")), (union(*ticks), hexc("#C9C4D6")),
            (grow(union(north, south), 3), INK), (north, hexc("#FF4B5C")), (south, hexc("#FFFFFF")),
            (circle(c, c, 8), INK)]


def freeze():
    c = SIZE / 2
    arms = []
    for i in range(6):
        a = i * math.pi / 3 - math.pi / 2
        ex, ey = c + 76 * math.cos(a), c + 76 * math.sin(a)
        arms.append(capsule(c, c, ex, ey, 7))
        for t, l in ((0.5, 28), (0.78, 18)):
            px_, py_ = c + 76 * t * math.cos(a), c + 76 * t * math.sin(a)
            for s in (-1, 1):
                b = a + s * math.pi / 4
                arms.append(capsule(px_, py_, px_ + l * math.cos(b), py_ + l * math.sin(b), 5))
    flake = union(*arms, circle(c, c, 14))
    return outlined(flake, hexc("#FFFFFF"), hexc("#1E6FB0"), 7)


def ring():
    # The timer's track: a ring, white (tinted by the image colour), drained by a radial fill.
    c = SIZE / 2
    return [(subtract(circle(c, c, 94), circle(c, c, 76)), WHITE)]


def lock():
    c = SIZE / 2
    shackle = subtract(box(c, c - 36, 40, 46, 40), box(c, c - 30, 22, 36, 22))
    shackle = intersect(shackle, box(c, c - 50, 60, 50))
    body = box(c, c + 30, 58, 46, 18)
    hole = union(circle(c, c + 22, 12), box(c, c + 42, 6, 16, 3))
    return [(grow(union(shackle, body), OUT), INK), (shackle, hexc("#C9C4D6")), (body, hexc("#FFD23F")),
            (hole, hexc("#6B3A18"))]


def arrow():
    # The free offer's arrow, pointing down at the button.
    c = SIZE / 2
    head = polygon([(c, c + 84), (c - 70, c + 8), (c + 70, c + 8)])
    shaft = box(c, c - 36, 30, 52, 12)
    body = union(grow(head, 6), shaft)
    return [(grow(body, OUT), INK), (body, hexc("#FFD23F")), (box(c - 12, c - 40, 8, 38, 6), hexc("#FFF2A8"))]


def pointer():
    # A round badge with a tip pointing right (angle 0); the target's icon sits in the round.
    c = SIZE / 2
    r = 60
    tip = polygon([(c + 80, c), (c + 16, c - 48), (c + 16, c + 48)])
    body = union(circle(c - 14, c, r), tip)
    return [(grow(body, 9), hexc("#FF5C8A")), (body, WHITE), (circle(c - 14, c, r - 10), hexc("#FFF7E8"))]


if __name__ == "__main__":
    out = content.output(__doc__)
    for name, build in (("Enlarge", enlarge), ("Magnet", magnet), ("Compass", compass), ("Freeze", freeze)):
        write_png(out, "Boosters/Icons/%s.png" % name, render(build()))
    for name, build in (("Ring", ring), ("Lock", lock), ("Pointer", pointer), ("Arrow", arrow)):
        write_png(out, "Boosters/%s.png" % name, render(build()))
