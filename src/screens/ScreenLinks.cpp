/*
 * Passes reload requests to the scene controller, either at once or, when an end screen cannot be
 * opened, after an error and a delay.
 */
#include "screens/ScreenLinks.h"

#include "core/scenes/SceneController.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

namespace Panels {

void ReloadGameScene() { Scripts::Core::SceneController::I()->ReloadScene(1); }

void GoOnWithoutEndScreen(const char* what, float seconds) {
    Engine::Log::Error(std::string("The game scene has no ") + what + "; the game scene loads again in " +
                       Engine::AuthoredNumber(seconds) + " s.");
    Engine::Tweens::DelayedCall(seconds, [] {
        // The controller is looked up when the delay ends, not when it starts, and a load already
        // under way is left to finish.
        if (auto* controller = Scripts::Core::SceneController::I(); controller && !controller->IsLoading())
            ReloadGameScene();
    });
}

void RetryGameScene() { Scripts::Core::SceneController::I()->QuickReloadScene(1); }

}  // namespace Panels
