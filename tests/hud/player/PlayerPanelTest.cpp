// The player panel's captions, bar and "+N" pop-ups; the eating exclamation's placement.
#include <cmath>
#include <set>
#include <string>

#include "core/CoreTest.h"
#include "core/pools/ObjectPoolManager.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "gameplay/player/Player.h"
#include "hud/player/OmNomText.h"
#include "hud/player/ParticleTextEffect.h"
#include "hud/player/PlayerPanel.h"
#include "hud/player/XpPopup.h"

using namespace UI;
using Scripts::Core::ObjectPoolManager;
using Scripts::Core::SerializableObjectPool;
using Slurp::Test::CoreTest;

// Exercises the xp panel, its pooled gain pop-ups and the eating phrase by feeding them values and
// stepping frames of 1/60 s. A gain goes through UpdateXp, which sets caption and bar at once and
// adds the gain to a pending sum; whole numbers leave that sum as pop-ups taken from the object
// pool. The phrase goes from OmNomText to ParticleTextEffect, which moves a label on the canvas.
// The fixture wires pool, canvas and panel, and Setup has to run before the first UpdateXp. Tests
// of screen placement add a camera tagged MainCamera.
class PlayerPanelTest : public CoreTest {
protected:
    // Everything is built under an inactive root that is switched on only when the pool
    // configuration and the panel's widgets are filled in, so whatever runs on activation finds
    // them set. Adding an active object earlier would break that order.
    void SetUp() override {
        Engine::GameObject* root = Make("Root");
        root->SetActive(false);
        auto* pools = Make("Pools", root->transform())->AddComponent<ObjectPoolManager>();
        SerializableObjectPool xp;
        xp.title = "XpUi";
        xp.typeFullName = "XpPopup";
        xp.objectTemplate = Engine::Resources::Load<Engine::Template>("Gameplay/Pools/XpUi");
        pools->poolConfigurations = {xp};
        Engine::GameObject* canvas = Make("Canvas", root->transform());
        canvas->AddComponent<Engine::RectTransform>();
        canvas->AddComponent<Engine::Canvas>();
        Engine::GameObject* p = Make("PlayerPanel", canvas->transform());
        p->AddComponent<Engine::RectTransform>();
        panel = p->AddComponent<PlayerPanel>();
        panel->levelText = Widget("Level")->AddComponent<Engine::Label>();
        panel->xpText = Widget("Xp")->AddComponent<Engine::Label>();
        panel->slider = Widget("Bar")->AddComponent<Engine::Slider>();
        panel->xpContainer = Widget("Pops")->transform();
        root->SetActive(true);
        panel->Setup();
    }
    // Parents to the panel, so it can be used only after the panel pointer is set. The
    // RectTransform goes on first and the caller adds the component it wants to the returned
    // object.
    Engine::GameObject* Widget(const std::string& name) {
        Engine::GameObject* g = Make(name, panel->transform());
        g->AddComponent<Engine::RectTransform>();
        return g;
    }
    // Playing means found by the type search: the tests rely on a pop-up that has gone back to the
    // pool no longer turning up here.
    std::vector<XpPopup*> Playing() const {
        std::vector<XpPopup*> out;
        for (XpPopup* x : Engine::FindObjectsOfType<XpPopup>()) out.push_back(x);
        return out;
    }
    PlayerPanel* panel = nullptr;
};

TEST_F(PlayerPanelTest, GainShowsTruncatedCaptionExactBarAndOnePopUp) {
    // The arguments are the xp now, the xp at which the bar is full, and the gain. 37.9 of 50 is
    // cut to 37 in the caption, while the bar keeps the fraction, 0.758.
    panel->UpdateXp(37.9f, 50.0f, 2.0f);
    EXPECT_EQ(panel->xpText->Text(), "37/50");
    EXPECT_FLOAT_EQ(panel->slider->Value(), 37.9f / 50.0f);
    auto playing = Playing();
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(playing[0]->text->Text(), "+2");
    EXPECT_EQ(playing[0]->transform()->Parent(), panel->xpContainer.Get());
}

TEST_F(PlayerPanelTest, NoGainOrALossTakesNoPopUp) {
    panel->UpdateXp(10.0f, 50.0f, 0.0f);
    // A loss of 40 from 10 leaves -30: the caption follows it below zero, but only a positive gain
    // may take a pop-up.
    panel->UpdateXp(-30.0f, 50.0f, -40.0f);
    EXPECT_TRUE(Playing().empty());
    EXPECT_EQ(panel->xpText->Text(), "-30/50");  // toward zero, not down
}

TEST_F(PlayerPanelTest, PopUpsPlaySideBySideRiseFadeAndReturn) {
    // The timeline in frames: the first pop-up starts at 0 and the second at 20, both are looked
    // at on 30, and both must be gone by 60, which is 40 frames after the second began.
    panel->UpdateXp(5.0f, 50.0f, 5.0f);
    Step(20);  // 0.33 s: the first has risen out of the way
    panel->UpdateXp(7.5f, 50.0f, 2.5f);
    auto playing = Playing();
    ASSERT_EQ(playing.size(), 2u);
    EXPECT_NE(playing[0], playing[1]);
    EXPECT_EQ(playing[1]->text->Text(), "+3");
    Step(10);
    EXPECT_GT(playing[0]->transform()->LocalPosition().y, 50.0f);
    EXPECT_LT(playing[0]->text->Alpha(), 1.0f);
    Step(30);
    EXPECT_TRUE(Playing().empty()) << "both faded out and went back to the pool";
    // Showing 2.5 as +3 left 0.5 owed, so this gain of 1 brings the pending sum to exactly 0.5,
    // the smallest amount that is shown. A smaller gain here would wait and leave nothing playing.
    panel->UpdateXp(8.5f, 50.0f, 1.0f);
    ASSERT_EQ(Playing().size(), 1u);
    EXPECT_FLOAT_EQ(Playing()[0]->transform()->LocalPosition().y, 0.0f) << "restarts from the container";
}

// A bite every frame for two seconds: the gains are added up into pop-ups that start apart,
// so no two playing ones ever overlap, and nothing gained is lost from what they show.
TEST_F(PlayerPanelTest, QuickGainsNeverOverlapIntoASmear) {
    // 120 gains of 0.7 make 84 in all. The test keeps its own two sums: what was fed in, and what
    // the pop-ups said.
    float gained = 0.0f, shown = 0.0f;
    // Holds the pop-ups seen on the previous frame, so a number is added once, when its pop-up
    // first appears, and not again on each frame it stays up.
    std::set<XpPopup*> counted;
    for (int f = 0; f < 120; ++f) {
        panel->UpdateXp(1.0f, 50.0f, 0.7f);
        gained += 0.7f;
        Step();
        auto playing = Playing();
        std::set<XpPopup*> now(playing.begin(), playing.end());
        for (XpPopup* p : playing)
            if (!counted.count(p)) shown += std::stof(p->text->Text().substr(1));
        // Replaced, not merged: the pool hands the same objects out again, and one that left and
        // came back carries a new number that has to be counted.
        counted = now;
        for (size_t i = 0; i < playing.size(); ++i) {
            for (size_t j = i + 1; j < playing.size(); ++j) {
                // Only the height is compared, since the pop-ups rise in one column. With a font
                // size of 50, two of them must be at least 40 apart.
                const float dy = playing[i]->transform()->LocalPosition().y - playing[j]->transform()->LocalPosition().y;
                EXPECT_GE(std::abs(dy), 0.8f * static_cast<float>(playing[i]->text->FontSize())) << "frame " << f;
            }
        }
    }
    EXPECT_LE(Playing().size(), 3u);
    // The pending part may be negative, when the last pop-up was rounded up. The tolerance stays
    // below 1, the smallest number a pop-up shows, so one pop-up missed or counted twice fails the
    // test.
    EXPECT_NEAR(shown + panel->PendingXp(), gained, 0.5f);
}

TEST_F(PlayerPanelTest, ALevelUpPopsTheBadgeAndBurstsTheRing) {
    // SetUp leaves the badge and the ring unset, so the other tests run the panel without them;
    // they are wired only here.
    panel->badge = Widget("Badge")->transform();
    panel->levelUpRing = Widget("Ring")->AddComponent<Engine::Image>();
    panel->levelUpRing->gameObject()->SetActive(false);
    panel->UpdateLevel(1);  // the slime's first report is no level up
    EXPECT_EQ(panel->LevelUps(), 0);
    EXPECT_FALSE(panel->levelUpRing->gameObject()->activeSelf());
    panel->UpdateLevel(2);
    EXPECT_EQ(panel->levelText->Text(), "LV.2");
    EXPECT_EQ(panel->LevelUps(), 1);
    // Checked with no Step since UpdateLevel: the badge jumps to its enlarged size at once and
    // then settles, while the ring needs frames to grow.
    EXPECT_GT(panel->badge->LocalScale().x, 1.3f);
    EXPECT_TRUE(panel->levelUpRing->gameObject()->activeSelf());
    Step(12);
    EXPECT_GT(panel->levelUpRing->transform()->LocalScale().x, 1.5f);
    // 52 frames after the level-up, about 0.87 s, both effects must be over: the badge back at its
    // resting size and the ring switched off again.
    Step(40);
    EXPECT_NEAR(panel->badge->LocalScale().x, 1.0f, 1e-3f);
    EXPECT_FALSE(panel->levelUpRing->gameObject()->activeSelf());
    panel->UpdateLevel(1);  // a level down is no moment
    EXPECT_EQ(panel->LevelUps(), 1);
}

TEST(XpPopupFormat, WholeNumbersOnly) {
    // Rounds to the nearest whole number with halves going up: 2.5 gives +3 and 4.3 gives +4. The
    // last two cases are float values at or a hair beside a whole number, which plain truncation
    // could show as one less.
    const std::pair<float, const char*> cases[] = {{5.0f, "+5"},    {2.5f, "+3"},      {4.3f, "+4"}, {1234.0f, "+1234"},
                                                   {864.3f, "+864"}, {0.7f * 3.0f + 0.9f, "+3"}, {4.9999995f, "+5"}};
    for (auto [xp, shown] : cases) EXPECT_EQ(XpPopup::FormatGain(xp), shown) << xp;
}

// Fractions are never shown: a gain under one half waits, and what rounding leaves over goes
// into the next pop-up, so the numbers shown add up to what was gained.
TEST_F(PlayerPanelTest, FractionsWaitAndCarryOver) {
    panel->UpdateXp(0.4f, 50.0f, 0.4f);
    EXPECT_TRUE(Playing().empty());
    EXPECT_FLOAT_EQ(panel->PendingXp(), 0.4f);
    panel->UpdateXp(4.7f, 50.0f, 4.3f);  // 4.7 pending: shows +5, owes 0.3
    ASSERT_EQ(Playing().size(), 1u);
    EXPECT_EQ(Playing()[0]->text->Text(), "+5");
    // What was rounded up is kept as a negative amount, 4.7 - 5 = -0.3. A following gain of 0.7
    // would bring it only to 0.4 and would still wait.
    EXPECT_NEAR(panel->PendingXp(), -0.3f, 1e-4f);
}

// With a slime and a camera the number rises out of the slime's mouth where it is on screen,
// follows it while it moves, and climbs above it.
TEST_F(PlayerPanelTest, PopUpsRiseFromTheMouthOnScreen) {
    Engine::GameObject* cam = Make("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Engine::Camera>();
    cam->transform()->SetPosition({0, 10, -10});
    cam->transform()->SetRotation(Engine::Quat::Euler(45, 0, 0));
    // The slime and the camera are made after the panel's Setup, so the panel has to find them
    // later; looking them up only during Setup would miss both.
    auto* slime = Make("Slime")->AddComponent<Gameplay::Player>();
    slime->mouth = Make("Mouth", slime->transform())->transform();
    slime->transform()->SetPosition({2, 0, 1});
    panel->UpdateXp(12.0f, 50.0f, 12.0f);
    ASSERT_EQ(Playing().size(), 1u);
    XpPopup* pop = Playing()[0];
    const float lift = panel->mouthLift;
    auto screenOf = [&](const Engine::Vector3& p) { return Engine::Camera::Main()->WorldToScreenPoint(p); };
    // The lift is in world units and is added before projecting, so its size in pixels depends on
    // the camera. The result is compared directly with the pop-up's position, which is in screen
    // pixels on this canvas.
    Engine::Vector3 at = screenOf(slime->mouth->Position() + Engine::Vector3(0, lift, 0));
    EXPECT_NEAR(pop->transform()->Position().x, at.x, 1.0f);
    EXPECT_NEAR(pop->transform()->Position().y, at.y, 1.0f);
    slime->transform()->SetPosition({-1, 0, 3});
    // Ten frames let the pop-up climb while the slime stands at its new place: x must match the
    // moved mouth, and y must be more than 10 pixels above it.
    Step(10);
    at = screenOf(slime->mouth->Position() + Engine::Vector3(0, lift, 0));
    EXPECT_NEAR(pop->transform()->Position().x, at.x, 1.0f) << "follows the slime";
    EXPECT_GT(pop->transform()->Position().y, at.y + 10.0f) << "and rises above it";
}

// Adds nothing to CoreTest: each test builds just the slime, label, camera or canvas it needs.
class OmNomTest : public CoreTest {};

TEST_F(OmNomTest, PhraseStandsOverTheSlimeLeaningWithItsSideways) {
    auto* slime = Make("Slime")->AddComponent<Gameplay::Player>();
    slime->transform()->SetPosition({1, 0, 2});
    slime->transform()->SetLocalScale({2, 3, 2});
    Engine::GameObject* g = Make("OmNom");
    auto* effect = Make("Effect", g->transform())->AddComponent<ParticleTextEffect>();
    auto* om = g->AddComponent<OmNomText>();
    om->omNomText = effect;
    om->onNomTexts = {"Yum!"};
    // Each case is the sideways value, the expected x offset and the lean in degrees. With the
    // slime scaled {2, 3, 2} at x = 1, a value of 0.3 puts the phrase at 1.6, which is 0.3 times
    // the x scale, and the height of 1.5 is half the y scale.
    const std::tuple<float, float, float> cases[] = {{-0.3f, -0.6f, -35.0f}, {0.0f, 0.0f, 0.0f}, {0.3f, 0.6f, 35.0f}};
    for (auto [r, dx, lean] : cases) {
        // Called three times with no Step between, so each call has to place and turn the phrase
        // by itself. The position is read from the object holding OmNomText, the lean from the
        // effect on its child.
        om->SayAt(r);
        EXPECT_NEAR(g->transform()->Position().x, 1.0f + dx, 1e-4f) << r;
        EXPECT_NEAR(g->transform()->Position().y, 1.5f, 1e-4f) << r;
        EXPECT_NEAR(effect->Rotation(), lean, 1e-3f) << r;
        EXPECT_EQ(effect->Text(), "Yum!");
    }
}

// The phrase is drawn: a label on the HUD canvas shows it at the screen point above the slime,
// pops in, rises, fades, and hides after its lifetime. Bites speak at most once a interval.
TEST_F(OmNomTest, ThePhraseIsDrawnAboveTheSlimeAndBitesAreRationed) {
    Engine::GameObject* cam = Make("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Engine::Camera>();
    cam->transform()->SetPosition({0, 10, -10});
    cam->transform()->SetRotation(Engine::Quat::Euler(45, 0, 0));
    auto* slime = Make("Slime")->AddComponent<Gameplay::Player>();
    Engine::GameObject* canvas = Make("Canvas");
    canvas->AddComponent<Engine::RectTransform>();
    canvas->AddComponent<Engine::Canvas>();
    Engine::GameObject* text = Make("Label", canvas->transform());
    text->AddComponent<Engine::RectTransform>();
    auto* label = text->AddComponent<Engine::Label>();
    Engine::GameObject* g = Make("OmNom");
    auto* effect = g->AddComponent<ParticleTextEffect>();
    effect->label = label;
    effect->lifetime = 1.0f;
    auto* om = g->AddComponent<OmNomText>();
    om->omNomText = effect;
    om->onNomTexts = {"Yum!"};
    om->minInterval = 1.2f;
    // The label's object was made active; a frame without any phrase must hide it.
    Step();
    EXPECT_FALSE(text->activeSelf());

    om->Bite();
    Step();
    EXPECT_TRUE(text->activeSelf());
    EXPECT_EQ(label->Text(), "Yum!");
    const Engine::Vector3 screen = Engine::Camera::Main()->WorldToScreenPoint(g->transform()->Position());
    EXPECT_NEAR(text->transform()->Position().x, screen.x, 1.0f);
    EXPECT_GE(text->transform()->Position().y, screen.y - 1.0f);
    const float startY = text->transform()->Position().y;
    om->Bite();  // too soon: the phrase stays as it is
    EXPECT_EQ(om->Said(), 1);
    Step(40);
    EXPECT_GT(text->transform()->Position().y, startY);
    EXPECT_LT(label->Alpha(), 1.0f);
    // 66 frames after the bite, 1.1 s, is past the lifetime of 1 s but still inside the 1.2 s
    // interval.
    Step(25);
    EXPECT_FALSE(text->activeSelf());
    // Brings the count to 76 frames, about 1.27 s, so the interval of 72 frames is over and the
    // next bite may speak. Without these ten frames it would still be too soon.
    Step(10);
    om->Bite();
    EXPECT_EQ(om->Said(), 2);
    slime->transform()->SetPosition({0, 0, 0});
}

// While the slime struggles the badge has the place over its head: bites say nothing there
// (their pace unchanged), a level-up still does.
TEST_F(OmNomTest, BitesKeepQuietWhileTheStruggleBadgeShows) {
    auto* slime = Make("Slime")->AddComponent<Gameplay::Player>();
    Engine::GameObject* sweat = Make("Sweat");
    slime->struggleSweating = sweat;
    Engine::GameObject* g = Make("OmNom");
    auto* effect = Make("Effect", g->transform())->AddComponent<ParticleTextEffect>();
    auto* om = g->AddComponent<OmNomText>();
    om->omNomText = effect;
    om->onNomTexts = {"Yum!"};
    om->levelUpText = "Level up!";
    // The active sweat object is what makes the slime count as struggling. If that did not hold,
    // the checks below would prove nothing about bites keeping quiet.
    ASSERT_TRUE(slime->IsStruggling());
    om->SayAt(0.0f);
    // The silent bite is still counted as said, which keeps the pace the same; only the effect's
    // text stays untouched.
    EXPECT_EQ(om->Said(), 1);
    EXPECT_NE(effect->Text(), "Yum!");
    om->LevelUp();
    EXPECT_EQ(effect->Text(), "Level up!");
    sweat->SetActive(false);
    om->SayAt(0.0f);
    EXPECT_EQ(effect->Text(), "Yum!");
}

// A bite at the edge of the view or under a notch: the phrase is moved so that its whole
// rectangle, leaning and popping, stays inside the safe area.
TEST_F(OmNomTest, ThePhraseStaysInsideTheSafeArea) {
    Engine::GameObject* cam = Make("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Engine::Camera>();
    cam->transform()->SetPosition({0, 10, -10});
    cam->transform()->SetRotation(Engine::Quat::Euler(45, 0, 0));
    // Given as x, y, width, height: margins of 40 at the left and right, 60 at the bottom and 180
    // - 60 = 120 at the top. Uneven margins show up a mix-up of edges that equal ones would hide.
    Engine::Screen::SetSafeArea({40, 60, static_cast<float>(Engine::Screen::Width()) - 80, static_cast<float>(Engine::Screen::Height()) - 180});
    const Engine::Vector4 safe = Engine::Screen::SafeArea();
    Engine::GameObject* canvas = Make("Canvas");
    canvas->AddComponent<Engine::RectTransform>();
    canvas->AddComponent<Engine::Canvas>();
    Engine::GameObject* text = Make("Label", canvas->transform());
    auto* rt = text->AddComponent<Engine::RectTransform>();
    // The extents computed in the loop below repeat this 620 by 130, so the two must be changed
    // together.
    rt->SetSizeDelta({620, 130});
    auto* label = text->AddComponent<Engine::Label>();
    Engine::GameObject* g = Make("Phrase");
    auto* effect = g->AddComponent<ParticleTextEffect>();
    effect->label = label;
    struct Case {
        const char* where;
        Engine::Vector3 at;
        float lean;
    };
    for (const Case& c : {Case{"left edge", {-40, 0, 5}, -35}, Case{"right edge", {40, 0, 5}, 35}, Case{"top", {0, 0, 60}, 0},
                          Case{"bottom", {0, 0, -6}, 20}}) {
        SCOPED_TRACE(c.where);
        g->transform()->SetPosition(c.at);
        // Drives the effect directly, without OmNomText, so that position and lean can be chosen
        // freely for each edge.
        effect->UpdateText("Yum!", c.lean);
        // Looks every 7 frames, up to 56, to catch the phrase at different scales and heights as
        // it pops and rises; it stops early once the label is hidden, as there is nothing left to
        // keep inside.
        for (int f = 0; f < 50; f += 7) {
            Step(7);
            if (!text->activeSelf()) break;
            const Engine::Vector3 p = text->transform()->Position();
            const float s = text->transform()->LocalScale().x;
            const float a = c.lean * 0.0174533f;
            // Half the width of the upright box around the turned rectangle, measured from its
            // centre. At scale 1 and a lean of 35 degrees that is 0.5 * (620 * 0.819 + 130 *
            // 0.574), about 291 pixels across, and about 231 in height by the next line; with no
            // lean they are 310 and 65.
            const float rx = 0.5f * s * (620 * std::fabs(std::cos(a)) + 130 * std::fabs(std::sin(a)));
            const float ry = 0.5f * s * (620 * std::fabs(std::sin(a)) + 130 * std::fabs(std::cos(a)));
            EXPECT_GE(p.x - rx, safe.x - 0.5f) << "frame " << f;
            // z and w are a width and a height, so the far edges are sums: here 40 + (width - 80),
            // which is 40 short of the screen's right side. Half a pixel is allowed for rounding.
            EXPECT_LE(p.x + rx, safe.x + safe.z + 0.5f) << "frame " << f;
            EXPECT_GE(p.y - ry, safe.y - 0.5f) << "frame " << f;
            EXPECT_LE(p.y + ry, safe.y + safe.w + 0.5f) << "frame " << f;
        }
    }
}
