// The target panel on the real card and flying-icon templates and the committed Test icons:
// card layout and shifting, landing icons counting down, the finished card's spin, and the
// complete sequence running once.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/CoreTest.h"
#include "core/events/EventBuses.h"
#include "core/panels/MyCanvas.h"
#include "core/panels/PanelManager.h"
#include "core/pools/ObjectPoolManager.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "hud/player/PlayerPanel.h"
#include "hud/targets/FlyingItemImage.h"
#include "hud/targets/Target.h"
#include "hud/targets/TargetPanel.h"
#include "hud/timer/BoostPanel.h"
#include "hud/timer/TimerPanel.h"
#include "screens/LevelCompletePanel.h"

using namespace Slurp::Test;
using Scripts::Events::LevelEventBus;
using Scripts::Events::LevelEventType;
using Scripts::Events::Listener;
using Scripts::Events::TargetEventBus;
using Scripts::Events::TargetEventType;
using Panel = Scripts::UI::Core::Panels::Panel;
using PanelManager = Scripts::UI::Core::Panels::PanelManager;

namespace {

std::vector<std::string> s_events;
void OnTargetsCompleted() { s_events.push_back("TargetsCompleted"); }
void OnLevelCompleted() { s_events.push_back("LevelCompleted"); }
int Count(const std::string& e) { return static_cast<int>(std::count(s_events.begin(), s_events.end(), e)); }

class TargetPanelTest : public CoreTest {
protected:
    void SetUp() override {
        s_events.clear();
        Engine::GameObject* cam = Make("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Engine::Camera>();
        Engine::GameObject* canvas = Make("Canvas");
        canvas->AddComponent<Engine::RectTransform>();
        canvas->AddComponent<Scripts::UI::Panels::MyCanvas>();
        auto* pools = Make("Pools")->AddComponent<Scripts::Core::ObjectPoolManager>();
        Scripts::Core::SerializableObjectPool flying;
        flying.title = UI::TargetPanel::FlyingItemPool;
        flying.typeFullName = "FlyingItemImage";
        flying.objectTemplate = Engine::Resources::Load<Engine::Template>("Scenes/Pools/FlyingItemImage");
        pools->poolConfigurations = {flying};
        pools->Awake();  // the pools are built from the configuration just set

        panel = AddPanel<UI::TargetPanel>("TargetPanel", canvas->transform(), true);
        panel->targetTemplate = Engine::Resources::Load<Engine::Template>("Level/Hud/TargetCard");
        Engine::GameObject* content = Make("Content", panel->transform());
        content->AddComponent<Engine::RectTransform>();
        panel->content = content->transform();
        hud = {AddPanel<UI::PlayerPanel>("PlayerPanel", canvas->transform(), true),
               AddPanel<UI::TimerPanel>("TimerPanel", canvas->transform(), true),
               AddPanel<UI::BoostPanel>("BoostPanel", canvas->transform(), false)};
        complete = AddPanel<Panels::LevelCompletePanel>("LevelCompletePanel", canvas->transform(), false);
        std::vector<Panel*> all{panel, complete};
        all.insert(all.end(), hud.begin(), hud.end());
        Scripts::Core::ServiceLocator::RegisterService<PanelManager>(std::make_shared<PanelManager>(all));
        LevelEventBus::Subscribe(LevelEventType::TargetsCompleted, Listener<>(&OnTargetsCompleted));
        LevelEventBus::Subscribe(LevelEventType::LevelCompleted, Listener<>(&OnLevelCompleted));
        Step();  // the panel's first frame: it subscribes and takes its pool
    }

    template <class T>
    T* AddPanel(const std::string& name, Engine::Transform* parent, bool open) {
        Engine::GameObject* g = Make(name, parent);
        g->SetActive(false);
        g->AddComponent<Engine::RectTransform>();
        T* p = g->AddComponent<T>();
        g->SetActive(open);
        return p;
    }

    UI::Target* Card(size_t i) { return panel->Targets().at(i).Get(); }
    float X(size_t i) { return Card(i)->GetComponent<Engine::RectTransform>()->AnchoredPosition().x; }
    void Land(const std::string& name, int times = 1) {
        for (int k = 0; k < times; ++k) TargetEventBus::Publish(TargetEventType::EdibleCollect, name);
    }
    static std::vector<Data::CollectibleTarget> Targets(std::initializer_list<std::pair<const char*, int>> list) {
        std::vector<Data::CollectibleTarget> out;
        for (auto& [n, a] : list) out.push_back({n, a});
        return out;
    }

    UI::TargetPanel* panel = nullptr;
    std::vector<Panel*> hud;
    Panels::LevelCompletePanel* complete = nullptr;
};

TEST_F(TargetPanelTest, CardsAreLaidOutInACentredRowWithTheirIconsAndCounts) {
    panel->Setup(Targets({{"Maki", 8}, {"Nigiri", 5}, {"Bowl", 2}}), "Test");
    ASSERT_EQ(panel->Targets().size(), 3u);
    const float w = panel->CardWidth();
    ASSERT_GT(w, 0.0f);
    EXPECT_FLOAT_EQ(panel->Padding(), w / 6.0f);
    const char* names[] = {"Maki", "Nigiri", "Bowl"};
    const int counts[] = {8, 5, 2};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(X(i), (static_cast<float>(i) - 1.0f) * (w + w / 6), 1e-3f) << i;
        EXPECT_EQ(Card(i)->gameObject()->Name(), names[i]);
        EXPECT_EQ(Card(i)->Count(), counts[i]);
        EXPECT_EQ(Card(i)->counter->Text(), std::to_string(counts[i]));
        ASSERT_NE(Card(i)->Sprite(), nullptr) << names[i];
        EXPECT_NE(Card(i)->RectTransform(), nullptr);
    }
    EXPECT_EQ(panel->OpenTargetNames(), (std::vector<std::string>{"Maki", "Nigiri", "Bowl"}));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u) << log.Dump();
}

TEST_F(TargetPanelTest, AMissingIconOrCardTemplateIsReported) {
    panel->Setup(Targets({{"NoSuchItem", 3}}), "Test");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Failed to load sprite at path: Icons/Test/NoSuchItem"));
    EXPECT_EQ(Card(0)->Count(), 0);
    EXPECT_EQ(Card(0)->RectTransform(), nullptr);
    // Its first landed icon finishes it at once (no spin without the cached rectangle).
    Land("NoSuchItem");
    EXPECT_FALSE(Card(0)->gameObject()->activeSelf());
    EXPECT_EQ(Count("TargetsCompleted"), 1);

    panel->targetTemplate = nullptr;
    panel->Setup(Targets({{"Maki", 1}}), "Test");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Target prefab is not set."));
    EXPECT_EQ(panel->Targets().size(), 1u);
}

TEST_F(TargetPanelTest, AFlyingIconCountsOnlyWhenItLands) {
    panel->Setup(Targets({{"Maki", 3}}), "Test");
    panel->ProcessTarget(Engine::Vector3(0, 0, 10), "Maki");
    panel->ProcessTarget(Engine::Vector3(0, 0, 10), "Edamame");  // not a target: nothing flies
    auto flying = Engine::FindObjectsOfType<UI::FlyingItemImage>(false);
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_EQ(flying[0]->transform()->Parent(), Scripts::UI::Panels::MyCanvas::I()->transform());
    EXPECT_EQ(flying[0]->image->GetSprite(), Card(0)->Sprite());
    Step(48);  // 0.8 s: still in the air
    EXPECT_EQ(Card(0)->Count(), 3);
    Step(8);  // past 0.9 s
    EXPECT_EQ(Card(0)->Count(), 2);
    EXPECT_EQ(Card(0)->counter->Text(), "2");
    EXPECT_TRUE(Engine::FindObjectsOfType<UI::FlyingItemImage>(false).empty());  // back in the pool
    // The count pulse: up and back.
    Step(6);
    EXPECT_GT(Card(0)->transform()->LocalScale().x, 1.05f);
    Step(30);
    EXPECT_NEAR(Card(0)->transform()->LocalScale().x, 1.0f, 1e-3f);
}

// The HUD opens with the level; a target the slime touches while it waits at the start reaches
// a panel that has not had its first frame: no pool, no subscription, so it counts at once.
TEST_F(TargetPanelTest, ATargetCaughtBeforeThePanelStartedCountsAtOnce) {
    auto* waiting = AddPanel<UI::TargetPanel>("WaitingPanel", nullptr, false);
    waiting->targetTemplate = panel->targetTemplate;
    waiting->Setup(Targets({{"Maki", 2}}), "Test");
    waiting->ProcessTarget(Engine::Vector3(0, 0, 10), "Maki");
    EXPECT_EQ(waiting->Targets().at(0)->Count(), 1);
    EXPECT_TRUE(Engine::FindObjectsOfType<UI::FlyingItemImage>(false).empty());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u) << log.Dump();
}

TEST_F(TargetPanelTest, AFinishedCardSpinsTwiceHidesAndTheOthersCloseTheGap) {
    panel->Setup(Targets({{"Maki", 1}, {"Nigiri", 2}, {"Bowl", 2}}), "Test");
    const float w = panel->CardWidth(), step = w + w / 6;
    Land("Maki");
    EXPECT_TRUE(Card(0)->done->activeSelf());
    EXPECT_EQ(Card(0)->counter->Text(), "");
    EXPECT_EQ(panel->OpenTargetNames(), (std::vector<std::string>{"Nigiri", "Bowl"}));
    // While the card shows its back (90 to 270 degrees) its icon and mark are hidden.
    int backFrames = 0;
    float turned = 0, lastY = 0;
    for (int f = 0; f < 89; ++f) {
        Step();
        float y = Card(0)->transform()->LocalEulerAngles().y;
        bool back = y > 90.0f && y < 270.0f;
        backFrames += back;
        turned += std::fmod(y - lastY + 360.0f, 360.0f);
        lastY = y;
        EXPECT_EQ(Card(0)->image->gameObject()->activeSelf(), !back) << "frame " << f << " at " << y;
        EXPECT_EQ(Card(0)->done->activeSelf(), !back) << "frame " << f;
    }
    EXPECT_GT(backFrames, 4);
    EXPECT_NEAR(turned, 720.0f, 60.0f);  // two whole turns (the last frame's step is still due)
    Step(3);                             // past 1.5 s
    EXPECT_FALSE(Card(0)->gameObject()->activeSelf());
    Step(40);  // the 0.5 s slide: the two left are centred again
    EXPECT_NEAR(X(1), -step / 2, 1e-2f);
    EXPECT_NEAR(X(2), step / 2, 1e-2f);
    EXPECT_TRUE(Card(0)->done->activeSelf() || !Card(0)->gameObject()->activeSelf());
    // Icons of a finished target still fly but count nothing.
    Land("Maki");
    EXPECT_EQ(Card(1)->Count(), 2);
    EXPECT_EQ(Count("TargetsCompleted"), 0);
}

TEST_F(TargetPanelTest, TheLastCardCompletesTheLevelOnce) {
    panel->Setup(Targets({{"Maki", 1}, {"Nigiri", 1}}), "Test");
    Land("Maki");
    EXPECT_EQ(Count("TargetsCompleted"), 0);
    Land("Nigiri");  // the second card finishes in the same frame as the first's spin runs
    Land("Nigiri");
    EXPECT_EQ(Count("TargetsCompleted"), 1);
    EXPECT_TRUE(panel->IsLevelFinished());
    for (Panel* p : hud) EXPECT_FALSE(p->gameObject()->activeSelf()) << p->gameObject()->Name();
    EXPECT_FALSE(complete->gameObject()->activeSelf());
    Step(84);  // 1.4 s
    EXPECT_EQ(Count("LevelCompleted"), 0);
    Step(12);
    EXPECT_EQ(Count("LevelCompleted"), 1);
    EXPECT_TRUE(complete->gameObject()->activeSelf());
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    Step(120);
    EXPECT_EQ(Count("TargetsCompleted"), 1);
    EXPECT_EQ(Count("LevelCompleted"), 1);
}

TEST_F(TargetPanelTest, BonusLevelsAndEmptyTargetListsNeverCompleteByTargets) {
    panel->Setup({}, "Test");
    Land("Maki");
    EXPECT_EQ(Count("TargetsCompleted"), 0);
    panel->BonusLevel();
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    Land("Maki");
    Step(120);
    EXPECT_TRUE(s_events.empty());
}

// Landings 0.1 s apart restart the pulse from the card's resting size: it never grows.
TEST_F(TargetPanelTest, QuickLandingsNeverGrowACard) {
    panel->Setup(Targets({{"Maki", 20}}), "Test");
    float peak = 0.0f;
    for (int i = 0; i < 8; ++i) {
        Land("Maki");
        for (int f = 0; f < 6; ++f) {
            Step();
            peak = std::max(peak, Card(0)->transform()->LocalScale().x);
        }
    }
    EXPECT_LE(peak, 1.16f);
    Step(30);
    EXPECT_NEAR(Card(0)->transform()->LocalScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(Card(0)->transform()->LocalScale().y, 1.0f, 1e-3f);
    EXPECT_EQ(Card(0)->Count(), 12);
}

// Two cards finishing 0.25 s apart start slides that overlap; every card still ends on the slot
// of its final place (the old rule shifted by a card's width from wherever a card was, leaving
// one off its slot).
TEST_F(TargetPanelTest, OverlappingSlidesEndOnTheSlots) {
    panel->Setup(Targets({{"Maki", 1}, {"Nigiri", 1}, {"Bowl", 2}, {"Edamame", 2}}), "Test");
    Land("Maki");
    Step(15);
    Land("Nigiri");
    Step(200);
    ASSERT_FALSE(Card(0)->gameObject()->activeSelf());
    ASSERT_FALSE(Card(1)->gameObject()->activeSelf());
    EXPECT_NEAR(X(2), panel->SlotX(0, 2), 1e-2f);
    EXPECT_NEAR(X(3), panel->SlotX(1, 2), 1e-2f);
    // The last but one goes: the last card slides to the middle.
    Land("Bowl", 2);
    Step(130);
    EXPECT_NEAR(X(3), panel->SlotX(0, 1), 1e-2f);
}

// The last icon lands after the time ran out: the level stays lost.
TEST_F(TargetPanelTest, NothingCompletesALostLevel) {
    panel->Setup(Targets({{"Maki", 2}}), "Test");
    Land("Maki");
    LevelEventBus::Publish(LevelEventType::LevelLost);
    EXPECT_TRUE(panel->IsLevelLost());
    Land("Maki");
    Step(200);
    EXPECT_EQ(Card(0)->Count(), 1);
    EXPECT_EQ(Count("TargetsCompleted"), 0);
    EXPECT_EQ(Count("LevelCompleted"), 0);
    EXPECT_FALSE(complete->gameObject()->activeSelf());
}

// The row shrinks to the width it has, and never grows past full size.
TEST_F(TargetPanelTest, TheRowFitsTheWidthOfItsContent) {
    auto* area = panel->content->GetComponent<Engine::RectTransform>();
    area->SetSizeDelta(Engine::Vector2(700.0f, 210.0f));
    panel->Setup(Targets({{"Maki", 1}, {"Nigiri", 1}, {"Bowl", 1}, {"Edamame", 1}, {"Tamago", 1}, {"Shrimp", 1}}), "Test");
    const float w = panel->CardWidth(), row = 6 * w + 5 * w / 6;
    EXPECT_NEAR(panel->content->LocalScale().x, 700.0f / row, 1e-3f);
    area->SetSizeDelta(Engine::Vector2(4000.0f, 210.0f));
    Step();
    EXPECT_FLOAT_EQ(panel->content->LocalScale().x, 1.0f);
}

}  // namespace
