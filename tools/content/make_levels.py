#!/usr/bin/env python3
"""Writes the item packs (assets/Items/Test, assets/Items/Sushi), the floor wall block
(assets/Level/Wall.json) and the twenty levels (assets/Levels, assets/LevelData).

Run from the repository root: python3 tools/content/make_levels.py
The output is committed; edit this script, not the JSON, and run it again.
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")

# ---- items -------------------------------------------------------------------------------
# Each item: parts (primitive, position, scale, rotation, colour); the first part is the body
# the size rule measures. Positions and scales are in item units (the whole item about 1 across).
SUSHI = {
    "Edamame": [("Capsule", [0, 0, 0], [0.35, 0.5, 0.35], [0, 0, 90], "#8BC34A"),
                ("Sphere", [-0.22, 0.05, 0], [0.3, 0.3, 0.3], [0, 0, 0], "#9CCC65"),
                ("Sphere", [0.22, 0.05, 0], [0.3, 0.3, 0.3], [0, 0, 0], "#9CCC65")],
    "Maki": [("Cylinder", [0, 0, 0], [0.8, 0.3, 0.8], [0, 0, 0], "#263238"),
             ("Cylinder", [0, 0.02, 0], [0.66, 0.3, 0.66], [0, 0, 0], "#FFF8EE"),
             ("Cylinder", [0, 0.04, 0], [0.28, 0.3, 0.28], [0, 0, 0], "#FF7043")],
    "Nigiri": [("RoundedBox", [0, 0, 0], [0.55, 0.4, 1.0], [0, 0, 0], "#FFF8EE"),
               ("RoundedBox", [0, 0.25, 0], [0.62, 0.14, 1.1], [0, 0, 0], "#FF8A65"),
               ("Cube", [0, 0.3, 0.0], [0.64, 0.06, 0.12], [0, 0, 0], "#FFFFFF")],
    "Tamago": [("RoundedBox", [0, 0, 0], [0.55, 0.4, 1.0], [0, 0, 0], "#FFF8EE"),
               ("RoundedBox", [0, 0.27, 0], [0.6, 0.2, 1.05], [0, 0, 0], "#FFD54F"),
               ("Cube", [0, 0.28, 0], [0.64, 0.24, 0.16], [0, 0, 0], "#263238")],
    # A rice triangle standing on its base, wrapped at the bottom in a strip of nori.
    "Onigiri": [("Cone", [0, 0, 0], [1.0, 0.85, 0.5], [0, 0, 0], "#FFFFFF"),
                ("Cube", [0, -0.265, 0], [0.4, 0.32, 0.52], [0, 0, 0], "#263238")],
    # Orange body with pale stripes, a red fan tail and a black eye.
    "Shrimp": [("Capsule", [0, 0, 0], [0.4, 0.6, 0.4], [90, 0, 0], "#FF8A65"),
               ("Cylinder", [0, 0, 0.18], [0.43, 0.03, 0.43], [90, 0, 0], "#FFE0D1"),
               ("Cylinder", [0, 0, -0.12], [0.43, 0.03, 0.43], [90, 0, 0], "#FFE0D1"),
               ("Cone", [0, 0, -0.62], [0.46, 0.3, 0.14], [-90, 0, 0], "#F4511E"),
               ("Sphere", [0.1, 0.12, 0.5], [0.09, 0.09, 0.09], [0, 0, 0], "#263238")],
    # A cream yunomi with a red band, green tea just above the rim.
    "TeaCup": [("Cylinder", [0, 0, 0], [0.75, 0.4, 0.75], [0, 0, 0], "#FFF3E0"),
               ("Cylinder", [0, 0.1, 0], [0.77, 0.06, 0.77], [0, 0, 0], "#EF5350"),
               ("Cylinder", [0, 0.405, 0], [0.62, 0.01, 0.62], [0, 0, 0], "#8BC34A")],
    "SoyBottle": [("Cylinder", [0, 0, 0], [0.5, 0.55, 0.5], [0, 0, 0], "#5D4037"),
                  ("Cone", [0, 0.75, 0], [0.5, 0.5, 0.5], [0, 0, 0], "#5D4037"),
                  ("Cylinder", [0, 1.05, 0], [0.28, 0.1, 0.28], [0, 0, 0], "#F44336")],
    # The pair side by side (one body, so the size rule sees the whole pair), a dark seam between
    # the sticks, red lacquered tops and a paper band.
    "Chopsticks": [("Cube", [0, 0, 0], [0.22, 0.08, 1.3], [0, 0, 0], "#D9A066"),
                   ("Cube", [0, 0.001, 0], [0.025, 0.082, 1.3], [0, 0, 0], "#6D4C41"),
                   ("Cube", [0, 0, 0.52], [0.23, 0.085, 0.26], [0, 0, 0], "#E53935"),
                   ("Cube", [0, 0, -0.2], [0.24, 0.09, 0.14], [0, 0, 0], "#FFFFFF")],
    "Bowl": [("Sphere", [0, 0, 0], [1.0, 0.6, 1.0], [0, 0, 0], "#4FC3F7"),
             ("Cylinder", [0, 0.2, 0], [0.84, 0.05, 0.84], [0, 0, 0], "#FFF8EE")],
    "Lantern": [("Sphere", [0, 0, 0], [0.8, 1.0, 0.8], [0, 0, 0], "#F44336"),
                ("Cylinder", [0, 0.52, 0], [0.4, 0.06, 0.4], [0, 0, 0], "#263238"),
                ("Cylinder", [0, -0.52, 0], [0.4, 0.06, 0.4], [0, 0, 0], "#263238")],
    "Table": [("RoundedBox", [0, 0, 0], [1.4, 0.15, 1.0], [0, 0, 0], "#A1674A"),
              ("Cube", [-0.55, -0.3, -0.35], [0.12, 0.5, 0.12], [0, 0, 0], "#6D4C41"),
              ("Cube", [0.55, -0.3, -0.35], [0.12, 0.5, 0.12], [0, 0, 0], "#6D4C41"),
              ("Cube", [-0.55, -0.3, 0.35], [0.12, 0.5, 0.12], [0, 0, 0], "#6D4C41"),
              ("Cube", [0.55, -0.3, 0.35], [0.12, 0.5, 0.12], [0, 0, 0], "#6D4C41")],
}

TEST_COLOURS = ["#B0BEC5", "#90A4AE", "#A5D6A7", "#FFCC80", "#CE93D8", "#80CBC4",
                "#EF9A9A", "#9FA8DA", "#FFF59D", "#BCAAA4", "#81D4FA", "#E6EE9C"]


def bbox(parts):
    lo, hi = [1e9] * 3, [-1e9] * 3
    for prim, pos, scl, rot, _ in parts:
        ext = list(scl)
        if rot[0] in (90, -90):
            ext = [ext[0], ext[2], ext[1]]
        if rot[2] in (90, -90):
            ext = [ext[1], ext[0], ext[2]]
        if prim in ("Cylinder", "Capsule"):
            ext[1 if rot == [0, 0, 0] else (2 if rot[0] else 0)] *= 2.0  # unit height 2
        for a in range(3):
            lo[a] = min(lo[a], pos[a] - ext[a] / 2)
            hi[a] = max(hi[a], pos[a] + ext[a] / 2)
    return lo, hi


def part_json(i, part):
    prim, pos, scl, rot, colour = part
    return {"name": "Body" if i == 0 else "Part%d" % i,
            "transform": {"position": pos, "rotation": rot, "scale": scl},
            "components": [{"type": "MeshFilter"}, {"type": "MeshRenderer"},
                           {"type": "Shape", "primitive": prim, "color": colour}]}


def item_json(name, parts):
    lo, hi = bbox(parts)
    size = [round(hi[a] - lo[a], 3) for a in range(3)]
    centre = [round((hi[a] + lo[a]) / 2, 3) for a in range(3)]
    return {"name": name, "tag": "Edible",
            "components": [{"type": "Rigidbody", "mass": 1},
                           {"type": "BoxCollider", "size": size, "center": centre},
                           {"type": "Edible", "renderer": {"path": "Body"}}],
            "children": [part_json(i, p) for i, p in enumerate(parts)]}


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def body_height_factor(name):
    """Height of an item of edge c divided by c, after the size rule (first part measured)."""
    prim, pos, scl, rot, _ = SUSHI[name][0]
    lo, hi = bbox([SUSHI[name][0]])
    body = [hi[a] - lo[a] for a in range(3)]
    vol = body[0] * body[1] * body[2]
    whole_lo, whole_hi = bbox(SUSHI[name])
    return (whole_hi[1] - whole_lo[1]) / vol ** (1.0 / 3.0), (0 - whole_lo[1]) / vol ** (1.0 / 3.0)


def write_items():
    for i, (name, parts) in enumerate(SUSHI.items()):
        write("Items/Sushi/%s.json" % name, item_json(name, parts))
        # The test pack: the body alone in a plain colour, same name and proportions.
        body = parts[0]
        plain = [(body[0], body[1], body[2], body[3], TEST_COLOURS[i % len(TEST_COLOURS)])]
        write("Items/Test/%s.json" % name, item_json(name, plain))
    write("Level/Wall.json", {"name": "Wall", "components": [
        {"type": "MeshFilter"}, {"type": "MeshRenderer"},
        {"type": "Shape", "primitive": "Cube", "color": "#FFFFFF"}, {"type": "BoxCollider"}]})


# ---- levels ------------------------------------------------------------------------------
def rest_height(name, level, scale):
    """Generator height that puts an item's lowest point on the floor (y = 0)."""
    c = scale * level * 0.11
    _, below = body_height_factor(name)
    return round(c * below + 0.02, 3)


def gen(name, item, pattern, level, scale, xp, pos, **fields):
    y = fields.pop("y", None)
    if y is None:
        y = 0.0 if pattern == "Spiral" else rest_height(item, level, scale)
    comp = {"type": "PatternGenerator", "itemTemplate": "Items/Test/" + item, "patternType": pattern,
            "level": level, "scale": scale, "xpTotal": xp}
    comp.update(fields)
    node = {"name": name, "transform": {"position": [pos[0], y, pos[1]]}, "components": [comp]}
    return node


def spin(node, speed):
    node["components"].append({"type": "SelfRotation", "Speed": speed})
    return node


def train(node, points):
    node["components"].insert(0, {"type": "Spline", "points": points, "closed": True})
    node["components"][-1]["spline"] = {"path": node["name"]}  # paths start at the level's root
    return node


def level_json(n, floor_scale, generators):
    return {"name": "Level%d" % n,
            "components": [{"type": "Packs", "itemFolder": "Sushi", "floorRenderer": {"path": "Floor/Mesh"}}],
            "children": [{"name": "Floor", "transform": {"scale": [floor_scale, 1, floor_scale]},
                          "components": [{"type": "WallSpawner", "wallTemplate": "Level/Wall", "wallHeight": 3}],
                          "children": [{"name": "Mesh", "transform": {"position": [2.5, -0.05, 2.5],
                                                                        "scale": [5, 0.1, 5]},
                                        "components": [{"type": "MeshFilter"}, {"type": "MeshRenderer"},
                                                       {"type": "Shape", "primitive": "Cube", "color": FLOOR_COLOUR,
                                                        "glossiness": 0.2},
                                                       {"type": "BoxCollider"}]}] + border_json()}] + generators}


# The walls are invisible; a darker wooden frame on the floor under them shows where play ends.
FLOOR_COLOUR = "#F6D29C"
BORDER_COLOUR = "#C98A5B"


def border_json():
    strips = [("BorderNear", [2.5, 0.005, 0.5], [5, 0.01, 1]), ("BorderFar", [2.5, 0.005, 4.5], [5, 0.01, 1]),
              ("BorderLeft", [0.5, 0.005, 2.5], [1, 0.01, 3]), ("BorderRight", [4.5, 0.005, 2.5], [1, 0.01, 3])]
    return [{"name": name, "transform": {"position": pos, "scale": scl},
             "components": [{"type": "MeshFilter"}, {"type": "MeshRenderer", "castShadows": False},
                            {"type": "Shape", "primitive": "Cube", "color": BORDER_COLOUR, "glossiness": 0.1}]}
            for name, pos, scl in strips]


def spiral(amount, radius):
    """Spiral fields whose last item lands `radius` from the centre (scalingFactor 1), turning
    about 137.5 degrees per item so neighbours spread round the centre."""
    ri = radius / max(1, amount - 1)
    return {"amount": amount, "radiusIncrement": round(ri, 4), "spiralDistance": round(ri * 2.4, 4),
            "scalingFactor": 1.0}


def data_json(seconds, targets, rewards=(33, 66, 100), bonus=False):
    return {"type": "LevelData", "levelTimeInSeconds": seconds, "bonusLevel": bonus,
            "coinRewardsByStars": list(rewards),
            "targets": [{"collectibleName": t, "requiredAmount": a} for t, a in targets]}


def ring_points(r, y, count=8):
    return [[round(r * math.cos(2 * math.pi * i / count), 3), y, round(r * math.sin(2 * math.pi * i / count), 3)]
            for i in range(count)]


def levels():
    L = {}
    # Levels 1-3: short and generous. Floor scale 3: inner area 9 x 9 units.
    L[1] = (3, [gen("Edamame", "Edamame", "Rectangle", 1, 5, 40, (-2, -1), rows=4, columns=4, baseOffset=0.9),
                gen("Maki", "Maki", "Circle", 1, 5, 30, (2, 1.5), elementCount=10, radius=1.6),
                gen("Nigiri", "Nigiri", "Rectangle", 2, 4, 60, (1, -2.5), rows=2, columns=4, baseOffset=1.2)],
            data_json(90, [("Maki", 8), ("Nigiri", 5)]))
    L[2] = (3, [gen("Edamame", "Edamame", "RectangleStroke", 1, 5, 40, (0, 0), rows=6, columns=6, baseOffset=0.9),
                gen("Maki", "Maki", "Rectangle", 1, 5, 30, (0, 0), rows=3, columns=3, baseOffset=0.8),
                gen("Tamago", "Tamago", "Circle", 2, 4, 70, (0, 0), elementCount=12, radius=3.3,
                    rotateTowardsCenter=True)],
            data_json(90, [("Edamame", 15), ("Tamago", 8)]))
    L[3] = (3, [gen("Maki", "Maki", "Spiral", 1, 5, 90, (0, 0), **spiral(40, 3.6)),
                gen("Nigiri", "Nigiri", "Column", 2, 4, 60, (-3, -3), elementCount=5, randomRotate=True),
                gen("Nigiri2", "Nigiri", "Column", 2, 4, 60, (3, 3), elementCount=5, randomRotate=True),
                gen("Onigiri", "Onigiri", "Rectangle", 3, 3.5, 120, (3, -3), rows=2, columns=2, baseOffset=1.6)],
            data_json(100, [("Maki", 25), ("Nigiri", 8), ("Onigiri", 3)]))
    # Levels 4-9: bigger floors, more kinds, first spinning and hopping groups.
    for n in range(4, 10):
        k = n - 4
        s = 4 if n < 7 else 5
        half = 1.5 * s - 1.2
        gens = [gen("Edamame", "Edamame", "Rectangle", 1, 5, 70, (0, 0), randomSpawn=True, amount=40 + 6 * k,
                    width=2 * half, length=2 * half),
                gen("Maki", "Maki", "Circle", 1, 5, 40, (-half / 2, half / 2), elementCount=12, radius=2.0,
                    jump=True),
                spin(gen("Shrimp", "Shrimp", "Circle", 2, 4, 80, (half / 2, half / 2), elementCount=10, radius=2.2,
                         rotateTowardsCenter=True), 30),
                gen("Tamago", "Tamago", "Pyramid", 2, 4, 90, (-half / 2, -half / 2), rows=3, columns=3,
                    baseOffset=0.95),
                gen("TeaCup", "TeaCup", "RectangleStroke", 3, 3.5, 150, (half / 2, -half / 2), rows=3, columns=4,
                    baseOffset=1.4, randomLocalOffset=[0.15, 0, 0.15])]
        targets = [("Maki", 10), ("Shrimp", 6 + k // 2), ("TeaCup", 5 + k // 3)]
        if n >= 6:
            gens.append(gen("SoyBottle", "SoyBottle", "Column", 4, 3, 160, (0, -half + 0.5), elementCount=4))
            targets.append(("SoyBottle", 2 + k // 3))
        if n >= 8:
            gens.append(train(gen("Chopsticks", "Chopsticks", "Spline", 3, 1.9, 120, (0, 0), amount=12,
                                  baseOffset=1.3), ring_points(half - 1.0, rest_height("Chopsticks", 3, 1.9))))
            targets.append(("Chopsticks", 3))
        L[n] = (s, gens, data_json(100 + 10 * k, targets))
    # Levels 10-19: the repeating stretch, up to lanterns and tables.
    for n in range(10, 20):
        k = n - 10
        s = 5 if n < 15 else 6
        half = 1.5 * s - 1.5
        q = half / 2
        gens = [gen("Edamame", "Edamame", "Rectangle", 1, 5, 60, (0, 0), randomSpawn=True, amount=50 + 4 * k,
                    width=2 * half, length=2 * half),
                gen("Maki", "Maki", "Spiral", 1, 5, 50, (0, 0), **spiral(45, half)),
                spin(gen("Nigiri", "Nigiri", "Circle", 2, 4, 90, (-q, q), elementCount=12, radius=2.4,
                         rotateTowardsCenter=True), 25),
                gen("Shrimp", "Shrimp", "Circle", 2, 4, 80, (q, q), elementCount=10, radius=2.0, jump=True),
                gen("Tamago", "Tamago", "Pyramid", 3, 3.5, 150, (-q, -q), rows=4, columns=3, baseOffset=1.15),
                gen("TeaCup", "TeaCup", "RectangleStroke", 3, 3.5, 150, (q, -q), rows=4, columns=4,
                    baseOffset=1.4),
                gen("SoyBottle", "SoyBottle", "Column", 4, 3, 200, (0, q), elementCount=5,
                    rotationOffset=[0, 20, 0]),
                train(gen("Chopsticks", "Chopsticks", "Spline", 4, 1.5, 200, (0, 0), amount=10, baseOffset=1.5),
                      ring_points(half - 0.2, rest_height("Chopsticks", 4, 1.5))),
                gen("Bowl", "Bowl", "Rectangle", 5, 2.6, 450, (0, -q), rows=2, columns=3, baseOffset=2.0)]
        targets = [("Nigiri", 8), ("Tamago", 8), ("SoyBottle", 3), ("Bowl", 3 + k // 4)]
        if n >= 13:
            gens.append(gen("Lantern", "Lantern", "Circle", 6, 2.2, 600, (0, 0), elementCount=6, radius=half - 1.0,
                            randomLocalOffset=[0.3, 0, 0.3]))
            targets.append(("Lantern", 2 + k // 4))
        if n >= 16:
            gens.append(gen("Table", "Table", "Rectangle", 7, 1.8, 900, (0, 0), rows=1, columns=3, baseOffset=half * 0.6))
            targets.append(("Table", 1 + (n >= 18)))
        L[n] = (s, gens, data_json(150 + 8 * k, targets, rewards=(40 + 2 * k, 80 + 4 * k, 120 + 6 * k)))
    # Level 20: the bonus level, a feast against the clock, no targets.
    s = 5
    half = 1.5 * s - 1.5
    L[20] = (s, [gen("Edamame", "Edamame", "Rectangle", 1, 5, 60, (0, 0), rows=9, columns=9, baseOffset=1.2),
                 gen("Maki", "Maki", "Spiral", 1, 5, 60, (0, 0), **spiral(60, half)),
                 spin(gen("Nigiri", "Nigiri", "Circle", 2, 4, 100, (0, 0), elementCount=20, radius=half - 0.6,
                          rotateTowardsCenter=True), 20),
                 gen("Tamago", "Tamago", "Pyramid", 3, 3.5, 150, (-3, -3), rows=3, columns=3, baseOffset=1.15),
                 gen("Onigiri", "Onigiri", "Pyramid", 3, 3.5, 150, (3, 3), rows=3, columns=3, baseOffset=1.2),
                 gen("Bowl", "Bowl", "Rectangle", 4, 2.6, 200, (0, 0), rows=2, columns=2, baseOffset=3.0)],
             data_json(60, [], bonus=True))
    return L


def main():
    write_items()
    for n, (floor_scale, gens, data) in levels().items():
        write("Levels/Level%d.json" % n, level_json(n, floor_scale, gens))
        write("LevelData/Level%d.json" % n, data)


if __name__ == "__main__":
    main()
