// The developer tools (debug screen, debug keys) are in a Debug build and nowhere else unless
// asked for: not in Release, RelWithDebInfo, MinSizeRel, nor a build of no or an unknown build
// type (Debian builds with "None"). --debug turns them on in any build (the runner's option).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Runtime.h"

namespace {

TEST(BuildType, DeveloperToolsAreInADebugBuildOnly) {
    const std::string type = SLURP_BUILD_TYPE;
    const bool expected = type == "Debug" || SLURP_DEVELOPER_TOOLS_OPTION;
    EXPECT_EQ(Engine::RuntimeSettings::DeveloperBuild(), expected) << "build type \"" << type << "\"";
    EXPECT_EQ(Engine::RuntimeSettings{}.debugBuild, expected) << "what a runtime starts with";
}

}  // namespace
