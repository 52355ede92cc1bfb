/*
 * Builds object trees from JSON templates and checks what ends up in them: transforms, component
 * fields, references, nested copies with overrides, and whole scenes. A loaded template keeps one
 * tree in the template scene; Instantiate and the scene loads copy that tree, and references that
 * point inside it must follow the copy. Nested templates and data assets come from the Resources
 * cache, so comparing pointers shows what is shared. The parameterized suite feeds in faulty
 * files, each of which must log exactly one error that names the file.
 */
#include <gtest/gtest.h>

#include "../storage/StoreFixture.h"
#include "TestTypes.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateScenes.h"
#include "engine/core/Scene.h"

namespace Slurp::Test {
namespace {

using namespace Engine;

// Puts a level asset and the Maki template on disk before each test, since the tests refer to both
// by path. A test's own files are added after these.
class TemplateTest : public StoreFixture {
public:
    TemplateTest() {
        Asset("LevelData/Level3.json", R"({"type": "TestLevelData", "levelTimeInSeconds": 90})");
        // Level 2 differs from TestEdible's default of 1, so a test can tell an inherited value
        // from a fresh one. mouth and body point at children, so a copy shows whether its
        // references moved with it.
        Asset("Items/Sushi/Maki.json", R"({
            "name": "Maki", "tag": "Edible", "layer": 3,
            "transform": {"scale": 2},
            "components": [{"type": "TestEdible", "level": 2, "mouth": {"path": "Body/Mouth"}, "body": {"path": "Body"}}],
            "children": [{"name": "Body", "transform": {"position": [0, 1, 0]},
                          "children": [{"name": "Mouth", "transform": {"position": [0, 0, 0.5]}}]}]
        })");
    }
};

TEST_F(TemplateTest, BuildsTheTreeWithFieldsChildAndAssetReferences) {
    // The references take four forms: a child path to a Transform, "." for the object itself, a
    // child path that yields a component, and an asset path written as a plain string.
    Asset("Things/Full.json", R"({
        "name": "Full", "active": false, "tag": "Player", "layer": "UI",
        "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [1, 2, 3]},
        "components": [{"type": "TestEdible", "level": 4, "xp": 0.5, "label": "hi", "moving": true,
                        "flavour": "Spicy", "tint": "#FF000080", "offset": [1, 2, 3], "turn": [0, 0, 90],
                        "steps": [1, 2.5], "mouth": {"path": "Head/Mouth"}, "body": {"path": "."},
                        "buddy": {"path": "Head"}, "data": "LevelData/Level3"}],
        "children": [{"name": "Head", "components": [{"type": "TestEdible", "flavour": 1}],
                      "children": [{"name": "Mouth"}]}]
    })");
    auto tpl = Resources::Load<Template>("Things/Full");
    ASSERT_TRUE(tpl && tpl->Root()) << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();
    GameObject* root = tpl->Root();
    EXPECT_EQ(root->GetScene(), runtime->Scenes().TemplateScene());
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(root->Tag(), "Player");
    // The layer name "UI" resolves to number 5; a file may also give the number, as Maki does with
    // 3.
    EXPECT_EQ(root->Layer(), 5);
    EXPECT_EQ(root->transform()->LocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(root->transform()->LocalScale(), Vector3(1, 2, 3));
    EXPECT_NEAR(root->transform()->LocalEulerAngles().y, 90.0f, 1e-3f);

    auto* e = root->GetComponent<TestEdible>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->level, 4);
    EXPECT_EQ(e->xp, 0.5f);
    EXPECT_EQ(e->label, "hi");
    EXPECT_TRUE(e->moving);
    EXPECT_EQ(e->flavour, Flavour::Spicy);
    // The last two hex digits are alpha: 0x80 is 128, and 128/255 is about 0.502.
    EXPECT_NEAR(e->tint.a, 128.0f / 255.0f, 1e-3f);
    EXPECT_EQ(e->offset, Vector3(1, 2, 3));
    // The file gives degrees but the field holds a quaternion, so the angle makes a round trip and
    // needs a tolerance.
    EXPECT_NEAR(Quat::ToEuler(e->turn).z, 90.0f, 1e-3f);
    EXPECT_EQ(e->steps, (std::vector<float>{1.0f, 2.5f}));
    EXPECT_EQ(e->mouth.Get(), root->transform()->Find("Head/Mouth"));
    EXPECT_EQ(e->body.Get(), root);
    EXPECT_EQ(e->buddy.Get(), root->transform()->Find("Head")->GetComponent<TestEdible>()) << "a component of the named object";
    ASSERT_TRUE(e->data);
    EXPECT_EQ(e->data->levelTimeInSeconds, 90);
    EXPECT_EQ(e->data.get(), Resources::Load<TestLevelData>("LevelData/Level3").get()) << "shared through the cache";
    // Head's file entry has the number 1, not a name; enum fields accept both, and 1 is Salty.
    EXPECT_EQ(root->transform()->Find("Head")->GetComponent<TestEdible>()->flavour, Flavour::Salty);

    // A copy's references point into the copy.
    root->SetActive(true);
    // The file made the root inactive, so it is switched on first to get an active copy. That flag
    // alone does not make the root run: its activeInHierarchy stays false below.
    GameObject* copy = Instantiate(root);
    auto* ce = copy->GetComponent<TestEdible>();
    EXPECT_EQ(ce->mouth.Get(), copy->transform()->Find("Head/Mouth"));
    EXPECT_EQ(ce->body.Get(), copy);
    EXPECT_EQ(ce->data, e->data);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_FALSE(root->activeInHierarchy()) << "template objects never run";
}

TEST_F(TemplateTest, NestedTemplatesAreCopiedAndOverridden) {
    // Left is changed at two depths: name, transform and components apply to the nested root
    // itself, and the overrides entry applies to a descendant found by path. The second child
    // takes Maki as it is, which shows that the changes stay in Left's copy.
    Asset("Levels/Level1.json", R"({
        "name": "Level1",
        "components": [{"type": "TestSpawner", "itemTemplate": {"template": "Items/Sushi/Maki"}}],
        "children": [
            {"template": "Items/Sushi/Maki", "name": "Left", "transform": {"position": [-1, 0, 0]},
             "components": [{"type": "TestEdible", "level": 7}],
             "overrides": [{"path": "Body/Mouth", "active": false, "components": [{"type": "TestEdible", "label": "new"}]}]},
            {"template": "Items/Sushi/Maki"}
        ]
    })");
    auto tpl = Resources::Load<Template>("Levels/Level1");
    ASSERT_TRUE(tpl) << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();
    GameObject* root = tpl->Root();
    ASSERT_EQ(root->transform()->ChildCount(), 2);
    Transform* left = root->transform()->GetChild(0);
    Transform* plain = root->transform()->GetChild(1);
    EXPECT_EQ(left->Name(), "Left");
    EXPECT_EQ(plain->Name(), "Maki");
    EXPECT_EQ(left->LocalPosition(), Vector3(-1, 0, 0));
    EXPECT_EQ(left->LocalScale(), Vector3(2)) << "the nested template's own values stay unless overridden";
    EXPECT_EQ(left->gameObject()->Tag(), "Edible");
    auto* leftEdible = left->GetComponent<TestEdible>();
    // The TestEdible entry changes the component Maki already has instead of adding a second:
    // level goes from 2 to 7 while mouth keeps its reference.
    EXPECT_EQ(leftEdible->level, 7);
    EXPECT_EQ(plain->GetComponent<TestEdible>()->level, 2);
    EXPECT_EQ(leftEdible->mouth.Get(), left->Find("Body/Mouth")) << "references inside the nested copy follow it";
    Transform* mouth = left->Find("Body/Mouth");
    EXPECT_FALSE(mouth->gameObject()->activeSelf());
    // Maki's Mouth has no TestEdible, so here the same kind of entry adds one.
    ASSERT_NE(mouth->GetComponent<TestEdible>(), nullptr);
    EXPECT_EQ(mouth->GetComponent<TestEdible>()->label, "new");

    auto maki = Resources::Load<Template>("Items/Sushi/Maki");
    auto* spawner = root->GetComponent<TestSpawner>();
    // A template reference points into the shared template tree, not at a copy. The field is a
    // Ref<TestEdible>, so it resolves to the root's component of that type.
    EXPECT_EQ(spawner->itemTemplate.Get(), maki->Root()->GetComponent<TestEdible>());
    // Maki is named three times, by the spawner and by both children, yet counts as one
    // dependency.
    ASSERT_EQ(tpl->Dependencies().size(), 1u);
    EXPECT_EQ(tpl->Dependencies()[0], maki);
}

struct BadTemplate {
    const char* name;
    const char* json;
    const char* error;  // the one line expected, in part
};

class BadTemplateTest : public TemplateTest, public ::testing::WithParamInterface<BadTemplate> {};

TEST_P(BadTemplateTest, LogsOneClearLineAndLoadsTheRest) {
    const BadTemplate& bad = GetParam();
    // The SelfNesting case depends on this path, since its JSON names "Bad/Thing" as its own
    // child.
    Asset("Bad/Thing.json", bad.json);
    auto tpl = Resources::Load<Template>("Bad/Thing");
    // Exactly one: a fault is reported where it is found and not again by the steps that follow.
    ASSERT_EQ(log.Count(LogLevel::Error), 1u) << log.Dump();
    // Errors about a node carry its path from the root, so B under A is "A/B". A nested template
    // without a name of its own appears under the template's, as in "A/Maki".
    EXPECT_TRUE(log.Contains(LogLevel::Error, bad.error)) << log.Dump();
    EXPECT_EQ(log.Lines()[0].text.rfind("Bad/Thing.json: ", 0), 0u) << "names the file first: " << log.Dump();
    // A malformed file may leave no tree, and some cases put no TestEdible on the root, so the
    // check applies only where both exist.
    if (tpl && tpl->Root()) {
        // The good parts are there.
        if (auto* e = tpl->Root()->GetComponent<TestEdible>()) {
            EXPECT_EQ(e->label, "kept");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadTemplateTest,
    ::testing::Values(
        BadTemplate{"MalformedJson", "{\n  \"name\": \"A\",\n  \"children\": [ }\n}", "malformed JSON at line 3, column 17"},
        BadTemplate{"NotAnObject", "[1, 2]", "must hold one object"},
        BadTemplate{"HugeNumber", R"({"name": "A", "layer": 1e999})", "unreadable JSON"},
        BadTemplate{"UnknownComponent", R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}],
                    "components": [{"type": "TestEdible", "label": "kept"}]})",
                    "object \"A/B\": component \"Nope\": unknown component type"},
        BadTemplate{"UnknownField", R"({"name": "A", "components": [{"type": "TestEdible", "label": "kept", "lvl": 3}]})",
                    "object \"A\": component \"TestEdible\": field \"lvl\": unknown field"},
        BadTemplate{"WrongFieldType", R"({"name": "A", "components": [{"type": "TestEdible", "label": "kept", "level": "two"}]})",
                    "component \"TestEdible\": field \"level\": expected an integer, found a string"},
        BadTemplate{"WrongListElement",
                    R"({"name": "A", "components": [{"type": "TestEdible", "label": "kept", "steps": [1, "x"]}]})",
                    "field \"steps[1]\": expected a number, found a string"},
        BadTemplate{"UnknownEnumName",
                    R"({"name": "A", "components": [{"type": "TestEdible", "label": "kept", "flavour": "Sour"}]})",
                    "field \"flavour\": unknown value \"Sour\""},
        BadTemplate{"BadColour", R"({"name": "A", "components": [{"type": "TestEdible", "label": "kept", "tint": "#GG0000"}]})",
                    "field \"tint\": \"#GG0000\" is not a colour"},
        BadTemplate{"MissingChild",
                    R"({"name": "A", "components": [{"type": "TestEdible", "label": "kept", "mouth": {"path": "Body/Mouth"}}]})",
                    "object \"A\": component \"TestEdible\": field \"mouth\": no child \"Body/Mouth\""},
        BadTemplate{"ChildWithoutTheComponent", R"({"name": "A", "children": [{"name": "B"}],
                    "components": [{"type": "TestEdible", "label": "kept", "buddy": {"path": "B"}}]})",
                    "field \"buddy\": child \"B\" has no Slurp::Test::TestEdible"},
        BadTemplate{"MissingTemplateReference",
                    R"({"name": "A", "components": [{"type": "TestSpawner", "itemTemplate": {"template": "Items/None"}}]})",
                    "field \"itemTemplate\": template \"Items/None\" not found"},
        BadTemplate{"MissingNestedTemplate", R"({"name": "A", "children": [{"template": "Items/None", "name": "X"}]})",
                    "object \"A/X\": template \"Items/None\" not found"},
        BadTemplate{"SelfNesting", R"({"name": "A", "children": [{"template": "Bad/Thing"}]})",
                    "template \"Bad/Thing\" includes itself"},
        BadTemplate{"MissingAsset",
                    R"({"name": "A", "components": [{"type": "TestEdible", "label": "kept", "data": "LevelData/Level99"}]})",
                    "field \"data\": asset \"LevelData/Level99\" not found"},
        BadTemplate{"UnknownNodeKey", R"({"name": "A", "colour": 1})", "object \"A\": unknown key \"colour\""},
        BadTemplate{"BadLayer", R"({"name": "A", "layer": 40})", "object \"A\": \"layer\" must be 0..31 or a layer name"},
        BadTemplate{"BadTransform", R"({"name": "A", "transform": {"position": [1, 2]}})",
                    "object \"A\": transform: field \"position\": expected an array of 3 numbers"},
        BadTemplate{"ScaleBeyondFloat", R"({"name": "A", "transform": {"scale": [1e39, 1, 1]}})",
                    "transform: field \"scale\": element 0 (1e+39) is out of range"},
        BadTemplate{"FloatFieldBeyondFloat",
                    R"({"name": "A", "components": [{"type": "TestEdible", "label": "kept", "steps": [1, -1e300]}]})",
                    "field \"steps[1]\": the number -1e+300 is out of range"},
        BadTemplate{"MissingOverrideTarget",
                    R"({"name": "A", "children": [{"template": "Items/Sushi/Maki", "overrides": [{"path": "Nope"}]}]})",
                    "object \"A/Maki\": override: no child \"Nope\""}),
    [](const ::testing::TestParamInfo<BadTemplate>& p) { return std::string(p.param.name); });

TEST_F(TemplateTest, ScenesAreBuiltFromATemplatesChildren) {
    // The template's root stands for the scene and is not placed in it; its two children become
    // the scene's roots. Spawner's buddy names its sibling Slime, so that link has to hold without
    // their common parent.
    Asset("Scenes/Game.json", R"({
        "name": "Game",
        "children": [
            {"name": "Spawner", "components": [{"type": "TestEdible", "buddy": {"path": "Slime"}}]},
            {"name": "Slime", "transform": {"position": [0, 0, 4]}, "components": [{"type": "TestEdible", "level": 3}]}
        ]
    })");
    TemplateScenes::RegisterBuildScene(1, "Game", "Scenes/Game");
    Scene* scene = runtime->Scenes().LoadScene(1);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->RootCount(), 2) << log.Dump();
    GameObject* spawner = scene->RootObjects()[0];
    GameObject* slime = scene->RootObjects()[1];
    EXPECT_EQ(spawner->Name(), "Spawner");
    EXPECT_EQ(slime->Name(), "Slime");
    EXPECT_TRUE(slime->activeInHierarchy());
    EXPECT_EQ(slime->transform()->Position(), Vector3(0, 0, 4));
    EXPECT_EQ(spawner->GetComponent<TestEdible>()->buddy.Get(), slime->GetComponent<TestEdible>())
        << "points at the scene's copy";

    // Reloading (every level restart) copies the kept tree: no file is read or parsed again.
    auto unloading = runtime->Scenes().UnloadSceneAsync(scene);
    // Unloading finishes over frames, so the runtime is stepped, at most five times, to keep a
    // stuck unload from hanging the test.
    for (int i = 0; i < 5 && !unloading->IsDone(); ++i) runtime->Step(0.02f);
    ASSERT_TRUE(unloading->IsDone());
    // The cache is cleared of unheld assets and the file is then rewritten with one child. A
    // second parse would give one root, so finding two, with Slime second, proves that the first
    // tree was reused.
    Resources::UnloadUnusedAssets();
    Asset("Scenes/Game.json", R"({"name": "Game", "children": [{"name": "Changed"}]})");
    Scene* again = runtime->Scenes().LoadScene(1);
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->RootCount(), 2) << log.Dump();
    EXPECT_EQ(again->RootObjects()[1]->Name(), "Slime");

    // A scene whose template cannot be found still loads, but empty and with an error.
    TemplateScenes::RegisterBuildScene(2, "Missing", "Scenes/None");
    Scene* empty = runtime->Scenes().LoadScene(2, LoadSceneMode::Additive);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->RootCount(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene \"Missing\": scene template \"Scenes/None\" not found.")) << log.Dump();
}

TEST_F(TemplateTest, AnAsyncSceneLoadReadsOneNestedTemplatePerFrameBeforeItsBuild) {
    // Game names Bowl and Maki, and Bowl names Maki too, so reading Bowl brings Maki into the
    // cache before its own turn.
    Asset("Things/Bowl.json", R"({"name": "Bowl", "children": [{"template": "Items/Sushi/Maki"}]})");
    Asset("Scenes/Game.json", R"({"name": "Game", "children": [{"template": "Things/Bowl"}, {"template": "Items/Sushi/Maki"}]})");
    TemplateScenes::RegisterBuildScene(1, "Game", "Scenes/Game");
    auto op = runtime->Scenes().LoadSceneAsync(1);
    // Taken before the first step, so the list below records growth since the request, not
    // absolute counts.
    const size_t cached = Resources::CachedCount();
    std::vector<size_t> cachedByFrame;
    for (int i = 0; i < 10 && !op->IsDone(); ++i) {
        runtime->Step(0.02f);
        cachedByFrame.push_back(Resources::CachedCount() - cached);
    }
    ASSERT_TRUE(op->IsDone()) << log.Dump();
    // Frame 1: Things/Bowl with the Maki it names; frame 2: Maki, cached already; frame 3:
    // nothing left, and the build parses the scene's own file.
    EXPECT_EQ(cachedByFrame, (std::vector<size_t>{2, 2, 3}));
    Scene* scene = runtime->Scenes().GetSceneByBuildIndex(1);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->RootCount(), 2);
    EXPECT_EQ(scene->RootObjects()[0]->transform()->ChildCount(), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();
}

}  // namespace
}  // namespace Slurp::Test
