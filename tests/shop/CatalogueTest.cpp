// The catalogue, its checks when it loads, and the visitors that answer the shop's questions.
#include "ShopFixture.h"
#include "shop/ShopContent.h"
#include "shop/SkinVisitors.h"

using Enums::CharacterSkin;
using Slurp::Test::ShopTest;
using namespace UI::Shop;

namespace {

// An item of a kind no visitor knows.
class GiftItem : public Data::ShopItemData {};

}  // namespace

// Runs the shop's visitors against the registered skin record, then the catalogue's own check
// against a list with bad entries in it. The visitors are handed only an item, so the first test
// calls Register() before anything else to give them a record to work on. The two checkers keep
// their answer in a flag that outlives the visit, while SkinUnlocker and SkinSelector change the
// record that the checkers read next. The second test registers nothing: Validate counts and logs
// the bad entries and keeps the good ones in list order.
TEST_F(ShopTest, VisitorsReadAndChangeTheRecordAndIgnoreAbsentOrUnknownItems) {
    Register();
    auto fourth = Item(CharacterSkin::Fourth), second = Item(CharacterSkin::Second);
    OpenedSkinsChecker opened;
    SelectedSkinsChecker selected;
    opened.Visit(fourth.get());
    selected.Visit(fourth.get());
    EXPECT_TRUE(opened.IsOpened);
    EXPECT_TRUE(selected.IsSelected);
    GiftItem gift;
    // Both flags are true at this point, so a visitor that reset its answer on a null or unknown
    // item would be caught; starting from false would hide that.
    for (const Data::ShopItemData* nothing :
         {static_cast<const Data::ShopItemData*>(nullptr), static_cast<const Data::ShopItemData*>(&gift)}) {
        opened.Visit(nothing);
        selected.Visit(nothing);
        EXPECT_TRUE(opened.IsOpened) << "the last result stays";
        EXPECT_TRUE(selected.IsSelected);
    }
    opened.Visit(second.get());
    selected.Visit(second.get());
    EXPECT_FALSE(opened.IsOpened);
    EXPECT_FALSE(selected.IsSelected);

    // Opening a skin does not put it on: after this visit Second is opened while Fourth stays
    // selected until SkinSelector runs.
    SkinUnlocker().Visit(second.get());
    opened.Visit(second.get());
    selected.Visit(second.get());
    EXPECT_TRUE(opened.IsOpened);
    EXPECT_FALSE(selected.IsSelected);
    SkinSelector().Visit(second.get());
    selected.Visit(second.get());
    EXPECT_TRUE(selected.IsSelected);
    selected.Visit(fourth.get());
    EXPECT_FALSE(selected.IsSelected);
    // Second is already opened by now and Eighth never was, so one call repeats an opening and the
    // other selects a skin not owned.
    EXPECT_THROW(SkinUnlocker().Visit(second.get()), std::invalid_argument);
    EXPECT_THROW(SkinSelector().Visit(Item(CharacterSkin::Eighth).get()), std::invalid_argument);
}

TEST_F(ShopTest, BadCatalogueEntriesAreErrorsAndLeftOut) {
    Data::ShopContent content;
    auto noModel = Item(CharacterSkin::Fifth);
    noModel->SetModel(nullptr);
    auto noPicture = Item(CharacterSkin::Sixth);
    noPicture->SetImage(nullptr);
    auto first = Item(CharacterSkin::Third, 100);
    // Indexes 2 to 6 are the five bad ones: a repeated skin, a negative price, no model, no
    // picture and a null. That leaves three of eight, and shows that a price of 0 is allowed.
    content.skinShopItems = {Item(CharacterSkin::Fourth, 0),
                             first,
                             Item(CharacterSkin::Third, 200),
                             Item(CharacterSkin::Second, -5),
                             noModel,
                             noPicture,
                             nullptr,
                             Item(CharacterSkin::First, 300)};
    EXPECT_EQ(content.Validate("Shop/Test"), 5);
    ASSERT_EQ(content.SkinShopItems().size(), 3u);
    EXPECT_EQ(content.SkinShopItems()[0]->SkinType(), CharacterSkin::Fourth);
    // Both Third entries have the same skin type, so only comparing pointers tells the one at 100
    // from the one at 200.
    EXPECT_EQ(content.SkinShopItems()[1], first) << "the first entry of a skin stays";
    EXPECT_EQ(content.SkinShopItems()[2]->SkinType(), CharacterSkin::First);
    for (const char* why : {"skinShopItems[2]", "(skinShopItems)", "negative price -5", "has no model", "has no picture",
                            "skinShopItems[6] no item"})
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, why)) << why << "\n" << log.Dump();
}
