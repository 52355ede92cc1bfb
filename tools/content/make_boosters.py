#!/usr/bin/env python3
"""Writes the booster content: the four booster data assets (assets/Boosters/Enlarge.json, ...),
the boost panel strip with its four buttons (assets/Scenes/Hud/BoostPanel.json), the free-grant
and buy pop-ups (assets/UI/Screens/GetBonusPanel.json, BuyBonusPanel.json), the compass marker
layer (assets/Scenes/Hud/MarkerManager.json) and one marker (assets/Boosters/Marker.json).

    python3 tools/content/make_boosters.py [--out DIR]        (DIR defaults to assets/)

The pictures come from make_booster_icons.py. Shares the screens' palette and helpers.
"""
import content
from make_screens import BODY, C, coin, label, node, pill_button, rect, shape, stretch

# Required levels are distinct and between 3 and 9 (levels 1 and 2 hide the strip); the
# content test checks this.
BOOSTERS = [
    dict(type="Enlarge", button="EnlargeButton", color=C["green"], dark=C["greenDark"], title="Enlarge",
         description="Grow two sizes for a while and swallow the big stuff!", ribbon="NEW BOOSTER!",
         count=3, requiredLevel=3, timerDuration=10, price=40),
    dict(type="Magnet", button="MagnetButton", color=C["pink"], dark=C["pinkDark"], title="Magnet",
         description="Pull everything you can eat straight into your mouth!", ribbon="NEW BOOSTER!",
         count=3, requiredLevel=5, timerDuration=10, price=40),
    dict(type="Compass", button="CompassButton", color=C["orange"], dark=C["orangeDark"], title="Compass",
         description="Arrows at the screen edge point to the targets you still need.", ribbon="NEW BOOSTER!",
         count=3, requiredLevel=7, timerDuration=15, price=70),
    dict(type="Freeze", button="FreezeButton", color=C["sky"], dark=C["skyDark"], title="Freeze",
         description="Stop the clock for ten seconds while you keep eating.", ribbon="NEW BOOSTER!",
         count=2, requiredLevel=9, timerDuration=10, price=70),
]


def data_asset(b):
    return {"type": "BoosterData", "boosterType": b["type"], "icon": "Boosters/Icons/" + b["type"], "title": b["title"],
            "description": b["description"], "ribbonText": b["ribbon"], "count": b["count"],
            "requiredLevel": b["requiredLevel"], "timerDuration": b["timerDuration"], "price": b["price"]}


def sprite_image(path, color="#FFFFFF", **extra):
    img = {"type": "Image", "sprite": path, "color": color, "raycastTarget": False}
    img.update(extra)
    return img


def booster_button(b, x):
    size = 184
    fill = node("FillBg", stretch(-6), sprite_image("Boosters/Ring", "#1B114059"), active=False,
                children=[node("TimerFill", stretch(), sprite_image("Boosters/Ring", C["gold"], imageType="Filled",
                                                                     fillMethod="Radial360", fillAmount=1))])
    locker = node("Locker", stretch(16), shape(C["grey"], circle=True, shadow=False), active=False,
                  children=[node("Lock", rect((92, 92), (0, 14)), sprite_image("Boosters/Lock")),
                            node("LevelPill", rect((130, 54), (0, -50)), shape(C["ink"], 27, shadow=False),
                                 children=[node("LevelText", stretch(), label("Lv.3", 38, shadow=False))])])
    badge = node("CounterPanel", rect((76, 76), (64, 64)), shape(C["white"], circle=True),
                 children=[node("Back", stretch(6), shape(C["pink"], circle=True, shadow=False)),
                           node("Counter", stretch(), label("0", 44, outline=C["pinkDark"], width=4, shadow=False))])
    free = node("FreePanel", rect((150, 62), (0, -86)), shape(C["green"], 31), active=False,
                children=[node("Caption", stretch(), label("FREE", 42, outline=C["greenDark"], width=5))])
    free["components"].append({"type": "Pulse", "scale": 1.12, "period": 0.4})
    # References are paths from the template's root, the strip.
    base = "Button%s/" % b["type"]
    comp = {"type": b["button"], "counter": {"path": base + "CounterPanel/Counter"},
            "counterPanel": {"path": base + "CounterPanel"}, "freePanel": {"path": base + "FreePanel"},
            "icon": {"path": base + "Icon"}, "locker": {"path": base + "Locker"},
            "requiredLevelText": {"path": base + "Locker/LevelPill/LevelText"},
            "fillBg": {"path": base + "FillBg"}, "timerFill": {"path": base + "FillBg/TimerFill"},
            "boosterData": "Boosters/" + b["type"], "clickSound": "Sounds/Click", "useSound": "Sounds/Booster"}
    return node("Button" + b["type"], rect((size, size), (x, 0)), shape(C["white"], circle=True, ray=True),
                {"type": "Button", "pressedScale": 0.9}, comp, {"type": "LeftHandedMirror"},
                children=[node("Face", stretch(14), shape(b["color"], circle=True, shadow=False),
                               children=[node("Shine", rect((96, 40), (-14, 44)), shape("#FFFFFF33", 20, shadow=False))]),
                          node("Icon", rect((118, 118)), sprite_image("Boosters/Icons/" + b["type"])),
                          fill, locker, badge, free])


def boost_panel():
    xs = [-330, -110, 110, 330]
    buttons = [booster_button(b, x) for b, x in zip(BOOSTERS, xs)]
    panel = {"type": "BoostPanel", "popup": {"path": "."},
             "buttons": [{"path": "Button" + b["type"]} for b in BOOSTERS]}
    return {"name": "BoostPanel", "components": [rect((900, 200), (0, 70), (0.5, 0), pivot=(0.5, 0)),
                                                 {"type": "CanvasGroup"}, panel],
            "children": buttons}


def offer_card(buy):
    """The card both pop-ups share: ribbon, title, the booster's picture with its amount, the
    description and the main button."""
    ribbon_color, ribbon_dark = (C["purple"], C["purpleDark"]) if buy else (C["pink"], C["pinkDark"])
    picture = node("Picture", rect((340, 340), (0, 110)), shape(C["white"], circle=True),
                   children=[node("Glow", stretch(18), shape("#FFE9775A", circle=True, shadow=False),
                                  {"type": "Pulse", "scale": 1.06, "period": 0.8}),
                             node("Icon", rect((230, 230)), {"type": "Image", "color": "#FFFFFF", "raycastTarget": False}),
                             node("CountBadge", rect((150, 90), (120, -120)), shape(C["orange"], 45),
                                  children=[node("CountText", stretch(), label("x3", 60, outline=C["orangeDark"], width=5))])])
    children = [
        node("Ribbon", rect((940, 170), (0, 30), (0.5, 1)), shape(ribbon_color, 85),
             children=[node("RibbonText", stretch(24), label("NEW BOOSTER!", 76, outline=ribbon_dark, width=7))]),
        node("TitleText", rect((800, 100), (0, -200), (0.5, 1)),
             label("Out of boosters!" if buy else "Enlarge", 70, C["ink"], shadow=False)),
        picture,
        node("Description", rect((760, 170), (0, -170)), label("", 50, C["ink"], BODY, shadow=False)),
    ]
    if buy:
        button = pill_button("BuyButton", rect((600, 170), (0, 110), (0.5, 0)), C["green"], C["greenDark"], "Buy 0", 80)
        button["children"][0]["components"][0] = rect((400, 150), (-40, 0))
        button["children"].append({**coin(90), "components": [rect((90, 90), (200, 0)), *coin(90)["components"][1:]]})
        children.append(button)
        children.append(node("CloseButton", rect((120, 120), (-20, -20), (1, 1)), shape(C["pink"], circle=True, ray=True),
                             {"type": "Button", "pressedScale": 0.9},
                             children=[node("Cross", stretch(), label("X", 64, outline=C["pinkDark"], width=5))]))
    else:
        children.append(pill_button("ClaimButton", rect((560, 170), (0, 110), (0.5, 0)), C["green"], C["greenDark"], "CLAIM", 84))
    return node("Card", rect((900, 1080), (0, -40)), shape(C["cream"], 70), {"type": "BlockClick"}, children=children)


def wallet_pill():
    # The coin balance: the wallet strip is closed during play.
    return node("Wallet", rect((340, 110), (0, -150), (0.5, 1)), shape("#FFFFFFE6", 55),
                children=[{**coin(84), "components": [rect((84, 84), (-110, 0)), *coin(84)["components"][1:]]},
                          node("CoinsText", rect((220, 100), (40, 0)), label("0", 64, C["ink"], shadow=False))])


def offer_panel(buy):
    kind = "BuyBonusPanel" if buy else "GetBonusPanel"
    card = offer_card(buy)
    content_children = [card] + ([wallet_pill()] if buy else [])
    content = node("Content", stretch(), {"type": "SafeAreaPanel"}, children=content_children)
    # Real time: the buy pop-up pauses the level (time scale 0) as it opens.
    popup = node("Popup", stretch(), {"type": "CanvasGroup", "alpha": 0},
                 {"type": "ClipPlayer", "clips": ["UI/Clips/OpenPopup.json"], "unscaledTime": True},
                 children=[node("Dim", stretch(), {"type": "Image", "color": "#1B1140B3", "raycastTarget": True}), content])
    c = "Popup/Content/Card/"
    panel = {"type": kind, "popup": {"path": "Popup"}, "openAnimation": {"enabled": True, "value": {"path": "Popup"}},
             "ribbonText": {"path": c + "Ribbon/RibbonText"}, "titleText": {"path": c + "TitleText"},
             "icon": {"path": c + "Picture/Icon"}, "countText": {"path": c + "Picture/CountBadge/CountText"},
             "description": {"path": c + "Description"},
             "button": {"path": c + ("BuyButton" if buy else "ClaimButton")},
             "boosters": ["Boosters/" + b["type"] for b in BOOSTERS], "openSound": "Sounds/Booster"}
    if buy:
        panel.update(buttonText={"path": c + "BuyButton/Caption"}, coinsText={"path": "Popup/Content/Wallet/CoinsText"},
                     closeButton={"path": c + "CloseButton"}, buySound="Sounds/Coin", openSound="Sounds/Click")
    # The free grant decides at scene load whether to show: it starts active; the buy pop-up
    # waits closed for a press.
    n = {"name": kind, "components": [stretch(), panel], "children": [popup]}
    if buy:
        n["active"] = False
    return n


def marker_manager():
    return {"name": "MarkerManager", "components": [stretch(), {"type": "MarkerManager", "markerTemplate": "Boosters/Marker"}]}


def marker():
    icon = node("Icon", rect((84, 84), (-10, 0)), {"type": "Image", "color": "#FFFFFF", "raycastTarget": False})
    return {"name": "Marker", "components": [rect((150, 150)), sprite_image("Boosters/Pointer"),
                                             {"type": "Marker", "markerImage": {"path": "."}, "iconImage": {"path": "Icon"}},
                                             {"type": "Pulse", "scale": 1.08, "period": 0.5}],
            "children": [icon]}


if __name__ == "__main__":
    write = content.output(__doc__).json
    for b in BOOSTERS:
        write("Boosters/" + b["type"] + ".json", data_asset(b))
    write("Boosters/Marker.json", marker())
    write("Scenes/Hud/BoostPanel.json", boost_panel())
    write("Scenes/Hud/MarkerManager.json", marker_manager())
    write("UI/Screens/GetBonusPanel.json", offer_panel(False))
    write("UI/Screens/BuyBonusPanel.json", offer_panel(True))
