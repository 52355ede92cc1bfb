#include "screens/SettingsLink.h"

#include "engine/core/Log.h"
#include "screens/ScreenLinks.h"
#include "screens/SettingsPanel.h"
#include "shop/ShopPanel.h"

namespace Panels {

void SettingsLink::OpenShop() { Screens().Open<UI::Shop::ShopPanel>(); }

using CoreTemplate::Scripts::UI::Panels::SettingsPanel;

void SettingsLink::OpenSettings() { Screens().Open<SettingsPanel>(); }

void SettingsLink::OpenSettingsWithCallback(const std::string& title, std::function<void()> onClosed) {
    if (auto* settings = Screens().GetPanel<SettingsPanel>()) settings->SetTitle(title);
    Screens().OpenWithCallback<SettingsPanel>(std::move(onClosed));
}

}  // namespace Panels
