/*
 * Checks that PNG files on disk become textures and sprites through Resources, and that a material
 * colour tween ends with its owner. The two loading tests write their own images to a temporary
 * folder, start a Runtime whose assets path points there, and delete the folder once that Runtime
 * has ended. The tween test uses the fixture's engine and moves time on with Step.
 */
#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialTweens.h"
#include "engine/render/PngFile.h"
#include "engine/render/Texture.h"
#include "support/TestEngine.h"

using namespace Engine;

namespace {

using TextureAssets = Slurp::Test::EngineTest;

}  // namespace

TEST(TextureAssetsStandalone, PngsLoadThroughTheResourceStoreAndBadFilesAreNamed) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder.
    fs::path root = fs::temp_directory_path() / ("slurp-tex-" + std::to_string(::getpid()));
    fs::create_directories(root / "Icons");
    Texture t(2, 3);
    t.EditPixels()[0] = 255;
    ASSERT_TRUE(PngFile::Save(t, (root / "Icons" / "Dot.png").string()));
    // The unnamed stream closes at the end of this statement, so the bytes are on disk before the
    // load below.
    std::ofstream(root / "Icons" / "Broken.png") << "not a png";

    Log::SetConsoleEnabled(false);
    Slurp::Test::LogCapture log;
    {
        RuntimeSettings s;
        s.assetsPath = root.string();
        Runtime rt(s);
        auto tex = Resources::Load<Texture>("Icons/Dot");
        ASSERT_NE(tex, nullptr);
        EXPECT_EQ(tex->Width(), 2);
        EXPECT_EQ(tex->Height(), 3);
        EXPECT_EQ(tex->Pixels()[0], 255);
        // Compares pointers, not pixels: a second load must hand back the same object.
        EXPECT_EQ(Resources::Load<Texture>("Icons/Dot"), tex) << "cached";
        EXPECT_EQ(Resources::Load<Texture>("Icons/Broken"), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Broken.png"));
        EXPECT_EQ(Resources::Load<Texture>("Icons/Missing"), nullptr);
    }
    Log::SetConsoleEnabled(true);
    fs::remove_all(root);
}

TEST_F(TextureAssets, MaterialColourTweenStopsWithItsOwner) {
    auto material = std::make_shared<Material>();
    material->SetColor("_EmissionColor", Color::Black());
    GameObject* owner = Make("owner");
    DOColor(owner, material, "_EmissionColor", Color::Red(), 0.5f).SetEase(Ease::Linear);
    // 0.25 s of a 0.5 s linear tween from black to red puts the red channel at about 0.5.
    Step(15);  // a quarter second
    Color halfway = material->GetColor("_EmissionColor");
    EXPECT_NEAR(halfway.r, 0.5f, 0.05f);
    Object::Destroy(owner);
    // Another half second would carry a running tween to red 1.0, so staying near the halfway
    // value shows that it stopped.
    Step(30);
    EXPECT_NEAR(material->GetColor("_EmissionColor").r, halfway.r, 0.05f) << "no writes once the owner is gone";
}

#include "engine/ui/Sprite.h"

TEST(TextureAssetsStandalone, SpritesShareTheTextureOfTheirPath) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("slurp-sprite-" + std::to_string(::getpid()));
    fs::create_directories(root / "Icons" / "Test");
    Texture t(4, 2);
    ASSERT_TRUE(PngFile::Save(t, (root / "Icons" / "Test" / "Maki.png").string()));
    Log::SetConsoleEnabled(false);
    {
        RuntimeSettings s;
        s.assetsPath = root.string();
        Runtime rt(s);
        auto sprite = Resources::Load<Sprite>("Icons/Test/Maki");
        ASSERT_NE(sprite, nullptr);
        // Pointer equality again: loading the path as a Texture must give the very object the
        // sprite holds.
        EXPECT_EQ(sprite->texture.get(), Resources::Load<Texture>("Icons/Test/Maki").get());
        EXPECT_EQ(sprite->rect.width, 4.0f);
        EXPECT_EQ(Resources::Load<Sprite>("Icons/Test/Nope"), nullptr);
    }
    Log::SetConsoleEnabled(true);
    fs::remove_all(root);
}
