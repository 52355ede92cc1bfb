#include "screens/LosePanel.h"

#include "core/audio/AudioManager.h"
#include "screens/GamePanel.h"
#include "screens/ScreenLinks.h"

namespace Panels {

SLURP_COMPONENT(LosePanel, "LosePanel");

void LosePanel::VisitFields(Engine::FieldVisitor& v) {
    Panel::VisitFields(v);
    Engine::Field(v, "retryButton", retryButton);
    Engine::Field(v, "loseSound", loseSound);
}

void LosePanel::OnEnable() {
    Panel::OnEnable();
    if (!retryButton) return;
    if (_retryListener) retryButton->onClick.RemoveListener(_retryListener);
    _retryListener = retryButton->onClick.AddListener([] { Retry(); });
}

void LosePanel::OnDisable() {
    Panel::OnDisable();
    if (retryButton && _retryListener) retryButton->onClick.RemoveListener(_retryListener);
    _retryListener = 0;
}

void LosePanel::Open() {
    Panel::Open();
    if (loseSound) CoreTemplate::Scripts::Core::AudioManager::I()->Play2DSound(loseSound);
    Screens().Close<GamePanel>();
}

void LosePanel::Retry() {
    Screens().Close<LosePanel>();
    Screens().Close<GamePanel>();
    ReloadGameScene();
}

}  // namespace Panels
