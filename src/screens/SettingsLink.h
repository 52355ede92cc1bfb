#pragma once
// Opening the settings and shop screens by type. A scene without such a panel gets the panel
// manager's errors, and the pause callback runs at once, so the game never stays paused.
#include <functional>
#include <string>

namespace Panels {

class SettingsLink {
public:
    static void OpenShop();
    // The settings screen with its authored title.
    static void OpenSettings();
    // The settings screen titled `title`; `onClosed` runs once, when it next closes.
    static void OpenSettingsWithCallback(const std::string& title, std::function<void()> onClosed);
};

}  // namespace Panels
