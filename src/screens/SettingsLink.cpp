#include "screens/SettingsLink.h"

#include "engine/core/Log.h"
#include "screens/ScreenLinks.h"
#include "screens/SettingsPanel.h"

#if __has_include("shop/ShopPanel.h")
#include "shop/ShopPanel.h"
#define SLURP_HAS_SHOP_PANEL 1
#endif

namespace Panels {

void SettingsLink::OpenShop() {
#ifdef SLURP_HAS_SHOP_PANEL
    Screens().Open<UI::Shop::ShopPanel>();
#else
    Engine::Log::Error("Can't find panel of type ShopPanel");
#endif
}

using CoreTemplate::Scripts::UI::Panels::SettingsPanel;

void SettingsLink::OpenSettings() { Screens().Open<SettingsPanel>(); }

void SettingsLink::OpenSettingsWithCallback(const std::string& title, std::function<void()> onClosed) {
    if (auto* settings = Screens().GetPanel<SettingsPanel>()) settings->SetTitle(title);
    Screens().OpenWithCallback<SettingsPanel>(std::move(onClosed));
}

}  // namespace Panels
