/*
 * Checks how Resources finds, caches, refuses and drops assets, using a plain text type with its
 * own loader beside templates and data assets. Tests write files through the fixture and ask for
 * them by path without the extension. The log matters as much as the returned pointer: a missing
 * path gives null silently, while a refused path or a wrong type gives null and an error.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "../storage/StoreFixture.h"
#include "TestTypes.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"

namespace Slurp::Test {
namespace {

using namespace Engine;
namespace fs = std::filesystem;

// A text asset with its own loader, registered the way other modules register theirs.
class TextAsset : public Engine::Asset {
public:
    std::string text;
};
// Runs during static initialization, so the loader for both extensions is in place before a test
// asks for a text; the bool only gives the call somewhere to live.
const bool s_textLoader = Resources::RegisterLoader<TextAsset>({".txt", ".md"}, [](const AssetLoadContext& c) {
    auto a = std::make_shared<TextAsset>();
    a->text = ReadText(c.file);
    return a;
});

using ResourcesTest = StoreFixture;

TEST_F(ResourcesTest, LoadsThroughTheRegisteredLoaderAndCaches) {
    Asset("Notes/Readme.md", "hello");
    auto a = Resources::Load<TextAsset>("Notes/Readme");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->text, "hello");
    EXPECT_EQ(a->Path(), "Notes/Readme");
    EXPECT_EQ(Resources::Load<TextAsset>("Notes/Readme"), a) << "one copy per path and type";
    EXPECT_TRUE(Resources::Exists<TextAsset>("Notes/Readme"));
}

TEST_F(ResourcesTest, AMissingPathGivesNullAndLogsNothing) {
    EXPECT_FALSE(Resources::Load<TextAsset>("Notes/None"));
    EXPECT_FALSE(Resources::Load<Template>("Levels/Level99"));
    EXPECT_FALSE(Resources::Load<TestLevelData>("LevelData/Level99"));
    EXPECT_EQ(log.Lines().size(), 0u) << log.Dump();
}

TEST_F(ResourcesTest, PathsThatLeaveTheAssetsFolderAreRefused) {
    // The file exists and has a registered extension, so a null below cannot come from a missing
    // file.
    fs::path outside = fs::path(data) / "secret.txt";
    WriteText(outside, "secret");
    fs::create_directories(fs::path(assets) / "Links");
    // This link sits inside the assets folder but points out of it, so "Links/Out/secret" reaches
    // the file without any "..".
    fs::create_symlink(data, fs::path(assets) / "Links" / "Out");
    // The absolute path loses its last four characters, ".txt", because load paths carry no
    // extension.
    for (std::string path : std::vector<std::string>{"../secret", outside.string().substr(0, outside.string().size() - 4),
                                                     "Notes/../../secret", "Links/Out/secret", "", "Notes//x", "C:\\x"}) {
        log.Clear();
        EXPECT_FALSE(Resources::Load<TextAsset>(path)) << path;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Resources: refused to load \"" + path + "\"")) << path << "\n" << log.Dump();
    }
}

TEST_F(ResourcesTest, AnAssetOfAnotherTypeIsAnError) {
    Asset("Boosters/Magnet.json", R"({"type": "TestBoosterData", "count": 2})");
    EXPECT_FALSE(Resources::Load<TestLevelData>("Boosters/Magnet"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "\"Boosters/Magnet\" is a Slurp::Test::TestBoosterData, not a Slurp::Test::TestLevelData"))
        << log.Dump();
    // The failed request leaves the asset usable: its own type and the base DataAsset both still
    // get it.
    EXPECT_TRUE(Resources::Load<TestBoosterData>("Boosters/Magnet"));
    EXPECT_TRUE(Resources::Load<DataAsset>("Boosters/Magnet"));
}

TEST_F(ResourcesTest, UnloadUnusedAssetsDropsWhatNobodyHolds) {
    Asset("Items/A.json", R"({"name": "A"})");
    Asset("Items/B.json", R"({"name": "B", "components": [{"type": "TestSpawner", "itemTemplate": {"template": "Items/C"}}]})");
    Asset("Items/C.json", R"({"name": "C", "components": [{"type": "TestEdible"}]})");
    // Weak pointers watch A and C without keeping them alive; b is the one strong hold in this
    // test.
    std::weak_ptr<const Template> a = Resources::Load<Template>("Items/A");
    auto b = Resources::Load<Template>("Items/B");
    Ref<GameObject> aRoot = a.lock()->Root();
    std::weak_ptr<const Template> c = Resources::Load<Template>("Items/C");
    EXPECT_EQ(Resources::CachedCount(), 3u);
    Resources::UnloadUnusedAssets();
    EXPECT_TRUE(a.expired());
    EXPECT_FALSE(aRoot) << "its objects leave the template store";
    EXPECT_FALSE(c.expired()) << "kept by B, which refers to it";
    b.reset();
    // C must go in this same call, although B still refers to it when the call begins.
    Resources::UnloadUnusedAssets();
    EXPECT_TRUE(c.expired());
    EXPECT_EQ(Resources::CachedCount(), 0u);
}

}  // namespace
}  // namespace Slurp::Test
