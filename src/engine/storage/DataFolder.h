#pragma once
// The folder for saves, preferences and analytics: RuntimeSettings::dataPath (the runner's
// --data-dir), else the user's data directory ($XDG_DATA_HOME or ~/.local/share, then
// "Slurp"). Created on first use. A folder inside the source tree, one that cannot be
// created or written to, or one another copy of the game holds is refused with an error: there
// is then no data folder, nothing is saved, and the runner stops. The folder is opened once and
// locked as an open folder (".lock" only names the holder): deleting the lock file does not free
// it, and the stores reach their files through the open folder, so a folder moved away keeps
// this run's saves and a new folder at the same path never gets them. Symbolic links inside the
// folder are never followed by the stores.
#include <string>

namespace Engine {

class DataFolder {
public:
    enum class Problem {
        None,
        Unusable,  // cannot be created or written to, or inside the source tree
        InUse,     // another copy of the game holds its lock
    };
    // Why Path() is empty (resolving it first).
    static Problem CurrentProblem();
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
