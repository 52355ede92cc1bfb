// When progress cannot be saved the player is told, once: the notice fades in over the game,
// stays a few seconds and fades out; later failures stay in the log only.
#include <signal.h>
#include <sys/resource.h>

#include "GameSceneFixture.h"
#include "core/panels/SaveNotice.h"
#include "engine/storage/SaveStore.h"

namespace {

using Scripts::UI::Panels::SaveNotice;
using Slurp::Test::GameSceneTest;

class SaveNoticeTest : public GameSceneTest {};

TEST_F(SaveNoticeTest, AFailedSaveIsToldOnceThenTheNoticeGoes) {
    ASSERT_TRUE(Boot());
    auto* notice = Find<SaveNotice>();
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(notice->group);
    EXPECT_FALSE(notice->Showing());
    EXPECT_EQ(notice->group->Alpha(), 0.0f);

    // A disk that takes no more than a few bytes per file: every write of the save fails.
    Engine::SaveStore::Flush();
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit tiny = old;
    tiny.rlim_cur = 16;
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tiny);
    EXPECT_FALSE(Engine::SaveStore::Save("level", 3) && Engine::SaveStore::Flush());
    StepSeconds(1.0f);
    EXPECT_TRUE(notice->Showing());
    EXPECT_FLOAT_EQ(notice->group->Alpha(), 1.0f);
    StepSeconds(notice->showSeconds + 2 * notice->fadeSeconds + 0.5f);
    EXPECT_FALSE(notice->Showing());
    EXPECT_EQ(notice->group->Alpha(), 0.0f);

    EXPECT_FALSE(Engine::SaveStore::Save("level", 4) && Engine::SaveStore::Flush());
    StepSeconds(1.0f);
    EXPECT_FALSE(notice->Showing()) << "told once per run";
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
}

}  // namespace
