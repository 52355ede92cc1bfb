#pragma once
// Demo scenes, one per engine feature, reachable as `slurp --demo NAME`. Each demo file
// registers itself: SLURP_DEMO("render", "lit shapes, outline, particles...", BuildFn);
// A builder fills the active scene (camera, lights, objects) and may return a per-frame hook.
#include <functional>

#include <string>
#include <vector>
#include "engine/core/ComponentType.h"

namespace Slurp::App {

struct Demo {
    std::string name;
    std::string description;
    std::function<void()> build;  // called once with the engine running
};

class DemoRegistry {
public:
    static bool Register(Demo demo);
    static const Demo* Find(const std::string& name);
    static std::vector<const Demo*> All();
    // Every demo by name, one a line with what it shows: what `slurp --demo` alone prints.
    static std::string ListText();
    // The word after the demo's name on the command line ("" when none), for the demo to read.
    static void SetArgument(std::string argument);
    static const std::string& Argument();
    // Frames a screenshot of the demo waits when --frames is not given (0: the runner's own
    // default): a demo whose moment comes late (a pop-up over the loaded game) says so.
    static void SetScreenshotFrames(int frames);
    static int ScreenshotFrames();
};

}  // namespace Slurp::App

#define SLURP_DEMO(NAME, DESCRIPTION, BUILD) \
    static const bool SLURP_CAT(_slurpDemo_, __COUNTER__) = ::Slurp::App::DemoRegistry::Register({NAME, DESCRIPTION, BUILD})
