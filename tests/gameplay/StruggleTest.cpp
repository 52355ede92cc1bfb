// The struggle timeline (flush, hold, fade, shake, sweat), eating animations, drool, blobs.
#include "GameplayFixture.h"
#include "core/pools/ObjectPoolManager.h"
#include "engine/render/ParticleSystem.h"
#include "gameplay/camera/CameraFollow.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/SlimePart.h"

using namespace Gameplay;
using Slurp::Test::GameplayTest;

// Runs the slime in a fully built scene and reads the effects off live objects: colours from the
// skin's shared material, sweat from its object's active flag, shake from the camera. The struggle
// tests trigger Struggle(), advance the clock in 0.05 s frames and look between the timeline's
// edges instead of exactly on them. The eating and blob tests go through the shared object pools,
// whose inactive counts tell what was taken out or given back.
class StruggleTest : public GameplayTest {
protected:
    void SetUp() override { BuildScene(); }
    Engine::Color Emission() const { return Slime()->SkinRenderer()->SharedMaterial()->GetColor("_EmissionColor"); }
    bool Sweating() const { return Slime()->struggleSweating->activeSelf(); }
    // Frames of 0.05 s make the timeline easy to read.
    void Seconds(float s) { Step(static_cast<int>(s / 0.05f + 0.5f), 0.05f); }
};

TEST_F(StruggleTest, OneStruggleFlushesHoldsAndFadesBackInOneSecond) {
    const Engine::Color initial = Slime()->InitialEmissionColor();
    Slime()->Struggle();
    EXPECT_TRUE(Sweating());
    EXPECT_TRUE(Camera()->Shaking());
    EXPECT_TRUE(Slime()->SkinRenderer()->SharedMaterial()->IsKeywordEnabled("_EMISSION"));
    // Seconds() adds up over the test: 5, 9, 4 and 3 frames give the checks at 0.25, 0.70, 0.90
    // and 1.05 s.
    Seconds(0.25f);
    EXPECT_TRUE(Slime()->IsRed());
    EXPECT_NEAR(Emission().r, 1.0f, 1e-4f);
    Seconds(0.45f);  // 0.70 s: still holding red
    EXPECT_NEAR(Emission().r, 1.0f, 1e-4f);
    Seconds(0.2f);  // 0.90 s: fading
    EXPECT_LT(Emission().r, 1.0f);
    EXPECT_TRUE(Sweating());
    Seconds(0.15f);  // 1.05 s: over
    EXPECT_FALSE(Slime()->IsRed());
    EXPECT_NEAR(Emission().r, initial.r, 1e-4f);
    EXPECT_FALSE(Sweating());
    EXPECT_FALSE(Camera()->Shaking());
}

TEST_F(StruggleTest, StrugglingEveryHalfSecondStaysRedUntilThreeQuartersAfterTheLast) {
    Slime()->Struggle();
    Seconds(0.3f);
    // Struggles land at 0, 0.3, 0.8, 1.3 and 1.8 s. Each half-second gap is shorter than the 0.75
    // s a restarted fade needs, so the red must not lapse in between.
    for (int i = 0; i < 4; ++i) {
        Slime()->Struggle();
        Seconds(0.5f);
        EXPECT_TRUE(Slime()->IsRed()) << "repeat " << i;
        EXPECT_TRUE(Sweating());
    }
    // The last struggle came 0.5 s ago; its restarted fade ends 0.75 s after it.
    Seconds(0.2f);
    // Now 0.7 s after the last struggle, just inside the 0.75 s; the next 0.1 s makes it 0.8 and
    // crosses the end.
    EXPECT_TRUE(Sweating());
    Seconds(0.1f);
    EXPECT_FALSE(Sweating());
    EXPECT_FALSE(Slime()->IsRed());
    EXPECT_FALSE(Camera()->Shaking());
}

TEST_F(StruggleTest, DroolOnTheFirstAndEveryThirdEatingAtTheSlimesLevelSize) {
    Slime()->SetLevel(5);
    auto pool = Scripts::Core::ObjectPoolManager::I()->GetPool<Engine::ParticleSystem>("WaterSplashTinySharp");
    std::vector<int> drooled;
    for (int i = 1; i <= 7; ++i) {
        // A splash may be a pooled object reused, which lowers the inactive count, or a newly made
        // one, which raises the number of particle systems. Both are sampled before the call so
        // either way is noticed.
        const int idleBefore = pool.CountInactive();
        const size_t splashesBefore = Engine::FindObjectsOfType<Engine::ParticleSystem>().size();
        Slime()->EatingAnimation(i % 2 == 0);
        const bool splashed =
            Engine::FindObjectsOfType<Engine::ParticleSystem>().size() > splashesBefore || pool.CountInactive() < idleBefore;
        if (splashed) drooled.push_back(i);
        Step(1);
    }
    EXPECT_EQ(drooled, (std::vector<int>{1, 4, 7}));
    bool found = false;
    for (auto* splash : Engine::FindObjectsOfType<Engine::ParticleSystem>())
        if (splash->gameObject()->Name() == "WaterSplashTinySharp") {
            EXPECT_FLOAT_EQ(splash->transform()->LocalScale().x, 5.0f);
            found = true;
        }
    EXPECT_TRUE(found);
    EXPECT_EQ(Slime()->SkinAnimator()->CurrentState(), "Slime1_EatVertLooped");  // 7th: not horizontal
}

TEST_F(StruggleTest, BlobsShrinkAfterTheirDelayMostlyFastSometimesSlow) {
    auto pool = Scripts::Core::ObjectPoolManager::I()->GetPool<SlimePart>("SlimePart");
    int slow = 0;
    const int count = 400;
    for (int i = 0; i < count; ++i) {
        // No frame runs inside this loop, so no blob can shrink and return early: all 400 are out
        // at once.
        SlimePart* part = pool.Get();
        ASSERT_NE(part, nullptr);
        part->Activate(Slime()->transform(), pool, 3, Engine::Color(0.2f, 0.6f, 1.0f, 1.0f), Engine::Color::Black());
        const float d = part->LastShrinkDuration();
        // The slow band is 1.75 to 2.25 s and the fast one 0.3 to 0.5 s. A duration between the
        // bands, say 1.0, counts as fast here and fails the next check.
        const bool isSlow = d >= 1.75f;
        slow += isSlow;
        EXPECT_TRUE(isSlow ? d <= 2.25f : (d >= 0.3f && d <= 0.5f)) << d;
        EXPECT_FLOAT_EQ(part->transform()->LocalScale().x, 3.0f);
    }
    // The durations are random, so 56 to 104 slow blobs out of 400 pass.
    EXPECT_NEAR(slow / static_cast<float>(count), 0.2f, 0.06f);
    Step(3, 0.05f);  // 0.15 s delay: not shrinking yet
    for (SlimePart* p : Engine::FindObjectsOfType<SlimePart>()) EXPECT_FLOAT_EQ(p->transform()->LocalScale().x, 3.0f);
    // 60 frames are 3 s, longer than the slowest accepted shrink of 2.25 s.
    Step(60, 0.05f);
    EXPECT_EQ(pool.CountInactive(), count) << "every blob went back to its pool";
}

TEST_F(StruggleTest, BlobKeepsItsMaterialForTheSameBaseColour) {
    auto pool = Scripts::Core::ObjectPoolManager::I()->GetPool<SlimePart>("SlimePart");
    SlimePart* part = pool.Get();
    part->Activate(Slime()->transform(), pool, 1, Engine::Color(0.2f, 0.6f, 1.0f, 1.0f), Engine::Color(0.1f, 0, 0, 1));
    Engine::Material* m = part->meshRenderer->SharedMaterial();
    EXPECT_NEAR(m->GetColor("_EmissionColor").r, 0.1f, 1e-6f);
    // Only the emission argument differs from the first call, so 0.1 instead of 0.9 shows the
    // material was not rewritten.
    part->Activate(Slime()->transform(), pool, 1, Engine::Color(0.2f, 0.6f, 1.0f, 1.0f), Engine::Color(0.9f, 0, 0, 1));
    EXPECT_NEAR(m->GetColor("_EmissionColor").r, 0.1f, 1e-6f) << "same base colour: untouched";
}

TEST_F(StruggleTest, TheFlushReadsRedOnEverySkinAndFadesBackToThatSkinsColours) {
    for (int n = 1; n <= 8; ++n) {
        const std::string path = "CharacterSkins/Slime_" + std::to_string(n);
        Slime()->ChangeSkin(path);
        Step(1);
        Engine::Material* m = Slime()->SkinRenderer()->SharedMaterial();
        // Copied before the struggle, because the flush changes the base colour too and the fade
        // must bring back exactly this value.
        const Engine::Color base = m->GetColor("_BaseColor");
        Slime()->Struggle();
        Seconds(0.3f);
        // What the skin shows at full flush: lit base colour plus the red emission.
        const Engine::Color shown = m->GetColor("_BaseColor") + m->GetColor("_EmissionColor");
        EXPECT_GE(shown.r, 1.0f) << path;
        // Base and emission are summed, so a green or blue skin passes only if its base colour is
        // flushed as well.
        EXPECT_LT(shown.g, 0.3f) << path;
        EXPECT_LT(shown.b, 0.3f) << path;
        // 1.3 s after the struggle the timeline is over, so the next skin starts unflushed.
        Seconds(1.0f);
        EXPECT_FALSE(Slime()->IsRed()) << path;
        EXPECT_EQ(m->GetColor("_BaseColor"), base) << path;
    }
}

TEST_F(StruggleTest, AStruggleDuringTheFadeBringsTheRedBack) {
    Slime()->Struggle();
    Seconds(0.85f);  // fading since 0.75 s
    EXPECT_LT(Emission().r, 0.9f);
    EXPECT_TRUE(Slime()->IsRed());
    Slime()->Struggle();
    Seconds(0.2f);
    EXPECT_NEAR(Emission().r, 1.0f, 1e-4f) << "red again while it struggles";
    // The base colour must return to the struggle colour too, not just the emission.
    EXPECT_NEAR(Slime()->SkinRenderer()->SharedMaterial()->GetColor("_BaseColor").g, Slime()->struggleColor.g, 1e-4f);
    Seconds(1.0f);
    EXPECT_FALSE(Slime()->IsRed());
    EXPECT_FALSE(Sweating());
}
