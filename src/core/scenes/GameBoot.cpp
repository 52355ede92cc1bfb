#include "core/scenes/GameBoot.h"

#include "engine/assets/TemplateScenes.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Runtime.h"

namespace CoreTemplate::Scripts::Core {

void GameBoot::RegisterBuildScenes(Engine::Runtime& runtime) {
    (void)runtime;  // TemplateScenes registers with the running engine's scene manager
    // The game's own layers, named before any template is built. 8: the shop's skin preview,
    // drawn only by the preview camera (the game camera's mask leaves it out).
    Engine::LayerMask::SetLayerName(SkinRenderLayer, "SkinRender");
    // Without either there is no game to play: a fatal error ends the run instead of a blank
    // window that never moves on.
    Engine::TemplateScenes::RegisterBuildScene(0, "Boot", BootScenePath, true);
    Engine::TemplateScenes::RegisterBuildScene(1, "Game", GameScenePath, true);
}

void GameBoot::Boot(Engine::Runtime& runtime) {
    RegisterBuildScenes(runtime);
    runtime.Scenes().LoadScene(0, Engine::LoadSceneMode::Single);
}

}  // namespace CoreTemplate::Scripts::Core
