#include <cstdio>

#include "app/AppOptions.h"
#include "app/AssetsLocation.h"
#include "app/Demos.h"
#include "app/Runners.h"

int main(int argc, char** argv) {
    using namespace Slurp::App;
    AppOptions options = ParseOptions(argc, argv);
    if (!options.errors.empty()) {
        for (auto& e : options.errors) std::fprintf(stderr, "slurp: %s\n", e.c_str());
        std::fprintf(stderr, "slurp: --help lists the options\n");
        return 2;
    }
    if (options.help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    // `--demo` with no name lists the demos, as --help lists the options.
    if (options.demoRequested && options.demo.empty()) {
        std::fputs(DemoRegistry::ListText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("%s\n", VersionText().c_str());
        return 0;
    }
    // Without its assets the game can only show a black window: say where it looked and stop.
    if (AssetsSearch assets = FindAssets(); assets.found.empty()) {
        std::fprintf(stderr, "slurp: %s\n", assets.Describe().c_str());
        return 2;
    }
    return options.headless ? RunHeadless(options) : RunWindowed(options);
}
