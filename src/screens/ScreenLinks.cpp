#include "screens/ScreenLinks.h"

#include "core/scenes/SceneController.h"

namespace Panels {

void ReloadGameScene() { Scripts::Core::SceneController::I()->ReloadScene(1); }

void RetryGameScene() { Scripts::Core::SceneController::I()->QuickReloadScene(1); }

}  // namespace Panels
