#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/storage/SaveStore.h"
#include "gameplay/LevelLink.h"
#include "gameplay/player/Player.h"
#include "hud/targets/Target.h"
#include "levels/LevelFixture.h"
#include "levels/generation/Packs.h"
#include "levels/walls/WallSpawner.h"

using namespace Slurp::Test;
using Engine::SaveStore;
using Scripts::Events::LevelEventBus;
using Scripts::Events::LevelEventType;

class LevelSpawnerTest : public LevelTest {
protected:
    void SetUp() override { MakeHud(); }
    int Money() { return ServiceLocator::GetService<Scripts::Core::Saves::CurrencySaveManager>().CurrencySaveData().Money(); }
};

TEST_F(LevelSpawnerTest, FirstRunPlaysLevelOneAndSetsUpTimerAndTargets) {
    // The 7 must have no effect: the custom flag is off and nothing is saved yet, so level 1 is
    // played.
    auto* spawner = MakeSpawner(7, false);
    EXPECT_EQ(spawner->LevelNumber(), 1);
    EXPECT_EQ(spawner->DisplayLevelNumber(), 1);
    ASSERT_NE(spawner->LevelInstance(), nullptr);
    ASSERT_NE(spawner->LoadedData(), nullptr);
    EXPECT_FLOAT_EQ(timer->Duration(), static_cast<float>(spawner->LoadedData()->LevelTimeInSeconds()));
    EXPECT_FALSE(timer->Running());
    EXPECT_EQ(targets->Targets().size(), 2u);
    EXPECT_EQ(targets->Targets()[0]->gameObject()->Name(), "Maki");
}

TEST_F(LevelSpawnerTest, LevelNumbersAdvanceAndWrapAfterTwenty) {
    // Expected values fit a cycle of eleven levels, 10 to 20, above the twentieth: a saved 23
    // plays 10 + (23 - 10) % 11 = 12, so 13 is next. Numbers below 1 play level 1, so 2 is next.
    // The display number counts on without wrapping, and at the largest int it stays put instead
    // of overflowing.
    struct Case {
        int level, display, nextLevel, nextDisplay;
    };
    // Saved numbers that are no level play the level the wrap gives (they used to lock the game:
    // no level data, no timer, no end).
    for (Case c :
         {Case{1, 1, 2, 2}, Case{20, 20, 10, 21}, Case{10, 21, 11, 22}, Case{23, 40, 13, 41}, Case{0, 0, 2, 2}, Case{-5, 3, 2, 4},
          Case{1000, 1000, 11, 1001}, Case{21, 21, 11, 22}, Case{2147483647, 2147483647, 13, 2147483647}}) {
        SCOPED_TRACE(c.level);
        SaveStore::Save("level", c.level);
        SaveStore::Save("displayLevel", c.display);
        auto* spawner = MakeSpawner(1, false);
        spawner->LevelCompleted();
        EXPECT_EQ(SaveStore::Load("level", 0), c.nextLevel);
        EXPECT_EQ(SaveStore::Load("displayLevel", 0), c.nextDisplay);
        Engine::Object::DestroyImmediate(spawner->gameObject());
    }
    EXPECT_EQ(Gameplay::LevelSpawner::NextLevelNumber(20), 10);
}

TEST_F(LevelSpawnerTest, StarsAndRewardFollowTheTimeLeft) {
    struct Case {
        float left;
        int stars;
        int lo, hi;
    };
    // Level 1's data: rewards 20 / 40 / 60, each paid within 10 percent (the countdown is set to 90 s here).
    for (Case c : {Case{0.667f * 90, 3, 54, 66}, Case{0.334f * 90, 2, 36, 44}, Case{0.3f * 90, 1, 18, 22}}) {
        SCOPED_TRACE(c.stars);
        Engine::Random::InitState(3);
        auto* spawner = MakeSpawner(1, true);
        timer->Setup(90, false);
        timer->Run();
        // Frames of a quarter second, then one that lands exactly on the share left.
        while (timer->TimeRemaining() - c.left > 0.25f) Step(1, 0.25f);
        Step(1, timer->TimeRemaining() - c.left);
        timer->StopTimer();
        (void)spawner;
        EXPECT_EQ(timer->Stars(), UI::TimerPanel::StarsFor(timer->TimeRemaining() / 90.0f));
        int before = Money();
        analytics.events.clear();
        spawner->LevelCompleted();
        EXPECT_TRUE(spawner->LevelFinished());
        EXPECT_GE(spawner->Coins(), c.lo);
        EXPECT_LE(spawner->Coins(), c.hi);
        EXPECT_EQ(Money() - before, spawner->Coins());
        ASSERT_EQ(analytics.events.size(), 2u);
        EXPECT_EQ(analytics.events[0].name, "Stars");
        EXPECT_EQ(std::get<int>(analytics.events[0].fields[0].second), timer->Stars());
        EXPECT_EQ(analytics.events[1].name, "LEVEL 1");
        Engine::Object::DestroyImmediate(spawner->gameObject());
    }
}

TEST_F(LevelSpawnerTest, StarRuleThresholds) {
    EXPECT_EQ(UI::TimerPanel::StarsFor(0.667f), 3);
    EXPECT_EQ(UI::TimerPanel::StarsFor(0.6669f), 2);
    EXPECT_EQ(UI::TimerPanel::StarsFor(0.334f), 2);
    EXPECT_EQ(UI::TimerPanel::StarsFor(0.3f), 1);
    // Zero over zero is NaN, the share a timer of no duration would give. It compares false with
    // every threshold and must end at one star.
    EXPECT_EQ(UI::TimerPanel::StarsFor(0.0f / 0.0f), 1);
    EXPECT_EQ(timer->Stars(), 1);  // duration 0
}

TEST_F(LevelSpawnerTest, BonusLevelPaysWhatWasEaten) {
    auto* spawner = MakeSpawner(20, true);
    EXPECT_TRUE(spawner->BonusLevel());
    EXPECT_FALSE(targets->IsOpen());
    // Stands for a bonus level in which nothing was eaten: the payout must stay 0 and not fall
    // back to a default or star reward.
    spawner->SetCoins(0);
    spawner->LevelCompleted();
    EXPECT_EQ(spawner->Coins(), 0);
    ASSERT_FALSE(analytics.events.empty());
    EXPECT_EQ(analytics.events[0].fields[0].first, "BonusLevel");
}

TEST_F(LevelSpawnerTest, MissingTemplateAndDataAreReported) {
    // A custom number is used as it stands, without the wrap that saved numbers get, so 99 really
    // looks for assets that do not exist.
    auto* spawner = MakeSpawner(99, true);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Failed to load level prefab at path: Levels/Level99"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Failed to load level data at path: LevelData/Level99"));
    EXPECT_EQ(spawner->LevelInstance(), nullptr);
    // Completing without data pays the default reward instead of failing.
    spawner->LevelCompleted();
    EXPECT_EQ(spawner->Coins(), 50);
}

TEST_F(LevelSpawnerTest, StartMarksTheGameStartedAndALossSavesNothing) {
    auto* spawner = MakeSpawner(1, false);
    LevelEventBus::Publish(LevelEventType::LevelStarted);
    EXPECT_TRUE(spawner->GameStarted());
    ASSERT_FALSE(analytics.events.empty());
    EXPECT_EQ(analytics.events.back().name, "LEVEL 1");
    LevelEventBus::Publish(LevelEventType::LevelLost);
    // The fallback of -1 comes back only if the key was never written, which shows that neither
    // the build, the start nor the loss saved a level.
    EXPECT_EQ(SaveStore::Load("level", -1), -1);
}

TEST_F(LevelSpawnerTest, WallsCentreTheFloorAndFenceIt) {
    auto* floor = Make("Floor");
    // Inactive while scale and template are set, so that the walls are created from the final
    // values on activation.
    floor->SetActive(false);
    floor->transform()->SetLocalScale(Engine::Vector3(10, 1, 10));
    auto* walls = floor->AddComponent<Generation::WallSpawner>();
    walls->wallTemplate = Engine::Resources::Load<Engine::Template>("Level/Wall");
    floor->SetActive(true);
    // The floor spans 5 local units from its corner, so at scale 10 it is 50 wide and moves back
    // by 25 to centre on the origin. Each wall is one local unit thick: the near one covers z from
    // -25 to -15.
    EXPECT_EQ(floor->transform()->Position(), Engine::Vector3(-25, 0, -25));
    ASSERT_EQ(floor->transform()->ChildCount(), 4);
    Engine::Transform* near = floor->transform()->GetChild(0);
    EXPECT_EQ(near->LossyScale(), Engine::Vector3(50, 5, 10));
    EXPECT_EQ(near->LocalPosition(), Engine::Vector3(2.5f, 2.5f, 0.5f));
    EXPECT_FALSE(near->gameObject()->GetComponent<Engine::Renderer>()->enabled());
}

// The slime's level after eating, in turn, the given experience of every object level it can
// eat (experience by object level), from level 1.
static int ReachableLevel(const std::map<int, float>& xpByLevel) {
    // Repeats passes until one brings no growth, because each new level opens up objects that were
    // too big before. The set makes each object level count once.
    int level = 1;
    float xp = 0;
    std::set<int> eaten;
    for (bool grew = true; grew;) {
        for (const auto& [l, x] : xpByLevel)
            if (l <= level && eaten.insert(l).second) xp += x;
        // The level is worked out afresh from the total each pass. If levels 1, 2 and 3 cost 10,
        // 20 and 30, a total of 35 pays for two steps, leaves 5 and gives level 3.
        float left = xp;
        int next = 1;
        while (left >= static_cast<float>(Gameplay::Player::CalculateExpForLevel(next)))
            left -= static_cast<float>(Gameplay::Player::CalculateExpForLevel(next++));
        grew = next > level;
        level = std::max(level, next);
    }
    return level;
}

// Every level of both packs builds, every generator finds its item in the pack, every target
// is placed often enough, and every target has an icon.
TEST_F(LevelSpawnerTest, ContentOfBothPacksIsComplete) {
    // A set, since the same target can appear in several levels and its missing icon should be
    // reported once.
    std::set<std::string> missingIcons;
    for (auto pack : {Generation::PackType::Test, Generation::PackType::Sushi}) {
        for (int n = 1; n <= 20; ++n) {
            SCOPED_TRACE(testing::Message() << Generation::PackName(pack) << " level " << n);
            // Emptied before each build so that an error is blamed on the level that logged it.
            log.Clear();
            auto* spawner = MakeSpawner(n, true, pack);
            for (const auto& line : log.Lines())
                if (line.level == Engine::LogLevel::Error) ADD_FAILURE() << line.text;
            ASSERT_NE(spawner->LoadedData(), nullptr);
            std::map<std::string, int> placed;
            // Walls take the floor's outer local unit on every side: items must start inside.
            Engine::Transform* floor = spawner->transform()->GetChild(0)->Find("Floor");
            ASSERT_NE(floor, nullptr);
            // Half the floor is 2.5 local units and the wall takes 1, which leaves 1.5 from the
            // centre: 15 units at scale 10.
            const float inner = 1.5f * floor->LossyScale().x;
            for (auto* edible : spawner->gameObject()->GetComponentsInChildren<Gameplay::Edible>()) {
                ++placed[edible->gameObject()->Name()];
                Engine::Vector3 p = edible->transform()->Position();
                EXPECT_TRUE(std::fabs(p.x) < inner && std::fabs(p.z) < inner)
                    << edible->gameObject()->Name() << " outside the walls at " << p.x << ", " << p.z;
            }
            EXPECT_EQ(spawner->LoadedData()->BonusLevel(), n == 20);
            // A player who eats three quarters of what the slime can eat grows big enough for
            // every target.
            std::map<int, float> xpByLevel;
            // A target that was never placed reads as level 0 here and passes the size check; the
            // placement count further down is what exposes it.
            std::map<std::string, int> levelOf;
            for (auto* edible : spawner->gameObject()->GetComponentsInChildren<Gameplay::Edible>()) {
                xpByLevel[edible->Level()] += 0.75f * edible->Xp();
                levelOf[edible->gameObject()->Name()] = edible->Level();
            }
            int reached = ReachableLevel(xpByLevel);
            for (const auto& t : spawner->LoadedData()->Targets())
                EXPECT_GE(reached, levelOf[t.collectibleName]) << t.collectibleName << " needs a bigger slime";
            for (const auto& t : spawner->LoadedData()->Targets()) {
                EXPECT_GE(placed[t.collectibleName], t.requiredAmount) << t.collectibleName;
                if (!Engine::Resources::Exists<Engine::Texture>("Icons/" + Generation::PackName(pack) + "/" + t.collectibleName))
                    missingIcons.insert("Icons/" + Generation::PackName(pack) + "/" + t.collectibleName);
            }
            Engine::Object::DestroyImmediate(spawner->gameObject());
        }
    }
    // Icons are rendered by capture_icons (tools/content/regenerate.py item_icons) and committed under assets/Icons.
    for (const std::string& path : missingIcons) ADD_FAILURE() << "no icon " << path;
}

// The slime and the edibles reach the level through LevelLink. What it finds belongs to the
// scene that holds it: a spawner loaded just after a look-up found none (the game scene after
// scene 0, a second boot of the game in one process) is reached at once.
TEST_F(LevelSpawnerTest, TheLevelLinkReachesTheSpawnerOfTheSceneAtOnce) {
    for (bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "after an engine restart" : "in one engine");
        Gameplay::LevelLink::ResetLocal();
        Step(1);
        EXPECT_EQ(Gameplay::LevelLink::Coins(), 0) << "no spawner yet";
        if (restart) {
            ClearCoreStatics();
            RestartEngine();
            MakeHud();
        }
        auto* spawner = MakeSpawner(1, true);
        Step(1);
        Gameplay::LevelLink::AddCoins(3);
        EXPECT_EQ(spawner->Coins(), 3);
        EXPECT_EQ(Gameplay::LevelLink::Coins(), 3);
        Engine::Object::DestroyImmediate(spawner->gameObject());
    }
}
