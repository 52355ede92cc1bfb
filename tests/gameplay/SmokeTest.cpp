#include "GameplayFixture.h"
#include "gameplay/player/Player.h"

using Slurp::Test::GameplayTest;

TEST_F(GameplayTest, SceneBuilds) {
    BuildScene();
    ASSERT_NE(Slime(), nullptr);
    EXPECT_NE(Slime()->SkinModel(), nullptr) << log.Dump();
    // A first launch (the wallet writes the save file, then the skin record finds no key)
    // logs no error.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u) << log.Dump();
}
