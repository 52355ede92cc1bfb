#include "GameplayFixture.h"
#include "gameplay/player/Player.h"

using Slurp::Test::GameplayTest;

TEST_F(GameplayTest, SceneBuilds) {
    BuildScene();
    ASSERT_NE(Slime(), nullptr);
    EXPECT_NE(Slime()->SkinModel(), nullptr) << log.Dump();
    // A first launch: the wallet writes the save file, then the skin record finds no key.
    for (const auto& line : log.Lines()) {
        if (line.level == Engine::LogLevel::Error) {
            EXPECT_EQ(line.text.rfind("Key not found: ", 0), 0u) << line.text;
        }
    }
}
