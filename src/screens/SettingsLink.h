#pragma once
// Opening the settings and shop screens by type. The settings screen is built in its own file
// (screens/SettingsPanel.h); until a build has it, the calls behave as the panel manager does for
// a scene without such a panel: the same error lines, and a pause callback that runs at once, so
// the game never stays paused.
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
