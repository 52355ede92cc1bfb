// The named-clip player's stop report, the bundled popup clips, and the animator's states.
#include "UiTest.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ClipPlayer.h"

using namespace Engine;
using Slurp::Test::UiTest;

// The expected scales and alphas come from the bundled clips, so an edit to those clips has to be
// matched here.
TEST_F(UiTest, OpenPopupScalesAndFadesInThenReportsStop) {
    MakeCanvas();
    auto* panel = Box("Panel", nullptr, {600, 600});
    auto* player = panel->gameObject()->AddComponent<ClipPlayer>();
    std::vector<std::string> stopped;
    player->onStopped.AddListener([&](const std::string& n) { stopped.push_back(n); });

    ASSERT_TRUE(player->Play("OpenPopup"));
    auto* group = panel->GetComponent<CanvasGroup>();  // added for the alpha track
    ASSERT_NE(group, nullptr);
    // No frame has been stepped yet: Play itself applies the first keys, so the panel is not seen
    // at full size before the animation starts.
    EXPECT_NEAR(panel->transform()->LocalScale().x, 0.6f, 1e-4f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    float peak = 0;
    int frames = 0;
    // The limit of 100 frames makes a clip that never stops fail the checks below instead of
    // hanging the test.
    while (player->IsPlaying() && frames < 100) {
        Step(1, 0.01f);
        peak = std::max(peak, panel->transform()->LocalScale().x);
        ++frames;
    }
    // One frame of slack, because 0.01 is not exact in binary and the sum may reach 0.3 a frame
    // early or late.
    EXPECT_NEAR(frames, 30, 1);  // 0.3 s at 10 ms a frame
    // The scale overshoots to about 1.05 before it settles at 1, which the end value alone would
    // not show.
    EXPECT_NEAR(peak, 1.05f, 0.01f);
    EXPECT_FLOAT_EQ(panel->transform()->LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_EQ(stopped, (std::vector<std::string>{"OpenPopup"}));

    ASSERT_TRUE(player->Play("ClosePopupTwist"));
    EXPECT_TRUE(player->IsPlaying("ClosePopupTwist"));
    Step(30, 0.01f);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_NEAR(panel->transform()->LocalScale().x, 0.0f, 1e-4f);
    EXPECT_EQ(stopped.back(), "ClosePopupTwist");
}

TEST_F(UiTest, MissingOrMalformedClipsAreReportedAndDoNotPlay) {
    MakeCanvas();
    auto* player = Box("Panel", nullptr, {100, 100})->gameObject()->AddComponent<ClipPlayer>();
    EXPECT_FALSE(player->Play("NoSuchClip"));
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no clip named \"NoSuchClip\""));

    // This is well-formed JSON with an unknown property, whereas the next case does not parse at
    // all. Both give null and an error that carries the name passed in, so the faulty clip can be
    // found.
    EXPECT_EQ(AnimationClip::FromJson("{\"tracks\": [{\"property\": \"wobble\", \"keys\": [{\"t\":0,\"v\":1}]}]}", "Bad.json"),
              nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Bad.json"));
    EXPECT_EQ(AnimationClip::FromJson("not json", "Broken.json"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Broken.json"));
    // A clip path that climbs out with ".." is refused with an error, and no clip becomes
    // available from it.
    player->clips = {"../outside.json"};
    player->VisitFields(*std::make_unique<NullFieldVisitor>());
    EXPECT_EQ(player->GetClip("x"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "refused"));
}

// A transition lists its source, target, conditions and exit time. An exit time of -1 leaves the
// conditions alone to decide; 1.0 with no conditions leaves the state after one full run of its
// clip. The source "Any" applies whatever the current state is.
TEST_F(UiTest, AnimatorFollowsTriggersBoolsAndExitTimes) {
    auto* body = Make("Slime");
    auto* anim = body->AddComponent<Animator>();
    // The clip drives two things at once: an animator float named Squash and the object's scale. A
    // scale key may be one number for all axes or three separate ones.
    auto squash = AnimationClip::FromJson(
        R"({"name": "Squash", "length": 0.5, "tracks": [{"property": "float:Squash", "keys": [{"t": 0, "v": 0}, {"t": 0.5, "v": 1}]},
            {"property": "scale", "keys": [{"t": 0, "v": 1}, {"t": 0.5, "v": [1.2, 0.8, 1.2]}]}]})",
        "Squash");
    ASSERT_TRUE(squash);
    anim->AddState({"Idle", nullptr, true, 1});
    anim->AddState({"Move", nullptr, true, 1});
    anim->AddState({"Win", squash, false, 1});
    anim->AddTransition({"Idle", "Move", {{"Move", "if", 0}}, -1});
    anim->AddTransition({"Move", "Idle", {{"Move", "ifNot", 0}}, -1});
    anim->AddTransition({"Any", "Win", {{"Win", "if", 0}}, -1});
    anim->AddTransition({"Win", "Idle", {}, 1.0f});
    anim->Play("Idle");

    anim->SetBool("Move", true);
    Step();
    EXPECT_EQ(anim->CurrentState(), "Move");
    anim->SetBool("Move", false);
    Step();
    EXPECT_EQ(anim->CurrentState(), "Idle");

    anim->SetTrigger("Win");
    Step();
    EXPECT_EQ(anim->CurrentState(), "Win");
    // If the trigger stayed set, the "Any" transition would go back to Win as soon as the animator
    // had returned to Idle.
    EXPECT_FALSE(anim->GetTrigger("Win"));  // consumed
    // 0.3 s of the 0.5 s clip is 0.6 of the way: Squash is near 0.6 and the y scale near 1 - 0.2 *
    // 0.6 = 0.88.
    Step(15, 0.02f);
    EXPECT_NEAR(anim->GetFloat("Squash"), 0.6f, 0.05f);
    EXPECT_NEAR(body->transform()->LocalScale().y, 0.88f, 0.02f);
    // Brings the total to about 0.7 s, past the clip's end.
    Step(20, 0.02f);
    EXPECT_EQ(anim->CurrentState(), "Idle");  // left at the clip's end

    anim->Play("Slime1_Unknown");
    anim->Play("Slime1_Unknown");
    // Playing an unknown state warns once per name, not on each call, and keeps the current state.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(anim->CurrentState(), "Idle");
}

#include "engine/ui/UiTweens.h"

TEST_F(UiTest, TweenShortcutsMoveAnchorsAndFadeLabels) {
    MakeCanvas();
    auto* img = Box("Card", nullptr, {100, 100});
    DOAnchorPosX(img->rectTransform(), 300, 0.5f);
    DOFade(img, 0.0f, 0.5f);
    // About 0.67 s, past the end of both 0.5 s tweens.
    Step(40, 1.0f / 60);
    EXPECT_NEAR(img->rectTransform()->AnchoredPosition().x, 300, 1e-3f);
    EXPECT_NEAR(img->Alpha(), 0.0f, 1e-3f);
    Object::DestroyImmediate(img->gameObject());
    Step(2);  // the tweens of the destroyed card end quietly
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}
