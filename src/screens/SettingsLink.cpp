#include "screens/SettingsLink.h"

#include "engine/core/GameObject.h"
#include "screens/PauseActions.h"
#include "screens/ScreenLinks.h"
#include "screens/SettingsPanel.h"

namespace Panels {

// The shop is a sibling of the game, so its screen is opened by name.
void SettingsLink::OpenShop() { Screens().OpenByName("ShopPanel"); }

using Scripts::UI::Panels::SettingsPanel;

namespace {
// The pause card's row shows only over a running level.
void ShowPauseActions(SettingsPanel* settings, bool show) {
    if (!settings) return;
    if (auto* actions = settings->GetComponentInChildren<PauseActions>(true)) actions->gameObject()->SetActive(show);
}
}  // namespace

void SettingsLink::OpenSettings() {
    ShowPauseActions(Screens().GetPanel<SettingsPanel>(), false);
    Screens().Open<SettingsPanel>();
}

void SettingsLink::OpenSettingsWithCallback(const std::string& title, std::function<void()> onClosed) {
    auto* settings = Screens().GetPanel<SettingsPanel>();
    ShowPauseActions(settings, true);
    if (settings) settings->SetTitle(title);
    Screens().OpenWithCallback<SettingsPanel>(std::move(onClosed));
}

}  // namespace Panels
