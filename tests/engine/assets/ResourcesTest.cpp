/*
 * Tests how the typed resource store finds, shares, refuses and drops assets, using small files
 * written into the fixture's folders. The tests cover the life of an asset: a load by path and
 * type, a second load from the cache, a request that must fail, and the unloading of what nobody
 * holds any more. Ownership is checked by holding some assets through shared pointers and others
 * only through weak ones, then calling UnloadUnusedAssets. The captured log matters as much as the
 * returned pointer, since it tells a missing asset from a refused or mistyped one.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "../storage/StoreFixture.h"
#include "TestTypes.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/render/PngFile.h"
#include "engine/ui/Sprite.h"

namespace Slurp::Test {
namespace {

using namespace Engine;
namespace fs = std::filesystem;

// A text asset with its own loader, registered the way other modules register theirs.
class TextAsset : public Engine::Asset {
public:
    std::string text;
};
// The constant exists so that the registration runs at static initialisation, before the first
// test. The extension list is what lets a path without an extension, such as "Notes/Readme", reach
// Readme.md.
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
    // A missing path is an ordinary answer here, so callers can probe for optional assets.
    // Sprite::Load differs: it logs an error for a missing picture.
    EXPECT_EQ(log.Lines().size(), 0u) << log.Dump();
}

TEST_F(ResourcesTest, PathsThatLeaveTheAssetsFolderAreRefused) {
    fs::path outside = fs::path(data) / "secret.txt";
    WriteText(outside, "secret");
    fs::create_directories(fs::path(assets) / "Links");
    // The text of a path through this link stays inside the assets folder; only its resolved
    // target lies outside.
    fs::create_symlink(data, fs::path(assets) / "Links" / "Out");
    // The absolute path loses its last four characters, ".txt", because resource paths here carry
    // no extension.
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
    // The failed request must not spoil the asset: it still loads as its own type and as the
    // DataAsset base.
    EXPECT_TRUE(Resources::Load<TestBoosterData>("Boosters/Magnet"));
    EXPECT_TRUE(Resources::Load<DataAsset>("Boosters/Magnet"));
}

TEST_F(ResourcesTest, UnloadUnusedAssetsDropsWhatNobodyHolds) {
    Asset("Items/A.json", R"({"name": "A"})");
    Asset("Items/B.json", R"({"name": "B", "components": [{"type": "TestSpawner", "itemTemplate": {"template": "Items/C"}}]})");
    Asset("Items/C.json", R"({"name": "C", "components": [{"type": "TestEdible"}]})");
    // Held weakly, so that after this statement only the cache keeps A alive.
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
    // One call has to drop B and also C, which only B was keeping.
    Resources::UnloadUnusedAssets();
    EXPECT_TRUE(c.expired());
    EXPECT_EQ(Resources::CachedCount(), 0u);
}

// A picture loaded as a sprite comes from the store, one texture for every image that shows it;
// once its pixels have gone to the GPU or a UI page it stays cached when nobody holds it, so
// the next scene finds the same texture (not decoded nor copied into a page again), while a
// picture still holding its pixels is dropped like any asset.
TEST_F(ResourcesTest, SpritesShareTheStoresTextureAndAReleasedOneIsKept) {
    Texture red(4, 2);
    // Four bytes a pixel: the first and the fourth are set to 255, and the first is read back
    // below.
    for (size_t i = 0; i < red.EditPixels().size(); i += 4) red.EditPixels()[i] = red.EditPixels()[i + 3] = 255;
    fs::create_directories(fs::path(assets) / "UI");
    for (const char* name : {"UI/Red.png", "UI/Blue.png"}) ASSERT_TRUE(PngFile::Save(red, (fs::path(assets) / name).string()));
    auto first = Sprite::Load("UI/Red.png"), second = Sprite::Load("UI/Red.png", Vector4(1));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->texture, second->texture);
    EXPECT_EQ(first->texture, std::const_pointer_cast<Texture>(Resources::Load<Texture>("UI/Red.png")));
    EXPECT_EQ(second->border, Vector4(1));
    // Blue's sprite is a temporary, so its texture is left to the cache with its pixels still in
    // memory.
    std::weak_ptr<Texture> red1 = first->texture, blue = Sprite::Load("UI/Blue.png")->texture;
    first->texture->ReleasePixels();  // copied away
    first.reset();
    second.reset();
    Resources::UnloadUnusedAssets();
    EXPECT_FALSE(red1.expired());
    EXPECT_TRUE(blue.expired());
    EXPECT_EQ(Sprite::Load("UI/Red.png")->texture, red1.lock());
    EXPECT_EQ(red1.lock()->Pixels()[0], 255) << "decoded again when asked";
    log.Clear();
    EXPECT_FALSE(Sprite::Load("UI/None.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "UI/None.png")) << log.Dump();
}

}  // namespace
}  // namespace Slurp::Test
