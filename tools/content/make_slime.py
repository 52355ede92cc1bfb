#!/usr/bin/env python3
"""Writes the slime's authored content: the eight skin templates, the animator controller
and its state clips, the slime template and the pooled effect templates.

    python3 tools/content/make_slime.py [--out DIR]        (DIR defaults to assets/)

Everything is plain JSON under assets/; edit the tables here and run it again."""
import content


# ---- animation clips ---------------------------------------------------------------------
def track(prop, keys, smooth=True):
    return {"property": prop, "ease": "smooth" if smooth else "linear",
            "keys": [{"t": t, "v": v} for t, v in keys]}


CLIPS = {
    # Breathing at rest: a slow squash and a gentle wobble.
    "Idle": (1.6, True, [track("float:squash", [(0, 0.03), (0.8, 0.10), (1.6, 0.03)]),
                         track("float:wobble", [(0, 0.01), (1.6, 0.01)])]),
    # Hopping along: squash on landing, stretch forward in the air.
    "Move": (0.4, True, [track("float:squash", [(0, 0.20), (0.12, 0.0), (0.3, 0.0), (0.4, 0.20)]),
                         track("float:stretch", [(0, 0.0), (0.15, 0.22), (0.3, 0.05), (0.4, 0.0)]),
                         track("position", [(0, [0, 0, 0]), (0.2, [0, 0.12, 0]), (0.4, [0, 0, 0])])]),
    # Magnet: a swelling pulse, wide open.
    "Magnet": (0.8, True, [track("scale", [(0, 1.0), (0.4, 1.08), (0.8, 1.0)]),
                           track("float:stretch", [(0, 0.05), (0.4, 0.15), (0.8, 0.05)]),
                           track("float:wobble", [(0, 0.03), (0.8, 0.03)])]),
    # Struggling: shaking sideways, strained.
    "Struggle": (0.3, False, [track("rotation", [(0, [0, 0, 0]), (0.075, [0, 0, 9]), (0.15, [0, 0, 0]),
                                                 (0.225, [0, 0, -9]), (0.3, [0, 0, 0])]),
                              track("float:squash", [(0, 0.25), (0.3, 0.1)]),
                              track("float:wobble", [(0, 0.06), (0.3, 0.02)])]),
    # Gulps: a wide squash (from the side) or a tall stretch (from below).
    "Eat": (0.35, False, [track("scale", [(0, [1, 1, 1]), (0.1, [1.18, 0.82, 1.18]), (0.35, [1, 1, 1])]),
                          track("float:wobble", [(0, 0.07), (0.35, 0.02)])]),
    "EatVert": (0.35, False, [track("scale", [(0, [1, 1, 1]), (0.1, [0.86, 1.2, 0.86]), (0.35, [1, 1, 1])]),
                              track("float:stretch", [(0, 0.0), (0.1, 0.2), (0.35, 0.0)])]),
    # Celebration: two happy hops and a spin.
    "Win": (1.2, False, [track("position", [(0, [0, 0, 0]), (0.25, [0, 0.8, 0]), (0.5, [0, 0, 0]),
                                            (0.75, [0, 0.6, 0]), (1.0, [0, 0, 0])]),
                         track("rotation", [(0, [0, 0, 0]), (0.5, [0, 180, 0]), (1.0, [0, 360, 0])], False),
                         track("float:squash", [(0, 0.3), (0.2, 0.0), (0.5, 0.3), (0.7, 0.0), (1.0, 0.25), (1.2, 0.05)])]),
    # Defeat: melting into a sad puddle.
    "Lose": (1.0, False, [track("float:squash", [(0, 0.05), (1.0, 0.55)]),
                          track("scale", [(0, [1, 1, 1]), (1.0, [1.1, 0.9, 1.1])]),
                          track("float:wobble", [(0, 0.05), (1.0, 0.0)])]),
}

STATES = [  # state name, clip, loop
    ("SlimeIdle", "Idle", True), ("SlimeMove", "Move", True), ("Slime1_MagnetAnim", "Magnet", True),
    ("SlimeStruggle", "Struggle", False), ("Slime1_EatLooped", "Eat", False),
    ("Slime1_EatVertLooped", "EatVert", False), ("Win", "Win", False), ("Lose", "Lose", False),
]


def controller():
    transitions = [
        {"from": "Any", "to": "Win", "conditions": [{"parameter": "Win", "mode": "if"}]},
        {"from": "Any", "to": "Lose", "conditions": [{"parameter": "Lose", "mode": "if"}]},
    ]
    # One-shot states hand back to what the slime is doing when they end.
    for state in ("SlimeStruggle", "Slime1_EatLooped", "Slime1_EatVertLooped"):
        transitions += [
            {"from": state, "to": "Slime1_MagnetAnim", "exitTime": 1.0,
             "conditions": [{"parameter": "Magnet", "mode": "if"}]},
            {"from": state, "to": "SlimeMove", "exitTime": 1.0, "conditions": [{"parameter": "Move", "mode": "if"}]},
            {"from": state, "to": "SlimeIdle", "exitTime": 1.0, "conditions": [{"parameter": "Move", "mode": "ifNot"}]},
        ]
    return {
        "defaultState": "SlimeIdle",
        "parameters": [{"name": n, "type": t} for n, t in
                       [("Move", "bool"), ("Magnet", "bool"), ("Win", "trigger"), ("Lose", "trigger"),
                        ("squash", "float"), ("stretch", "float"), ("wobble", "float")]],
        "states": [{"name": s, "clip": "Gameplay/Slime/Clips/%s.json" % c, "loop": loop, "speed": 1}
                   for s, c, loop in STATES],
        "transitions": transitions,
    }


# ---- skins ---------------------------------------------------------------------------------
def shape(name, primitive, color, pos, scale, rot=(0, 0, 0), gloss=0.6, rim=0.3, silhouette=0.0):
    renderer = {"type": "MeshRenderer", "castShadows": False}
    if silhouette:
        renderer["silhouette"] = silhouette
    return {"name": name, "transform": {"position": list(pos), "rotation": list(rot), "scale": scale},
            "components": [{"type": "MeshFilter"}, renderer,
                           {"type": "Shape", "primitive": primitive, "color": color,
                            "glossiness": gloss, "rimStrength": rim}]}


def group(name, pos, rot, children):
    return {"name": name, "transform": {"position": list(pos), "rotation": list(rot)}, "children": children}


# The face sits on the upper front of the body, tilted up toward the play camera (which looks
# down at 50 degrees): on the unit blob (centre 0.5 up, radius 0.5) about 42 degrees above the
# equator (the eyes; the mouth lower). Face parts also draw as silhouettes, so a hidden slime still shows its face.
FACE_TILT = -42
SEE_THROUGH = 0.95


def eyes(style):
    white, pupil = "#FFFFFF", "#1E1A2E"
    out = []
    for side, x in (("Left", -0.17), ("Right", 0.17)):
        if style == "sleepy":
            parts = [shape("Lid", "Capsule", pupil, (0, 0, 0.02), [0.04, 0.085, 0.04], (0, 0, 90),
                           silhouette=SEE_THROUGH)]
        else:
            size = 0.24 if style != "big" else 0.29
            parts = [shape("White", "Sphere", white, (0, 0, 0), [size, size * 1.15, size * 0.5], gloss=0.9),
                     shape("Pupil", "Sphere", pupil, (-x * 0.08, -0.012, size * 0.2),
                           [size * 0.52, size * 0.62, size * 0.3], gloss=1.0, silhouette=SEE_THROUGH),
                     shape("Shine", "Sphere", white, (0.025, 0.03, size * 0.3), [0.045, 0.045, 0.02])]
        out.append(group("Eye" + side, (x, 0.83, 0.32), (FACE_TILT, 0, 0), parts))
    # A small open smile with a tongue; it opens wide on a bite.
    out.append(group("Smile", (0, 0.665, 0.465), (-22, 0, 0), [
        shape("Mouth", "Sphere", "#4A1426", (0, 0, 0), [0.2, 0.08, 0.05], gloss=0.2, silhouette=SEE_THROUGH),
        shape("Tongue", "Sphere", "#FF7A93", (0, -0.016, 0.014), [0.1, 0.034, 0.03], gloss=0.4)]))
    return out


ACCESSORIES = {
    "leaf": [shape("Stem", "Cylinder", "#6B4A2B", (0, 1.02, 0), [0.04, 0.08, 0.04]),
             shape("Leaf", "Sphere", "#3DBA4E", (0.1, 1.08, 0), [0.22, 0.05, 0.12], (0, 0, 25))],
    "bow": [shape("BowLeft", "Cone", "#FF5C8A", (-0.1, 0.98, 0.05), [0.16, 0.14, 0.1], (0, 0, 90)),
            shape("BowRight", "Cone", "#FF5C8A", (0.1, 0.98, 0.05), [0.16, 0.14, 0.1], (0, 0, -90)),
            shape("BowKnot", "Sphere", "#E0406E", (0, 0.98, 0.05), [0.08, 0.08, 0.08])],
    "horns": [shape("HornLeft", "Cone", "#FFF4D6", (-0.2, 0.95, 0), [0.1, 0.2, 0.1], (0, 0, 20)),
              shape("HornRight", "Cone", "#FFF4D6", (0.2, 0.95, 0), [0.1, 0.2, 0.1], (0, 0, -20))],
    "crown": [shape("Crown", "Cylinder", "#FFD23F", (0, 1.0, 0), [0.3, 0.06, 0.3], gloss=1.0)] +
             [shape("CrownTip%d" % i, "Cone", "#FFD23F", (0.13 * dx, 1.08, 0.13 * dz), [0.07, 0.1, 0.07], gloss=1.0)
              for i, (dx, dz) in enumerate([(1, 0), (-1, 0), (0, 1), (0, -1)])],
    "antenna": [shape("Antenna", "Cylinder", "#2E2E48", (0, 1.08, 0), [0.025, 0.12, 0.025]),
                shape("AntennaBall", "Sphere", "#FF6B3D", (0, 1.22, 0), [0.09, 0.09, 0.09], gloss=1.0)],
    "cap": [shape("Cap", "Sphere", "#3D6BFF", (0, 0.93, -0.02), [0.5, 0.2, 0.5]),
            shape("Visor", "Cylinder", "#3D6BFF", (0, 0.9, 0.25), [0.3, 0.02, 0.22])],
    "flower": [shape("Petal%d" % i, "Sphere", "#FFFFFF", (0.22 + 0.06 * dx, 0.98, 0.06 * dz), [0.08, 0.04, 0.08])
               for i, (dx, dz) in enumerate([(1, 0), (-1, 0), (0, 1), (0, -1)])] +
              [shape("FlowerHeart", "Sphere", "#FFD23F", (0.22, 1.0, 0), [0.07, 0.05, 0.07])],
    "tophat": [shape("HatBrim", "Cylinder", "#26222E", (0, 0.98, 0), [0.36, 0.015, 0.36]),
               shape("HatTop", "Cylinder", "#26222E", (0, 1.1, 0), [0.22, 0.12, 0.22]),
               shape("HatBand", "Cylinder", "#E0406E", (0, 1.02, 0), [0.225, 0.02, 0.225])],
}

# number: (name, base colour, emission, glossiness, rim, eyes, accessory)
SKINS = {
    1: ("Lime", "#7BD957", "#0A1A05", 0.85, 0.55, "round", "leaf"),
    2: ("Bubblegum", "#FF8FC8", "#1A0812", 0.9, 0.6, "big", "bow"),
    3: ("Lava", "#FF6A3D", "#401005", 0.7, 0.5, "round", "horns"),
    4: ("Aqua", "#4FC3F7", "#04121A", 0.9, 0.65, "round", "antenna"),
    5: ("Royal", "#9C6BFF", "#0E0520", 0.95, 0.6, "big", "crown"),
    6: ("Sunny", "#FFD23F", "#1A1402", 0.8, 0.5, "round", "cap"),
    7: ("Minty", "#5EE6C0", "#03140F", 0.85, 0.6, "sleepy", "flower"),
    8: ("Midnight", "#3A3F7A", "#0A0C26", 1.0, 0.8, "big", "tophat"),
}


def hex_to_rgba(h):
    h = h.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255.0, 4) for i in (0, 2, 4)] + [1.0]


def skin(number):
    name, base, emission, gloss, rim, eye_style, accessory = SKINS[number]
    return {
        "name": "Slime_%d" % number,
        "components": [
            {"type": "Slime", "color": hex_to_rgba(base), "emissionColor": hex_to_rgba(emission)},
            {"type": "Animator", "controller": "Gameplay/Slime/SlimeController.json"},
        ],
        "children": [{
            "name": "Body",
            "components": [
                {"type": "SkinnedMeshRenderer"},
                {"type": "SlimeBody", "color": hex_to_rgba(base), "emissionColor": hex_to_rgba(emission),
                 "glossiness": gloss, "rimStrength": rim},
            ],
            "children": eyes(eye_style) + ACCESSORIES[accessory],
        }],
    }


# ---- effects -----------------------------------------------------------------------------
def particles(**fields):
    base = {"type": "ParticleSystem", "looping": False, "playOnAwake": True, "rateOverTime": 0}
    base.update(fields)
    return base


LEVEL_UP = particles(duration=0.4, startLifetime=0.8, lifetimeRandomness=0.3, startSpeed=4.5, speedRandomness=0.4,
                     startSize=0.25, sizeRandomness=0.5, startColor=[1.0, 0.9, 0.35, 1], endColor=[1, 1, 1, 0],
                     endSize=0.2, gravityModifier=0.4, bursts=[{"time": 0, "count": 40}], direction=[0, 1, 0],
                     spreadAngle=70, shapeRadius=0.4)
LEVEL_COMPLETE = particles(duration=1.0, startLifetime=1.6, lifetimeRandomness=0.4, startSpeed=7, speedRandomness=0.5,
                           startSize=0.35, sizeRandomness=0.5, startColor=[1.0, 0.55, 0.75, 1], endColor=[0.6, 0.9, 1, 0],
                           endSize=0.5, gravityModifier=0.8, bursts=[{"time": 0, "count": 90}, {"time": 0.3, "count": 60}],
                           direction=[0, 1, 0], spreadAngle=55, shapeRadius=0.6)
SWEAT = particles(duration=0.5, looping=True, rateOverTime=14, startLifetime=0.5, startSpeed=2.2, speedRandomness=0.3,
                  startSize=0.1, sizeRandomness=0.4, startColor=[0.7, 0.9, 1.0, 0.95], endColor=[1, 1, 1, 0], endSize=0.6,
                  gravityModifier=1.0, direction=[0, 1, 0], spreadAngle=50, shapeRadius=0.35)
MAGNET_SWIRL = particles(duration=1.0, looping=True, rateOverTime=90, startLifetime=0.6, startSpeed=-3.8,
                         startSize=0.22, sizeRandomness=0.4, startColor=[0.35, 0.6, 1.0, 1.0], endColor=[1, 1, 1, 0.2],
                         endSize=0.25, direction=[0, 0, 1], spreadAngle=180, shapeRadius=2.3)


def child(name, pos=(0, 0, 0), components=(), children=(), active=True, tag=None, scale=None):
    c = {"name": name, "transform": {"position": list(pos)}, "components": list(components)}
    if scale is not None:
        c["transform"]["scale"] = scale
    if children:
        c["children"] = list(children)
    if not active:
        c["active"] = False
    if tag:
        c["tag"] = tag
    return c


def sound(name, clip, volume=1.0, pitch=1.0):
    return child(name, components=[{"type": "AudioSource", "clip": clip, "volume": volume, "pitch": pitch,
                                    "playOnAwake": False}])


def player():
    return {
        "name": "Player",
        "components": [
            # Kept on the floor plane by its constraints (no gravity, no vertical motion, no
            # tipping); drag 6 coasts it from full speed to a stop in about half a second.
            {"type": "Rigidbody", "mass": 1, "drag": 6, "angularDrag": 6, "useGravity": False, "constraints": 116},
            {"type": "SphereCollider", "radius": 0.5, "center": [0, 0.55, 0]},
            {"type": "Player", "movementSpeed": 5, "rotationSpeed": 10, "speedIncreaseCoefficient": 1,
             "trail": True, "trailSpawnRate": 0.1,
             "mouth": {"path": "Mouth"}, "slobber": {"path": "Slobber"}, "magnet": {"path": "Magnet"},
             "levelUpVfx": {"path": "LevelUpVfx"}, "slimeContainer": {"path": "SlimeContainer"},
             "struggleSweating": {"path": "StruggleSweating"}, "levelUpSound": {"path": "Sounds/LevelUp"},
             "winSound": {"path": "Sounds/Win"},
             "movementSound": [{"path": "Sounds/Move1"}, {"path": "Sounds/Move2"}, {"path": "Sounds/Move3"}],
             "levelCompleteVfx": {"path": "LevelCompleteVfx"}},
        ],
        "children": [
            # The worn skin: turned to the camera, blinking, biting and wincing.
            child("SlimeContainer", components=[{"type": "SlimeFace"}]),
            child("Mouth", (0, 0.5, 0.15)),
            child("Slobber", (0, 0.3, 0.5)),
            # The catching trigger at the mouth, a little larger than the body so it touches first.
            child("Catcher", tag="Player", components=[
                {"type": "SphereCollider", "isTrigger": True, "radius": 0.62, "center": [0, 0.55, 0.08]}]),
            # Shown while the Magnet runs: catches from afar and swirls.
            child("Magnet", active=False, tag="Player", components=[
                {"type": "SphereCollider", "isTrigger": True, "radius": 2.6, "center": [0, 0.55, 0]}],
                children=[child("Swirl", (0, 0.4, 0), components=[MAGNET_SWIRL])]),
            child("Outline", components=[
                {"type": "SphereCollider", "isTrigger": True, "radius": 4.0, "center": [0, 0, 0]},
                {"type": "OutlineManager", "outlineWidth": 8, "triggerCollider": {"path": "Outline"}, "on": True}]),
            child("LevelUpVfx", (0, 0.5, 0), active=False, components=[LEVEL_UP, {"type": "ParticleAutoDisable"}]),
            child("LevelCompleteVfx", (0, 0.5, 0), active=False,
                  components=[LEVEL_COMPLETE, {"type": "ParticleAutoDisable"}]),
            child("StruggleSweating", (0, 1.0, 0), active=False, components=[SWEAT]),
            child("Sounds", children=[
                sound("Move1", "Sounds/Blop1", 0.5), sound("Move2", "Sounds/Blop2", 0.5),
                sound("Move3", "Sounds/Blop3", 0.5), sound("LevelUp", "Sounds/LevelUp"), sound("Win", "Sounds/Win")]),
            # Developer keys of the desktop build: R wipes progress and restarts, M runs the Magnet.
            child("DebugKeys", components=[{"type": "Debug"}]),
            child("PitchController", components=[
                {"type": "AudioSource", "clip": "Sounds/Swallow", "playOnAwake": False},
                {"type": "PitchController", "pitchIncrement": 0.1, "maxIterations": 7, "cooldownDuration": 0.1}]),
        ],
    }


def slime_part():
    # The blob's root is scaled to the slime's level; the drop itself is a small flattened bead.
    return {"name": "SlimePart", "active": False,
            "components": [{"type": "SlimePart", "meshRenderer": {"path": "Drop"}}],
            "children": [{"name": "Drop", "transform": {"position": [0, 0.04, 0], "scale": [0.3, 0.14, 0.3]},
                          "components": [{"type": "MeshFilter"}, {"type": "MeshRenderer", "castShadows": False},
                                         {"type": "Shape", "primitive": "Sphere", "color": [0.5, 0.9, 0.5, 1],
                                          "glossiness": 0.9, "rimStrength": 0.4}]}]}


def xp_popup():
    return {"name": "XpUi", "active": False, "components": [
        {"type": "RectTransform", "sizeDelta": [220, 80]},
        {"type": "Label", "text": "+0", "fontSize": 64, "color": "#FFE14D", "outlineColor": "#7A3A00",
         "outlineWidth": 7, "raycastTarget": False, "font": "Fonts/CherryBomb-Regular.otf"},
        {"type": "XpPopup", "text": {"path": "."}, "flyEase": "Linear", "fadeEase": "InCubic",
         "duration": 0.65, "yOffset": 130}]}


def main():
    write = content.output(__doc__).json
    for name, (length, loop, tracks) in CLIPS.items():
        write("Gameplay/Slime/Clips/%s.json" % name, {"name": name, "length": length, "loop": loop, "tracks": tracks})
    write("Gameplay/Slime/SlimeController.json", controller())
    for n in SKINS:
        write("CharacterSkins/Slime_%d.json" % n, skin(n))
    write("Gameplay/Player.json", player())
    write("Gameplay/Pools/SlimePart.json", slime_part())
    write("Gameplay/Pools/XpUi.json", xp_popup())


if __name__ == "__main__":
    main()
