// Outlines on what the slime can eat near it: entry, exit, the re-scan after level steps.
#include "GameplayFixture.h"
#include "core/events/EventBuses.h"
#include "gameplay/edibles/Edible.h"
#include "gameplay/feedback/OutlineManager.h"
#include "gameplay/player/Player.h"

using namespace Gameplay;
using Scripts::Events::LevelEventBus;
using Scripts::Events::LevelEventType;
using Slurp::Test::GameplayTest;

class OutlineTest : public GameplayTest {
protected:
    void SetUp() override { BuildScene(); }
    OutlineManager* Manager() const { return Slime()->GetComponentInChildren<OutlineManager>(); }
};

// Both items lie 2.5 units from the slime, on opposite sides, and differ only in level. The slime
// is level 1, so level alone decides which one is outlined.
TEST_F(OutlineTest, EdibleObjectsEnteringAreOutlinedAndLoseItLeaving) {
    Edible* small = MakeEdible(1, 1.0f, 2.5f, 0.0f);
    Edible* big = MakeEdible(2, 1.0f, -2.5f, 0.0f);
    StepFixed(2);
    EXPECT_TRUE(small->Outlined());
    EXPECT_FALSE(big->Outlined());
    small->transform()->SetPosition({30, 0.25f, 0});  // out of the sphere
    StepFixed(2);
    EXPECT_FALSE(small->Outlined());
}

// Level 1 needs exactly 50 experience, so this gain reaches level 2. No step follows it, so the
// outline has to appear within the AddExperience call itself.
TEST_F(OutlineTest, LevelUpOutlinesWhatBecameEdibleInsideTheSphere) {
    Edible* big = MakeEdible(2, 1.0f, -2.5f, 0.0f);
    StepFixed(2);
    ASSERT_FALSE(big->Outlined());
    Slime()->AddExperience(50.0f);
    EXPECT_TRUE(big->Outlined());
}

// Enlarge lifts the slime from 1 to 3, which makes the level 3 item edible. Dropping back to 1
// leaves the outline on although the item can no longer be eaten.
TEST_F(OutlineTest, LevelDownKeepsOutlinesItOnlyAdds) {
    LevelEventBus::Publish(LevelEventType::EnlargeStart);  // level 3
    Edible* e = MakeEdible(3, 1.0f, -2.5f, 0.0f);
    StepFixed(2);
    ASSERT_TRUE(e->Outlined());
    LevelEventBus::Publish(LevelEventType::EnlargeFinished);  // back to 1
    EXPECT_TRUE(e->Outlined());
}

// The item is edible from the start, so only the switch can explain the missing outline, both on
// entry and after the level up.
TEST_F(OutlineTest, SwitchedOffOutlinesNothingNotEvenOnARescan) {
    Manager()->on = false;
    Edible* e = MakeEdible(1, 1.0f, 2.5f, 0.0f);
    StepFixed(2);
    Slime()->AddExperience(50.0f);
    EXPECT_FALSE(e->Outlined());
}
