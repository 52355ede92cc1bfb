// The soft patch under every item: there on every item template, flat on the floor under the
// item whatever it does, smaller as it rises, gone with the item, and one batch for them all.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "levels/LevelFixture.h"
#include "levels/items/ContactShadow.h"

using namespace Slurp::Test;
using Engine::Vector3;

class ContactShadowTest : public LevelTest {
protected:
    // An item of the sushi pack, placed like a generator places it.
    Engine::GameObject* Item(const std::string& name, const Vector3& at, float scale) {
        auto t = Engine::Resources::Load<Engine::Template>("Items/Sushi/" + name);
        EXPECT_TRUE(t) << name;
        if (!t) return nullptr;
        Engine::GameObject* item = Engine::Instantiate(t->Root(), nullptr, false);
        item->transform()->SetLocalScale(Vector3(scale));
        item->transform()->SetPosition(at);
        return item;
    }
    static float Up(const Engine::Transform* patch) {
        // The quad faces its back (-z); laid flat that side must face the sky.
        return (patch->Rotation() * Vector3(0, 0, -1)).y;
    }
};

TEST_F(ContactShadowTest, EveryItemSitsOnASoftPatchThatStaysOnTheFloor) {
    const Engine::Material* shared = nullptr;
    for (const char* name : {"Maki", "SoyBottle", "Table", "Chopsticks", "Lantern"}) {
        SCOPED_TRACE(name);
        Engine::GameObject* item = Item(name, Vector3(2, 0.3f, -1), 0.8f);
        ASSERT_NE(item, nullptr);
        auto* shadow = item->GetComponent<Generation::ContactShadow>();
        ASSERT_NE(shadow, nullptr);
        Step(1);
        Engine::Transform* patch = shadow->Patch();
        ASSERT_NE(patch, nullptr);
        EXPECT_EQ(patch->Parent(), item->transform());
        auto* renderer = patch->GetComponent<Engine::MeshRenderer>();
        ASSERT_TRUE(renderer && renderer->SharedMaterial());
        EXPECT_FALSE(renderer->castShadows);
        EXPECT_EQ(renderer->SharedMaterial()->Kind(), Engine::ShaderKind::Transparent);
        EXPECT_NE(renderer->SharedMaterial()->GetTexture("_BaseMap"), nullptr);
        if (shared) {
            EXPECT_EQ(renderer->SharedMaterial(), shared) << "every patch draws with one material";
        }
        shared = renderer->SharedMaterial();

        // Resting: flat, on the floor under the item, wider than the footprint.
        EXPECT_NEAR(patch->Position().y, Generation::ContactShadow::Lift, 1e-4f);
        EXPECT_NEAR(patch->Position().x, 2.0f, 0.05f);
        EXPECT_GT(Up(patch), 0.999f);
        const float resting = patch->LossyScale().x;
        EXPECT_GT(resting, shadow->size.x * 0.8f);

        // Knocked over, turned and lifted: still flat on the floor, smaller.
        item->transform()->SetPositionAndRotation(Vector3(-3, 2.5f, 4), Engine::Quat::Euler(80, 35, 10));
        Step(1);
        EXPECT_NEAR(patch->Position().y, Generation::ContactShadow::Lift, 1e-4f);
        EXPECT_GT(Up(patch), 0.999f);
        EXPECT_LT(patch->LossyScale().x, resting);
        EXPECT_GE(patch->LossyScale().x, 0.4f * resting - 1e-4f);
        EXPECT_LT(std::hypot(patch->Position().x + 3.0f, patch->Position().z - 4.0f), 1.5f);
    }
}

TEST_F(ContactShadowTest, ABadFootprintGivesNoPatchAndALine) {
    Engine::GameObject* item = Make("Odd");
    item->SetActive(false);
    auto* shadow = item->AddComponent<Generation::ContactShadow>();
    shadow->size = {0.0f, 1.0f};
    item->SetActive(true);
    Step(2);
    EXPECT_EQ(shadow->Patch(), nullptr);
    EXPECT_TRUE(log.Contains("ContactShadow on \"Odd\""));
}
