// A run that crashed is told once on the main screen: the card names where the report is, a tap
// on "Got it" puts it away, and the next start (the report already moved aside) shows nothing.
#include <fstream>

#include "GameSceneFixture.h"
#include "engine/platform/CrashReport.h"
#include "screens/CrashNotice.h"

namespace Slurp::Test {
namespace {

using Panels::CrashNotice;

class CrashNoticeTest : public GameSceneTest {
protected:
    ~CrashNoticeTest() override { CrashNotice::Tell(""); }
    // What a start does with the folder's report.
    static void Start(const std::string& folder) {
        if (std::string last = Engine::CrashReport::TakePreviousReport(folder); !last.empty()) CrashNotice::Tell(last);
    }
};

TEST_F(CrashNoticeTest, ShownOnceOnTheMainScreenAfterACrashThenNotAtTheNextStart) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("slurp-crash-notice-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / Engine::CrashReport::FileName) << "Slurp 0.1.0\nsignal 11 (SIGSEGV)\n";
    Start(folder.string());
    const std::string report = (folder / Engine::CrashReport::SeenFileName).string();
    ASSERT_EQ(CrashNotice::Pending(), report);

    ASSERT_TRUE(Boot());
    auto* notice = Find<CrashNotice>();
    ASSERT_NE(notice, nullptr);
    StepSeconds(0.5f);
    ASSERT_TRUE(notice->Showing());
    EXPECT_EQ(notice->path->Text(), report);
    EXPECT_FLOAT_EQ(notice->group->Alpha(), 1.0f);
    EXPECT_TRUE(notice->group->BlocksRaycasts());
    EXPECT_TRUE(IsOpen(Main())) << "over the main screen";

    // A finger on "Got it": it fades away and lets taps through again.
    TapOn(notice->dismiss.Get());
    StepSeconds(0.5f);
    EXPECT_FALSE(notice->Showing());
    EXPECT_EQ(notice->group->Alpha(), 0.0f);
    EXPECT_FALSE(notice->group->BlocksRaycasts());
    EXPECT_TRUE(IsOpen(Main())) << "dismissing it does not start a level";

    // The next start: the report was moved aside, so nothing is told again.
    Start(folder.string());
    EXPECT_EQ(CrashNotice::Pending(), "");
    Main()->gameObject()->SetActive(false);
    Main()->gameObject()->SetActive(true);
    StepSeconds(0.5f);
    EXPECT_FALSE(notice->Showing());
    std::filesystem::remove_all(folder);
}

TEST_F(CrashNoticeTest, WaitsForTheMainScreenAndGoesWithIt) {
    ASSERT_TRUE(Boot());
    auto* notice = Find<CrashNotice>();
    ASSERT_NE(notice, nullptr);
    Main()->gameObject()->SetActive(false);  // another screen is up
    CrashNotice::Tell("/tmp/last-crash-report.txt");
    StepSeconds(0.5f);
    EXPECT_FALSE(notice->Showing());
    Main()->gameObject()->SetActive(true);
    StepSeconds(0.5f);
    EXPECT_TRUE(notice->Showing());
    Main()->gameObject()->SetActive(false);  // the player went on without dismissing it
    StepSeconds(0.5f);
    EXPECT_FALSE(notice->Showing());
    Main()->gameObject()->SetActive(true);
    StepSeconds(0.5f);
    EXPECT_FALSE(notice->Showing()) << "told once";
}

}  // namespace
}  // namespace Slurp::Test
