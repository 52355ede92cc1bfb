// The icon capture tool on the null renderer: where files go (object names never leave the
// output folder), one file per edible, the log line, and a folder that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CaptureModelToImage.h"
#include "SafeFileName.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "gameplay/edibles/Edible.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
using Slurp::Test::EngineTest;
using Tools::SafeFileName;

struct NameCase {
    const char* name;
    const char* safe;
};

// Exact results for single names. In "../../etc/passwd" each ".." shrinks to "." and each "/"
// becomes "_", giving "._._etc_passwd"; dropping the leading dot leaves the expected text. The two
// bytes of the UTF-8 "é" give two underscores, since replacement is per byte.
TEST(SafeFileName, KeepsPlainNamesAndNeutralisesPaths) {
    const NameCase cases[] = {
        {"Nigiri", "Nigiri"},
        {"Soy Bottle-2_b.v1", "Soy Bottle-2_b.v1"},
        {"../../etc/passwd", "_._etc_passwd"},  // runs of dots become one dot, separators "_"
        {"..", "unnamed"},
        {".", "unnamed"},
        {"", "unnamed"},
        {"...hidden", "hidden"},
        {"a/b\\c:d", "a_b_c_d"},
        {"C:\\Windows\\x", "C__Windows_x"},
        {"name.", "name"},
        {"tab\there\n", "tab_here_"},
        {"caf\xC3\xA9", "caf__"},
        {"x..y", "x.y"},
    };
    for (const NameCase& c : cases) EXPECT_EQ(SafeFileName(c.name), c.safe) << "name \"" << c.name << "\"";
}

TEST(SafeFileName, NeverLeavesTheFolderAndStaysShort) {
    const std::string hostile[] = {"../x",          "../../../../tmp/x",          "/abs/path",          "a/../../b",
                                   "....//....//x", std::string(500, '.') + "/x", std::string(300, 'a')};
    const fs::path folder = fs::path("/out/icons");
    for (const std::string& name : hostile) {
        // lexically_normal resolves any ".." left in the path without touching the disk, so a name
        // that climbed out or added a subfolder would change parent_path below.
        fs::path p = fs::path(Tools::OutputPathFor(folder.string(), "RenderOutput_", name, ".png")).lexically_normal();
        EXPECT_EQ(p.parent_path(), folder) << name;
        EXPECT_LE(SafeFileName(name).size(), 100u) << name;
        EXPECT_EQ(SafeFileName(name).find(".."), std::string::npos) << name;
    }
}

// Gives each test its own folder on disk and a small scene for the tool. The order is Build, then
// any change to the tool's fields, then Run, because activating the root is what starts the
// capture.
class CaptureTest : public EngineTest {
protected:
    void SetUp() override {
        // Process id plus test name keeps tests running in parallel out of each other's folders;
        // remove_all then clears leftovers from an earlier process with the same id.
        folder = fs::temp_directory_path() / ("slurp_capture_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "out");
    }
    void TearDown() override {
        EngineTest::TearDown();
        fs::remove_all(folder);
    }

    // A tool (inactive until Run) with a camera, a 4 x 4 target and edibles of these names.
    Tools::CaptureModelToImage* Build(std::initializer_list<std::string> names) {
        root = Make("Capture");
        // Switched off before children and the tool are added, so the tool cannot start while its
        // camera, target and folder are still unset.
        root->SetActive(false);
        for (const std::string& n : names) {
            Engine::GameObject* item = Make(n, root->transform());
            item->AddComponent<Gameplay::Edible>();
            item->SetActive(false);
        }
        auto* tool = root->AddComponent<Tools::CaptureModelToImage>();
        tool->renderCamera = Make("Camera")->AddComponent<Engine::Camera>();
        tool->renderCamera->clearColor = Engine::Color(0.2f, 0.4f, 0.6f, 0.0f);
        tool->renderTexture = std::make_shared<Engine::RenderTexture>(4, 4);
        tool->outputFolder = (folder / "out").string();
        return tool;
    }
    // Starts the tool and steps the engine until it reports Finished(). The limit of 50 keeps a
    // stuck capture from hanging the test, so the tests check Finished() afterwards.
    void Run(Tools::CaptureModelToImage* tool) {
        root->SetActive(true);
        Engine::Ref<Tools::CaptureModelToImage> ref(tool);
        Rt().StepUntil([&] { return ref->Finished(); }, 50);
    }
    // Counts regular files at any depth and leaves folders out, so a file written into an
    // unexpected subfolder still shows up.
    size_t FilesIn(const fs::path& p) const {
        size_t n = 0;
        for (auto& e : fs::recursive_directory_iterator(p)) n += e.is_regular_file();
        return n;
    }

    fs::path folder;
    // Set by Build and activated by Run; a second Build replaces the pointer without destroying
    // the earlier object.
    Engine::GameObject* root = nullptr;
};

// Build leaves filePrefix alone, so the "RenderOutput_" expected here is the tool's own default.
TEST_F(CaptureTest, WritesOneFilePerEdibleWithThePrefixAndLogsEachPath) {
    auto* tool = Build({"Maki", "Nigiri"});
    Run(tool);
    ASSERT_TRUE(tool->Finished());
    EXPECT_FALSE(tool->Failed());
    for (const char* n : {"Maki", "Nigiri"}) {
        fs::path p = folder / "out" / (std::string("RenderOutput_") + n + ".png");
        EXPECT_TRUE(fs::exists(p)) << p;
        EXPECT_TRUE(log.Contains("Saved Image to " + p.string())) << log.Dump();
    }
    EXPECT_EQ(tool->edibles.size(), 2u);
    for (auto& e : tool->edibles) EXPECT_FALSE(e->gameObject()->activeSelf());  // each shown for its frame only
}

TEST_F(CaptureTest, HostileNamesStayInsideTheOutputFolder) {
    auto* tool = Build({"../escaped", "../../escaped2", "sub/dir"});
    Run(tool);
    ASSERT_TRUE(tool->Finished());
    EXPECT_FALSE(fs::exists(folder / "RenderOutput_escaped.png"));
    EXPECT_FALSE(fs::exists(folder / "escaped.png"));
    // Three files in the whole tree and three in "out" together mean that every picture landed in
    // "out" and none beside it.
    EXPECT_EQ(FilesIn(folder), 3u);
    EXPECT_EQ(FilesIn(folder / "out"), 3u);
    EXPECT_TRUE(fs::exists(folder / "out" / "RenderOutput_sub_dir.png"));
}

// Four edibles give two files: both "Bowl" objects share one name, and "a/b" and "a:b" both become
// "a_b". WrittenFiles() still has one entry per picture, hence 4, and each clash is expected to
// log a warning.
TEST_F(CaptureTest, SameNamesShareOneFileAndNoEdiblesWriteNothing) {
    auto* tool = Build({"Bowl", "Bowl", "a/b", "a:b"});
    Run(tool);
    EXPECT_EQ(tool->WrittenFiles().size(), 4u);
    EXPECT_EQ(FilesIn(folder / "out"), 2u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "\"Bowl\" and \"Bowl\" both write")) << log.Dump();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "\"a/b\" and \"a:b\" both write")) << log.Dump();
    // Emptied so that the count of 0 below speaks only for the second run, and recreated because
    // the tool needs an existing folder.
    fs::remove_all(folder / "out");
    fs::create_directories(folder / "out");
    // Removes the first tool and its edibles before Build overwrites root.
    Engine::Object::DestroyImmediate(root);
    auto* empty = Build({});
    Run(empty);
    EXPECT_TRUE(empty->Finished());
    EXPECT_EQ(FilesIn(folder / "out"), 0u);
}

// Objects the scene left active would show in every picture: the tool switches all of them off
// first and shows each alone for its frame.
TEST_F(CaptureTest, ObjectsLeftActiveAreSwitchedOffBeforeTheFirstPicture) {
    auto* tool = Build({"Maki", "Nigiri", "Bowl"});
    std::vector<Engine::Ref<Engine::GameObject>> items;
    for (int i = 0; i < root->transform()->ChildCount(); ++i) {
        Engine::GameObject* item = root->transform()->GetChild(i)->gameObject();
        item->SetActive(true);
        items.emplace_back(item);
    }
    // Activated by hand rather than through Run, which would step to the end and miss the state
    // during the first picture.
    root->SetActive(true);
    Step(1);  // Start ran: the first picture is being taken
    int active = 0;
    for (auto& item : items) active += item->activeSelf() ? 1 : 0;
    // Without the switch-off all three items would still be active here.
    EXPECT_EQ(active, 1);
    Engine::Ref<Tools::CaptureModelToImage> ref(tool);
    Rt().StepUntil([&] { return ref->Finished(); }, 50);
    for (auto& item : items) EXPECT_FALSE(item->activeSelf());
}

TEST_F(CaptureTest, AFolderThatCannotBeWrittenStopsTheCaptureWithAnError) {
    auto* tool = Build({"Maki", "Nigiri"});
    // Neither "missing" nor "deeper" exists, and the tool is expected to report that rather than
    // create them.
    tool->outputFolder = (folder / "missing" / "deeper").string();
    Run(tool);
    EXPECT_TRUE(tool->Finished());
    EXPECT_TRUE(tool->Failed());
    EXPECT_TRUE(tool->WrittenFiles().empty());
    // At least one error is required, not an exact number, so the tool may log more than one line
    // about the failure.
    EXPECT_GE(log.Count(Engine::LogLevel::Error), 1u);
    EXPECT_FALSE(log.Contains("Saved Image to "));
}

}  // namespace
