#pragma once
// Where the game's assets are, wherever the binary was started from.
#include <string>
#include <vector>

namespace Slurp::App {

struct AssetsSearch {
    std::string found;                // the folder used; empty when none holds the game's assets
    std::vector<std::string> looked;  // every folder tried, in order
    std::string Describe() const;     // one line for the log: where it looked
};

// The first folder that holds Scenes/: $SLURP_ASSETS when set (then only there); else
// "assets" next to the binary (a build folder links the source tree's there), the install
// prefix's share/slurp-slime (relative to the binary, then the configured prefix), "assets" in
// the working folder.
AssetsSearch FindAssets();

}  // namespace Slurp::App
