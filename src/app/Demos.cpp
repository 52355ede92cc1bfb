/*
 * Holds the demos in a map keyed by name, plus the argument and screenshot frame count that
 * callers set and read back.
 */
#include "app/Demos.h"

#include <map>

namespace Slurp::App {

// A static inside a function is built on first use, so SLURP_DEMO can register during static
// initialisation, whose order across files is not fixed.
static std::map<std::string, Demo>& Registry() {
    static std::map<std::string, Demo> r;
    return r;
}

bool DemoRegistry::Register(Demo demo) {
    // Copied first because demo is moved from below. A second demo of the same name replaces the
    // first.
    std::string name = demo.name;
    Registry()[name] = std::move(demo);
    return true;
}

const Demo* DemoRegistry::Find(const std::string& name) {
    auto& r = Registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : &it->second;
}

static std::string& DemoArgument() {
    static std::string argument;
    return argument;
}

void DemoRegistry::SetArgument(std::string argument) { DemoArgument() = std::move(argument); }
const std::string& DemoRegistry::Argument() { return DemoArgument(); }

static int& DemoScreenshotFrames() {
    static int frames = 0;
    return frames;
}
void DemoRegistry::SetScreenshotFrames(int frames) { DemoScreenshotFrames() = frames; }
int DemoRegistry::ScreenshotFrames() { return DemoScreenshotFrames(); }

std::vector<const Demo*> DemoRegistry::All() {
    std::vector<const Demo*> out;
    for (auto& [n, d] : Registry()) out.push_back(&d);
    return out;
}

std::string DemoRegistry::ListText() {
    std::string text = "Demos (slurp --demo NAME [ARG]):\n";
    for (const Demo* d : All()) {
        std::string name = "  " + d->name;
        // Pads "  render" from 8 to 13 characters; longer names stay whole and just push their
        // description right.
        if (name.size() < 13) name.resize(13, ' ');
        text += name + " " + d->description + "\n";
    }
    return text;
}

}  // namespace Slurp::App
