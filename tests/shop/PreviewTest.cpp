// The skin preview stage and its turntable, and the shop's buy button.
#include "ShopFixture.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "shop/BuyButton.h"
#include "shop/Rotator.h"
#include "shop/SkinPlacement.h"

using Enums::CharacterSkin;
using Slurp::Test::ShopTest;

namespace {

// Drives the skin preview stage, its turntable and the buy button step by step, and checks what
// state they are in afterwards. Stage() builds a turntable with the placement as its child and
// keeps the rotator in a member, so a test must call it before using rotator. The model tests then
// pass a template to InstantiateModel and look at the result through CurrentModel(), Models() or
// the rotator's angle. The buy button test builds its own object and needs no stage.
class PreviewTest : public ShopTest {
protected:
    Gameplay::SkinPlacement* Stage() {
        auto* table = Make("Turntable");
        rotator = table->AddComponent<Gameplay::Rotator>();
        auto* placementObject = Make("SkinPlacement", table->transform());
        // Kept inactive until the rotator is assigned, so that the placement never becomes active
        // without one.
        placementObject->SetActive(false);
        auto* placement = placementObject->AddComponent<Gameplay::SkinPlacement>();
        placement->rotator = rotator;
        placementObject->SetActive(true);
        return placement;
    }
    // Model objects under the placement (its staging area aside).
    static std::vector<Engine::GameObject*> Models(Gameplay::SkinPlacement* p) {
        std::vector<Engine::GameObject*> out;
        for (int i = 0; i < p->transform()->ChildCount(); ++i) {
            Engine::GameObject* g = p->transform()->GetChild(i)->gameObject();
            if (g->Name() != "Staging") out.push_back(g);
        }
        return out;
    }
    Gameplay::Rotator* rotator = nullptr;
};

// Recurses through the child transforms without asking whether an object is active, so parts that
// are switched off are checked too.
void ExpectLayerEverywhere(Engine::GameObject* g, int layer) {
    EXPECT_EQ(g->Layer(), layer) << g->Name();
    for (int i = 0; i < g->transform()->ChildCount(); ++i)
        ExpectLayerEverywhere(g->transform()->GetChild(i)->gameObject(), layer);
}

}  // namespace

TEST_F(PreviewTest, ANewModelReplacesTheOldOneOnThePreviewLayerAtAngleZero) {
    Gameplay::SkinPlacement* stage = Stage();
    const int layer = Engine::LayerMask::NameToLayer("SkinRender");
    ASSERT_GE(layer, 0);
    stage->InstantiateModel(Item(CharacterSkin::First)->Model());
    // Lets the turntable move away from zero first; otherwise the zero expected after the second
    // model would prove no reset.
    Step(30);
    EXPECT_NE(rotator->CurrentRotation(), 0.0f);
    stage->InstantiateModel(Item(CharacterSkin::Second)->Model());
    EXPECT_EQ(rotator->CurrentRotation(), 0.0f);
    // The angle is read before this step because the step would turn the table again, and the
    // models are counted after it, so the old one has a frame in which to go.
    Step();
    std::vector<Engine::GameObject*> models = Models(stage);
    ASSERT_EQ(models.size(), 1u);
    EXPECT_EQ(models[0], stage->CurrentModel());
    // Searching back from position 0 can match only at the start, so this is a prefix test that
    // allows the instance's name to carry a suffix.
    EXPECT_EQ(models[0]->Name().rfind("Slime_2", 0), 0u) << models[0]->Name();
    ExpectLayerEverywhere(models[0], layer);
    EXPECT_FALSE(models[0]->GetComponentsInChildren<Engine::Renderer>(true).empty());
}

TEST_F(PreviewTest, ModelsCarryNoPhysicsAndInactivePartsJoinTheLayerToo) {
    // A model with a body, a collider and a part switched off.
    auto* model = Make("Crate");
    model->SetActive(false);
    model->AddComponent<Engine::Rigidbody>();
    auto* part = Make("Lid", model->transform());
    part->AddComponent<Engine::BoxCollider>();
    part->SetActive(false);
    auto crate = std::make_shared<Engine::Template>(model, std::vector<std::shared_ptr<const Engine::Asset>>{});
    Gameplay::SkinPlacement* stage = Stage();
    stage->InstantiateModel(crate);
    Engine::GameObject* shown = stage->CurrentModel();
    ASSERT_TRUE(shown);
    // The true argument includes inactive objects. Without it the collider on the switched-off Lid
    // could remain and go unnoticed.
    EXPECT_TRUE(shown->GetComponentsInChildren<Engine::Rigidbody>(true).empty());
    EXPECT_TRUE(shown->GetComponentsInChildren<Engine::Collider>(true).empty());
    ExpectLayerEverywhere(shown, Gameplay::SkinPlacement::RenderLayerIndex());
}

TEST_F(PreviewTest, TheTurntableTurnsTheNegativeWayAndWrapsItsAngle) {
    // Called for its side effect of setting rotator; the placement it returns is not needed here.
    Stage();
    rotator->rotationSpeed = 90;
    Step(60);  // one second
    EXPECT_NEAR(rotator->CurrentRotation(), -90.0f, 0.01f);
    // 5400 degrees are 15 full turns, so the angle should come back to about -90. Only the range
    // is checked: above -360 and up to 0 inclusive.
    Step(60 * 60);  // a minute: 5400 degrees
    EXPECT_GT(rotator->CurrentRotation(), -360.0f);
    EXPECT_LE(rotator->CurrentRotation(), 0.0f);
    Engine::Quaternion expected = Engine::Quat::Euler(0, rotator->CurrentRotation(), 0);
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(rotator->transform()->Rotation(), expected)), 1.0f, 1e-4f);
}

TEST_F(PreviewTest, ALockedBuyButtonShakesInPlaceAndNeverRaisesClick) {
    auto* g = Make("Buy");
    g->SetActive(false);
    g->AddComponent<Engine::RectTransform>();
    auto* button = g->AddComponent<Engine::Button>();
    auto* buy = g->AddComponent<UI::Shop::BuyButton>();
    buy->button = button;
    buy->lockAnimationStrength = 30;
    g->SetActive(true);
    int clicks = 0;
    buy->Click.AddListener([&] { ++clicks; });
    // Taken before any shake, so that a tap landing in the middle of one cannot leave the button
    // resting at a shifted place without the final check noticing.
    const Engine::Vector3 home = g->transform()->LocalPosition();
    buy->Lock();
    for (int i = 0; i < 6; ++i) {  // taps faster than a shake lasts
        button->Click();
        Step(5);
        EXPECT_TRUE(buy->IsShaking());
    }
    EXPECT_EQ(clicks, 0);
    // With the five steps after the last tap this makes 45, or 0.75 seconds at 60 steps a second,
    // by which time the last shake must have ended.
    Step(40);
    EXPECT_FALSE(buy->IsShaking());
    EXPECT_NEAR(glm::length(g->transform()->LocalPosition() - home), 0.0f, 1e-3f);
    // The single click that now arrives shows that the listener was connected all along, so the
    // earlier zero came from the lock.
    buy->Unlock();
    button->Click();
    EXPECT_EQ(clicks, 1);
}
