#pragma once

#include "core/Scripts.h"
// How the game starts: build scene 0 ("Scenes/Boot": the scene controller and its loading
// screen) and build scene 1 ("Scenes/Game": the game scene) are registered, then scene 0 is
// loaded; its SceneController loads scene 1 on top. The runner (src/app) calls Boot once the
// engine exists.
namespace Engine {
class Runtime;
}

namespace CoreTemplate::Scripts::Core {

class GameBoot {
public:
    static constexpr const char* BootScenePath = "Scenes/Boot";
    static constexpr const char* GameScenePath = "Scenes/Game";
    // Layer "SkinRender" (the shop's preview models); the game camera's authored mask leaves it out.
    static constexpr int SkinRenderLayer = 8;

    // Registers both build scenes with the runtime's scene manager (no load).
    static void RegisterBuildScenes(Engine::Runtime& runtime);
    // RegisterBuildScenes, then loads scene 0.
    static void Boot(Engine::Runtime& runtime);
};

}  // namespace CoreTemplate::Scripts::Core
