#!/usr/bin/env python3
"""Writes the screen templates (assets/UI/Screens/MainPanel.json, GamePanel.json, ...), the wallet
strip (assets/UI/Widgets/WalletStrip.json) and the in-level HUD strips of the game scene
(assets/Scenes/Hud/).

    python3 tools/content/make_screens.py [--out DIR]        (DIR defaults to assets/)

The JSON files are the authored content the game loads; this script only keeps their many
rectangles consistent (palette, shadows, fonts). Edit here and run it again. The booster
generator (make_boosters.py) builds on its palette and helpers.
"""
import json
import os

import content
import widgets

TITLE = "Fonts/CherryBomb-Regular.otf"
BODY = "Fonts/Quicksand-Bold.ttf"
SHADOW = [0.05, 0.1, 0.3, 0.35]
C = dict(sky="#3FA9F5", skyDark="#1E6FB0", green="#5BD44E", greenDark="#2E8F2A", orange="#FF9A2E",
         orangeDark="#C2600F", pink="#FF5C8A", pinkDark="#B8325A", gold="#FFD23F", goldDark="#C98F12",
         white="#FFFFFF", ink="#3A2E5C", cream="#FFF7E8", brown="#9C5B2E", brownDark="#6B3A18",
         grey="#C9C4D6", purple="#8E6BFF", purpleDark="#5536C4",
         # The completion ribbon's words on the bonus level (its ribbon keeps the pink of every level).
         bonusTitle="#FFE14D")


STYLE = widgets.Style(TITLE, SHADOW, shape_shadow_offset=-12, shape_shadow_size=24, label_shadow_offset=-5,
                      min_font_size=20)
rect, stretch, node = widgets.rect, widgets.stretch, widgets.node
shape, label = STYLE.shape, STYLE.label

# The press sound of buttons and switches (played through the audio manager). It goes before
# the Button or Toggle on the object, so it hears a click that closes its screen at once.
CLICK = {"type": "ButtonSound", "clip": "Sounds/Click"}
MIRROR = {"type": "LeftHandedMirror"}  # on the other side of the screen for a left-handed player


def pill_button(name, rt, color, dark, caption, size=90, interactable=True):
    h = rt["sizeDelta"][1]
    return node(name, rt, shape(color, h / 2, ray=True),
                CLICK, {"type": "Button", "pressedScale": 0.94, "interactable": interactable},
                children=[node("Caption", stretch(), label(caption, size, outline=dark, width=7))])


def submit(button):
    """Space and Enter press this button while nothing covers it."""
    button["components"].append({"type": "SubmitKey"})
    return button


def round_button(name, rt, color, dark, icon_children):
    return node(name, rt, shape(color, circle=True, ray=True), CLICK, {"type": "Button", "pressedScale": 0.9},
                children=[node("Rim", stretch(12), shape(dark, circle=True, shadow=False)),
                          node("Face", stretch(20), shape(color, circle=True, shadow=False)), *icon_children])


def gear_icon():
    teeth = [node("Tooth%d" % i, rect((30, 104)), shape("#FFFFFF", 10, shadow=False)) for i in range(4)]
    for i, t in enumerate(teeth):
        t["transform"] = {"rotation": [0, 0, 45 * i]}
    return [*teeth, node("Ring", rect((70, 70)), shape("#FFFFFF", circle=True, shadow=False)),
            node("Hole", rect((32, 32)), shape(C["skyDark"], circle=True, shadow=False))]


def pause_icon():
    return [node("BarLeft", rect((26, 70), (-20, 0)), shape("#FFFFFF", 12, shadow=False)),
            node("BarRight", rect((26, 70), (20, 0)), shape("#FFFFFF", 12, shadow=False))]


def coin(size):
    return node("Coin", rect((size, size)), shape(C["gold"], circle=True),
                children=[node("Inner", stretch(size * 0.16), shape(C["goldDark"], circle=True, shadow=False)),
                          node("Face", stretch(size * 0.22), shape(C["gold"], circle=True, shadow=False)),
                          node("Mark", stretch(), label("$", int(size * 0.55), C["goldDark"], shadow=False))])


def clock(name, size, pos):
    r = rect((size, size), pos)
    return node(name, r, shape(C["white"], circle=True),
                children=[node("Rim", stretch(size * 0.08), shape(C["sky"], circle=True, shadow=False)),
                          node("Face", stretch(size * 0.16), shape(C["white"], circle=True, shadow=False)),
                          node("Minute", rect((size * 0.08, size * 0.32), (0, size * 0.12)), shape(C["ink"], 6, shadow=False)),
                          node("Hour", rect((size * 0.26, size * 0.08), (size * 0.1, 0)), shape(C["ink"], 6, shadow=False)),
                          node("Pin", rect((size * 0.12, size * 0.12)), shape(C["pink"], circle=True, shadow=False))])


def popup_root(name, panel, children, clip=True):
    """A full-screen pop-up: an invisible root with the panel, the faded group `Popup` holding
    a dim backdrop and the safe-area content."""
    comps = [stretch(), panel]
    return {"name": name, "active": False, "components": comps, "children": children}


def main_panel():
    tutorial = node("Tutorial", rect((820, 230), (0, 620), (0.5, 0)), shape("#FFFFFFE6", 60),
                    children=[node("Hand", rect((120, 120), (-300, 0)), shape(C["pink"], circle=True),
                                   {"type": "Pulse", "scale": 1.15, "period": 0.6},
                                   children=[node("Dot", rect((44, 44)), shape("#FFFFFF", circle=True, shadow=False))]),
                              node("Text", rect((560, 200), (70, 0)),
                                   label("Drag to move.\nEat what is smaller than you!", 50, C["ink"], BODY, shadow=False))])
    bonus = node("BonusBadge", rect((640, 130), (0, -680), (0.5, 1)), shape(C["purple"], 65),
                 {"type": "Pulse", "scale": 1.06, "period": 0.7},
                 children=[node("Caption", stretch(), label("BONUS LEVEL!", 76, outline=C["purpleDark"], width=7))])
    start = node("StartArea", stretch(), {"type": "Image", "color": [1, 1, 1, 0], "raycastTarget": True},
                 {"type": "Button", "pressedScale": 1.0},
                 {"type": "StartControl", "mainPanel": {"path": "."}},
                 {"type": "SubmitKey", "probe": {"path": "StartArea/PlayButton"}},
                 children=[node("PlayButton", rect((620, 200), (0, 330), (0.5, 0)), shape(C["green"], 100),
                                {"type": "Pulse", "scale": 1.07, "period": 0.55},
                                children=[node("Caption", stretch(), label("PLAY", 120, outline=C["greenDark"], width=9))]),
                           node("TapCaption", rect((900, 110), (0, 150), (0.5, 0)),
                                label("TAP TO PLAY", 72, outline=C["skyDark"], width=6))])
    ribbon = node("LevelRibbon", rect((540, 160), (0, -150), (0.5, 1)), shape(C["orange"], 80),
                  children=[node("LevelText", stretch(), label("Level 1", 100, outline=C["orangeDark"], width=8))])
    settings = round_button("SettingButton", rect((150, 150), (-110, -150), (1, 1)), C["sky"], C["skyDark"], gear_icon())
    # Under the gear: the top-left corner holds the wallet strip.
    shop = node("ShopButton", rect((150, 150), (-110, -330), (1, 1)), shape(C["gold"], circle=True, ray=True),
                CLICK, {"type": "Button", "pressedScale": 0.9},
                children=[node("Face", stretch(14), shape(C["goldDark"], circle=True, shadow=False)),
                          node("Inner", stretch(22), shape(C["gold"], circle=True, shadow=False)),
                          node("Caption", stretch(), label("SHOP", 42, outline=C["goldDark"], width=4))])
    title = node("Title", rect((800, 220), (0, -470), (0.5, 1)), label("Slurp", 190, outline=C["skyDark"], width=11))
    # Under the shop: the records; under the wallet: the daily gift.
    records = icon_button("RecordsButton", (-130, -520), (1, 1), C["purple"], C["purpleDark"], trophy_icon(), "RECORDS")
    gift = icon_button("GiftButton", (130, -760), (0, 1), C["pink"], C["pinkDark"], gift_icon(), "GIFT")
    gift["active"] = False  # the main screen shows it when a gift waits
    # Under the wallet: the journey map.
    journey = icon_button("MapButton", (130, -520), (0, 1), C["green"], C["greenDark"], map_icon(), "MAP")
    gift["children"].append(node("Dot", rect((44, 44), (52, 52)), shape(C["gold"], circle=True, shadow=False),
                                 {"type": "Pulse", "scale": 1.25, "period": 0.5}))
    # Under the records: the album, with a dot while it has news (new kinds, a full page to claim).
    album = icon_button("AlbumButton", (-130, -760), (1, 1), C["orange"], C["orangeDark"], book_icon(1.25), "ALBUM")
    album["children"].append(node("Dot", rect((44, 44), (52, 52)), shape(C["pink"], circle=True, shadow=False),
                                  {"type": "Pulse", "scale": 1.25, "period": 0.5}, active=False))
    panel = {"type": "MainPanel", "popup": {"path": "."},
             "shopButton": {"path": "ShopButton"}, "settingButton": {"path": "SettingButton"},
             "levelText": {"path": "LevelRibbon/LevelText"}, "tutorial": {"path": "Tutorial"},
             "bonusLevel": {"path": "BonusBadge"}, "recordsButton": {"path": "RecordsButton"},
             "giftButton": {"path": "GiftButton"}, "giftReady": {"path": "GiftButton/Dot"},
             "mapButton": {"path": "MapButton"}, "mapScreen": "UI/Screens/MapPanel",
             "albumButton": {"path": "AlbumButton"}, "albumNews": {"path": "AlbumButton/Dot"}}
    return {"name": "MainPanel", "components": [stretch(), {"type": "CanvasGroup"}, panel],
            "children": [start, title, tutorial, ribbon, bonus, settings, shop, records, gift, journey, album]}


def icon_button(name, pos, anchor, color, dark, icon_children, caption):
    """A round button with a drawn icon and its caption on a small pill under it."""
    b = round_button(name, rect((150, 150), pos, anchor), color, dark, icon_children)
    b["children"].append(node("Caption", rect((230, 64), (0, -98)), shape(dark, 32, shadow=False),
                              children=[node("Text", stretch(6), label(caption, 38, width=4, outline=dark))]))
    return b


def trophy_icon():
    return [node("Cup", rect((70, 56), (0, 12)), shape(C["gold"], 22, shadow=False)),
            node("Stem", rect((18, 30), (0, -24)), shape(C["gold"], 6, shadow=False)),
            node("Base", rect((56, 16), (0, -40)), shape(C["gold"], 6, shadow=False))]


def map_icon():
    """A folded paper map with a pin on it."""
    return [node("Paper", rect((88, 70), (0, -6)), shape("#FFFFFF", 10, shadow=False)),
            node("FoldLeft", rect((6, 70), (-15, -6)), shape(C["greenDark"], 3, shadow=False)),
            node("FoldRight", rect((6, 70), (15, -6)), shape(C["greenDark"], 3, shadow=False)),
            node("Pin", rect((40, 40), (14, 22)), shape(C["pink"], circle=True, shadow=False),
                 children=[node("Dot", rect((14, 14)), shape("#FFFFFF", circle=True, shadow=False))])]


def gift_icon():
    return [node("Box", rect((76, 60), (0, -10)), shape("#FFFFFF", 10, shadow=False)),
            node("Lid", rect((88, 22), (0, 26)), shape("#FFFFFF", 8, shadow=False)),
            node("RibbonV", rect((16, 82), (0, 4)), shape(C["gold"], 4, shadow=False)),
            node("BowL", rect((26, 22), (-16, 44)), shape(C["gold"], circle=True, shadow=False)),
            node("BowR", rect((26, 22), (16, 44)), shape(C["gold"], circle=True, shadow=False))]


def game_panel():
    # A finger holds a drawn joystick's knob and drags it from side to side (DragHint).
    tutorial = node("Tutorial", rect((760, 360), (0, 440), (0.5, 0)),
                    {"type": "DragHint", "knob": {"path": "Tutorial/Knob"}, "hand": {"path": "Tutorial/Hand"},
                     "distance": 170, "period": 1.8, "handOffset": [46, -78]},
                    children=[node("Track", rect((540, 130), (0, 80)), shape("#FFFFFF66", 65, shadow=False)),
                              node("Knob", rect((120, 120), (0, 80)), shape("#FFFFFF", circle=True),
                                   children=[node("Dot", rect((46, 46)), shape(C["sky"], circle=True, shadow=False))]),
                              node("Hand", rect((170, 170), (46, 2)), {"type": "SpriteImage", "sprite": "UI/Hud/Finger.png"},
                                   {"type": "Image", "color": "#FFFFFF", "raycastTarget": False}),
                              node("Text", rect((760, 100), (0, -110)),
                                   label("HOLD AND DRAG TO MOVE", 58, outline=C["skyDark"], width=6))])
    pause = round_button("SettingsButton", rect((140, 140), (-100, -120), (1, 1)), C["sky"], C["skyDark"], pause_icon())
    pause["components"].append(MIRROR)
    hud = [{"template": "Scenes/Hud/" + n} for n in ("BoostPanel", "TimerPanel", "TargetPanel", "PlayerPanel")]
    # The struggle without colour: a dark badge with a white rim and a white "!" over the
    # slime's head, plain on the light floor and on dark items alike.
    mark = node("Mark", rect((112, 112)), shape("#FFFFFF", circle=True, shadow=False), active=False,
                children=[node("Face", stretch(9), shape(C["ink"], circle=True, shadow=False)),
                          node("Bang", stretch(6), label("!", 86, "#FFFFFF", shadow=False))])
    struggle = node("StruggleCue", stretch(), {"type": "StruggleCue", "mark": {"path": "StruggleCue/Mark"}}, children=[mark])
    panel = {"type": "GamePanel", "popup": {"path": "."}, "tutorial": {"path": "Tutorial"},
             "settingsButton": {"path": "SettingsButton"}}
    # Whatever stands tall into the top band (stacks, lanterns) fades under a soft shade there,
    # so the badges, the timer and the cards always read.
    shade = node("TopShade", {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                              "anchoredPosition": [0, 0], "sizeDelta": [0, 560]},
                 {"type": "SpriteImage", "sprite": "UI/Hud/TopShade.png"},
                 {"type": "Image", "color": "#1B114066", "raycastTarget": False})
    return {"name": "GamePanel", "active": False, "components": [stretch(), {"type": "CanvasGroup", "alpha": 0}, panel],
            "children": [shade, *hud, struggle, tutorial, pause]}


def star_slot(i, x, y, size, tilt):
    empty = node("Empty", stretch(), {"type": "SpriteImage", "sprite": "UI/Screens/Star.png"},
                 {"type": "Image", "color": "#00000040", "raycastTarget": False})
    gold = node("Star", stretch(), {"type": "SpriteImage", "sprite": "UI/Screens/Star.png"},
                {"type": "Image", "color": C["gold"], "raycastTarget": False}, active=False,
                children=[node("Shine", rect((size * 0.5, size * 0.5), (-size * 0.06, size * 0.08)),
                               {"type": "SpriteImage", "sprite": "UI/Screens/Star.png"},
                               {"type": "Image", "color": "#FFF2A8", "raycastTarget": False})])
    n = node("Slot%d" % (i + 1), rect((size, size), (x, y)), children=[empty, gold])
    n["transform"] = {"rotation": [0, 0, tilt]}
    return n


def chest():
    # ChestOpen wobbles it, then springs the lid up over the coins inside while the glow swells.
    treasure = node("Treasure", rect((300, 120), (0, 70)),
                    children=[node("Coin%d" % i, rect((90, 90), (x, y)), shape(C["gold"], circle=True, shadow=False),
                                   children=[node("Inner", stretch(16), shape(C["goldDark"], circle=True, shadow=False))])
                              for i, (x, y) in enumerate([(-80, 0), (0, 18), (80, 0), (-40, -20), (40, -20)])])
    return node("Chest", rect((420, 340), (0, 260)),
                {"type": "ChestOpen", "lid": {"path": base_path("Chest/Lid")}, "glow": {"path": base_path("Chest/Glow")},
                 "wobbleSeconds": 0.6, "lidLift": [0, 110], "lidTilt": 22}, active=False,
                children=[node("Glow", rect((520, 520), (0, 20)),
                               children=[node("Shine", stretch(), shape("#FFE9775A", circle=True, shadow=False),
                                              {"type": "Pulse", "scale": 1.12, "period": 0.8})]),
                          treasure,
                          node("Box", rect((400, 220), (0, -50)), shape(C["brown"], 36),
                               children=[node("Band", rect((400, 40), (0, 40)), shape(C["brownDark"], 10, shadow=False))]),
                          node("Lid", rect((420, 150), (0, 110)), shape(C["brown"], 60),
                               children=[node("Band", rect((420, 36), (0, -40)), shape(C["gold"], 10, shadow=False))]),
                          node("Lock", rect((90, 110), (0, 40)), shape(C["gold"], 24),
                               children=[node("Hole", rect((26, 40), (0, -6)), shape(C["brownDark"], 12, shadow=False))])])


def base_path(rest):
    """A path from the level-complete screen's root to a child of its card."""
    return "Popup/Content/Card/" + rest


def reward_row(name, y, icon, text_name, text):
    return node(name, rect((560, 130), (0, y)), shape("#F1E7D5", 65, shadow=False),
                children=[{**icon, "components": [rect(icon["components"][0]["sizeDelta"], (-200, 0)), *icon["components"][1:]]},
                          node(text_name, rect((380, 120), (50, 0)), label(text, 84, C["ink"], shadow=False))])


def counting(row, text_name, duration=0.9):
    """Makes the row's number count up to its value, ticking."""
    for child in row["children"]:
        if child["name"] == text_name:
            child["components"].append({"type": "CountingLabel", "duration": duration, "tickSound": "Sounds/CoinTick",
                                        "maxTicksPerSecond": 12})
    return row


def level_complete_panel():
    stars = [star_slot(0, -230, 290, 200, 12), star_slot(1, 0, 340, 250, 0), star_slot(2, 230, 290, 200, -12)]
    card_children = [
        node("Ribbon", rect((960, 190), (0, 40), (0.5, 1)), shape(C["pink"], 95),
             children=[node("RibbonText", stretch(24), label("LEVEL 1 COMPLETE", 80, outline=C["pinkDark"], width=7))]),
        node("Stars", rect((800, 420), (0, 0)), children=stars),
        chest(),
        reward_row("TimeRow", 20, clock("Clock", 110, (0, 0)), "TimerText", "00:00"),
        # Shown when this run beat the level's best (stars, then time left).
        node("NewBest", rect((300, 84), (300, 110)), shape(C["gold"], 42), {"type": "Pulse", "scale": 1.08, "period": 0.5},
             children=[node("Text", stretch(8), label("NEW BEST!", 46, outline=C["goldDark"], width=5))], active=False),
        counting(reward_row("CoinsRow", -140, coin(110), "CoinsText", "0"), "CoinsText"),
        # On a replay: it pays only for the stars it adds, and says so.
        node("Replay", rect((780, 96), (0, -290)), shape(C["purple"], 48, shadow=False), active=False,
             children=[node("Text", stretch(12), label("Replays pay only for new stars", 40, outline=C["purpleDark"], width=4))]),
        # Not usable until the content is revealed (the screen enables it 2 s after that).
        submit(pill_button("NextLevel", rect((620, 180), (0, 100), (0.5, 0)), C["green"], C["greenDark"], "CONTINUE", 84, interactable=False)),
    ]
    card = node("Card", rect((920, 1180), (0, -40)), shape(C["cream"], 70), {"type": "BlockClick"}, children=card_children)
    content = node("Content", stretch(), {"type": "SafeAreaPanel"}, children=[card])
    popup = node("Popup", stretch(), {"type": "CanvasGroup", "alpha": 0},
                 {"type": "ClipPlayer", "clips": ["UI/Clips/OpenPopup.json"]}, children=[content])
    confetti = node("Confetti", stretch(), {"type": "UiConfetti"}, active=False)
    # The wallet, top left above the card (the HUD is gone by now): the earned coins fly into it.
    wallet = wallet_pill(rect((300, 104), (180, -90), (0, 1)))
    wallet["active"] = False
    wallet_area = node("WalletArea", stretch(), {"type": "SafeAreaPanel"}, children=[wallet])
    base = "Popup/Content/Card/"
    panel = {"type": "LevelCompletePanel", "popup": {"path": "Popup"},
             "openAnimation": {"enabled": True, "value": {"path": "Popup"}},
             "nextLevel": {"path": base + "NextLevel"}, "ribbonText": {"path": base + "Ribbon/RibbonText"},
             "timerText": {"path": base + "TimeRow/TimerText"}, "coinsText": {"path": base + "CoinsRow/CoinsText"},
             "starsContainer": {"path": base + "Stars"}, "chestImage": {"path": base + "Chest"},
             "titleColorBonusLevel": C["bonusTitle"],
             "stars": [{"path": base + "Stars/Slot%d/Star" % i} for i in (1, 2, 3)],
             "animationDuration": 1, "delayBetweenStars": 0.5, "delayBeforeStarAnimation": 0.2,
             "confetti": {"path": "Confetti"}, "enlargedScale": [2, 2], "initialPosition": [0, 400],
             "starSound": "Sounds/Star", "coinSound": "Sounds/Coin", "celebrationSound": "Sounds/Celebration",
             "wallet": {"path": "WalletArea/Pill"}, "walletText": {"path": "WalletArea/Pill/MoneyText"},
             "coinIcon": {"path": base + "CoinsRow/Coin"}, "newBest": {"path": base + "NewBest"},
             "replayNote": {"path": base + "Replay/Text"}, "flyingCoin": "UI/Screens/FlyingCoin", "coinsToFly": 10}
    return {"name": "LevelCompletePanel", "active": False, "components": [stretch(), panel],
            "children": [end_dim(), popup, wallet_area, confetti]}


def flying_coin():
    c = coin(84)
    c["name"] = "FlyingCoin"
    return c


def end_dim():
    """The end screens' dim: over the whole screen (outside the safe area), fading in as the
    screen opens, before and apart from the card's own pop."""
    return {"name": "Dim", "components": [stretch(), {"type": "Image", "color": "#1B1140B3", "raycastTarget": True},
                                          {"type": "CanvasGroup", "alpha": 0},
                                          {"type": "ClipPlayer", "clips": ["UI/Clips/DimInSlow.json"],
                                           "playOnEnable": "DimInSlow", "unscaledTime": True}]}


def lose_panel():
    retry = submit(pill_button("RetryButton", rect((620, 190), (0, 110), (0.5, 0)), C["orange"], C["orangeDark"], "TRY AGAIN", 88))
    retry["components"].append({"type": "Pulse", "scale": 1.06, "period": 0.6})
    card = node("Card", rect((900, 1040), (0, -20)), shape(C["cream"], 70), {"type": "BlockClick"},
                children=[node("Ribbon", rect((900, 190), (0, 40), (0.5, 1)), shape(C["purple"], 95),
                               children=[node("Title", stretch(24), label("TIME'S UP!", 96, outline=C["purpleDark"], width=8))]),
                          clock("Clock", 170, (0, 300)),
                          node("Message", rect((760, 110), (0, 170)), label("Out of time!", 76, C["pink"], TITLE, outline="#FFFFFF", width=6, shadow=False)),
                          node("TargetsRow", rect((760, 190), (0, 0))),
                          node("Hint", rect((760, 90), (0, -150)),
                               label("You were so close. Go again!", 50, C["ink"], BODY, shadow=False)),
                          retry])
    content = node("Content", stretch(), {"type": "SafeAreaPanel"}, children=[card])
    popup = node("Popup", stretch(), {"type": "CanvasGroup", "alpha": 0},
                 {"type": "ClipPlayer", "clips": ["UI/Clips/OpenPopup.json"]}, children=[content])
    base = "Popup/Content/Card/"
    panel = {"type": "LosePanel", "popup": {"path": "Popup"},
             "openAnimation": {"enabled": True, "value": {"path": "Popup"}},
             "retryButton": {"path": base + "RetryButton"}, "loseSound": "Sounds/Lose",
             "targetsRow": {"path": base + "TargetsRow"}, "targetCell": "UI/Screens/LoseTargetCell",
             "messageText": {"path": base + "Message"}, "hintText": {"path": base + "Hint"}, "cellSpacing": 170}
    return {"name": "LosePanel", "active": False, "components": [stretch(), panel], "children": [end_dim(), popup]}


def lose_target_cell():
    return node("LoseTargetCell", rect((150, 180)), shape("#FFFFFF", 36),
                children=[node("Icon", rect((112, 112), (0, 18)), {"type": "Image", "raycastTarget": False}),
                          node("Count", rect((150, 56), (0, -60)), label("x1", 46, C["pink"], TITLE, outline="#FFFFFF", width=5, shadow=False))])


def simple_panel(kind, children=(), active=False, group_alpha=0):
    comps = [stretch(), {"type": "CanvasGroup", "alpha": group_alpha, "blocksRaycasts": True},
             {"type": kind, "popup": {"path": "."}}]
    n = {"name": kind, "components": comps, "children": list(children)}
    if not active:
        n["active"] = False
    return n


def arrow_panel():
    # The free booster offer's arrow (its picture comes with the boosters' pictures).
    arrow = node("Arrow", rect((130, 130)), {"type": "Image", "sprite": "Boosters/Arrow", "color": "#FFFFFF", "raycastTarget": False},
                 {"type": "Pulse", "scale": 1.15, "period": 0.45})
    n = simple_panel("ArrowPanel", [arrow])
    n["components"][0] = rect((130, 130))
    n["components"][1]["blocksRaycasts"] = False
    return n


def overlay_panel():
    # Far larger than any screen: a booster button moves the overlay next to itself, and the dim
    # then covers the whole level around it.
    return simple_panel("OverlayPanel", [node("Dim", rect((8000, 8000)), {"type": "Image", "color": "#1B114099", "raycastTarget": True})])


def stick(kind):
    # Rests low and a little towards the right thumb, above the booster strip: where the fixed
    # kind stays (mirrored for left-handed play; the floating and dynamic kinds move it under
    # the thumb).
    bg = node("Background", rect((300, 300), (150, 600), (0.5, 0)), shape("#FFFFFF59", circle=True, shadow=False),
              children=[node("Ring", stretch(16), shape("#FFFFFF26", circle=True, shadow=False)),
                        node("Handle", rect((130, 130)), shape("#FFFFFF", circle=True),
                             children=[node("Dot", rect((50, 50)), shape(C["sky"], circle=True, shadow=False))])])
    return node(kind, stretch(), {"type": "Image", "color": [1, 1, 1, 0], "raycastTarget": True},
                {"type": kind, "background": {"path": "Joysticks/%s/Background" % kind},
                 "handle": {"path": "Joysticks/%s/Background/Handle" % kind}}, children=[bg])


def joystick_panel():
    # The live stick is picked by the joystick setting; the other is switched off.
    sticks = node("Joysticks", stretch(),
                  {"type": "MyDynamicJoystick", "floatingJoystick": {"path": "Joysticks/FloatingJoystick"},
                   "dynamicJoystick": {"path": "Joysticks/DynamicJoystick"}},
                  children=[stick("FloatingJoystick"), stick("DynamicJoystick")])
    n = simple_panel("JoystickPanel", [sticks], active=True, group_alpha=1)
    # The thumb's area starts above the booster strip (70 up, 200 tall) with room for a notched
    # phone's bottom inset, and the stick never leaves it: the two never overlap.
    n["components"][0] = {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.7],
                          "anchoredPosition": [0, JOYSTICK_FLOOR / 2], "sizeDelta": [0, -JOYSTICK_FLOOR]}
    return n


JOYSTICK_FLOOR = 330  # UI units from the screen's bottom to the joystick area


# --- the in-level HUD strips (children of the game screen, so they wake when play starts) ---

def timer_panel():
    # Top row, centred; on a 9:19.5 phone the canvas is 886 units wide, so the pill and the bar
    # stay clear of the level badge on the left and the pause button on the right.
    seg = lambda i: node("Slider%d" % i, rect((112, 30), (-120 + 120 * (i - 1), 0)),
                         {"type": "Slider", "interactable": False, "minValue": 0, "maxValue": 1, "value": 1,
                          "fillRect": {"path": "Bar/Slider%d/Back/Fill" % i}},
                         children=[node("Back", stretch(), shape("#1E6FB066", 15, shadow=False),
                                        children=[node("Fill", {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                                                "sizeDelta": [0, 0]}, shape(C["gold"], 15, shadow=False))])])
    pill = node("Pill", rect((300, 110), (0, 20)), shape(C["white"], 55),
                children=[clock("Clock", 80, (-95, 0)),
                          node("TimerText", rect((200, 100), (38, 0)), label("00:00", 72, C["ink"], shadow=False))])
    frost = node("Freeze", rect((320, 130), (0, 20)), shape("#9FE6FFCC", 65, shadow=False), active=False,
                 children=[node("Caption", stretch(), label("FROZEN", 56, "#FFFFFF", outline="#3FA9F5", width=5))])
    bar = node("Bar", rect((360, 30), (0, -58)), children=[seg(1), seg(2), seg(3)])
    # A bonus level has no bar: the coins eaten so far stand in its place.
    coins = coin(62)
    coins["components"][0]["anchoredPosition"] = [-70, 0]
    bonus = node("BonusCoins", rect((320, 76), (0, -66)), shape("#00000055", 38, shadow=False), active=False,
                 children=[coins, node("CoinsText", rect((190, 72), (45, 0)), label("0", 60, C["white"], outline=C["ink"], width=5))])
    panel = {"type": "TimerPanel", "popup": {"path": "."}, "timerText": {"path": "Pill/TimerText"},
             "bonusCoins": {"path": "BonusCoins"}, "bonusCoinsText": {"path": "BonusCoins/CoinsText"},
             "freeze": {"path": "Freeze"}, "slider1": {"path": "Bar/Slider1"}, "slider2": {"path": "Bar/Slider2"},
             "slider3": {"path": "Bar/Slider3"}, "urgentSeconds": 10, "urgentColor": "#EE2A3A",
             "pulseTarget": {"path": "Pill"}, "tickSound": "Sounds/Tick"}
    return {"name": "TimerPanel", "components": [rect((400, 200), (0, -120), (0.5, 1)), {"type": "CanvasGroup"}, panel],
            "children": [pill, frost, bar, bonus]}


def target_panel():
    # Second row, across the safe area less a margin; the panel scales the row of cards down
    # to this width, so six targets fit at 9:16 and 9:19.5.
    content = node("Content", {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})
    panel = {"type": "TargetPanel", "popup": {"path": "."}, "content": {"path": "Content"},
             "targetTemplate": "Level/Hud/TargetCard", "duration": 1.5}
    return {"name": "TargetPanel", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
                                                   "pivot": [0.5, 0.5], "anchoredPosition": [0, -350], "sizeDelta": [-60, 200]},
                                                  {"type": "CanvasGroup"}, panel],
            "children": [content]}


def player_panel():
    # Top row, left: the level badge at the left end of a short pill with the experience and
    # its bar. The pop-ups rise from below the pill toward it, clear of the timer.
    bar = node("Slider", rect((118, 24), (68, -17)),
               {"type": "Slider", "interactable": False, "minValue": 0, "maxValue": 1, "value": 0,
                "fillRect": {"path": "Slider/Back/Fill"}},
               children=[node("Back", stretch(), shape("#00000040", 12, shadow=False),
                              children=[node("Fill", {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                                      "sizeDelta": [0, 0]}, shape(C["green"], 12, shadow=False))])])
    ring = node("LevelUpRing", rect((150, 150), (-65, 0)), {"type": "SpriteImage", "sprite": "UI/Hud/Ring.png"},
                {"type": "Image", "color": "#FFE14D", "raycastTarget": False}, active=False)
    badge = node("Badge", rect((130, 130), (-65, 0)), shape(C["purple"], circle=True),
                 children=[node("LevelText", stretch(10),
                                   dict(label("LV.1", 44, outline=C["purpleDark"], width=5), wrap=False))])
    panel = {"type": "PlayerPanel", "popup": {"path": "."}, "levelText": {"path": "Badge/LevelText"},
             "xpText": {"path": "XpText"}, "slider": {"path": "Slider"}, "xpContainer": {"path": "XpContainer"},
             "badge": {"path": "Badge"}, "levelUpRing": {"path": "LevelUpRing"},
             # Over the slime's head, a little to its right: the struggle badge and the eating
             # phrase have the middle.
             "popupLanes": [90, 60, 120], "mouthLift": 0.55}
    return {"name": "PlayerPanel", "components": [rect((260, 130), (150, -100), (0, 1)), {"type": "CanvasGroup"}, panel, MIRROR],
            "children": [node("Back", rect((200, 84), (36, 0)), shape("#FFFFFFD9", 42)), ring, badge, bar,
                         node("XpText", rect((120, 40), (68, 15)), label("0/50", 34, C["ink"], shadow=False)),
                         node("XpContainer", rect((200, 60), (40, -165)))]}


def freeze_overlay():
    return {"name": "FreezeOverlay", "active": False,
            "components": [stretch(), {"type": "Image", "color": "#BFF0FF26", "raycastTarget": False},
                           {"type": "FreezeOverlay"}],
            # Frost creeps in at the sides and the bottom; the HUD's top band is left clear.
            "children": [node("Left", {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.04, 0.82], "sizeDelta": [0, 0]},
                              {"type": "Image", "color": "#E8FBFF80", "raycastTarget": False}),
                         node("Right", {"type": "RectTransform", "anchorMin": [0.96, 0], "anchorMax": [1, 0.82], "sizeDelta": [0, 0]},
                              {"type": "Image", "color": "#E8FBFF80", "raycastTarget": False}),
                         node("Bottom", {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.08], "sizeDelta": [0, 0]},
                              {"type": "Image", "color": "#E8FBFF80", "raycastTarget": False})]}


# --- settings, wallet and debug pop-ups ---------------------------------------------------

def close_button(name, pos, anchor=(1, 1)):
    """A round pink X for the corner of a card."""
    bars = [node("Bar%d" % i, rect((22, 76)), shape("#FFFFFF", 11, shadow=False)) for i in (1, 2)]
    bars[0]["transform"] = {"rotation": [0, 0, 45]}
    bars[1]["transform"] = {"rotation": [0, 0, -45]}
    return node(name, rect((120, 120), pos, anchor), shape(C["pink"], circle=True, ray=True),
                CLICK, {"type": "Button", "pressedScale": 0.9},
                children=[node("Rim", stretch(10), shape(C["pinkDark"], circle=True, shadow=False)),
                          node("Face", stretch(16), shape(C["pink"], circle=True, shadow=False)), *bars])


def dim(close=True):
    comps = [stretch(), {"type": "Image", "color": "#1B1140B3", "raycastTarget": True},
             {"type": "CanvasGroup", "alpha": 0},
             {"type": "ClipPlayer", "clips": ["UI/Clips/DimIn.json"], "playOnEnable": "DimIn", "unscaledTime": True}]
    if close:
        comps.append({"type": "Button", "pressedScale": 1.0})
    return {"name": "Dim", "components": comps}


def toggle_switch(name, pos, path):
    """An on/off switch: green track and knob on the right when on, grey and left when off.
    `path`: the switch's path from the template root (references are resolved from there)."""
    knob = node("Knob", rect((86, 86), (60, 0)), shape("#FFFFFF", circle=True, shadow=False))
    knob["components"][1].update(shadowColor=[0, 0, 0, 0.25], shadowOffset=[0, -4], shadowSize=10)
    return node(name, rect((220, 104), pos), shape(C["grey"], 52, shadow=False, ray=True),
                CLICK, {"type": "Toggle", "isOn": True, "pressedScale": 0.96},
                {"type": "ToggleSwitch", "track": {"path": path}, "knob": {"path": path + "/Knob"},
                 "stateText": {"path": path + "/State"}, "onColor": C["green"], "offColor": "#B9B3C9",
                 "knobTravel": 58},
                children=[node("State", rect((100, 80), (-46, 0)), label("ON", 40, "#FFFFFF", BODY, shadow=False)), knob])


def speaker_icon(color):
    body = node("Body", rect((22, 34), (-16, 0)), shape(color, 5, shadow=False))
    cone = node("Cone", rect((36, 36), (-2, 0)), shape(color, 6, shadow=False))
    cone["transform"] = {"rotation": [0, 0, 45]}
    wave1 = node("Wave1", rect((8, 26), (22, 0)), shape(color, 4, shadow=False))
    wave2 = node("Wave2", rect((8, 44), (34, 0)), shape(color, 4, shadow=False))
    return [cone, body, wave1, wave2]


def note_icon(color):
    head1 = node("Head1", rect((26, 22), (-14, -16)), shape(color, circle=True, shadow=False))
    head2 = node("Head2", rect((26, 22), (18, -10)), shape(color, circle=True, shadow=False))
    stem1 = node("Stem1", rect((7, 44), (-4, 6)), shape(color, 3, shadow=False))
    stem2 = node("Stem2", rect((7, 44), (28, 12)), shape(color, 3, shadow=False))
    beam = node("Beam", rect((40, 10), (12, 30)), shape(color, 3, shadow=False))
    beam["transform"] = {"rotation": [0, 0, 10]}
    return [stem1, stem2, beam, head1, head2]


def phone_icon(color, back):
    return [node("Case", rect((38, 60)), shape(color, 9, shadow=False),
                 children=[node("Screen", stretch(6), shape(back, 5, shadow=False))]),
            node("BuzzL", rect((6, 26), (-30, 0)), shape(color, 3, shadow=False)),
            node("BuzzR", rect((6, 26), (30, 0)), shape(color, 3, shadow=False))]


def stick_icon(color, back):
    return [node("Ring", rect((60, 60)), shape(color, circle=True, shadow=False),
                 children=[node("Inside", stretch(7), shape(back, circle=True, shadow=False))]),
            node("Knob", rect((28, 28), (8, 8)), shape(color, circle=True, shadow=False))]


def battery_icon(color):
    return [node("Body", rect((54, 30), (-3, 0)), shape(color, 6, shadow=False)),
            node("Tip", rect((7, 14), (28, 0)), shape(color, 2, shadow=False))]


def volume_slider(name, pos, path):
    """A volume level: a grey track filling green from the left, a white knob at the level."""
    fill = node("Fill", {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                shape(C["green"], 13, shadow=False))
    knob = node("Knob", {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 1], "sizeDelta": [46, 20]},
                shape("#FFFFFF", circle=True, shadow=False))
    knob["components"][1].update(shadowColor=[0, 0, 0, 0.25], shadowOffset=[0, -3], shadowSize=8)
    # The slider's own rect is the finger's target, taller than the track it drags along.
    return node(name, rect((270, 64), pos), {"type": "Image", "color": "#FFFFFF00", "raycastTarget": True},
                {"type": "Slider", "minValue": 0.05, "maxValue": 1, "value": 1, "pressedScale": 1.0,
                 "fillRect": {"path": path + "/Track/Fill"}, "handleRect": {"path": path + "/Track/Knob"}},
                children=[node("Track", rect((270, 26)), shape("#B9B3C9", 13, shadow=False), children=[fill, knob])])


def settings_row(name, y, caption, icon_color, icon_children, base, slider=False):
    icon = node("Icon", rect((100, 100), (-270, 0)), shape(icon_color, circle=True, shadow=False), children=icon_children)
    # A row with a volume slider has its caption above the slider.
    caption_rect = rect((290, 70), (-55, 30)) if slider else rect((290, 120), (-55, 0))
    children = [icon, node("Caption", caption_rect, label(caption, 44 if slider else 50, C["ink"], BODY, align="MiddleLeft", shadow=False))]
    if slider:
        children.append(volume_slider("Level", (-65, -34), base + name + "/Level"))
    children.append(toggle_switch("Switch", (230, 0), base + name + "/Switch"))
    return node(name, rect((740, 150), (0, y)), shape("#F1E7D5", 75, shadow=False), children=children)


def settings_languages():
    """The language list from the string tables' language file, players' languages only."""
    with open(os.path.join(content.ASSETS, "Strings", "languages.json"), encoding="utf-8") as f:
        return [l for l in json.load(f) if not l.get("pseudo")]


def tick_icon():
    """A small white tick in a green dot: the chosen language."""
    short = node("Short", rect((10, 26), (-8, -4)), shape("#FFFFFF", 5, shadow=False))
    short["transform"] = {"rotation": [0, 0, 45]}
    long_ = node("Long", rect((10, 44), (8, 2)), shape("#FFFFFF", 5, shadow=False))
    long_["transform"] = {"rotation": [0, 0, -35]}
    return [short, long_]


def page_back(name, base):
    return pill_button(name, rect((420, 120), (0, 90), (0.5, 0)), C["sky"], C["skyDark"], "BACK", 64)


def language_page(base):
    """The languages, two to a row, each in its own words; a tick marks the one in use."""
    path = base + "LanguagePage/"
    pills = []
    for i, lang in enumerate(settings_languages()):
        x, y = (-190 if i % 2 == 0 else 190), 380 - (i // 2) * 135
        name = "Lang_" + lang["code"]
        tick = node("Chosen", rect((56, 56), (-135, 0)), shape(C["green"], circle=True, shadow=False), children=tick_icon(),
                    active=False)
        pills.append(node(name, rect((360, 112), (x, y)), shape("#F1E7D5", 56, shadow=False, ray=True),
                          CLICK, {"type": "Button", "pressedScale": 0.95},
                          {"type": "LanguageButton", "code": lang["code"], "chosen": {"path": path + name + "/Chosen"}},
                          children=[tick, node("Name", rect((250, 90), (25, 0)), label(lang["name"], 46, C["ink"], BODY, shadow=False))]))
    header = node("Header", rect((700, 80), (0, 500)), label("Language", 56, C["ink"], BODY, shadow=False))
    return node("LanguagePage", stretch(), shape(C["cream"], 70, shadow=False), {"type": "BlockClick"}, active=False,
                children=[header, *pills, page_back("Back", base)])


def choice_row(name, y, caption, path):
    value = node("Choice", rect((300, 100), (200, 0)), shape(C["sky"], 50, shadow=False, ray=True),
                 CLICK, {"type": "Button", "pressedScale": 0.94},
                 {"type": "ChoiceButton", "valueText": {"path": path + name + "/Choice/Value"}},
                 children=[node("Value", stretch(12), label("100%", 44, outline=C["skyDark"], width=4, shadow=False))])
    return node(name, rect((760, 130), (0, y)), shape("#F1E7D5", 65, shadow=False),
                children=[node("Caption", rect((380, 110), (-160, 0)), label(caption, 46, C["ink"], BODY, align="MiddleLeft", shadow=False)),
                          value])


def switch_row(name, y, caption, path):
    return node(name, rect((760, 130), (0, y)), shape("#F1E7D5", 65, shadow=False),
                children=[node("Caption", rect((420, 110), (-140, 0)), label(caption, 46, C["ink"], BODY, align="MiddleLeft", shadow=False)),
                          toggle_switch("Switch", (230, 0), path + name + "/Switch")])


def comfort_page(base):
    path = base + "ComfortPage/"
    rows = [choice_row("JoystickRow", 420, "Joystick", path), choice_row("StickSizeRow", 280, "Stick size", path),
            choice_row("SensitivityRow", 140, "Sensitivity", path), switch_row("LeftHandedRow", 0, "Left-handed", path),
            choice_row("TextSizeRow", -140, "Text size", path), switch_row("ReducedMotionRow", -280, "Reduced motion", path),
            switch_row("RelaxedRow", -420, "Relaxed mode", path)]
    page = {"type": "ComfortPage", "joystickKind": {"path": path + "JoystickRow/Choice"},
            "joystickSize": {"path": path + "StickSizeRow/Choice"}, "sensitivity": {"path": path + "SensitivityRow/Choice"},
            "textSize": {"path": path + "TextSizeRow/Choice"}, "leftHanded": {"path": path + "LeftHandedRow/Switch"},
            "reducedMotion": {"path": path + "ReducedMotionRow/Switch"}, "relaxedMode": {"path": path + "RelaxedRow/Switch"}}
    header = node("Header", rect((700, 80), (0, 540)), label("Controls & comfort", 52, C["ink"], BODY, shadow=False))
    return node("ComfortPage", stretch(), shape(C["cream"], 70, shadow=False), {"type": "BlockClick"}, page, active=False,
                children=[header, *rows, page_back("Back", base)])


def settings_pages(base):
    """The two pills at the foot of the switches, and the pages they open over the card."""
    language = node("LanguageButton", rect((370, 96), (-190, -345)), shape(C["purple"], 48, ray=True),
                    CLICK, {"type": "Button", "pressedScale": 0.94},
                    children=[node("Name", stretch(14), label("English", 46, outline=C["purpleDark"], width=5))])
    comfort = node("ComfortButton", rect((370, 96), (190, -345)), shape(C["green"], 48, ray=True),
                   CLICK, {"type": "Button", "pressedScale": 0.94},
                   children=[node("Caption", stretch(14), label("Controls & comfort", 40, outline=C["greenDark"], width=5))])
    pages = {"type": "SettingsPages", "languageButton": {"path": base + "LanguageButton"},
             "languageName": {"path": base + "LanguageButton/Name"}, "comfortButton": {"path": base + "ComfortButton"},
             "languagePage": {"path": base + "LanguagePage"}, "comfortPage": {"path": base + "ComfortPage"},
             "languageBack": {"path": base + "LanguagePage/Back"}, "comfortBack": {"path": base + "ComfortPage/Back"}}
    return [language, comfort, language_page(base), comfort_page(base)], pages


def settings_panel():
    base = "Popup/Content/Card/"
    rows = [settings_row("SoundRow", 500, "Sound", C["sky"], speaker_icon("#FFFFFF"), base, slider=True),
            settings_row("MusicRow", 330, "Music", C["purple"], note_icon("#FFFFFF"), base, slider=True),
            settings_row("VibrationRow", 160, "Vibration", C["orange"], phone_icon("#FFFFFF", C["orange"]), base),
            settings_row("JoystickRow", -10, "Dynamic\njoystick", C["green"], stick_icon("#FFFFFF", C["green"]), base),
            settings_row("BatteryRow", -180, "Battery\nsaver", C["pink"], battery_icon("#FFFFFF"), base)]
    # Over a running level the card is the pause card: back to play, the level again, or home.
    pause_row = node("PauseActions", rect((800, 124), (0, -345)),
                     {"type": "PauseActions", "resumeButton": {"path": base + "PauseActions/Resume"},
                      "restartButton": {"path": base + "PauseActions/Restart"},
                      "homeButton": {"path": base + "PauseActions/Home"},
                      "pushedDown": [{"path": base + "LanguageButton"}, {"path": base + "ComfortButton"}], "pushBy": 140},
                     active=False,
                     children=[pill_button("Resume", rect((260, 120), (-270, 0)), C["green"], C["greenDark"], "Resume", 54),
                               pill_button("Restart", rect((250, 120), (0, 0)), C["orange"], C["orangeDark"], "Restart", 54),
                               pill_button("Home", rect((250, 120), (265, 0)), C["sky"], C["skyDark"], "Home", 54)])
    developer = node("DeveloperButton", rect((380, 90), (0, 150), (0.5, 0)), shape(C["grey"], 45, shadow=False, ray=True),
                     CLICK, {"type": "Button", "pressedScale": 0.94}, {"type": "DebugButton"},
                     children=[node("Caption", stretch(), label("Developer tools", 40, C["ink"], BODY, shadow=False))])
    extra, pages = settings_pages(base)
    card = node("Card", rect((860, 1500), (0, -20)), shape(C["cream"], 70), {"type": "BlockClick"},
                {"type": "CanvasGroup"},
                {"type": "ClipPlayer", "clips": ["UI/Clips/OpenPopup.json", "UI/Clips/ClosePopupTwist.json"],
                 "unscaledTime": True},
                children=[node("Ribbon", rect((760, 170), (0, 50), (0.5, 1)), shape(C["sky"], 85),
                               children=[node("TitleText", stretch(20), label("SETTINGS", 92, outline=C["skyDark"], width=8))]),
                          *rows,
                          pause_row,
                          developer,
                          node("Version", rect((700, 70), (0, 70), (0.5, 0)), label("Version: 0.0.0", 36, "#8C84A3", BODY, shadow=False)),
                          *extra,
                          close_button("CloseButton", (-20, 30))])
    content = node("Content", stretch(), {"type": "SafeAreaPanel"}, children=[card])
    popup = node("Popup", stretch(), {"type": "CanvasGroup", "alpha": 1}, children=[dim(), content])
    base = "Popup/Content/Card/"
    panel = {"type": "SettingsPanel", "popup": {"path": "Popup"},
             "openAnimation": {"enabled": True, "value": {"path": base[:-1]}},
             "closeAnimation": {"enabled": True, "value": {"path": base[:-1]}},
             "closeOutside": {"enabled": True, "value": {"path": "Popup/Dim"}},
             "sound": {"path": base + "SoundRow/Switch"}, "music": {"path": base + "MusicRow/Switch"},
             "vibration": {"path": base + "VibrationRow/Switch"}, "dynamicJoystick": {"path": base + "JoystickRow/Switch"},
             "batterySaver": {"path": base + "BatteryRow/Switch"},
             "soundLevel": {"path": base + "SoundRow/Level"}, "musicLevel": {"path": base + "MusicRow/Level"},
             "version": {"path": base + "Version"}, "titleText": {"path": base + "Ribbon/TitleText"},
             "closeButton": {"path": base + "CloseButton"}}
    return {"name": "SettingsPanel", "active": False, "components": [stretch(), panel, pages], "children": [popup]}


def stat_row(name, y, caption, value="0"):
    return node(name, rect((720, 150), (0, y)), shape("#F1E7D5", 75, shadow=False),
                children=[node("Caption", rect((440, 130), (-120, 0)), label(caption, 50, C["ink"], BODY, align="MiddleLeft", shadow=False)),
                          node("Value", rect((230, 130), (230, 0)), label(value, 72, C["ink"], align="MiddleRight", shadow=False))])


def card_popup(name, kind, title, color, dark, children, fields, height=1100, width=860):
    """A card over a dim backdrop with a title ribbon and a close button (records, gift, album)."""
    base = "Popup/Content/Card/"
    card = node("Card", rect((width, height), (0, -20)), shape(C["cream"], 70), {"type": "BlockClick"},
                {"type": "CanvasGroup"},
                {"type": "ClipPlayer", "clips": ["UI/Clips/OpenPopup.json", "UI/Clips/ClosePopupTwist.json"],
                 "unscaledTime": True},
                children=[node("Ribbon", rect((760, 170), (0, 50), (0.5, 1)), shape(color, 85),
                               children=[node("TitleText", stretch(20), label(title, 92, outline=dark, width=8))]),
                          *children, close_button("CloseButton", (-20, 30))])
    content = node("Content", stretch(), {"type": "SafeAreaPanel"}, children=[card])
    popup = node("Popup", stretch(), {"type": "CanvasGroup", "alpha": 1}, children=[dim(), content])
    panel = {"type": kind, "popup": {"path": "Popup"},
             "openAnimation": {"enabled": True, "value": {"path": base[:-1]}},
             "closeAnimation": {"enabled": True, "value": {"path": base[:-1]}},
             "closeOutside": {"enabled": True, "value": {"path": "Popup/Dim"}},
             "closeButton": {"path": base + "CloseButton"}}
    panel.update({k: {"path": base + v} for k, v in fields.items()})
    return {"name": name, "active": False, "components": [stretch(), panel], "children": [popup]}


def records_panel():
    rows = [stat_row("EatenRow", 300, "Objects eaten"), stat_row("CompletedRow", 120, "Levels completed"),
            stat_row("LargestRow", -60, "Largest slime"), stat_row("StarsRow", -240, "Stars earned")]
    return card_popup("RecordsPanel", "RecordsPanel", "RECORDS", C["purple"], C["purpleDark"], rows,
                      {"eatenText": "EatenRow/Value", "completedText": "CompletedRow/Value",
                       "largestText": "LargestRow/Value", "starsText": "StarsRow/Value"})


def gift_cell(i):
    """One day of the gift track: its day, its reward, a tick once claimed."""
    col, row = (i % 4, i // 4) if i < 4 else ((i - 4) % 3, 1)
    x = -285 + col * 190 if i < 4 else -190 + col * 190
    y = 250 - row * 250
    big = i == 6
    return node("Day%d" % (i + 1), rect((176, 230), (x, y)), shape(C["gold"] if big else "#F1E7D5", 36, shadow=False),
                children=[node("Today", stretch(-8), shape(C["pink"], 44, shadow=False), active=False),
                          node("Face", stretch(), shape(C["gold"] if big else "#F1E7D5", 36, shadow=False)),
                          node("DayText", rect((170, 60), (0, 80)), label("Day %d" % (i + 1), 36, C["ink"], BODY, shadow=False)),
                          {**coin(70), "components": [rect((56, 56), (0, 24)) if big else rect((70, 70), (0, 10)),
                                                      *coin(70)["components"][1:]]},
                          node("Reward", rect((170, 48 if big else 60), (0, -34 if big else -68)), label("40", 40, C["ink"], shadow=False)),
                          # The booster that comes with the coins (day 7).
                          node("Extra", rect((170, 40), (0, -86)), label("Compass", 30, C["ink"], shadow=False), active=False),
                          node("Check", rect((84, 84), (52, 70)), shape(C["green"], circle=True, shadow=False), active=False,
                               children=tick_icon())])


def gift_panel():
    cells = [gift_cell(i) for i in range(7)]
    claim = submit(pill_button("ClaimButton", rect((560, 170), (0, 110), (0.5, 0)), C["green"], C["greenDark"], "CLAIM", 84))
    later = node("Tomorrow", rect((760, 150), (0, 120), (0.5, 0)),
                 label("Come back tomorrow for the next gift!", 46, C["ink"], BODY, shadow=False), active=False)
    fields = {"claimButton": "ClaimButton", "tomorrowText": "Tomorrow"}
    panel = card_popup("DailyGiftPanel", "DailyGiftPanel", "DAILY GIFT", C["pink"], C["pinkDark"], [*cells, claim, later],
                       fields, height=1000)
    panel["components"][1]["cells"] = [{"path": "Popup/Content/Card/Day%d" % (i + 1)} for i in range(7)]
    return panel


# The journey map's places: a stop's colour, its darker edge, and the card behind a chapter.
# The last entry dresses a place the list does not know.
MAP_PLACES = [("counter", "#E8774E", "#9A3A1E", "#FFEFE6"), ("tatami", "#D9A93A", "#8A6A16", "#FFF7DF"),
              ("park", "#4CBF6B", "#23803D", "#E9F8EB"), ("street", "#6067D8", "#2F3490", "#ECEDFC"),
              ("garden", "#2DB5A3", "#13766A", "#E3F6F3"), ("kitchen", "#4D9BE0", "#245E9A", "#E5F1FC"),
              ("other", C["purple"], C["purpleDark"], "#F0EBFF")]
STAR = "UI/Screens/Star.png"


def star_icon(name, size, pos, color, anchor=(0.5, 0.5)):
    return node(name, rect((size, size), pos, anchor), {"type": "SpriteImage", "sprite": STAR},
                {"type": "Image", "color": color, "raycastTarget": False})


def lock_icon():
    return node("Lock", rect((62, 62), (0, -82)), shape("#6E6787", circle=True, shadow=False),
                children=[node("Shackle", rect((28, 32), (0, 8)), shape("#FFFFFF", 14, shadow=False)),
                          node("Hollow", rect((12, 20), (0, 10)), shape("#6E6787", 6, shadow=False)),
                          node("Body", rect((36, 26), (0, -8)), shape("#FFFFFF", 6, shadow=False))])


def flat(n):
    """`n` and its children without drop shadows (small icons on a pill)."""
    for c in n["components"]:
        for k in ("shadowColor", "shadowOffset", "shadowSize"):
            c.pop(k, None)
    for child in n.get("children", []):
        flat(child)
    return n


def map_level():
    """One stop of the journey map (MapLevelView fills it)."""
    disc = node("Rim", rect((170, 170), (0, 50)), shape("#9C96AE", circle=True),
                children=[node("Face", stretch(11), shape("#CFCAD9", circle=True, shadow=False)),
                          node("Shine", rect((46, 30), (-34, 44)), shape("#FFFFFF59", circle=True, shadow=False)),
                          node("Number", stretch(14), label("1", 80, outline="#00000059", width=6)),
                          lock_icon()])
    halo = node("Halo", rect((226, 226), (0, 50)), shape("#FFFFFFCC", circle=True, shadow=False),
                {"type": "Pulse", "scale": 1.1, "period": 0.6}, active=False,
                children=[node("Gold", stretch(10), shape(C["gold"], circle=True, shadow=False))])
    play = node("PlayTag", rect((160, 66), (0, -62)), shape(C["green"], 33), active=False,
                children=[node("Caption", stretch(4), label("PLAY", 42, outline=C["greenDark"], width=5))])
    bonus = node("BonusTag", rect((180, 62), (0, -62)), shape(C["purple"], 31), active=False,
                 children=[node("Caption", stretch(4), label("BONUS", 38, outline=C["purpleDark"], width=5))])
    stars = node("Stars", rect((190, 64), (0, -60)), active=False,
                 children=[star_icon("Star1", 56, (-58, -2), C["gold"]), star_icon("Star2", 64, (0, 6), C["gold"]),
                           star_icon("Star3", 56, (58, -2), C["gold"])])
    time = node("Time", rect((150, 46), (0, -108)), shape("#FFFFFFD9", 23, shadow=False), active=False,
                children=[flat(clock("Clock", 38, (-50, 0))),
                          node("TimeText", rect((100, 44), (18, 0)), label("00:00", 32, C["ink"], BODY, shadow=False))])
    base = lambda n: {"path": n}
    view = {"type": "MapLevelView", "button": base("."), "disc": base("Rim/Face"), "rim": base("Rim"),
            "number": base("Rim/Number"), "halo": base("Halo"), "lockIcon": base("Rim/Lock"), "playTag": base("PlayTag"),
            "bonusTag": base("BonusTag"), "starsRow": base("Stars"),
            "stars": [base("Stars/Star%d" % i) for i in (1, 2, 3)], "timeRow": base("Time"), "timeText": base("Time/TimeText"),
            "starOn": C["gold"], "starOff": "#00000026", "lockedColor": "#CFCAD9", "lockedDark": "#9C96AE",
            "bonusColor": C["purple"], "bonusDark": C["purpleDark"]}
    return node("MapLevel", rect((190, 300)), {"type": "Image", "color": [1, 1, 1, 0], "raycastTarget": True},
                CLICK, {"type": "Button", "pressedScale": 0.92, "disabledColor": [1, 1, 1, 1]}, view,
                children=[halo, disc, play, bonus, stars, time])


def place_emblems():
    """A little picture of each place for its chapter's band; the map shows the one of its place."""
    def e(name, children):
        return node(name, stretch(), active=False, children=children)
    disc = lambda n, size, pos, colour: node(n, rect((size, size), pos), shape(colour, circle=True, shadow=False))
    box = lambda n, size, pos, colour, r=6: node(n, rect(size, pos), shape(colour, r, shadow=False))
    return [
        e("counter", [disc("Nori", 50, (0, 0), "#2B2B38"), disc("Rice", 36, (0, 0), "#FFFFFF"), disc("Fish", 18, (0, 0), "#FF8A50")]),
        e("tatami", [box("Mat", (50, 40), (0, 0), "#C9D98A", 5), box("Edge", (50, 8), (0, 16), "#55752A", 3),
                     box("Edge2", (50, 8), (0, -16), "#55752A", 3), box("Weave", (4, 24), (0, 0), "#A8B86A", 2)]),
        e("park", [box("Trunk", (10, 22), (0, -14), "#8D5A3B", 3), disc("Leaves", 40, (0, 8), "#2E9E4F"),
                   disc("Leaf", 22, (-12, 14), "#4CBF6B")]),
        e("street", [box("Cord", (4, 12), (0, 22), "#3A2E5C", 2), box("Cap", (26, 8), (0, 16), "#FFD23F", 3),
                     node("Lantern", rect((38, 34), (0, -2)), shape("#E53935", 17, shadow=False)),
                     box("Foot", (26, 8), (0, -20), "#FFD23F", 3)]),
        e("garden", [disc("PetalN", 20, (0, 12), "#FF8FB1"), disc("PetalS", 20, (0, -12), "#FF8FB1"),
                     disc("PetalE", 20, (12, 0), "#FF8FB1"), disc("PetalW", 20, (-12, 0), "#FF8FB1"),
                     disc("Heart", 16, (0, 0), "#FFD23F")]),
        e("kitchen", [box("Pot", (42, 28), (0, -6), "#5C6B7A", 8), box("Lid", (48, 8), (0, 10), "#8797A8", 4),
                      box("Knob", (10, 8), (0, 17), "#8797A8", 3), box("Steam", (4, 12), (-8, 26), "#FFFFFFB0", 2),
                      box("Steam2", (4, 12), (8, 26), "#FFFFFFB0", 2)]),
        e("other", [node("Star", rect((46, 46)), {"type": "SpriteImage", "sprite": STAR},
                         {"type": "Image", "color": C["gold"], "raycastTarget": False})]),
    ]


def map_chapter():
    """A place's card on the map; its size and colours are the map's to set."""
    band = node("Band", {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                         "anchoredPosition": [0, -12], "sizeDelta": [-24, 104]}, shape(C["orange"], 52, shadow=False),
                children=[node("Emblem", rect((76, 76), (52, 0), (0, 0.5)), shape("#FFFFFF", circle=True, shadow=False),
                               children=place_emblems()),
                          node("Name", {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 0.5],
                                        "anchoredPosition": [104, 0], "sizeDelta": [-318, -8]},
                               label("Sushi Counter", 56, outline=C["orangeDark"], width=6, align="MiddleLeft")),
                          star_icon("StarIcon", 62, (-170, 2), C["gold"], (1, 0.5)),
                          node("Stars", {"type": "RectTransform", "anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "pivot": [0, 0.5],
                                         "anchoredPosition": [-132, 0], "sizeDelta": [120, 80]},
                               label("0/12", 46, outline=C["orangeDark"], width=5, align="MiddleLeft"))])
    return node("MapChapter", rect((900, 480)), shape("#FFF7E8", 60), children=[band])


def map_round():
    """The header of the loop round: its number and what the loop is."""
    ribbon = node("Ribbon", rect((560, 130), (0, -78), (0.5, 1)), shape(C["purple"], 65),
                  children=[node("Title", stretch(14), label("ROUND 2", 72, outline=C["purpleDark"], width=7))])
    note = node("Note", rect((820, 90), (0, -190), (0.5, 1)),
                label("After level 20, levels 10 to 20 come round again", 40, C["ink"], BODY, shadow=False))
    return node("MapRound", {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                             "anchoredPosition": [0, 0], "sizeDelta": [0, 250]}, children=[ribbon, note])


def map_dot():
    return node("MapDot", rect((22, 22)), shape("#FFFFFFE6", circle=True, shadow=False))


def map_panel():
    top = 290  # UI units of header above the scrolled map
    header = node("Header", {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                             "anchoredPosition": [0, 0], "sizeDelta": [0, top]},
                  children=[node("Ribbon", rect((560, 150), (0, -92), (0.5, 1)), shape(C["orange"], 75),
                                 children=[node("TitleText", stretch(16), label("JOURNEY", 84, outline=C["orangeDark"], width=8))]),
                            node("StarsPill", rect((270, 84), (0, -222), (0.5, 1)), shape("#FFFFFFE6", 42),
                                 children=[star_icon("StarIcon", 64, (-86, 2), C["gold"]),
                                           node("StarsText", rect((170, 76), (30, 0)),
                                                label("0 / 57", 46, C["ink"], TITLE, shadow=False))]),
                            close_button("CloseButton", (-86, -92))])
    content = node("Content", {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                               "anchoredPosition": [0, 0], "sizeDelta": [0, 1000]})
    area = node("Map", {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 1],
                        "anchoredPosition": [0, -top], "sizeDelta": [0, -top]},
                {"type": "Image", "color": [1, 1, 1, 0], "raycastTarget": True}, {"type": "Mask"},
                {"type": "ScrollRect", "content": {"path": "Content/Map/Content"}, "horizontal": False, "vertical": True,
                 "movementType": "Elastic"},
                children=[content])
    hint = node("Hint", rect((840, 84), (0, 44), (0.5, 0)), shape("#FFFFFFE6", 42),
                children=[node("Text", stretch(10), label("Tap a finished level to play it again for more stars", 36,
                                                          C["ink"], BODY, shadow=False))])
    # Past the screen's edges, like the shop: no gap above a notch or below a home bar.
    clouds = [node("Cloud%d" % i, rect((w, w), (x, y), (ax, ay)), shape("#FFFFFF1F", circle=True, shadow=False))
              for i, (w, x, y, ax, ay) in enumerate([(700, -80, -260, 0, 1), (520, 120, 380, 1, 0.5),
                                                     (640, -60, 260, 0, 0), (420, 60, -120, 1, 1)])]
    backdrop = node("Backdrop", stretch(-600), {"type": "Image", "color": "#7CCBF3", "raycastTarget": True},
                    children=[node("Clouds", stretch(600), children=clouds)])
    # The map melts into the sky under the header and behind the hint, rather than being cut off.
    fade_top = node("FadeTop", {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                "anchoredPosition": [0, -top], "sizeDelta": [0, 60]},
                    {"type": "SpriteImage", "sprite": "UI/Hud/TopShade.png"},
                    {"type": "Image", "color": "#7CCBF3", "raycastTarget": False})
    fade_bottom = node("FadeBottom", {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0.5],
                                      "anchoredPosition": [0, 80], "sizeDelta": [0, 160]},
                       {"type": "SpriteImage", "sprite": "UI/Hud/TopShade.png"},
                       {"type": "Image", "color": "#7CCBF3", "raycastTarget": False})
    fade_bottom["transform"] = {"rotation": [0, 0, 180]}
    safe = node("Content", stretch(), {"type": "SafeAreaPanel"}, children=[area, fade_top, fade_bottom, header, hint])
    panel = {"type": "MapPanel", "popup": {"path": "."},
             "scroll": {"path": "Content/Map"}, "content": {"path": "Content/Map/Content"},
             "closeButton": {"path": "Content/Header/CloseButton"},
             "starsText": {"path": "Content/Header/StarsPill/StarsText"}, "hint": {"path": "Content/Hint"},
             "chapterTemplate": "UI/Screens/MapChapter", "levelTemplate": "UI/Screens/MapLevel",
             "roundTemplate": "UI/Screens/MapRound", "dotTemplate": "UI/Screens/MapDot",
             "places": [{"place": p, "color": c, "dark": d, "card": k} for p, c, d, k in MAP_PLACES],
             "sideMargin": 36, "topPadding": 24, "bottomPadding": 150, "chapterGap": 34, "headerHeight": 130,
             "rowHeight": 350, "zigzag": 24, "roundHeight": 250, "stopsPerRow": 4, "trailDots": 3}
    return {"name": "MapPanel", "active": False, "components": [stretch(), {"type": "CanvasGroup", "alpha": 0}, panel],
            "children": [backdrop, safe]}
ALBUM_CELLS = 12  # the most kinds a page holds: a grid of 3 by 4
ALBUM_DOTS = 8    # the most pages the dots show
ALBUM_PITCH, ALBUM_TOP_ROW, ALBUM_DOT_GAP = 256, 280, 44  # the grid and the dots (the panel lays short rows out)


def book_icon(size=1.0):
    """An open album: two pages on a spine, a sticker on each."""
    k = lambda v: v * size
    return [node("PageL", rect((k(40), k(62)), (k(-21), 0)), shape("#FFFFFF", k(8), shadow=False),
                 children=[node("Sticker", rect((k(22), k(22)), (0, k(6))), shape(C["pink"], circle=True, shadow=False))]),
            node("PageR", rect((k(40), k(62)), (k(21), 0)), shape("#FFFFFF", k(8), shadow=False),
                 children=[node("Sticker", rect((k(22), k(22)), (0, k(6))), shape(C["sky"], circle=True, shadow=False))]),
            node("Spine", rect((k(8), k(70))), shape(C["orangeDark"], k(4), shadow=False))]


def album_cell(i):
    """One kind on a page: its picture once found, a shadow of it with a "?" until then."""
    x, y = (i % 3 - 1) * ALBUM_PITCH, ALBUM_TOP_ROW - (i // 3) * ALBUM_PITCH
    return node("Cell%d" % (i + 1), rect((236, 236), (x, y)),
                children=[node("Glow", stretch(-12), shape(C["gold"], 56, shadow=False), active=False),
                          node("Face", stretch(), shape("#FFFFFF", 44)),
                          node("Icon", rect((168, 168), (0, 18)), {"type": "Image", "color": "#FFFFFF", "raycastTarget": False}),
                          node("Mystery", rect((236, 200), (0, 18)), label("?", 96, "#FFFFFF", outline="#A8977A", width=7, shadow=False)),
                          node("Name", rect((216, 44), (0, -90)), label("Edamame", 32, C["ink"], BODY, shadow=False)),
                          node("NewBadge", rect((112, 54), (70, 100)), shape(C["pink"], 27, shadow=False), active=False,
                               children=[node("Text", stretch(4), label("NEW", 34, outline=C["pinkDark"], width=4, shadow=False))]),
                          node("Flash", stretch(), shape("#FFFFFF00", 44, shadow=False))])


def chevron(name, pos, left):
    """A round arrow button that turns the page."""
    d = -1 if left else 1
    arms = []
    for j, turn in enumerate((45, -45)):
        arm = node("Arm%d" % j, rect((16, 52), (d * -6, 15 if j == 0 else -15)), shape("#FFFFFF", 8, shadow=False))
        arm["transform"] = {"rotation": [0, 0, turn * d]}
        arms.append(arm)
    return node(name, rect((116, 116), pos), shape(C["orange"], circle=True, ray=True), {"type": "CanvasGroup"},
                CLICK, {"type": "Button", "pressedScale": 0.88},
                children=[node("Rim", stretch(10), shape(C["orangeDark"], circle=True, shadow=False)),
                          node("Face", stretch(16), shape(C["orange"], circle=True, shadow=False)), *arms])


def album_panel():
    """The album: the total found over a bar, one page a place (its title, what is left, twelve
    cells), arrows and dots to turn the pages, and the page's coins: a hint while it is not full,
    CLAIM once it is, a ribbon once paid."""
    total = node("Total", rect((700, 64), (20, 680)), children=[
        node("Book", rect((96, 96), (-370, 0)), shape(C["orange"], circle=True, shadow=False), children=book_icon(1.0)),
        node("Bar", rect((620, 56), (20, 0)), shape("#E9DFCC", 28, shadow=False), children=[
            node("Fill", rect((620, 56), (0, 0), (0, 0.5), pivot=(0, 0.5)), shape(C["green"], 28, shadow=False)),
            node("TotalText", stretch(2), label("66 / 66", 40, C["ink"], shadow=False))])])
    title = node("PageTitle", rect((560, 84), (0, 578)), label("Sushi Counter", 66, C["ink"], shadow=False))
    left = node("PageLeft", rect((560, 50), (0, 500)), label("12 left to find", 40, "#8C84A3", BODY, shadow=False))
    dots = [node("Dot%d" % (i + 1), rect((26, 26), (i * ALBUM_DOT_GAP, 445)), shape("#D9CDB8", circle=True, shadow=False))
            for i in range(ALBUM_DOTS)]
    cells = [album_cell(i) for i in range(ALBUM_CELLS)]
    # The page itself: a sheet a shade darker than the card under the grid.
    sheet = node("Sheet", rect((820, 1068), (0, -104)), shape("#F5E9D3", 56, shadow=False))
    prev_button = chevron("PrevButton", (-372, 540), True)
    next_button = chevron("NextButton", (372, 540), False)
    claim = node("ClaimButton", rect((560, 134), (0, -706)), shape(C["green"], 67, ray=True), CLICK,
                 {"type": "Button", "pressedScale": 0.94}, {"type": "Pulse", "scale": 1.05, "period": 0.6},
                 children=[node("Caption", rect((300, 110), (-80, 0)), label("CLAIM", 70, outline=C["greenDark"], width=7)),
                           {**coin(74), "components": [rect((74, 74), (110, 0)), *coin(74)["components"][1:]]},
                           node("Amount", rect((140, 100), (210, 0)), label("+100", 52, outline=C["greenDark"], width=5,
                                                                            align="MiddleLeft"))])
    hint = node("RewardHint", rect((420, 110), (0, -706)), shape("#F1E7D5", 55, shadow=False),
                children=[{**coin(70), "components": [rect((70, 70), (-70, 0)), *coin(70)["components"][1:]]},
                          node("Amount", rect((160, 100), (50, 0)), label("100", 56, "#A8977A", align="MiddleLeft", shadow=False))])
    done = node("PageDone", rect((620, 110), (0, -706)), shape(C["gold"], 55, shadow=False), active=False,
                children=[node("Check", rect((76, 76), (-250, 0)), shape(C["green"], circle=True, shadow=False), children=tick_icon()),
                          node("Text", rect((480, 96), (30, 0)), label("Page complete! +{0}", 48, outline=C["goldDark"], width=5))])
    confetti = node("Confetti", stretch(), {"type": "UiConfetti", "count": 60}, active=False)
    children = [total, title, left, *dots, prev_button, next_button, sheet, *cells, claim, hint, done, confetti]
    fields = {"prevButton": "PrevButton", "nextButton": "NextButton", "pageTitle": "PageTitle", "pageLeft": "PageLeft",
              "totalText": "Total/Bar/TotalText", "totalFill": "Total/Bar/Fill", "claimButton": "ClaimButton",
              "claimAmount": "ClaimButton/Amount", "rewardHint": "RewardHint", "hintAmount": "RewardHint/Amount",
              "pageDone": "PageDone", "pageDoneText": "PageDone/Text", "confetti": "Confetti"}
    panel = card_popup("AlbumPanel", "AlbumPanel", "ALBUM", C["orange"], C["orangeDark"], children, fields, height=1600,
                       width=900)
    base = "Popup/Content/Card/"
    comp = panel["components"][1]
    comp["cells"] = [{"path": base + "Cell%d" % (i + 1)} for i in range(ALBUM_CELLS)]
    comp["dots"] = [{"path": base + "Dot%d" % (i + 1)} for i in range(ALBUM_DOTS)]
    comp.update({"coinSound": "Sounds/Coin", "celebrationSound": "Sounds/Celebration", "flashSound": "Sounds/Blop2",
                 "columns": 3, "cellPitch": ALBUM_PITCH, "firstRowY": ALBUM_TOP_ROW, "dotSpacing": ALBUM_DOT_GAP})
    return panel


def wallet_pill(rt, text_components=()):
    """The coin pill: the coin and the count (a CountingLabel that ticks as it counts)."""
    count = node("MoneyText", rect((180, 90), (44, 0)), label("0", 60, C["ink"], TITLE, align="MiddleLeft", shadow=False),
                 {"type": "CountingLabel", "duration": 0.8, "tickSound": "Sounds/CoinTick", "maxTicksPerSecond": 12},
                 *text_components)
    icon = coin(96)
    icon["components"][0] = rect((92, 92), (-102, 0))
    return node("Pill", rt, shape("#FFFFFFE6", rt["sizeDelta"][1] / 2), children=[icon, count])


def currency_panel():
    """The wallet strip: a cream pill with the coin and the count, top left of the main screen."""
    # The second row, left (the shop button sits right, under the gear).
    pill = wallet_pill(rect((300, 104), (180, -300), (0, 1)))
    panel = {"type": "CurrencyPanel", "popup": {"path": "."},
             "moneyText": {"enabled": True, "value": {"path": "Pill/MoneyText"}}}
    comps = [stretch(), {"type": "CanvasGroup", "alpha": 1, "blocksRaycasts": False}, panel]
    return {"name": "CurrencyPanel", "components": comps, "children": [pill]}


def wallet_strip():
    """The same pill for other screens' headers (the shop): it follows the coins by itself."""
    pill = wallet_pill(rect((300, 104)), [{"type": "WalletLabel"}])
    pill["name"] = "WalletStrip"
    return pill


def debug_button(name, pos, caption, color=None, dark=None, width=300):
    return pill_button(name, rect((width, 120), pos), color or C["sky"], dark or C["skyDark"], caption, 50)


def debug_panel():
    level_input = node("LevelInput", rect((220, 120), (0, -90)), shape("#FFFFFF", 30, shadow=False, ray=True),
                       {"type": "InputField", "textComponent": {"path": "Popup/Content/Card/LevelInput/Text"}, "contentType": "IntegerNumber",
                        "characterLimit": 5, "pressedScale": 1.0},
                       children=[node("Text", stretch(10), label("1", 64, C["ink"], TITLE, shadow=False))])
    card_children = [
        node("Ribbon", rect((760, 170), (0, 50), (0.5, 1)), shape(C["grey"], 85),
             children=[node("Title", stretch(20), label("DEVELOPER", 88, outline="#6E6787", width=8))]),
        node("Coins", rect((700, 60), (0, 400)), label("Wallet", 44, "#8C84A3", BODY, shadow=False)),
        debug_button("AddMoneyButton", (0, 310), "+1000 coins", C["gold"], C["goldDark"], 520),
        node("Boosters", rect((700, 60), (0, 200)), label("Boosters (every kind)", 44, "#8C84A3", BODY, shadow=False)),
        debug_button("BoostersButton", (-150, 110), "Set 5", C["green"], C["greenDark"], 280),
        debug_button("ClearBoostersButton", (150, 110), "Set 0", C["orange"], C["orangeDark"], 280),
        node("Level", rect((700, 60), (0, 0)), label("Go to level", 44, "#8C84A3", BODY, shadow=False)),
        debug_button("LevelDownButton", (-210, -90), "-", width=140),
        level_input,
        debug_button("LevelUpButton", (210, -90), "+", width=140),
        debug_button("SwitchLevelButton", (0, -230), "GO", C["green"], C["greenDark"], 300),
        node("FpsRow", rect((520, 110), (0, -365)), children=[
            node("Caption", rect((280, 90), (-100, 0)), label("Show FPS", 48, C["ink"], BODY, align="MiddleLeft", shadow=False)),
            toggle_switch("FpsSwitch", (150, 0), "Popup/Content/Card/FpsRow/FpsSwitch")]),
        debug_button("ResetButton", (0, -495), "Wipe all data", C["pink"], C["pinkDark"], 520),
        close_button("CloseButton", (-20, 30)),
    ]
    card = node("Card", rect((860, 1180), (0, -20)), shape(C["cream"], 70), {"type": "BlockClick"},
                {"type": "CanvasGroup"},
                {"type": "ClipPlayer", "clips": ["UI/Clips/OpenPopup.json"], "unscaledTime": True},
                children=card_children)
    content = node("Content", stretch(), {"type": "SafeAreaPanel"}, children=[card])
    popup = node("Popup", stretch(), {"type": "CanvasGroup", "alpha": 1}, children=[dim(close=False), content])
    base = "Popup/Content/Card/"
    b = lambda n: {"path": base + n}
    panel = {"type": "DebugPanel", "popup": {"path": "Popup"},
             "openAnimation": {"enabled": True, "value": {"path": base[:-1]}},
             "closeButton": b("CloseButton"), "addMoneyButton": b("AddMoneyButton"), "moneyAmount": 1000,
             "boostersButton": b("BoostersButton"), "boosterCount": 5, "clearBoostersButton": b("ClearBoostersButton"),
             "levelDownButton": b("LevelDownButton"), "levelUpButton": b("LevelUpButton"),
             "switchLevelButton": b("SwitchLevelButton"), "resetButton": b("ResetButton"),
             "fpsToggle": b("FpsRow/FpsSwitch")}
    return {"name": "DebugPanel", "active": False, "components": [stretch(), panel], "children": [popup]}


def main():
    write = content.output(__doc__).json
    write("UI/Widgets/WalletStrip.json", wallet_strip())
    # The boost panel and the booster pop-ups are written by make_boosters.py.
    for name, build in [("TimerPanel", timer_panel), ("TargetPanel", target_panel), ("PlayerPanel", player_panel),
                        ("FreezeOverlay", freeze_overlay)]:
        write("Scenes/Hud/" + name + ".json", build())
    for name, build in [("MainPanel", main_panel), ("GamePanel", game_panel), ("LevelCompletePanel", level_complete_panel),
                        ("LosePanel", lose_panel), ("LoseTargetCell", lose_target_cell), ("FlyingCoin", flying_coin), ("ArrowPanel", arrow_panel), ("OverlayPanel", overlay_panel),
                        ("JoystickPanel", joystick_panel), ("SettingsPanel", settings_panel),
                        ("CurrencyPanel", currency_panel), ("DebugPanel", debug_panel), ("RecordsPanel", records_panel),
                        ("DailyGiftPanel", gift_panel), ("AlbumPanel", album_panel), ("MapPanel", map_panel),
                        ("MapChapter", map_chapter), ("MapLevel", map_level), ("MapRound", map_round), ("MapDot", map_dot)]:
        write("UI/Screens/" + name + ".json", build())


if __name__ == "__main__":
    main()
