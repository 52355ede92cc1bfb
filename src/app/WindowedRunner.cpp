#include <cstdio>

#include "app/Runners.h"

namespace Slurp::App {

// Until the window backend lands, the game runs headless.
int RunWindowed(const AppOptions& options) {
    std::fprintf(stderr, "slurp: no window backend in this build: running headless\n");
    return RunHeadless(options);
}

}  // namespace Slurp::App
