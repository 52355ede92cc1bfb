#include <cstdio>

#include "app/AppOptions.h"
#include "app/AssetsLocation.h"
#include "app/Runners.h"

int main(int argc, char** argv) {
    using namespace Slurp::App;
    AppOptions options = ParseOptions(argc, argv);
    if (!options.errors.empty()) {
        for (auto& e : options.errors)
            if (!e.empty()) std::fprintf(stderr, "slurp: %s\n", e.c_str());
        std::fprintf(stderr, "%s", Usage().c_str());
        return options.errors.size() == 1 && options.errors[0].empty() ? 0 : 2;
    }
    // Without its assets the game can only show a black window: say where it looked and stop.
    if (AssetsSearch assets = FindAssets(); assets.found.empty()) {
        std::fprintf(stderr, "slurp: %s\n", assets.Describe().c_str());
        return 2;
    }
    return options.headless ? RunHeadless(options) : RunWindowed(options);
}
