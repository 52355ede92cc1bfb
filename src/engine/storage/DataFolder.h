#pragma once
// The folder for saves, preferences and analytics: RuntimeSettings::dataPath (the runner's
// --data-dir), else the user's data directory ($XDG_DATA_HOME or ~/.local/share, then
// "Slurp"). Created on first use. Never inside the source tree: such a folder is refused
// with an error and the user's data directory is used instead.
#include <string>

namespace Engine {

class DataFolder {
public:
    // Absolute, existing folder; empty (after an error) when no usable folder exists.
    // Also published as Application::PersistentDataPath().
    static std::string Path();
    // Path() + "/" + name; empty when there is no folder.
    static std::string File(const std::string& name);
    // $XDG_DATA_HOME/Slurp or $HOME/.local/share/Slurp (not created).
    static std::string DefaultUserFolder();
    // The source tree `folder` lies in (a folder holding CMakeLists.txt and src/engine), or empty.
    static std::string SourceTreeOf(const std::string& folder);
};

}  // namespace Engine
