"""UI building blocks shared by the screen generators: rectangles, nodes, rounded shapes and labels
in the template format the game loads. A `Style` holds the few numbers a screen family sets for
itself (its shadow colour and depth, its smallest best-fit font size); everything else is common.

Labels whose text is an entry of the English string table (assets/Strings/en.json) get that
entry's key, so the game shows them in the player's language; other texts (numbers, symbols,
samples that the game fills in) stay as they are.
"""
import json
import os

STRINGS_EN = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                          "assets", "Strings", "en.json")


def _keys_by_text():
    with open(STRINGS_EN, encoding="utf-8") as f:
        table = json.load(f)
    keys = {}
    for key, text in table.items():
        if isinstance(text, str) and "{" not in text:
            keys.setdefault(text, key)  # the first key of a text is its key
    return keys


KEYS = _keys_by_text()


def text_key(text):
    """The string-table key of an English text, or None."""
    return KEYS.get(text)


def rect(size=(100, 100), pos=(0, 0), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(inset=0):
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-2 * inset, -2 * inset]}


def node(name, rt, *components, children=(), active=True):
    n = {"name": name, "components": [rt, *components]}
    if not active:
        n["active"] = False
    if children:
        n["children"] = list(children)
    return n


class Style:
    def __init__(self, font, shadow, shape_shadow_offset, shape_shadow_size, label_shadow_offset, min_font_size):
        self.font = font
        self.shadow = shadow
        self.shape_shadow_offset = shape_shadow_offset
        self.shape_shadow_size = shape_shadow_size
        self.label_shadow_offset = label_shadow_offset
        self.min_font_size = min_font_size

    def shape(self, color, radius=40, circle=False, shadow=True, ray=False):
        img = {"type": "Image", "color": color, "raycastTarget": ray}
        img["shape"] = "Circle" if circle else "RoundedRect"
        if not circle:
            img["cornerRadius"] = radius
        if shadow:
            img.update(shadowColor=self.shadow, shadowOffset=[0, self.shape_shadow_offset],
                       shadowSize=self.shape_shadow_size)
        return img

    def label(self, text, size, color="#FFFFFF", font=None, outline=None, width=6, align="MiddleCenter",
              shadow=True):
        l = {"type": "Label", "text": text, "font": font or self.font, "fontSize": size, "color": color,
             "alignment": align, "raycastTarget": False, "bestFit": True, "minFontSize": self.min_font_size}
        if text_key(text):
            l["key"] = text_key(text)
        if outline:
            l.update(outlineColor=outline, outlineWidth=width)
        if shadow:
            l.update(shadowColor=[0, 0, 0, 0.25], shadowOffset=[0, self.label_shadow_offset])
        return l
