#pragma once
// The game's own work in each frame (input, logic, physics, drawing calls; not the wait for the
// display), summed up in one line: "frame work (WHEN): N frames, mean X ms, median Y ms, p95 Z ms".
// The browser test compares the page's line with the native build's for the same bot attempt.
#include <cstdio>
#include <vector>

namespace Slurp::App {

class FrameWork {
public:
    void Add(double ms) { _ms.push_back(ms); }
    // Prints the frames added since the last print, then forgets them.
    void Print(const char* when, std::FILE* to);

private:
    std::vector<double> _ms;
};

}  // namespace Slurp::App
