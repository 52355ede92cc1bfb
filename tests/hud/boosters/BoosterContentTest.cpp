// The authored booster content: every booster type on sale, sane unlock levels, the strip's
// four buttons each with its own booster.
#include <gtest/gtest.h>

#include <set>

#include "core/CoreTest.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "hud/boosters/CounterButtonBase.h"
#include "hud/offers/BuyBonusPanel.h"
#include "hud/timer/BoostPanel.h"

using namespace Slurp::Test;

// Loads the shop panel and the booster strip from their templates and checks one against the
// other. The first pass gathers the type and unlock level of the boosters on sale into sets, the
// second gathers the types behind the strip's buttons, and the two type sets must match. Sets drop
// repeats, so their sizes also reveal duplicates.
class BoosterContentTest : public CoreTest {};

TEST_F(BoosterContentTest, EveryBoosterIsOnSaleUnlocksBetweenThreeAndNineAndHasItsButton) {
    auto popup = Engine::Resources::Load<Engine::Template>("UI/Screens/BuyBonusPanel");
    ASSERT_TRUE(popup && popup->Root()) << log.Dump();
    auto* buy = popup->Root()->GetComponent<UI::BuyBonusPanel>();
    ASSERT_TRUE(buy);
    std::set<Data::BoosterType> types;
    std::set<int> levels;
    for (const auto& b : buy->boosters) {
        ASSERT_TRUE(b);
        types.insert(b->Type());
        levels.insert(b->RequiredLevel());
        EXPECT_GE(b->RequiredLevel(), 3) << b->Title() << ": levels 1 and 2 hide the strip";
        EXPECT_LE(b->RequiredLevel(), 9) << b->Title();
        EXPECT_GT(b->Count(), 0) << b->Title();
        EXPECT_GT(b->Price(), 0) << b->Title();
        EXPECT_GT(b->TimerDuration(), 0) << b->Title();
        EXPECT_TRUE(b->Icon()) << b->Title();
        EXPECT_FALSE(b->Title().empty());
        EXPECT_FALSE(b->Description().empty()) << b->Title();
    }
    EXPECT_EQ(types.size(), 4u) << "every booster type can be bought";
    // Boosters sharing a level collapse into one entry: levels 3, 5, 5 and 7 would give 3 against
    // 4 boosters and fail.
    EXPECT_EQ(levels.size(), buy->boosters.size()) << "one free offer per level at most";

    auto strip = Engine::Resources::Load<Engine::Template>("Scenes/Hud/BoostPanel");
    ASSERT_TRUE(strip && strip->Root());
    auto* panel = strip->Root()->GetComponent<UI::BoostPanel>();
    ASSERT_EQ(panel->buttons.size(), 4u);
    std::set<Data::BoosterType> buttonTypes;
    for (auto& ref : panel->buttons) {
        auto* button = dynamic_cast<UI::CounterButtonBase*>(ref.Get());
        // The cast gives null for a button of another class, and the assert ends the test before
        // it is used.
        ASSERT_TRUE(button && button->boosterData);
        buttonTypes.insert(button->BoosterType());
        EXPECT_TRUE(button->counter && button->timerFill && button->locker && button->freePanel && button->fillBg);
    }
    // With four types and four buttons, a type used twice would leave three in this set and fail.
    EXPECT_EQ(buttonTypes, types);
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "")) << log.Dump();
}
