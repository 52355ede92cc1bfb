#include "screens/SettingsLink.h"

#include "engine/core/Log.h"
#include "screens/ScreenLinks.h"
#include "shop/ShopPanel.h"

#if __has_include("screens/SettingsPanel.h")
#include "screens/SettingsPanel.h"
#define SLURP_HAS_SETTINGS_PANEL 1
#endif

namespace Panels {

void SettingsLink::OpenShop() { Screens().Open<UI::Shop::ShopPanel>(); }

void SettingsLink::OpenSettings() {
#ifdef SLURP_HAS_SETTINGS_PANEL
    Screens().Open<SettingsPanel>();
#else
    Engine::Log::Error("Can't find panel of type SettingsPanel");
#endif
}

void SettingsLink::OpenSettingsWithCallback(const std::string& title, std::function<void()> onClosed) {
#ifdef SLURP_HAS_SETTINGS_PANEL
    if (auto* settings = Screens().GetPanel<SettingsPanel>()) settings->SetTitle(title);
    Screens().OpenWithCallback<SettingsPanel>(std::move(onClosed));
#else
    (void)title;
    // As GetPanel (once) and OpenWithCallback (twice) report a missing panel.
    for (int i = 0; i < 3; ++i) Engine::Log::Error("No panel found of type SettingsPanel.");
    if (onClosed) onClosed();
#endif
}

}  // namespace Panels
