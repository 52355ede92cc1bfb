#!/usr/bin/env python3
"""Writes the skin shop's authored content: the screen (assets/UI/Screens/ShopPanel.json), the
grid cell (assets/Shop/ShopItemCell.json), the cell factory, the catalogue and one item per skin
(assets/Shop/...). The skin pictures come from the icon capture tool:
    python3 tools/content/regenerate.py skin_icons

Run from anywhere: python3 tools/content/make_shop.py [--out DIR]   (DIR defaults to assets/)
The output is committed; edit this script, not the JSON, and run it again.
"""
import content
import widgets

TITLE = "Fonts/CherryBomb-Regular.otf"
BODY = "Fonts/Quicksand-Bold.ttf"
SHADOW = [0.05, 0.02, 0.2, 0.35]
C = dict(sky="#3FA9F5", skyDark="#1E6FB0", green="#5BD44E", greenDark="#2E8F2A", pink="#FF5C8A",
         pinkDark="#B8325A", gold="#FFD23F", goldDark="#C98F12", white="#FFFFFF", ink="#3A2E5C",
         purple="#8E6BFF", purpleDark="#5536C4", night="#4B2FA8", nightDark="#2E1B72", lilac="#F1EBFF",
         grey="#B9B4C9", greyDark="#7E7894", red="#FF6B6B")

# Catalogue order; Aqua (the skin every player starts with) first. Prices against the coins a
# level pays from level 11 on (about 90 to 170 with two or three stars): the first skin is in
# reach when the shop opens, the last one about twenty-five levels of play.
# (asset name, skin, display name, price)
SKINS = [
    ("Aqua", "Fourth", "Aqua", 0),
    ("Lime", "First", "Lime", 300),
    ("Bubblegum", "Second", "Bubblegum", 500),
    ("Sunny", "Sixth", "Sunny", 750),
    ("Minty", "Seventh", "Minty", 1000),
    ("Lava", "Third", "Lava", 1500),
    ("Royal", "Fifth", "Royal", 2000),
    ("Midnight", "Eighth", "Midnight", 3000),
]
SKIN_NUMBER = dict(First=1, Second=2, Third=3, Fourth=4, Fifth=5, Sixth=6, Seventh=7, Eighth=8)


STYLE = widgets.Style(TITLE, SHADOW, shape_shadow_offset=-10, shape_shadow_size=20, label_shadow_offset=-4,
                      min_font_size=18)
rect, stretch, node = widgets.rect, widgets.stretch, widgets.node
shape, label = STYLE.shape, STYLE.label


def band(top, bottom, inset_x=0):
    """Full width (less inset_x each side) between `top` and `bottom` units from the top edge."""
    h = bottom - top
    return {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
            "anchoredPosition": [0, -top], "sizeDelta": [-2 * inset_x, h]}


def coin(name, size, pos=(0, 0)):
    return node(name, rect((size, size), pos), shape(C["gold"], circle=True, shadow=False),
                children=[node("Inner", stretch(size * 0.14), shape(C["goldDark"], circle=True, shadow=False)),
                          node("Face", stretch(size * 0.2), shape(C["gold"], circle=True, shadow=False)),
                          node("Mark", stretch(), label("$", int(size * 0.55), C["goldDark"], shadow=False))])


def lock_icon(size):
    """A padlock: shackle (ring) over a rounded body with a keyhole."""
    s = size
    return [node("Shackle", rect((s * 0.56, s * 0.56), (0, s * 0.16)), shape(C["white"], circle=True, shadow=False),
                 children=[node("Hole", stretch(s * 0.1), shape(C["night"], circle=True, shadow=False))]),
            node("Body", rect((s * 0.72, s * 0.5), (0, -s * 0.12)), shape(C["white"], s * 0.1, shadow=False),
                 children=[node("Keyhole", rect((s * 0.12, s * 0.2), (0, 0)), shape(C["night"], s * 0.06, shadow=False))])]


def pill_button(name, rt, color, dark, caption, size=80):
    h = rt["sizeDelta"][1]
    return node(name, rt, shape(color, h / 2, ray=True), {"type": "Button", "pressedScale": 0.94},
                children=[node("Caption", stretch(), label(caption, size, outline=dark, width=6))])


# ---- the grid cell -----------------------------------------------------------------------
def cell():
    lock = node("Lock", rect((70, 70), (-16, -16), (1, 1), pivot=(1, 1)), shape(C["night"], circle=True),
                children=lock_icon(60))
    price = node("Price", rect((170, 56), (0, 14), (0.5, 0), pivot=(0.5, 0)), shape(C["night"], 28, shadow=False),
                 {"type": "IntValueView", "text": {"path": "Price/Text"}},
                 children=[coin("Coin", 40, (-54, 0)),
                           node("Text", rect((110, 50), (20, 0)), label("0", 38, shadow=False))])
    worn = node("Worn", rect((150, 52), (0, 16), (0.5, 0), pivot=(0.5, 0)), shape(C["green"], 26, shadow=False),
                active=False, children=[node("Caption", stretch(), label("WORN", 34, outline=C["greenDark"], width=4))])
    face = node("Face", stretch(9), shape(C["lilac"], 30, shadow=False))
    picture = node("Picture", rect((170, 170), (0, 20)), {"type": "Image", "color": C["white"], "raycastTarget": False})
    comps = [rect((220, 250)), shape(C["lilac"], 38, ray=True),
             {"type": "ShopItemView", "standardColor": C["lilac"], "highlightColor": C["gold"],
              "contentImage": {"path": "Picture"}, "lockImage": {"path": "Lock"}, "priceView": {"path": "Price"},
              "selectionText": {"path": "Worn"}}]
    return {"name": "ShopItemCell", "components": comps, "children": [face, picture, lock, price, worn]}


# ---- the screen --------------------------------------------------------------------------
def shop_panel():
    # The wallet (the main screen's coin pill, which follows the coins by itself), the title and
    # the close button. The shop draws over the main screen's own wallet strip.
    wallet = {"template": "UI/Widgets/WalletStrip", "name": "Wallet",
              "components": [rect((300, 104), (0, 0), (0, 0.5), pivot=(0, 0.5))]}
    header = node("Header", band(30, 190, 40), children=[
        wallet,
        # Centred in the room between the wallet (300 wide) and the close button (120): on a tall
        # phone the screen is narrower in UI units and a centred title ran into the wallet.
        node("Title", rect((380, 140), (90, 0)), label("SHOP", 110, outline=C["nightDark"], width=9)),
        node("CloseButton", rect((120, 120), (0, 0), (1, 0.5), pivot=(1, 0.5)), shape(C["pink"], circle=True, ray=True),
             {"type": "Button", "pressedScale": 0.9},
             children=[node("Face", stretch(10), shape(C["pinkDark"], circle=True, shadow=False)),
                       node("Inner", stretch(16), shape(C["pink"], circle=True, shadow=False)),
                       node("Cross", stretch(), label("X", 64, outline=C["pinkDark"], width=5))]),
    ])
    stage = node("Stage", band(220, 1000, 40), shape(C["purple"], 70), children=[
        node("Glow", rect((760, 760), (0, 40)), shape("#FFFFFF22", circle=True, shadow=False)),
        node("Glow2", rect((520, 520), (0, 40)), shape("#FFFFFF1E", circle=True, shadow=False)),
        node("Preview", rect((760, 640), (0, 40)), {"type": "Image", "color": [1, 1, 1, 0], "raycastTarget": False},
             {"type": "SkinPreviewView"}),
        node("NameRibbon", rect((420, 90), (0, 30), (0.5, 0), pivot=(0.5, 0)), shape(C["white"], 48),
             children=[node("Name", stretch(6), label("", 60, C["ink"], shadow=False))]),
    ])
    buy = node("BuyButton", rect((520, 140), (0, -1090)), shape(C["green"], 70, ray=True),
               {"type": "Button", "pressedScale": 0.94},
               {"type": "BuyButton", "button": {"path": "Content/Actions/BuyButton"}, "text": {"path": "Content/Actions/BuyButton/Price"},
                "face": {"path": "Content/Actions/BuyButton"}, "lockColor": "#FFE0E0", "unlockColor": C["white"],
                "lockFaceColor": C["grey"], "unlockFaceColor": C["green"], "lockAnimationDuration": 0.4,
                "lockAnimationStrength": 24, "lockSound": "Sounds/Blop3"},
               active=False,
               children=[coin("Coin", 90, (-150, 0)),
                         node("Price", rect((300, 120), (50, 0)), label("0", 90, outline="#00000055", width=6))])
    select = pill_button("SelectButton", rect((520, 140), (0, -1090)), C["sky"], C["skyDark"], "SELECT", 84)
    select["active"] = False
    worn = node("SelectedBadge", rect((520, 140), (0, -1090)), shape(C["gold"], 70), active=False,
                children=[node("Caption", stretch(), label("WEARING", 80, outline=C["goldDark"], width=6))])
    for n in (buy, select, worn):  # placed from the top of the screen
        n["components"][0].update(anchorMin=[0.5, 1], anchorMax=[0.5, 1])
    actions = node("Actions", stretch(), children=[buy, select, worn])
    tab = node("SkinsTab", rect((260, 84), (60, -1215), (0, 1), pivot=(0, 0.5)), shape(C["gold"], 43, ray=True),
               {"type": "Button", "pressedScale": 0.95},
               {"type": "ShopCategoryButton", "button": {"path": "Content/SkinsTab"}, "image": {"path": "Content/SkinsTab"},
                "selectColor": C["gold"], "unselectColor": C["grey"]},
               children=[node("Caption", stretch(), label("SKINS", 52, outline=C["goldDark"], width=4))])
    content = node("Content", {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                               "anchoredPosition": [0, 0], "sizeDelta": [0, 600]},
                   # As many columns as fit: four on a 16:9 or 19.5:9 phone (886 UI units wide,
                   # the grid 826: 4 x 190 + 3 x 14 + 20), three on a narrower one, all eight skins
                   # in one row in landscape.
                   {"type": "GridLayoutGroup", "cellSize": [190, 240], "spacing": [14, 16],
                    "padding": [10, 10, 14, 20], "constraintCount": 0, "fitHeight": True})
    grid_area = node("Grid", {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 1],
                              "anchoredPosition": [0, -1270], "sizeDelta": [-60, -1300]},
                     {"type": "Image", "color": "#00000026", "shape": "RoundedRect", "cornerRadius": 50,
                      "raycastTarget": True},
                     {"type": "Mask"},
                     {"type": "ScrollRect", "content": {"path": "Content/Grid/Content"}, "horizontal": False, "vertical": True,
                      "movementType": "Elastic"},
                     {"type": "Shop", "content": {"path": "Content/Grid/Content"},
                      "shopItemViewFactory": "Shop/ShopItemViewFactory"},
                     children=[content])
    coin_fx = coin("FlyingCoin", 80)
    coin_fx["active"] = False
    # Past the screen's edges: the panel sits in the safe area, and a notch or a home bar must not
    # show the level through a gap above or below the shop.
    backdrop = node("Backdrop", stretch(-600), {"type": "Image", "color": C["night"], "raycastTarget": True},
                    children=[node("TopLight", band(0, 1500), {"type": "Image", "color": "#FFFFFF10", "raycastTarget": False})])
    safe = node("Content", stretch(), {"type": "SafeAreaPanel"}, children=[header, stage, actions, tab, grid_area])
    panel = {"type": "ShopPanel", "popup": {"path": "."},
             "contentItems": "Shop/ShopContent",
             "characterSkinsButton": {"path": "Content/SkinsTab"},
             "shopPanel": {"path": "Content/Grid"},
             "buyButton": {"path": "Content/Actions/BuyButton"},
             "selectButton": {"path": "Content/Actions/SelectButton"},
             "selectedImage": {"path": "Content/Actions/SelectedBadge"},
             "closeButton": {"path": "Content/Header/CloseButton"},
             "itemNameText": {"path": "Content/Stage/NameRibbon/Name"},
             "coinTemplate": {"path": "FlyingCoin"}, "coinTarget": {"path": "Content/Stage/Preview"},
             "purchaseSound": "Sounds/Win", "selectSound": "Sounds/Click"}
    return {"name": "ShopPanel", "active": False,
            "components": [stretch(), {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": True}, panel],
            "children": [backdrop, safe, coin_fx]}


def main():
    out = content.output(__doc__)
    write = out.json
    write("UI/Screens/ShopPanel.json", shop_panel())
    write("Shop/ShopItemCell.json", cell())
    write("Shop/ShopItemViewFactory.json", {"type": "ShopItemViewFactory", "skinShopItemTemplate": "Shop/ShopItemCell"})
    for asset, skin, display, price in SKINS:
        n = SKIN_NUMBER[skin]
        write("Shop/Skins/%s.json" % asset,
              {"type": "SkinShopItemData", "skinType": skin, "displayName": display, "price": price,
               "model": "CharacterSkins/Slime_%d" % n, "image": "Icons/Skins/Slime_%d" % n})
    write("Shop/ShopContent.json", {"type": "ShopContent", "skinShopItems": ["Shop/Skins/%s" % s[0] for s in SKINS]})


if __name__ == "__main__":
    main()
