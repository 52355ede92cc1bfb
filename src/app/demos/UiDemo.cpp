// `slurp --demo ui`: every UI widget on one casual-game screen, as a manual check and a
// showcase: rounded panels with soft shadows, bold outlined titles, buttons, switches, a
// slider, a radial booster timer, rich-text colours, an input field, a scrolling shop strip,
// a pop-up with its open and close clips, and the dynamic joystick at the bottom.
#include <string>

#include "app/Demos.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ClipPlayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Label.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace Slurp::App {

namespace {

using namespace Engine;

// Lets the palette be written inline as HTML colour text; the callers here pass literals.
Color Hex(const char* h) {
    Color c;
    Color::TryParseHtml(h, c);
    return c;
}

// Both anchors get the same point, so size is the node's real size and pos runs from that point of
// the parent to the node's pivot. With a centred pivot, the level pill (260 by 100, anchor {0, 1},
// pos {170, -90}) keeps 40 units clear at the left (170 - 130) and 40 at the top (90 - 50).
RectTransform* Node(const char* name, Transform* parent, Vector2 size, Vector2 pos = {0, 0}, Vector2 anchor = {0.5f, 0.5f}) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetParent(parent, false);
    auto* rt = g->AddComponent<RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

// The image stays a raycast target, so controls such as Button, Toggle or Slider can be added to
// the same object. Purely decorative panels must switch that off themselves.
Image* Panel(const char* name, Transform* parent, Vector2 size, Vector2 pos, const Color& c, float radius, bool shadow = true,
             Vector2 anchor = {0.5f, 0.5f}) {
    auto* img = Node(name, parent, size, pos, anchor)->gameObject()->AddComponent<Image>();
    img->SetColor(c);
    img->SetShape(ImageShape::RoundedRect, radius);
    if (shadow) img->SetShadow({0.05f, 0.1f, 0.3f, 0.35f}, {0, -10}, 20);
    return img;
}

// Labels give up pointer hits so that a press on a caption reaches the control beneath it. There
// is no anchor argument: a label starts anchored to its parent's centre, and callers that want
// another edge re-anchor it.
Label* Text(const char* name, Transform* parent, Vector2 size, Vector2 pos, const std::string& text, int fontSize,
            const Color& c = Color::White(), bool title = false, TextAnchor align = TextAnchor::MiddleCenter) {
    auto* l = Node(name, parent, size, pos)->gameObject()->AddComponent<Label>();
    l->SetFont(title ? Label::TitleFont : Label::DefaultFont);
    l->SetFontSize(fontSize);
    l->SetColor(c);
    l->SetAlignment(align);
    l->SetRaycastTarget(false);
    l->SetText(text);
    return l;
}

// Half the height as corner radius turns the ends into semicircles: a 170-high button gets a
// radius of 85.
Button* MakeButton(const char* name, Transform* parent, Vector2 size, Vector2 pos, const Color& c, const std::string& caption,
                   int fontSize = 56) {
    Image* img = Panel(name, parent, size, pos, c, size.y * 0.5f);
    auto* b = img->gameObject()->AddComponent<Button>();
    Label* l = Text("Caption", img->transform(), size, {0, 4}, caption, fontSize, Color::White(), true);
    // The outline is the face colour darkened to 55 % per channel with alpha kept, so a green of
    // 190 becomes about 105 and each button gets a matching rim.
    l->SetOutline(c * Color(0.55f, 0.55f, 0.55f, 1.0f), 5);
    return b;
}

// The grey track carries the Toggle and is the off state; the green panel covers it completely and
// is the graphic that the toggle shows when on. The knob is moved by a listener, separately from
// that graphic.
Toggle* MakeSwitch(const char* caption, Transform* parent, Vector2 pos, bool on) {
    auto* row = Node(caption, parent, {760, 110}, pos);
    Text("Caption", row->transform(), {460, 110}, {-150, 0}, caption, 52, Hex("#3A4A7A"), false, TextAnchor::MiddleLeft);
    Image* track = Panel("Switch", row->transform(), {180, 90}, {280, 0}, Hex("#C9D3E6"), 45, false);
    auto* t = track->gameObject()->AddComponent<Toggle>();
    t->pressedScale = 0.96f;
    Image* on_ = Panel("On", track->transform(), {180, 90}, {0, 0}, Hex("#4CD964"), 45, false);
    // The green panel and the knob lie over the track, so both let presses through to the Toggle
    // on it.
    on_->SetRaycastTarget(false);
    Image* knob = Panel("Knob", on_->transform(), {74, 74}, {44, 0}, Color::White(), 37, true);
    knob->SetRaycastTarget(false);
    t->graphic = Ref<Graphic>(on_);
    // The knob slides to the lit end; it lives on the track so it shows in both states.
    knob->transform()->SetParent(track->transform(), false);
    RectTransform* knobRt = knob->rectTransform();
    // At 44 units off centre the knob's edge is at 44 + 37 = 81 of the track's half width of 90,
    // leaving a gap of 9, close to the 8 above and below it.
    auto place = [knobRt](bool v) { knobRt->SetAnchoredPosition({v ? 44.0f : -44.0f, 0}); };
    t->onValueChanged.AddListener(place);
    t->SetIsOnWithoutNotify(on);
    // The initial state was set without notifying listeners, so the knob has to be placed by hand
    // once.
    place(on);
    return t;
}

// Keeps the demo alive: the booster timer runs round, the progress bar breathes.
class UiDemoDriver : public Behaviour {
public:
    // Update uses these three pointers unchecked, so they must be set before the first frame;
    // BuildUiDemo does so right after adding the component.
    Image* radial = nullptr;
    Slider* xp = nullptr;
    Label* timer = nullptr;
    void Update() override {
        float t = static_cast<float>(Time::TimeSinceStart());
        // The fill runs from full to empty in 6 seconds and then jumps back to full: at t = 7.5
        // the fraction is 0.25 and the fill 0.75.
        radial->SetFillAmount(1.0f - std::fmod(t / 6.0f, 1.0f));
        // Swings between 0.05 and 0.95 about every 7.9 seconds (2 pi / 0.8). Listeners are not
        // told, since this is animation and not user input.
        xp->SetValueWithoutNotify(0.5f + 0.45f * std::sin(t * 0.8f));
        // Counts whole seconds from 90 down to 1 and starts again, so 00:00 is not shown: t = 0
        // gives 01:30, t = 31 gives 00:59, t = 89 gives 00:01 and t = 90 gives 01:30.
        int s = 90 - static_cast<int>(t) % 90;
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02d:%02d", s / 60, s % 60);
        timer->SetText(buf);
    }
};

// Builds the pop-up hidden under a full-screen shade and wires three buttons: opener shows it,
// while Continue and the shade share one close action. The shade is the object switched on and
// off; the clips play on the body inside it.
void BuildPopup(Transform* root, Button* opener) {
    auto* shade = Node("PopupShade", root, {0, 0});
    shade->Stretch();
    auto* shadeImg = shade->gameObject()->AddComponent<Image>();
    shadeImg->SetColor({0.05f, 0.08f, 0.2f, 0.55f});
    auto* closeOutside = shade->gameObject()->AddComponent<Button>();
    // The pop-up is a child of the shade, so a press effect on the shade would scale the whole
    // pop-up with it.
    closeOutside->pressedScale = 1.0f;
    Image* body = Panel("Popup", shade->transform(), {820, 760}, {0, 40}, Color::White(), 56);
    auto* player = body->gameObject()->AddComponent<ClipPlayer>();
    Image* ribbon = Panel("Ribbon", body->transform(), {700, 150}, {0, 360}, Hex("#FF5E7E"), 40);
    Label* title = Text("Title", ribbon->transform(), {700, 150}, {0, 6}, "LEVEL COMPLETE", 68, Color::White(), true);
    title->SetOutline(Hex("#B02A4C"), 6);
    Text("Stars", body->transform(), {700, 160}, {0, 160}, "<color=#FFC83DFF>\xE2\x98\x85\xE2\x98\x85\xE2\x98\x85</color>", 140,
         Color::White(), false);
    Text("Reward", body->transform(), {700, 120}, {0, -10}, "You earned <color=#FF9F1CFF>120 coins</color>!", 54, Hex("#3A4A7A"));
    Button* ok = MakeButton("Continue", body->transform(), {460, 140}, {0, -220}, Hex("#3DBE5B"), "CONTINUE", 60);
    shade->gameObject()->SetActive(false);

    // The listeners keep Ref handles, which test false once their object is gone, so the close
    // path can check them before use.
    Ref<GameObject> shadeRef(shade->gameObject());
    Ref<ClipPlayer> playerRef(player);
    auto close = [shadeRef, playerRef] {
        // A second click while the closing clip runs is ignored; otherwise it would start the clip
        // over.
        if (!playerRef || playerRef->IsPlaying("ClosePopupTwist")) return;
        playerRef->Play("ClosePopupTwist");
    };
    player->onStopped.AddListener([shadeRef](const std::string& clip) {
        // The shade is hidden only when the closing clip has stopped, so the animation stays
        // visible to its end. The name test is needed because the end of the opening clip arrives
        // here too.
        if (clip == "ClosePopupTwist" && shadeRef) shadeRef->SetActive(false);
    });
    ok->onClick.AddListener(close);
    closeOutside->onClick.AddListener(close);
    opener->onClick.AddListener([shadeRef, playerRef] {
        // The shade is activated before the clip starts, because the player sits on its child and
        // would otherwise be asked to play while inactive.
        shadeRef->SetActive(true);
        playerRef->Play("OpenPopup");
    });
}

// The view is the fixed window: its Mask clips the cards and its ScrollRect moves the wider
// content node sideways only.
void BuildShopStrip(Transform* parent) {
    Image* view = Panel("ShopStrip", parent, {900, 300}, {0, -475}, Hex("#FFFFFF"), 40);
    view->SetColor(Hex("#E8F0FF"));
    view->gameObject()->AddComponent<Mask>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->vertical = false;
    // The width is a left margin of 40 plus ten steps of 230, each a 200-wide card and a gap of
    // 30: 2340 in all, against a 900-wide view, which leaves 1440 to scroll.
    auto* content = Node("Content", view->transform(), {40 + 10 * 230.0f, 300}, {0, 0}, {0, 0.5f});
    // With anchor and pivot both at the left edge, position 0 shows the strip from its first card.
    content->SetPivot({0, 0.5f});
    scroll->content = Ref<RectTransform>(content);
    const char* colours[] = {"#FF6B6B", "#FFB347", "#FFE066", "#7BD389", "#4ECDC4", "#5DA9E9", "#9B8CFF", "#FF8FCF"};
    for (int i = 0; i < 10; ++i) {
        // Cards are anchored to the content's left edge, so x is the card's centre from there: 140
        // for the first, 370 for the second and 2210 for the last, whose right edge at 2310 leaves
        // 30 free.
        Image* card =
            Panel("Skin", content->transform(), {200, 250}, {40 + 100 + i * 230.0f, 0}, Color::White(), 32, true, {0, 0.5f});
        Image* blob = Node("Slime", card->transform(), {130, 110}, {0, 30})->gameObject()->AddComponent<Image>();
        blob->SetShape(ImageShape::Circle);
        // There are eight colours for ten cards, so the last two reuse the first two.
        blob->SetColor(Hex(colours[i % 8]));
        blob->SetRaycastTarget(false);
        Text("Price", card->transform(), {200, 60}, {0, -80}, std::to_string(100 * (i + 1)), 44, Hex("#FF9F1C"), true);
        card->gameObject()->AddComponent<Button>()->pressedScale = 0.95f;
    }
}

// Builds the tree from back to front, since later siblings draw over earlier ones: backdrop, safe
// area with its widgets, then the pop-up. The driver comes last because it needs widgets made on
// the way.
void BuildUiDemo() {
    auto* camGo = GameObject::Create("Camera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearColor = Hex("#7FD3FF");

    auto* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<RectTransform>();
    auto* scaler = canvasGo->AddComponent<CanvasScaler>();
    // Half way between matching width and matching height, so both screen dimensions weigh equally
    // in the scale.
    scaler->SetMatchWidthOrHeight(0.5f);
    canvasGo->AddComponent<Canvas>();
    Transform* root = canvasGo->transform();

    // Sky background with a soft lighter band, then everything inside the safe area.
    auto* bg = Node("Background", root, {0, 0});
    // The backdrop hangs from the canvas root and not from the safe area, so it also fills the
    // screen margins that the widgets avoid.
    bg->Stretch();
    bg->gameObject()->AddComponent<Image>()->SetColor(Hex("#7FD3FF"));
    auto* band = Node("Band", root, {0, 700}, {0, 0}, {0.5f, 0.5f});
    // Node pins both anchors to one point; spreading them from 0 to 1 makes the width follow the
    // parent, so the size {0, 700} now means full width and 700 high.
    band->SetAnchors({0, 0.5f}, {1, 0.5f});
    auto* bandImg = band->gameObject()->AddComponent<Image>();
    bandImg->SetColor({1, 1, 1, 0.18f});
    bandImg->SetRaycastTarget(false);

    auto* safe = Node("SafeArea", root, {0, 0});
    safe->gameObject()->AddComponent<SafeAreaFitter>();
    Transform* s = safe->transform();

    // Joystick area behind the widgets (lower third).
    auto* stickArea = Node("JoystickArea", s, {0, 0});
    stickArea->SetAnchors({0, 0}, {1, 0.3f});
    // With a zero size delta the rectangle is exactly its anchor span: the full width and the
    // lowest 30 % of the safe area.
    stickArea->SetSizeDelta({0, 0});
    // The image is invisible but still a raycast target, which gives the joystick on this object
    // an area to receive drags.
    stickArea->gameObject()->AddComponent<Image>()->SetColor(Color::Clear());
    auto* stickBg = Node("Background", stickArea->transform(), {300, 300});
    auto* sb = stickBg->gameObject()->AddComponent<Image>();
    sb->SetShape(ImageShape::Circle);
    sb->SetColor({1, 1, 1, 0.35f});
    sb->SetRaycastTarget(false);
    auto* stickHandle = Node("Handle", stickBg->transform(), {130, 130});
    auto* hb = stickHandle->gameObject()->AddComponent<Image>();
    hb->SetShape(ImageShape::Circle);
    hb->SetColor(Color::White());
    hb->SetShadow({0, 0, 0.3f, 0.3f}, {0, -6}, 12);
    hb->SetRaycastTarget(false);
    // The handle is a child of the background circle, so it travels along when the background is
    // moved. Neither circle takes hits, which leaves the pointer to this area.
    auto* stick = stickArea->gameObject()->AddComponent<DynamicJoystick>();
    stick->background = Ref<RectTransform>(stickBg);
    stick->handle = Ref<RectTransform>(stickHandle);
    Text("StickHint", stickArea->transform(), {900, 80}, {0, -230}, "Drag here: dynamic joystick", 40, {1, 1, 1, 0.85f});

    // Top bar: level pill, timer, coins.
    Image* level = Panel("LevelPill", s, {260, 100}, {170, -90}, Hex("#5B6CFF"), 50, true, {0, 1});
    Label* lv = Text("Level", level->transform(), {260, 100}, {0, 4}, "LV.12", 56, Color::White(), true);
    lv->SetOutline(Hex("#2E3AA8"), 5);
    Image* timerPill = Panel("TimerPill", s, {260, 100}, {0, -90}, Color::White(), 50, true, {0.5f, 1});
    Label* timer = Text("Timer", timerPill->transform(), {260, 100}, {0, 4}, "01:30", 60, Hex("#3A4A7A"), true);
    // Anchored to the top right corner: the centre lies 180 inwards and half the width is 150, so
    // 30 units stay free at the edge.
    Image* coins = Panel("Coins", s, {300, 100}, {-180, -90}, Color::White(), 50, true, {1, 1});
    Image* coin = Node("Coin", coins->transform(), {76, 76}, {-100, 0})->gameObject()->AddComponent<Image>();
    coin->SetShape(ImageShape::Circle);
    coin->SetColor(Hex("#FFC83D"));
    coin->SetRaycastTarget(false);
    Text("Amount", coins->transform(), {190, 100}, {40, 4}, "1250", 56, Hex("#FF9F1C"), true);

    Label* title = Text("Title", s, {1000, 200}, {0, -270}, "SLURP!", 150, Hex("#FFE066"), true);
    // Moves the anchor from the centre to the middle of the top edge, so that the -270 given above
    // counts downwards from there.
    title->rectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    title->SetOutline(Hex("#E2571E"), 10);
    title->SetShadow({0.1f, 0.1f, 0.35f, 0.45f}, {0, -12});
    Label* sub = Text("Subtitle", s, {1000, 90}, {0, -395}, "Eat <color=#FF5E7EFF>everything</color> smaller than you!", 48,
                      Color::White());
    sub->SetOutline(Hex("#2F7FBF"), 4);
    sub->rectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});

    // Main card with the settings-like widgets.
    Image* card = Panel("Card", s, {940, 780}, {0, 80}, Color::White(), 56);
    Transform* c = card->transform();
    Text("CardTitle", c, {800, 90}, {0, 320}, "SETTINGS", 64, Hex("#5B6CFF"), true);
    // Rows are 110 high and set 110 apart, so neighbouring switches meet without overlapping.
    MakeSwitch("Sound", c, {0, 210}, true);
    MakeSwitch("Music", c, {0, 100}, false);
    MakeSwitch("Vibration", c, {0, -10}, true);

    // Shifted left to make room for the booster: the 640-wide bar ends at x = 260 and the booster
    // starts at 380 - 65 = 315, a gap of 55.
    auto* xpRow = Node("Xp", c, {760, 60}, {-60, -120});
    Image* xpBg = Panel("XpBar", xpRow->transform(), {640, 50}, {0, 0}, Hex("#DDE5F5"), 25, false);
    auto* xp = xpBg->gameObject()->AddComponent<Slider>();
    auto* fillArea = Node("FillArea", xpBg->transform(), {0, 0});
    // The fill is sized within this area, so stretching the area over the bar lets a full value
    // cover the whole bar.
    fillArea->Stretch();
    Image* fill = Panel("Fill", fillArea->transform(), {0, 0}, {0, 0}, Hex("#FF9F1C"), 25, false);
    fill->SetRaycastTarget(false);
    xp->fillRect = Ref<RectTransform>(fill->rectTransform());
    // Only a starting value: the driver overwrites it from its first Update, beginning near 0.5.
    xp->SetValue(0.6f);

    // Booster button with a radial timer.
    Image* booster = Panel("Booster", c, {130, 130}, {380, -120}, Hex("#9B8CFF"), 65);
    booster->SetShape(ImageShape::Circle);
    booster->gameObject()->AddComponent<Button>();
    // A translucent cover over the booster whose fill amount the driver lowers. It is created
    // before the icon so that the icon draws on top, and it lets presses through to the button.
    Image* radial = Node("TimerFill", booster->transform(), {130, 130})->gameObject()->AddComponent<Image>();
    radial->SetShape(ImageShape::Circle);
    radial->SetType(ImageType::Filled);
    radial->SetFillMethod(FillMethod::Radial360);
    radial->SetColor({0.2f, 0.1f, 0.5f, 0.45f});
    radial->SetRaycastTarget(false);
    Text("Icon", booster->transform(), {130, 130}, {0, 4}, "x2", 56, Color::White(), true)->SetOutline(Hex("#5A48C8"), 4);

    Image* field = Panel("LevelField", c, {440, 100}, {-160, -260}, Hex("#F1F5FD"), 24, false);
    auto* input = field->gameObject()->AddComponent<InputField>();
    input->contentType = ContentType::IntegerNumber;
    // Placeholder and typed text share one rectangle, as only one of them is meant to be seen at a
    // time. At 400 wide inside a 440-wide field they keep 20 units of padding on each side.
    Label* placeholder = Text("Placeholder", field->transform(), {400, 100}, {0, 0}, "Level...", 46, Hex("#A0AAC4"), false,
                              TextAnchor::MiddleLeft);
    Label* typed = Text("Text", field->transform(), {400, 100}, {0, 0}, "", 46, Hex("#3A4A7A"), false, TextAnchor::MiddleLeft);
    input->placeholder = Ref<Graphic>(placeholder);
    input->textComponent = Ref<Label>(typed);

    Button* grey = MakeButton("Locked", c, {300, 100}, {250, -260}, Hex("#B7C0D4"), "LOCKED", 46);
    grey->SetInteractable(false);

    BuildShopStrip(s);

    Button* play = MakeButton("Play", s, {560, 170}, {0, 330}, Hex("#3DBE5B"), "PLAY", 84);
    play->transform()->SetParent(s, false);
    auto* playRt = play->GetComponent<RectTransform>();
    playRt->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    // Replaces the position passed to MakeButton, now counted from the bottom edge: the centre is
    // 200 up, so the lower rim of the 170-high button is at 115.
    playRt->SetAnchoredPosition({0, 200});

    // Parented to the root after the safe area, so the shade covers the whole screen and every
    // widget.
    BuildPopup(root, play);

    auto* driver = canvasGo->AddComponent<UiDemoDriver>();
    driver->radial = radial;
    driver->xp = xp;
    driver->timer = timer;
}

}  // namespace

SLURP_DEMO("ui", "every UI widget: panels, labels, buttons, switches, slider, scroll view, pop-up clips, joystick", BuildUiDemo);

}  // namespace Slurp::App
