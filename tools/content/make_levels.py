#!/usr/bin/env python3
"""Writes the item packs (assets/Items/Test, assets/Items/Sushi), the floor wall block
(assets/Level/Wall.json), the twenty levels (assets/Levels, assets/LevelData) and the album's
pages, one per place of the levels (assets/Album/Album.json).

Run from anywhere: python3 tools/content/make_levels.py [--out DIR]   (DIR defaults to assets/)
The output is committed; edit this script, not the JSON, and run it again.
"""
import colorsys
import json
import math
import os

import content

OUT = None  # the content.Output that main() writes into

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
    # A ramen donburi: a red bowl that widens to its rim, broth inside it, noodles, half an egg
    # and a sheet of nori standing at the back.
    "Bowl": [("Cone", [0, 0, 0], [1.0, 0.7, 1.0], [180, 0, 0], "#C62828"),
             ("Cylinder", [0, -0.33, 0], [0.42, 0.04, 0.42], [0, 0, 0], "#8E1B1B"),
             ("Cylinder", [0, 0.3, 0], [0.9, 0.04, 0.9], [0, 0, 0], "#E6A34A"),
             ("Capsule", [-0.12, 0.35, 0.05], [0.12, 0.16, 0.12], [0, 0, 90], "#FFE082"),
             ("Capsule", [0.05, 0.35, -0.12], [0.12, 0.16, 0.12], [0, 0, 90], "#FFE082"),
             ("Sphere", [0.2, 0.36, 0.12], [0.24, 0.1, 0.24], [0, 0, 0], "#FFFFFF"),
             ("Sphere", [0.2, 0.4, 0.12], [0.11, 0.05, 0.11], [0, 0, 0], "#FFB300"),
             ("Cube", [0, 0.42, -0.3], [0.34, 0.26, 0.03], [0, 0, 0], "#1B3A2A")],
    # A paper chochin: red ribbed paper between black rings, a black character on its face, a
    # hook on top and a yellow tassel below.
    "Lantern": [("Sphere", [0, 0, 0], [0.8, 1.0, 0.8], [0, 0, 0], "#E53935"),
                ("Cylinder", [0, 0.25, 0], [0.71, 0.012, 0.71], [0, 0, 0], "#B71C1C"),
                ("Cylinder", [0, 0.0, 0], [0.815, 0.012, 0.815], [0, 0, 0], "#B71C1C"),
                ("Cylinder", [0, -0.25, 0], [0.71, 0.012, 0.71], [0, 0, 0], "#B71C1C"),
                ("Cylinder", [0, 0.5, 0], [0.42, 0.05, 0.42], [0, 0, 0], "#212121"),
                ("Cylinder", [0, -0.5, 0], [0.42, 0.05, 0.42], [0, 0, 0], "#212121"),
                ("Cube", [0, 0.05, -0.385], [0.2, 0.34, 0.06], [0, 0, 0], "#212121"),
                ("Cube", [0, 0.08, -0.395], [0.34, 0.05, 0.05], [0, 0, 0], "#212121"),
                ("Cylinder", [0, 0.62, 0], [0.06, 0.07, 0.06], [0, 0, 0], "#212121"),
                ("Cylinder", [0, -0.66, 0], [0.1, 0.07, 0.1], [0, 0, 0], "#FFC107")],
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
                           {"type": "Edible", "renderer": {"path": "Body"}},
                           {"type": "ContactShadow", "size": [size[0], size[2]], "bottom": round(lo[1], 3)}],
            "children": [part_json(i, p) for i, p in enumerate(parts)]}


def write(path, data):
    OUT.json(path, data)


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


def centre_rest_height(name, level, scale):
    """Generator height that puts an item's collider centre where the item rests on the floor:
    a pyramid lays its first row by collider centres (a bottle's collider, neck included, sits
    well above the bottle's origin; laid by the origin it sank into the floor and the layer
    above it, and the pyramid burst apart)."""
    c = scale * level * 0.11
    height, _ = body_height_factor(name)
    return round(c * height / 2 + 0.02, 3)


def gen(name, item, pattern, level, scale, xp, pos, **fields):
    y = fields.pop("y", None)
    if y is None:
        if pattern == "Spiral":
            y = 0.0
        elif pattern == "Pyramid":
            y = centre_rest_height(item, level, scale)
        else:
            y = rest_height(item, level, scale)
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


# The material of each place's surfaces: (texture, metres a repeat) for the play floor, for the
# frame round it, and for the big surfaces of the room by name. The textures are light greys
# (tools/content/make_textures.py) that each surface's colour tints.
MATERIALS = {
    "counter": (("Textures/Wood", 1.2), ("Textures/Wood", 1.0),
                {"Ground": ("Textures/Wood", 8.0), "Counter": ("Textures/Wood", 4.0), "BackWall": ("Textures/Tiles", 6.0)}),
    "tatami": (("Textures/Tatami", 1.0), ("Textures/Wood", 1.0),
               {"Ground": ("Textures/Tatami", 6.0), "Stand": ("Textures/Wood", 3.0)}),
    "park": (("Textures/Cloth", 1.0), ("Textures/Cloth", 0.5), {"Ground": ("Textures/Stone", 10.0)}),
    "street": (("Textures/Wood", 1.2), ("Textures/Wood", 1.0),
               {"Ground": ("Textures/Stone", 5.0), "Stage": ("Textures/Wood", 3.0)}),
    "garden": (("Textures/Stone", 1.4), ("Textures/Wood", 1.0),
               {"Ground": ("Textures/Stone", 6.0), "Deck": ("Textures/Wood", 3.0)}),
    "kitchen": (("Textures/Tiles", 1.0), ("Textures/Tiles", 0.5),
                {"Ground": ("Textures/Tiles", 5.0), "Worktop": ("Textures/Stone", 4.0)}),
}


def textured(node, material):
    """Gives the Shape of `node` the (texture, tile) surface."""
    for c in node["components"]:
        if c["type"] == "Shape":
            c["texture"], c["tile"] = material
    return node


def level_json(n, floor_scale, generators, place):
    """A level: its floor (scale `floor_scale`, inner play area 3 x scale across), the generators
    and its place (theme and colours, see PLACES)."""
    floor_material, border_material, room = MATERIALS[place["theme"]]
    around = [textured(d, room[d["name"]]) if d["name"] in room else d for d in surroundings(place, 2.5 * floor_scale)]
    floor = {"name": "Mesh", "transform": {"position": [2.5, -0.05, 2.5], "scale": [5, 0.1, 5]},
             "components": [{"type": "MeshFilter"}, {"type": "MeshRenderer"},
                            {"type": "Shape", "primitive": "Cube", "color": place["floor"], "glossiness": 0.2},
                            {"type": "BoxCollider"}]}
    return {"name": "Level%d" % n,
            "components": [{"type": "Packs", "itemFolder": "Sushi", "floorRenderer": {"path": "Floor/Mesh"}},
                           ambience_json(place), growth_json(place)],
            "children": [{"name": "Floor", "transform": {"scale": [floor_scale, 1, floor_scale]},
                          "components": [{"type": "WallSpawner", "wallTemplate": "Level/Wall", "wallHeight": 8}],
                          "children": [textured(floor, floor_material)] +
                                      [textured(b, border_material) for b in border_json(place["border"])]},
                         {"name": "Surroundings", "children": around}] + generators}


# How a level's floor (and the place round it) grows with the slime: once the camera has pulled
# back past it, the floor is kept VIEW_SHARE times the camera's distance wide (edge to edge), so
# it stays the subject of the frame, up to MAX_GROWTH times its authored size. A place may set
# its own "maxGrowth" (1 keeps the floor fixed).
VIEW_SHARE = 1.1
MAX_GROWTH = 8.0


def growth_json(place):
    return {"type": "PlayAreaGrowth", "floor": {"path": "Floor"}, "surroundings": {"path": "Surroundings"},
            "viewShare": VIEW_SHARE, "maxGrowth": place.get("maxGrowth", MAX_GROWTH)}


def border_json(colour):
    """The walls are invisible; a frame on the floor under them shows where play ends."""
    strips = [("BorderNear", [2.5, 0.005, 0.5], [5, 0.01, 1]), ("BorderFar", [2.5, 0.005, 4.5], [5, 0.01, 1]),
              ("BorderLeft", [0.5, 0.005, 2.5], [1, 0.01, 3]), ("BorderRight", [4.5, 0.005, 2.5], [1, 0.01, 3])]
    return [{"name": name, "transform": {"position": pos, "scale": scl},
             "components": [{"type": "MeshFilter"}, {"type": "MeshRenderer", "castShadows": False},
                            {"type": "Shape", "primitive": "Cube", "color": colour, "glossiness": 0.1}]}
            for name, pos, scl in strips]


# ---- places ------------------------------------------------------------------------------
# Every level stands somewhere: its floor is the top of a board, a table, a mat or a deck, and
# around it lies a room, a park, a street or a garden that reaches far past anything the camera
# can show (the camera pulls back as the slime grows and twice as far again for the Magnet).
# Decoration has no colliders; shapes of one colour draw together, so each place keeps to a few
# colours. Coordinates are world units with the play area centred on the origin, its top at 0.
REACH = 900.0  # half-size of the ground under every place


def deco(name, prim, pos, size, colour, rot=(0, 0, 0), shadows=False, gloss=0.15):
    return {"name": name, "transform": {"position": [round(v, 3) for v in pos], "rotation": list(rot),
                                        "scale": [round(v, 3) for v in size]},
            "components": [{"type": "MeshFilter"}, {"type": "MeshRenderer", "castShadows": shadows},
                           {"type": "Shape", "primitive": prim, "color": colour, "glossiness": gloss, "rimStrength": 0.1}]}


def ground(colour, y):
    return deco("Ground", "Cube", [0, y - 0.5, 0], [2 * REACH, 1, 2 * REACH], colour)


def stand(edge, depth, colour, name="Stand"):
    """The block under the play floor, down to the ground `depth` below."""
    e = edge + 0.4
    return deco(name, "Cube", [0, -depth / 2 - 0.1, 0], [2 * e, depth, 2 * e], colour)


def ring_spots(r0, step, rings, per_ring, skip_front=False):
    """Spots on square rings around the play area: (x, z, ring)."""
    spots = []
    for k in range(rings):
        r = r0 + k * step
        n = per_ring + 2 * k
        for i in range(n):
            t = 2 * math.pi * (i + 0.5 * (k % 2)) / n
            x, z = r * math.cos(t), r * math.sin(t)
            spots.append((x, z, k))
    return spots


def side_table(name, x, z, y, w, colours, legs=True):
    """A table like the one in play, with a few plates on it."""
    top, leg, plate, food = colours
    out = [deco(name + "Top", "RoundedBox", [x, y - 0.4, z], [w, 0.8, w * 0.7], top, shadows=True)]
    if legs:
        for dx in (-0.4, 0.4):
            for dz in (-0.3, 0.3):
                out.append(deco(name + "Leg", "Cube", [x + dx * w, (y - 0.8) / 2, z + dz * w], [0.8, y - 0.8, 0.8], leg))
    for i, (dx, dz) in enumerate([(-0.22, -0.1), (0.2, 0.12), (0.0, -0.05)]):
        out.append(deco(name + "Plate", "Cylinder", [x + dx * w, y + 0.05, z + dz * w], [w * 0.22, 0.05, w * 0.22], plate))
        out.append(deco(name + "Food", "RoundedBox", [x + dx * w, y + 0.25, z + dz * w], [w * 0.1, w * 0.05, w * 0.14], food))
    return out


def surroundings(place, edge):
    theme = place["theme"]
    c = place["colours"]
    out = []
    if theme == "counter":
        # A sushi bar: the board lies on a long counter; stools in front, the chef's wall behind.
        h = 14.0
        out += [ground(c["ground"], -h),
                deco("Counter", "Cube", [0, -0.75, edge + 2 - 8], [2 * REACH, 1.2, 2 * edge + 22], c["counter"], shadows=True),
                deco("CounterFront", "Cube", [0, -h / 2 - 0.6, -edge - 5], [2 * REACH, h, 1.2], c["front"]),
                deco("BackWall", "Cube", [0, 40, edge + 30], [2 * REACH, 100, 2], c["wall"]),
                deco("Shelf", "Cube", [0, 9, edge + 27], [2 * REACH, 1, 4], c["counter"], shadows=True)]
        for i in range(-12, 13):
            x = i * 24.0
            out.append(deco("Noren", "Cube", [x, 22, edge + 28.8], [10, 14, 0.3], c["cloth"]))
            out.append(deco("ShelfBowl", "Sphere", [x + 8, 11, edge + 27], [3, 2.2, 3], c["ware"], shadows=True))
            if abs(x) > edge + 6:
                out += [deco("BoardOnCounter", "Cube", [x, 0.1, 0], [14, 0.6, 10], c["board"]),
                        deco("Plate", "Cylinder", [x - 3, 0.5, -1], [5, 0.2, 5], c["ware"], shadows=True),
                        deco("Sushi", "RoundedBox", [x - 3, 1.2, -1], [1.6, 1.2, 3], c["food"], shadows=True),
                        deco("Sushi", "RoundedBox", [x + 3, 1.2, 1], [1.6, 1.2, 3], c["food"], shadows=True)]
            out += [deco("Stool", "Cylinder", [x + 12, -h + 5, -edge - 14], [7, 0.8, 7], c["cloth"], shadows=True),
                    deco("StoolLeg", "Cylinder", [x + 12, -h + 2.5, -edge - 14], [1.2, 2.5, 1.2], c["front"])]
        for i in range(-20, 21):
            out.append(deco("FloorBoard", "Cube", [0, -h + 0.02, i * 10.0], [2 * REACH, 0.05, 0.6], c["line"]))
    elif theme == "tatami":
        # A low table in a tatami room: mats with dark borders, cushions round the table,
        # shoji screens at the back of the room.
        h = 6.0
        out += [ground(c["ground"], -h), stand(edge, h, c["counter"])]
        for i in range(-14, 15):
            out.append(deco("MatEdgeX", "Cube", [0, -h + 0.03, i * 18.0 + 9], [2 * REACH, 0.06, 0.8], c["line"]))
        for i in range(-12, 13):
            out.append(deco("MatEdgeZ", "Cube", [i * 36.0, -h + 0.03, 0], [0.8, 0.06, 2 * REACH], c["line"]))
        for k, (x, z) in enumerate([(-edge - 5, -edge + 4), (edge + 5, edge - 4), (-edge + 4, edge + 5), (edge - 4, -edge - 5),
                                    (-edge - 5, edge - 6), (edge + 5, -edge + 6)]):
            out.append(deco("Cushion", "RoundedBox", [x, -h + 0.7, z], [7, 1.4, 7], c["cloth"], shadows=True))
        for x, z, k in ring_spots(edge + 40, 45, 3, 6):
            out += side_table("OtherTable", x, z, -h + 5.5, 18, (c["counter"], c["front"], c["ware"], c["food"]), legs=False)
            out.append(deco("Cushion", "RoundedBox", [x + 13, -h + 0.7, z], [7, 1.4, 7], c["cloth"], shadows=True))
        for side in (-1, 1):
            out.append(deco("Shoji", "Cube", [0, 30, side * 240], [2 * REACH, 72, 2], c["wall"]))
            for i in range(-15, 16):
                out.append(deco("ShojiFrame", "Cube", [i * 24.0, 30, side * 238.5], [0.8, 72, 0.6], c["front"]))
            for j in range(1, 6):
                out.append(deco("ShojiBar", "Cube", [0, -h + j * 14.0, side * 238.5], [2 * REACH, 0.8, 0.6], c["front"]))
    elif theme == "park":
        # A picnic blanket on the grass under cherry trees, other blankets and a path.
        out += [ground(c["ground"], -0.1), stand(edge, 0.1, c["counter"], "Blanket")]
        for i in range(-3, 4):
            out.append(deco("Stripe", "Cube", [i * edge / 3.5, 0.003, 0], [edge / 7, 0.006, 2 * edge - 0.2], c["line"]))
        out.append(deco("Path", "Cube", [0, -0.09, edge + 22], [2 * REACH, 0.05, 10], c["path"]))
        for x, z, k in ring_spots(edge + 16, 22, 9, 7):
            if abs(z - edge - 22) < 8:
                continue
            s = 1.0 + 0.35 * k
            out += [deco("Trunk", "Cylinder", [x, 4 * s, z], [1.6 * s, 4 * s, 1.6 * s], c["front"], shadows=True),
                    deco("Blossom", "Sphere", [x, 9 * s, z], [10 * s, 8 * s, 10 * s], c["cloth"], shadows=True)]
            if k % 2 == 0:
                out.append(deco("OtherBlanket", "Cube", [x + 9 * s, -0.06, z - 4 * s], [8 * s, 0.08, 8 * s], c["ware"]))
    elif theme == "street":
        # A festival street at night: stalls with striped awnings, lanterns on lines overhead.
        out += [ground(c["ground"], -3), stand(edge, 3, c["counter"], "Stage")]
        for i in range(-20, 21):
            out.append(deco("Flagstone", "Cube", [0, -2.98, i * 14.0], [2 * REACH, 0.04, 0.5], c["line"]))
        for side in (-1, 1):
            for i in range(-10, 11):
                x = side * (edge + 14)
                z = i * 22.0
                out += [deco("Stall", "Cube", [x + side * 4, 4, z], [14, 14, 18], c["wall"], shadows=True),
                        deco("Awning", "Cube", [x - side * 4, 12, z], [6, 1, 18], c["cloth"], shadows=True),
                        deco("AwningStripe", "Cube", [x - side * 4, 12.05, z], [6.1, 1.02, 4], c["ware"])]
            for i in range(-10, 11):
                x = side * (edge + 60 + 40 * abs(i % 3))
                out.append(deco("FarStall", "Cube", [x, 8, i * 40.0], [24, 22, 30], c["front"]))
        for i in range(-7, 8):
            z = i * 22.0
            out.append(deco("Line", "Cube", [0, 18, z], [2 * edge + 36, 0.3, 0.3], c["line"]))
            for j in range(-3, 4):
                out.append(deco("Lantern", "Sphere", [j * (edge + 16) / 3.5, 16.5, z], [2.4, 3, 2.4], c["food"]))
    elif theme == "garden":
        # A wooden deck in a garden: raked gravel, stones, a pond, bamboo.
        h = 2.0
        out += [ground(c["ground"], -h), stand(edge, h, c["counter"], "Deck")]
        for i in range(-24, 25):
            out.append(deco("Rake", "Cube", [0, -h + 0.02, i * 6.0], [2 * REACH, 0.04, 0.5], c["line"]))
        out.append(deco("Pond", "Cylinder", [edge + 40, -h + 0.05, edge + 30], [60, 0.05, 44], c["ware"]))
        out.append(deco("PondRim", "Cylinder", [edge + 40, -h + 0.03, edge + 30], [66, 0.05, 50], c["front"]))
        out.append(deco("Bridge", "Cube", [edge + 40, -h + 1.5, edge + 30], [8, 1, 52], c["bridge"], shadows=True))
        for dz in (-22, -11, 0, 11, 22):
            for dx in (-3.6, 3.6):
                out.append(deco("BridgePost", "Cube", [edge + 40 + dx, -h + 2.6, edge + 30 + dz], [0.8, 2.2, 0.8], c["bridge"]))
        for dx in (-3.6, 3.6):
            out.append(deco("BridgeRail", "Cube", [edge + 40 + dx, -h + 3.6, edge + 30], [0.6, 0.5, 50], c["bridge"]))
        for x, z, k in ring_spots(edge + 14, 26, 8, 7):
            s = 1.0 + 0.4 * k
            if (x - edge - 40) ** 2 / 900 + (z - edge - 30) ** 2 / 484 < 1.4:
                continue
            if (x + z) % 3 < 1.5:
                out.append(deco("Stone", "Sphere", [x, -h + 0.5 * s, z], [7 * s, 3.5 * s, 5 * s], c["front"], shadows=True))
            else:
                for b in range(3):
                    out.append(deco("Bamboo", "Cylinder", [x + b * 1.8 * s, -h + 9 * s, z + (b % 2) * 1.5 * s],
                                    [0.9 * s, 9 * s, 0.9 * s], c["cloth"], shadows=True))
    elif theme == "kitchen":
        # A steel worktop in a tiled kitchen: counters along the walls, a stove, shelves.
        h = 12.0
        out += [ground(c["ground"], -h), stand(edge, h, c["counter"], "Worktop")]
        for i in range(-27, 28):
            out.append(deco("TileX", "Cube", [0, -h + 0.02, i * 12.0], [2 * REACH, 0.04, 0.3], c["line"]))
            out.append(deco("TileZ", "Cube", [i * 12.0, -h + 0.02, 0], [0.3, 0.04, 2 * REACH], c["line"]))
        back = edge + 34
        out += [deco("BackCounter", "Cube", [0, -h / 2, back], [2 * REACH, h, 16], c["front"], shadows=True),
                deco("BackWall", "Cube", [0, 40, back + 9], [2 * REACH, 104, 2], c["wall"])]
        for i in range(-10, 11):
            x = i * 30.0
            out += [deco("Pot", "Cylinder", [x, 4, back], [9, 4, 9], c["ware"], shadows=True),
                    deco("Shelf", "Cube", [x, 24, back + 5], [24, 1, 6], c["front"], shadows=True),
                    deco("Jar", "Cylinder", [x - 6, 28, back + 5], [4, 3, 4], c["cloth"]),
                    deco("Jar", "Cylinder", [x + 6, 28, back + 5], [4, 3, 4], c["food"])]
        for x, z, k in ring_spots(edge + 40, 50, 4, 5):
            if z > edge + 20:
                continue
            out += side_table("Island", x, z, 0, 20, (c["counter"], c["front"], c["ware"], c["food"]), legs=False)
            out.append(deco("IslandBase", "Cube", [x, -h / 2, z], [18, h, 12], c["front"]))
    return out


def shade(hex_colour, value, saturation):
    """The colour with its HSV value and saturation scaled (clamped), as "#RRGGBB"."""
    r, g, b = (int(hex_colour[i:i + 2], 16) / 255.0 for i in (1, 3, 5))
    h, sat, v = colorsys.rgb_to_hsv(r, g, b)
    r, g, b = colorsys.hsv_to_rgb(h, min(1.0, sat * saturation + 0.04 * (saturation - 1)), min(1.0, v * value))
    return "#%02X%02X%02X" % tuple(int(round(255 * c)) for c in (r, g, b))


def ambience_json(place):
    # The air is a gradient, not one flat colour: the haze of the place at the horizon, a deeper
    # shade of it overhead and a slightly deeper one looking down into the distance.
    sky = place["sky"]
    a = {"type": "LevelAmbience", "skyColor": sky, "fogNear": place.get("fogNear", 2.4),
         "fogFar": place.get("fogFar", 6.5), "gradient": True,
         "skyTop": place.get("skyTop", shade(sky, 0.82, 1.6)), "skyLow": place.get("skyLow", shade(sky, 0.9, 1.25))}
    if "ambientSky" in place:
        a["ambientSky"] = place["ambientSky"]
        a["ambientGround"] = place["ambientGround"]
    return a


def place(theme, floor, border, sky, **colours):
    base = dict(PALETTES[theme])
    base.update(colours)
    p = {"theme": theme, "floor": floor, "border": border, "sky": sky, "colours": base}
    if theme == "street":
        p.update(ambientSky="#5C6BC0", ambientGround="#3E2723", fogNear=2.0, fogFar=5.0)
    return p


PALETTES = {
    "counter": dict(ground="#4E342E", counter="#8D5A3B", front="#5D3A28", wall="#F3E5C8", cloth="#283593",
                    ware="#FAFAFA", food="#FF8A65", board="#E8C99A", line="#3E2723"),
    "tatami": dict(ground="#CDBF86", counter="#7B3F2A", front="#3E2A1E", wall="#FAF3E3", cloth="#8E3B5E",
                   ware="#FAFAFA", food="#FFB74D", line="#4E5B31"),
    "park": dict(ground="#8BC34A", counter="#D32F2F", front="#6D4C41", cloth="#F8BBD0", ware="#64B5F6",
                 line="#FFFFFF", path="#D7CCC8"),
    "street": dict(ground="#37474F", counter="#6D4C41", front="#263238", wall="#8D6E63", cloth="#C62828",
                   ware="#FFFFFF", food="#FF7043", line="#455A64"),
    "garden": dict(ground="#D6D0BF", counter="#A1887F", front="#78909C", cloth="#7CB342", ware="#4A9CC4",
                   line="#BDB6A3", bridge="#C0392B"),
    "kitchen": dict(ground="#ECEFF1", counter="#90A4AE", front="#607D8B", wall="#FFFFFF", cloth="#FFCA28",
                    ware="#B0BEC5", food="#EF5350", line="#B0BEC5"),
}


def spiral(amount, radius):
    """Spiral fields whose last item lands `radius` from the centre (scalingFactor 1), turning
    about 137.5 degrees per item so neighbours spread round the centre."""
    ri = radius / max(1, amount - 1)
    return {"amount": amount, "radiusIncrement": round(ri, 4), "spiralDistance": round(ri * 2.4, 4),
            "scalingFactor": 1.0}


def data_json(targets, rewards=(33, 66, 100), bonus=False, seconds=None):
    """A level's data. A normal level's countdown is the calibrated one (level_times.json, filled
    in by main()); only the bonus level, which is not calibrated, names its own `seconds`."""
    return {"type": "LevelData", "levelTimeInSeconds": seconds, "bonusLevel": bonus,
            "coinRewardsByStars": list(rewards),
            "targets": [{"collectibleName": t, "requiredAmount": a} for t, a in targets]}


def ring_points(r, y, count=8):
    return [[round(r * math.cos(2 * math.pi * i / count), 3), y, round(r * math.sin(2 * math.pi * i / count), 3)]
            for i in range(count)]


def item_half(item, level, scale):
    """Half the item's collider footprint along x and z, and half its diagonal (any turn)."""
    lo, hi = bbox(SUSHI[item])
    blo, bhi = bbox([SUSHI[item][0]])
    vol = (bhi[0] - blo[0]) * (bhi[1] - blo[1]) * (bhi[2] - blo[2])
    k = scale * level * 0.11 / vol ** (1.0 / 3.0)
    hx, hz = 0.5 * k * (hi[0] - lo[0]), 0.5 * k * (hi[2] - lo[2])
    return hx, hz, math.hypot(hx, hz)


# Item kinds, their level and size factor: sizes rise with the level so every level-up opens
# something bigger worth eating.
KIND = {"Edamame": (1, 3.6), "Maki": (1, 5.0), "Nigiri": (2, 3.4), "Shrimp": (2, 3.2), "Tamago": (2, 3.4),
        "Onigiri": (3, 3.6), "TeaCup": (3, 3.6), "Chopsticks": (3, 1.9), "SoyBottle": (4, 3.0),
        "Bowl": (5, 3.4), "Lantern": (6, 3.4), "Table": (7, 3.4)}

GAP = 0.3          # room kept between two groups
WALL_MARGIN = 0.15
START_CLEAR = 1.2  # the slime starts at the origin, 1 unit across
ORIGIN = (0.0, 0.0)


def group_of(item, pattern, xp, foot, at=None, near=None, name=None, level=None, scale=None, spin_speed=None,
         train_radius=None, reverse=False, arrive=None, **fields):
    """`arrive`: seconds of play after which the group drops in (an Arrival), or (seconds, spread):
    its items drop in one after another over `spread` seconds; None: there from the start."""
    lv, sc = KIND[item]
    return {"item": item, "pattern": pattern, "xp": xp, "foot": foot, "at": at, "near": near,
            "name": name or item, "level": level or lv, "scale": scale or sc, "spin": spin_speed,
            "train": train_radius, "reverse": reverse, "arrive": arrive, "fields": fields}


def _half(item, kw, turned=False):
    lv, sc = KIND[item]
    hx, hz, hr = item_half(item, kw.get("level") or lv, kw.get("scale") or sc)
    return (hr, hr) if turned else (hx, hz)


def grid(item, xp, rows, cols, gap=0.3, **kw):
    hx, hz = _half(item, kw, kw.get("randomRotate", False))
    d = round(2 * max(hx, hz) + gap, 3)
    j = kw.get("randomLocalOffset", [0, 0, 0])
    foot = ("rect", (cols - 1) * d / 2 + hx + j[0], (rows - 1) * d / 2 + hz + j[2])
    return group_of(item, "Rectangle", xp, foot, rows=rows, columns=cols, baseOffset=d, **kw)


def stroke(item, xp, rows, cols, gap=0.3, **kw):
    """A border of items; at the origin it rings the slime (others may sit inside or outside)."""
    hx, hz = _half(item, kw, kw.get("randomRotate", False))
    d = round(2 * max(hx, hz) + gap, 3)
    wx, wz = (cols - 1) * d / 2, (rows - 1) * d / 2
    if kw.get("at") == ORIGIN:
        foot = ("ring", min(wx, wz) - max(hx, hz), math.hypot(wx + hx, wz + hz))
    else:
        foot = ("rect", wx + hx, wz + hz)
    return group_of(item, "RectangleStroke", xp, foot, rows=rows, columns=cols, baseOffset=d, **kw)


def circle(item, xp, count, radius, **kw):
    turned = kw.get("rotateTowardsCenter", False) or kw.get("randomRotate", False)
    hx, hz = _half(item, kw, True)
    h = hx if turned else max(hx, hz)
    j = kw.get("randomLocalOffset", [0, 0, 0])
    h += max(j[0], j[2])
    # Neighbours on the ring keep apart whatever their turn: the ring widens for its items.
    chord = 2 * hx * 1.45 + 0.12
    if count > 1 and 2 * radius * math.sin(math.pi / count) < chord:
        if kw.get("at") == ORIGIN:  # rings round the slime keep their radius and take fewer items
            count = max(2, int(math.pi / math.asin(min(1.0, chord / (2 * radius)))))
        else:
            radius = round(chord / (2 * math.sin(math.pi / count)) + 0.05, 2)
    if kw.get("at") == ORIGIN and not kw.get("spin_speed"):
        foot = ("ring", radius - h, radius + h)
    elif kw.get("spin_speed"):
        foot = ("rect", radius + 1.45 * h, radius + 1.45 * h)  # the disc it sweeps
    else:
        foot = ("rect", radius + h, radius + h)
    return group_of(item, "Circle", xp, foot, elementCount=count, radius=radius, **kw)


def pyramid(item, xp, rows, cols, gap=0.08, **kw):
    hx, hz = _half(item, kw)
    d = round(2 * max(hx, hz) + gap, 3)
    foot = ("rect", (cols - 1) * d / 2 + hx, (rows - 1) * d / 2 + hz)
    return group_of(item, "Pyramid", xp, foot, rows=rows, columns=cols, baseOffset=d, **kw)


def column(item, xp, count, **kw):
    h = _half(item, kw, True)[0]
    return group_of(item, "Column", xp, ("rect", h, h), elementCount=count, **kw)


def ring_train(item, xp, radius, count, spacing, **kw):
    """Cars that ride a ring round the origin for ever."""
    h = _half(item, kw, True)[0]
    h *= 1.45  # a car's box turns with the track: its corners sweep wider than its length
    return group_of(item, "Spline", xp, ("ring", radius - h, radius + h), at=ORIGIN, train_radius=radius,
                amount=count, baseOffset=spacing, **kw)


def _fits(foot, pos, placed, inner):
    kind, a, b = foot
    x, z = pos
    if kind == "rect":
        x0, x1, z0, z1 = x - a, x + a, z - b, z + b
        if x0 < -inner + WALL_MARGIN or x1 > inner - WALL_MARGIN or z0 < -inner + WALL_MARGIN or z1 > inner - WALL_MARGIN:
            return False
        nx, nz = min(max(0.0, x0), x1), min(max(0.0, z0), z1)
        if math.hypot(nx, nz) < START_CLEAR + 0.1:
            return False
        for pk, pa, pb, (px, pz) in placed:
            if pk == "rect":
                if x0 < px + pa + GAP and px - pa < x1 + GAP and z0 < pz + pb + GAP and pz - pb < z1 + GAP:
                    return False
            else:  # a ring round (px, pz): wholly inside its hole or wholly outside it
                far = max(math.hypot(cx - px, cz - pz) for cx in (x0, x1) for cz in (z0, z1))
                qx, qz = min(max(px, x0), x1), min(max(pz, z0), z1)
                near = math.hypot(qx - px, qz - pz)
                if not (far < pa - GAP or near > pb + GAP):
                    return False
        return True
    # a ring, always at the origin
    if b > inner * 1.0 - WALL_MARGIN and b / math.sqrt(2) > inner - WALL_MARGIN:
        return False
    if a < START_CLEAR + 0.1:
        return False
    for pk, pa, pb, (px, pz) in placed:
        if pk == "ring":
            if not (b < pa - GAP or a > pb + GAP):
                return False
        else:
            far = max(math.hypot(cx, cz) for cx in (px - pa, px + pa) for cz in (pz - pb, pz + pb))
            qx, qz = min(max(0.0, px - pa), px + pa), min(max(0.0, pz - pb), pz + pb)
            if not (far < a - GAP or math.hypot(qx, qz) > b + GAP):
                return False
    return True


class NoRoom(Exception):
    pass


def layout(n, floor_scale, specs):
    """Places every group: rings round the origin where they are, the others at the free spot
    nearest to where they would like to be (`near`, a point in units of the inner half-size)."""
    inner = 1.5 * floor_scale
    placed, nodes = [], []
    order = sorted(range(len(specs)), key=lambda i: 0 if specs[i]["at"] is not None else 1)
    positions = {}
    step = 0.2
    cells = int(inner / step)
    for i in order:
        sp = specs[i]
        if sp["at"] is not None:
            if not _fits(sp["foot"], sp["at"], placed, inner):
                raise SystemExit("level %d: %s does not fit at %s" % (n, sp["name"], sp["at"]))
            pos = sp["at"]
        else:
            nx, nz = sp["near"] or (0.6, 0.6)
            want = (nx * inner * 0.5, nz * inner * 0.5)  # groups crowd in towards the slime
            best = None
            for ix in range(-cells, cells + 1):
                for iz in range(-cells, cells + 1):
                    p = (ix * step, iz * step)
                    dist = (p[0] - want[0]) ** 2 + (p[1] - want[1]) ** 2
                    if best is not None and dist >= best[0]:
                        continue
                    if _fits(sp["foot"], p, placed, inner):
                        best = (dist, p)
            if best is None:
                raise NoRoom("level %d: no room for %s on a floor of scale %s" % (n, sp["name"], floor_scale))
            pos = (round(best[1][0], 2), round(best[1][1], 2))
        placed.append((sp["foot"][0], sp["foot"][1], sp["foot"][2], pos))
        positions[i] = pos
    # The floor ends a little way past the outermost group.
    extent = 0.0
    for kind, a, b, (x, z) in placed:
        extent = max(extent, abs(x) + a, abs(z) + b) if kind == "rect" else max(extent, b)
    fitted = max(2.5, math.ceil((extent + 0.9) / 1.5 * 4) / 4)
    for i, sp in enumerate(specs):
        node = gen(sp["name"], sp["item"], sp["pattern"], sp["level"], sp["scale"], sp["xp"], positions[i],
                   **sp["fields"])
        if sp["spin"]:
            spin(node, sp["spin"])
        if sp["arrive"]:
            after, spread = sp["arrive"] if isinstance(sp["arrive"], tuple) else (sp["arrive"], 0)
            node["components"].append({"type": "Arrival", "afterSeconds": after, "spreadSeconds": spread})
        if sp["train"]:
            pts = ring_points(sp["train"], rest_height(sp["item"], sp["level"], sp["scale"]), 16)
            if sp["reverse"]:
                pts.reverse()
            train(node, pts)
        nodes.append(node)
    return nodes, min(floor_scale, fitted)


def item_count(sp):
    f, p = sp["fields"], sp["pattern"]
    if p == "Rectangle":
        return f["rows"] * f["columns"]
    if p == "RectangleStroke":
        return max(0, (f["rows"] + f["columns"]) * 2 - 4)
    if p == "Pyramid":
        return sum((f["rows"] - j) * (f["columns"] - j) for j in range(min(f["rows"], f["columns"])))
    return f.get("elementCount", f.get("amount", 0))


def reach(specs):
    """The slime level reached by eating three quarters of everything, as the content test checks."""
    by_level = {}
    for sp in specs:
        by_level[sp["level"]] = by_level.get(sp["level"], 0) + 0.75 * sp["xp"]
    level, xp, eaten = 1, 0.0, set()
    grew = True
    while grew:
        for l, x in by_level.items():
            if l <= level and l not in eaten:
                eaten.add(l)
                xp += x
        left, nxt = xp, 1
        while left >= 20 * (nxt - 1) ** 2 + 50:
            left -= 20 * (nxt - 1) ** 2 + 50
            nxt += 1
        grew = nxt > level
        level = max(level, nxt)
    return level


def levels():
    """Twenty levels: (floor scale, groups, data, place). The inner play area of a floor of scale
    f is 3f across (the walls take the outer unit on each side), centred on the origin, where the
    slime starts. `near` says where a group would like to be, in units of the inner half-size
    (x to the right, z away from the camera); `layout` finds it free ground nearest to that."""
    O = ORIGIN
    L = {}
    # 1. First bites, on the chef's board at a sushi bar: rows of edamame, a ring of maki, nigiri.
    L[1] = (3, [grid("Edamame", 30, 3, 3, near=(-0.6, -0.5)),
                circle("Maki", 30, 7, 1.1, near=(0.55, 0.5)),
                grid("Nigiri", 70, 2, 3, near=(0.5, -0.55)),
                grid("Maki", 25, 2, 3, name="MakiRow", near=(-0.55, 0.6))],
            data_json([("Maki", 8), ("Nigiri", 4)]),
            place("counter", "#EBCB96", "#C49A63", "#F5E6CC"))
    # 2. The bento box: four compartments, each a food of its own.
    L[2] = (3.5, [grid("Edamame", 35, 4, 3, gap=0.15, near=(-0.55, -0.55)),
                  grid("Maki", 35, 3, 4, gap=0.15, near=(0.55, -0.55)),
                  stroke("Tamago", 60, 3, 4, gap=0.15, near=(-0.55, 0.55)),
                  circle("Shrimp", 70, 5, 1.1, rotateTowardsCenter=True, near=(0.55, 0.55))],
              data_json([("Tamago", 8), ("Shrimp", 5)]),
              place("counter", "#7A5646", "#9E2A2B", "#F5E6CC", board="#7A5646", counter="#4E342E"))
    # 3. Rings round the slime on a low table, nigiri stacks in the four corners, onigiri heaps
    # on two sides and two soy bottles: the Enlarge this level hands out clears the small food
    # in a rush, the bottles wait for a slime that has grown to level 4 by itself.
    L[3] = (4.5, [circle("Maki", 45, 10, 1.9, at=O),
                  circle("Edamame", 55, 16, 3.1, at=O, rotateTowardsCenter=True),
                  column("Nigiri", 25, 3, name="NigiriA", near=(-0.9, -0.9)),
                  column("Nigiri", 25, 3, name="NigiriB", near=(0.9, 0.9)),
                  column("Nigiri", 25, 3, name="NigiriC", near=(-0.9, 0.9)),
                  column("Nigiri", 25, 3, name="NigiriD", near=(0.9, -0.9)),
                  pyramid("Onigiri", 60, 2, 2, near=(0.9, 0)),
                  pyramid("Onigiri", 60, 2, 2, name="Onigiri2", near=(-0.9, 0)),
                  grid("Maki", 30, 1, 4, gap=0.3, name="MakiRow", near=(0, 0.95)),
                  grid("SoyBottle", 60, 1, 2, gap=0.4, near=(0, -0.95))],
              data_json([("Maki", 10), ("Onigiri", 8), ("SoyBottle", 2)]),
              place("tatami", "#B5651D", "#7B3F2A", "#FFF3E0", counter="#7B3F2A"))
    # 4. A picnic where the food hops: jumping rings of maki and shrimp, an onigiri pyramid.
    L[4] = (4, [grid("Edamame", 45, 4, 4, gap=0.2, near=(-0.55, -0.55)),
                circle("Maki", 35, 8, 1.5, jump=True, near=(0.55, -0.55)),
                circle("Shrimp", 110, 6, 1.6, jump=True, rotateTowardsCenter=True, near=(-0.55, 0.55)),
                pyramid("Onigiri", 110, 3, 3, near=(0.55, 0.55))],
            data_json([("Shrimp", 5), ("Onigiri", 6)]),
            place("park", "#E53935", "#FFFFFF", "#BFE6FF"))
    # 5. Tea ceremony: a square of edamame round the slime, cups, chopsticks laid out.
    L[5] = (4.5, [stroke("Edamame", 50, 5, 5, gap=0.2, at=O),
                  grid("Maki", 30, 2, 5, gap=0.2, near=(0, -0.85)),
                  stroke("TeaCup", 130, 3, 3, gap=0.2, near=(-0.7, 0.7)),
                  pyramid("Tamago", 70, 2, 3, near=(0.7, 0.7)),
                  grid("Chopsticks", 90, 1, 4, gap=0.25, near=(0.75, -0.1)),
                  circle("Shrimp", 50, 5, 1.0, near=(-0.75, -0.1))],
              data_json([("TeaCup", 6), ("Chopsticks", 3), ("Tamago", 5)]),
              place("tatami", "#D7B98E", "#8D5A3B", "#FFF3E0", cloth="#3949AB"))
    # 6. The sushi train: nigiri ride a belt round the board, maki the other way inside it.
    L[6] = (5, [ring_train("Nigiri", 150, 6.0, 14, 2.2),
                ring_train("Maki", 40, 3.4, 9, 2.0, name="MakiTrain", reverse=True),
                grid("Edamame", 40, 2, 2, gap=0.3, near=(-0.9, -0.9)),
                grid("Edamame", 40, 2, 2, gap=0.3, name="Edamame2", near=(0.9, 0.9)),
                stroke("Tamago", 100, 3, 3, gap=0.25, near=(-0.9, 0.9)),
                column("SoyBottle", 120, 2, name="SoyA", near=(0.9, -0.9)),
                column("SoyBottle", 120, 2, name="SoyB", near=(0.9, -0.5))],
            data_json([("Nigiri", 8), ("Tamago", 6), ("SoyBottle", 3)]),
            place("counter", "#E8C99A", "#5D3A28", "#F5E6CC", cloth="#00695C"))
    # 7. Soy towers in a kitchen: four towers to topple, a ring of maki round the slime.
    L[7] = (5, [stroke("Maki", 40, 5, 5, gap=0.3, at=O),
                grid("Edamame", 50, 4, 4, gap=0.2, near=(-0.7, -0.7)),
                circle("Shrimp", 90, 6, 1.4, rotateTowardsCenter=True, near=(0.7, -0.7)),
                pyramid("Tamago", 100, 3, 3, near=(-0.7, 0.7)),
                grid("TeaCup", 120, 2, 3, gap=0.3, near=(0.7, 0.7)),
                column("SoyBottle", 80, 3, name="TowerN", near=(0, 0.7)),
                column("SoyBottle", 80, 3, name="TowerS", near=(0, -0.7)),
                column("SoyBottle", 80, 3, name="TowerE", near=(0.7, 0)),
                column("SoyBottle", 80, 3, name="TowerW", near=(-0.7, 0))],
            data_json([("SoyBottle", 6), ("TeaCup", 4), ("Shrimp", 6)]),
            place("kitchen", "#CFD8DC", "#78909C", "#E3F2FD"))
    # 8. Festival night: hopping shrimp, an onigiri pyramid, the first bowls at the far stall.
    L[8] = (5.5, [circle("Maki", 40, 12, 2.0, at=O),
                  grid("Edamame", 50, 4, 4, gap=0.2, near=(-0.7, -0.7)),
                  circle("Shrimp", 90, 6, 1.4, jump=True, near=(0.7, -0.7)),
                  pyramid("Onigiri", 130, 3, 3, near=(-0.7, 0.7)),
                  stroke("TeaCup", 110, 3, 3, gap=0.25, near=(0.7, 0.7)),
                  grid("SoyBottle", 240, 1, 3, gap=0.8, near=(0, -0.85)),
                  grid("Bowl", 150, 1, 3, gap=0.6, near=(0, 0.85))],
              data_json([("Onigiri", 8), ("SoyBottle", 3), ("Bowl", 2)]),
              place("street", "#C8A27A", "#6D4C41", "#1A2340"))
    # 9. Spinning plates: four lazy susans turning both ways, soy stacks between them.
    L[9] = (6, [stroke("Edamame", 80, 5, 5, gap=0.3, at=O),
                circle("Nigiri", 80, 6, 1.6, rotateTowardsCenter=True, spin_speed=30, near=(-0.7, -0.7)),
                circle("Shrimp", 80, 6, 1.6, rotateTowardsCenter=True, spin_speed=-30, near=(0.7, -0.7)),
                circle("Tamago", 110, 6, 1.6, level=3, scale=3.0, spin_speed=25, near=(-0.7, 0.7)),
                circle("TeaCup", 140, 6, 1.7, spin_speed=-25, near=(0.7, 0.7)),
                column("SoyBottle", 180, 3, name="SoyS", near=(0, -0.8)),
                column("SoyBottle", 180, 3, name="SoyN", near=(0, 0.8)),
                grid("Bowl", 200, 2, 1, gap=0.5, near=(0.85, 0))],
            data_json([("Nigiri", 5), ("TeaCup", 5), ("Bowl", 2)]),
            place("park", "#1E88E5", "#FFFFFF", "#CDEBFF", cloth="#FFFFFF", ground="#7CB342"))
    # 10. The garden market: a train of tea cups circles the centre, bowls at the stalls.
    L[10] = (6.5, [circle("Maki", 50, 12, 2.0, at=O),
                   ring_train("TeaCup", 150, 4.3, 10, 2.4),
                   grid("Edamame", 60, 4, 4, gap=0.2, near=(-0.75, -0.75)),
                   grid("Nigiri", 100, 3, 3, gap=0.3, near=(0.75, -0.75)),
                   pyramid("Onigiri", 150, 3, 3, near=(-0.75, 0.75)),
                   grid("SoyBottle", 320, 2, 2, gap=0.6, near=(0.75, 0.75)),
                   grid("Bowl", 200, 2, 1, gap=0.5, near=(0.85, 0)),
                   grid("Bowl", 200, 2, 1, gap=0.5, name="Bowl2", near=(-0.85, 0))],
               data_json([("TeaCup", 7), ("SoyBottle", 3), ("Bowl", 3)]),
               place("garden", "#D7B98E", "#8D6E63", "#E8F5E9"))
    # 11. Chopstick lanes in a big kitchen: long rows to eat through, lanterns at the end.
    L[11] = (7, [stroke("Maki", 60, 5, 5, gap=0.4, at=O),
                 circle("Edamame", 70, 22, 4.3, at=O, rotateTowardsCenter=True),
                 grid("Chopsticks", 120, 2, 5, gap=0.3, near=(-0.6, -0.8)),
                 grid("Chopsticks", 120, 2, 5, gap=0.3, name="Chopsticks2", near=(0.6, 0.8)),
                 grid("Nigiri", 110, 3, 4, gap=0.3, near=(0.75, -0.75)),
                 pyramid("Tamago", 140, 3, 3, level=3, scale=3.0, near=(-0.75, 0.75)),
                 column("SoyBottle", 160, 3, name="SoyS", near=(0.1, -0.85)),
                 column("SoyBottle", 160, 3, name="SoyN", near=(-0.1, 0.85)),
                 grid("Bowl", 300, 3, 1, gap=0.5, near=(0.85, 0)),
                 grid("Lantern", 500, 2, 1, gap=0.6, near=(-0.85, 0))],
             data_json([("Chopsticks", 10), ("Bowl", 3), ("Lantern", 1)]),
             place("kitchen", "#B0BEC5", "#546E7A", "#E1F5FE", food="#66BB6A"))
    # 12. A field of pyramids at the night market: every size stacked, each one a climb.
    L[12] = (7, [circle("Maki", 50, 12, 2.0, at=O),
                 pyramid("Edamame", 60, 4, 4, near=(-0.75, -0.75)),
                 pyramid("Nigiri", 90, 3, 4, near=(0.75, -0.75)),
                 pyramid("Tamago", 120, 3, 3, level=3, scale=3.0, near=(-0.75, 0.75)),
                 pyramid("TeaCup", 160, 3, 3, near=(0.75, 0.75)),
                 pyramid("SoyBottle", 300, 2, 2, near=(0, -0.8)),
                 pyramid("Bowl", 360, 2, 2, near=(0, 0.8)),
                 pyramid("Onigiri", 150, 2, 3, near=(-0.85, 0)),
                 grid("Lantern", 450, 2, 1, gap=0.6, near=(0.85, 0))],
             data_json([("TeaCup", 8), ("Bowl", 4), ("Lantern", 2)]),
             place("street", "#8D6E63", "#4E342E", "#241B3A", cloth="#1565C0"))
    # 13. Two islands in a tatami hall, each with its own train going round it.
    L[13] = (8, [circle("Edamame", 50, 14, 2.2, at=O),
                 ring_train("Shrimp", 120, 4.4, 10, 2.6, name="ShrimpTrain"),
                 grid("Maki", 50, 3, 4, gap=0.2, near=(-0.45, -0.75)),
                 grid("Nigiri", 110, 3, 3, gap=0.3, near=(0.45, -0.75)),
                 pyramid("Onigiri", 150, 3, 3, near=(-0.75, 0.6)),
                 stroke("TeaCup", 160, 3, 4, gap=0.3, near=(0.75, 0.6)),
                 column("SoyBottle", 180, 3, name="SoyA", near=(-0.85, -0.2)),
                 column("SoyBottle", 180, 3, name="SoyB", near=(0.85, -0.2)),
                 grid("Bowl", 300, 1, 3, gap=0.5, near=(0, 0.85)),
                 grid("Lantern", 500, 1, 2, gap=0.6, near=(0, -0.9))],
             data_json([("Shrimp", 6), ("SoyBottle", 4), ("Lantern", 2)]),
             place("tatami", "#C9A66B", "#6D4C41", "#FFF8E1", cloth="#2E7D32"))
    # 14. The pond ring: everything stands in rings round the pond where the slime starts.
    L[14] = (8, [circle("Maki", 45, 12, 2.0, at=O),
                 circle("Edamame", 55, 22, 3.3, at=O, rotateTowardsCenter=True),
                 circle("Nigiri", 200, 20, 5.3, at=O, rotateTowardsCenter=True),
                 circle("TeaCup", 260, 18, 7.4, at=O),
                 circle("SoyBottle", 500, 16, 9.5, at=O),
                 column("Bowl", 200, 2, name="BowlA", near=(-0.9, -0.9)),
                 column("Bowl", 200, 2, name="BowlB", near=(0.9, 0.9)),
                 grid("Lantern", 500, 1, 1, near=(-0.9, 0.9)),
                 grid("Lantern", 500, 1, 1, name="Lantern2", near=(0.9, -0.9))],
             data_json([("Nigiri", 12), ("SoyBottle", 6), ("Lantern", 2)]),
             place("garden", "#80CBC4", "#4DB6AC", "#E0F2F1", counter="#A1887F"))
    # 15. Lantern alley: single lanterns stand at the far ends of the street, shrimp turn on two
    # trays, a belt of bowls runs round the first bites; tables reward the grown slime.
    L[15] = (8.5, [circle("Edamame", 15, 6, 2.0, at=O),
                   grid("Maki", 50, 2, 4, gap=0.3, near=(0, 1.5)),
                   ring_train("Bowl", 300, 5.6, 4, 8.0, name="BowlTrain"),
                   grid("Lantern", 160, 1, 1, name="LanternA", near=(-1.9, -1.9)),
                   grid("Lantern", 160, 1, 1, name="LanternB", near=(1.9, -1.9)),
                   grid("Lantern", 160, 1, 1, name="LanternC", near=(-1.9, 1.9)),
                   grid("Lantern", 160, 1, 1, name="LanternD", near=(1.9, 1.9)),
                   grid("Edamame", 60, 2, 5, gap=0.2, near=(0, -1.5)),
                   circle("Shrimp", 150, 6, 1.6, rotateTowardsCenter=True, spin_speed=70, near=(-1.2, 1.2)),
                   circle("Shrimp", 150, 6, 1.6, rotateTowardsCenter=True, spin_speed=-70, name="Shrimp2", near=(1.2, -1.2)),
                   grid("Nigiri", 150, 3, 3, gap=0.3, near=(1.2, 1.2)),
                   grid("TeaCup", 300, 2, 3, gap=0.3, near=(-1.2, -1.2)),
                   grid("Table", 350, 1, 1, near=(0.4, 1.9)),
                   grid("Table", 350, 1, 1, name="Table2", near=(-0.4, -1.9))],
               data_json([("Lantern", 4), ("Bowl", 4), ("Shrimp", 12)]),
               place("street", "#A1887F", "#5D4037", "#1B1F3B"))
    # 16. The banquet: long tables down a tatami hall, onigiri going round the slime on
    # a belt, food laid out between the tables; the two bowls it asks for wait in far corners.
    L[16] = (9, [circle("Edamame", 50, 14, 2.2, at=O),
                 grid("Table", 1400, 4, 1, gap=1.2, near=(-0.75, 0)),
                 grid("Table", 1400, 4, 1, gap=1.2, name="Table2", near=(0.75, 0)),
                 grid("Maki", 60, 2, 8, gap=0.2, near=(0, -0.8)),
                 grid("Nigiri", 120, 2, 6, gap=0.3, near=(0, 0.8)),
                 pyramid("Tamago", 140, 3, 3, level=3, scale=3.0, near=(-0.3, -0.45)),
                 ring_train("Onigiri", 150, 4.4, 9, 2.6, name="OnigiriTrain"),
                 grid("SoyBottle", 320, 1, 4, gap=0.6, near=(0, 0.5)),
                 grid("Bowl", 800, 1, 1, name="BowlA", near=(-1.9, -1.9)),
                 grid("Bowl", 800, 1, 1, name="BowlB", near=(1.9, 1.9)),
                 grid("Lantern", 800, 2, 1, gap=0.6, near=(0.35, 0.3))],
             data_json([("Onigiri", 8), ("Bowl", 2), ("Table", 2)]),
             place("tatami", "#D7B98E", "#7B3F2A", "#FFF3E0", cloth="#6A1B9A"))
    # 17. Twin trains at the bar: two belts running opposite ways, towers in the corners and
    # the two lanterns at opposite ends of the bar.
    L[17] = (9, [circle("Maki", 45, 12, 2.0, at=O),
                 ring_train("Nigiri", 140, 4.2, 12, 2.0),
                 ring_train("TeaCup", 200, 7.6, 14, 3.0, name="TeaTrain", reverse=True),
                 grid("Edamame", 60, 3, 3, gap=0.2, near=(-0.8, -0.8)),
                 column("SoyBottle", 160, 4, name="TowerA", near=(0.85, -0.85)),
                 column("SoyBottle", 160, 4, name="TowerB", near=(-0.85, 0.85)),
                 pyramid("Bowl", 400, 2, 2, near=(0.8, 0.8)),
                 grid("Lantern", 900, 1, 1, name="LanternA", near=(-1.9, -1.9)),
                 grid("Lantern", 900, 1, 1, name="LanternB", near=(1.9, 1.9)),
                 grid("Table", 700, 1, 1, near=(0, 0.9))],
             data_json([("Nigiri", 12), ("TeaCup", 13), ("Lantern", 2)]),
             place("counter", "#F0D9B5", "#8D5A3B", "#F5E6CC", cloth="#AD1457"))
    # 18. Towers and pyramids in a restaurant kitchen: tall stacks everywhere, and a lantern in
    # each far corner, all four needed.
    L[18] = (9.5, [stroke("Maki", 50, 5, 5, gap=0.3, at=O),
                   column("Tamago", 60, 4, name="TamagoA", near=(-0.4, -0.4)),
                   column("Tamago", 60, 4, name="TamagoB", near=(0.4, 0.4)),
                   column("Nigiri", 60, 4, name="NigiriA", near=(0.4, -0.4)),
                   column("Nigiri", 60, 4, name="NigiriB", near=(-0.4, 0.4)),
                   pyramid("Edamame", 60, 4, 4, near=(-0.8, -0.8)),
                   pyramid("TeaCup", 170, 3, 3, near=(0.8, -0.8)),
                   pyramid("Onigiri", 170, 3, 3, near=(-0.8, 0.8)),
                   column("SoyBottle", 200, 4, name="SoyA", near=(0, -0.8)),
                   column("SoyBottle", 200, 4, name="SoyB", near=(0, 0.8)),
                   pyramid("Bowl", 400, 2, 2, near=(0.8, 0.8)),
                   grid("Lantern", 600, 1, 1, name="LanternA", near=(-1.9, -1.9)),
                   grid("Lantern", 600, 1, 1, name="LanternB", near=(1.9, -1.9)),
                   grid("Lantern", 600, 1, 1, name="LanternC", near=(-1.9, 1.9)),
                   grid("Lantern", 600, 1, 1, name="LanternD", near=(1.9, 1.9)),
                   grid("Table", 800, 1, 1, near=(0.6, 0.3))],
               data_json([("SoyBottle", 6), ("Onigiri", 8), ("Lantern", 4)]),
               place("kitchen", "#CFD8DC", "#455A64", "#ECEFF1", cloth="#8D6E63"))
    # 19. The grand garden hall: spinning plates, a train, towers and the biggest tables.
    L[19] = (10, [circle("Edamame", 60, 14, 2.2, at=O),
                  ring_train("Chopsticks", 150, 6.0, 9, 3.6),
                  circle("Maki", 60, 10, 1.8, spin_speed=30, near=(-0.7, -0.75)),
                  circle("Nigiri", 110, 10, 1.9, rotateTowardsCenter=True, spin_speed=-30, near=(0.7, -0.75)),
                  pyramid("Tamago", 140, 3, 3, level=3, scale=3.0, near=(-0.75, 0.7)),
                  stroke("TeaCup", 180, 3, 4, gap=0.3, near=(0.75, 0.7)),
                  column("SoyBottle", 200, 4, name="SoyA", near=(-0.3, -0.5)),
                  column("SoyBottle", 200, 4, name="SoyB", near=(0.3, 0.5)),
                  grid("Bowl", 450, 2, 2, gap=0.5, near=(0, -0.85)),
                  grid("Lantern", 650, 1, 3, gap=0.6, near=(0, 0.85)),
                  grid("Table", 1500, 2, 1, gap=1.0, near=(-0.9, 0)),
                  grid("Table", 1500, 2, 1, gap=1.0, name="Table2", near=(0.9, 0))],
              data_json([("SoyBottle", 6), ("Lantern", 3), ("Table", 3)]),
              place("garden", "#BCAAA4", "#6D4C41", "#E8F5E9", cloth="#558B2F"))
    # 20. Bonus: the feast. A minute against the clock at a street stall where the cooks keep
    # serving: the table is heaped at the start, and every twelve seconds of play a new course
    # drops in, bigger each time, so that even the quickest eater still has food at the end.
    L[20] = (7, [circle("Maki", 60, 12, 2.0, at=O),
                 circle("Edamame", 60, 22, 3.3, at=O),
                 grid("Nigiri", 120, 4, 4, gap=0.2, near=(-0.75, -0.75)),
                 grid("Tamago", 120, 4, 4, gap=0.2, near=(0.75, -0.75)),
                 pyramid("Onigiri", 160, 3, 3, near=(-0.75, 0.75)),
                 pyramid("TeaCup", 160, 3, 3, near=(0.75, 0.75)),
                 grid("Shrimp", 120, 2, 5, gap=0.2, near=(0, -0.85)),
                 grid("SoyBottle", 300, 1, 4, gap=0.5, near=(0, 0.85)),
                 grid("Bowl", 300, 2, 1, gap=0.5, near=(-0.9, 0)),
                 grid("Bowl", 300, 2, 1, gap=0.5, name="Bowl2", near=(0.9, 0)),
                 # Then the cooks keep serving: courses that drop in a dish at a time, the small
                 # ones from the first seconds, the big ones once the slime has grown, the last
                 # dishes landing just before the minute is up.
                 grid("Maki", 60, 4, 5, gap=0.2, name="ServedMaki", near=(0.9, -0.5), arrive=(4, 40)),
                 grid("Edamame", 60, 5, 6, gap=0.2, name="ServedEdamame", near=(-0.6, 0.9), arrive=(6, 53)),
                 grid("Tamago", 80, 4, 5, gap=0.2, name="ServedTamago", near=(0.6, -0.9), arrive=(12, 47)),
                 grid("Chopsticks", 120, 3, 4, gap=0.3, name="ServedChopsticks", near=(-0.4, -0.9), arrive=(8, 44)),
                 grid("Nigiri", 100, 4, 4, gap=0.2, name="ServedNigiri", near=(0.4, 0.9), arrive=(10, 48)),
                 grid("SoyBottle", 200, 2, 4, gap=0.4, name="ServedSoy", near=(-0.9, 0.5), arrive=(16, 42)),
                 grid("Lantern", 400, 2, 2, gap=0.6, name="ServedLanterns", near=(0.9, 0.5), arrive=(22, 37)),
                 grid("Table", 600, 1, 3, gap=0.8, name="ServedTables", near=(-0.9, -0.5), arrive=(28, 31))],
             data_json([], bonus=True, seconds=60),
             place("street", "#FFCC80", "#E65100", "#2A1B3D", cloth="#F9A825"))
    return L


# Countdowns of the normal levels, by level: their one home, written by the calibration tool
# (tools/calibrate/calibrate_levels.py --apply). A normal level missing there stops the generator.
TIMES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "level_times.json")


# Coin rewards (one, two, three stars) by level, proposed from whole playthroughs so that coins
# per minute do not fall as levels get harder (tools/calibrate/playthroughs.py --rewards --apply);
# a level missing there keeps the rewards written in levels().
REWARDS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "level_rewards.json")


def calibrated_rewards():
    if not os.path.exists(REWARDS):
        return {}
    with open(REWARDS) as f:
        return {int(k): [int(x) for x in v] for k, v in json.load(f).items()}


def calibrated_times():
    if not os.path.exists(TIMES):
        return {}
    with open(TIMES) as f:
        return {int(k): int(v) for k, v in json.load(f).items()}


def main():
    global OUT
    OUT = content.output(__doc__)
    times = calibrated_times()
    rewards = calibrated_rewards()
    write_items()
    for n, (floor_scale, specs, data, where) in levels().items():
        while True:  # a floor too small for its groups grows by half a step until they fit
            try:
                gens, floor_scale = layout(n, floor_scale, specs)
                break
            except NoRoom as e:
                print(e)
                floor_scale += 0.5
        print("level %2d: floor %4.1f, %3d items, slime reaches level %d" %
              (n, floor_scale, sum(item_count(sp) for sp in specs), reach(specs)))
        if not data["bonusLevel"]:
            if n not in times:
                raise SystemExit("level %d has no countdown in %s (run tools/calibrate/calibrate_levels.py --apply)" % (n, TIMES))
            data["levelTimeInSeconds"] = times[n]
        if n in rewards and not data["bonusLevel"]:
            data["coinRewardsByStars"] = rewards[n]
        placed = {}
        for sp in specs:
            placed[sp["item"]] = placed.get(sp["item"], 0) + item_count(sp)
        for t in data["targets"]:
            if t["requiredAmount"] > placed.get(t["collectibleName"], 0):
                raise SystemExit("level %d asks for %d %s and places %d" % (n, t["requiredAmount"], t["collectibleName"],
                                                                        placed.get(t["collectibleName"], 0)))
        write("Levels/Level%d.json" % n, level_json(n, floor_scale, gens, where))
        data["place"] = where["theme"]  # the journey map groups the levels by it
        write("LevelData/Level%d.json" % n, data)
    write("Album/Album.json", album_json(levels()))


# ---- album -------------------------------------------------------------------------------
ALBUM_COINS_PER_ENTRY = 10  # a page pays 10 coins for each kind on it, once, when all are found


def album_json(table):
    """The album's pages: one per place, in the order the journey reaches them, each listing its
    levels and the kinds of item laid out in them (smallest first, as SUSHI lists them)."""
    pages = {}
    for n, (_, specs, _, where) in sorted(table.items()):
        page = pages.setdefault(where["theme"], {"place": where["theme"], "levels": [], "items": set()})
        page["levels"].append(n)
        page["items"].update(sp["item"] for sp in specs)
    out = []
    for page in pages.values():
        items = sorted(page["items"], key=list(SUSHI).index)
        out.append({"place": page["place"], "levels": page["levels"], "items": items,
                    "reward": ALBUM_COINS_PER_ENTRY * len(items)})
    return {"type": "AlbumData", "pack": "Sushi", "pages": out}


if __name__ == "__main__":
    main()
