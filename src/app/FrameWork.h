#pragma once
// The game's own work in each frame (input, logic, physics, UI; not the wait for the display),
// with the draw pass apart, summed up in one line:
//   "frame work (WHEN): N frames, game mean X ms, median Y ms, p95 Z ms; draw pass mean W ms;
//    R frames a second of play"
// The draw pass is apart because its cost is the GL driver's as much as ours: a native software
// rasteriser works inside it, a browser's WebGL mostly in its GPU process. The browser test
// compares the game's part of the page's line with the native build's, same bot attempt. The
// frame rate stands beside it: physics steps at a fixed rate, so at a lower frame rate each
// frame holds more physics steps.
#include <cstdio>
#include <vector>

namespace Slurp::App {

class FrameWork {
public:
    // `frameMs`: the whole frame's work; `drawMs`: the draw pass within it; `playSeconds`: the
    // game time the frame moved on (none while paused).
    void Add(double frameMs, double drawMs, double playSeconds) {
        _ms.push_back(frameMs - drawMs);
        _drawMs += drawMs;
        _playSeconds += playSeconds;
    }
    // Prints the frames added since the last print, then forgets them.
    void Print(const char* when, std::FILE* to);

private:
    std::vector<double> _ms;  // the game's part of each frame
    double _drawMs = 0;
    double _playSeconds = 0;
};

}  // namespace Slurp::App
