#include "screens/SettingsLink.h"

#include "screens/ScreenLinks.h"
#include "screens/SettingsPanel.h"

namespace Panels {

// The shop is a sibling of the game, so its screen is opened by name.
void SettingsLink::OpenShop() { Screens().OpenByName("ShopPanel"); }

using Scripts::UI::Panels::SettingsPanel;

void SettingsLink::OpenSettings() { Screens().Open<SettingsPanel>(); }

void SettingsLink::OpenSettingsWithCallback(const std::string& title, std::function<void()> onClosed) {
    if (auto* settings = Screens().GetPanel<SettingsPanel>()) settings->SetTitle(title);
    Screens().OpenWithCallback<SettingsPanel>(std::move(onClosed));
}

}  // namespace Panels
