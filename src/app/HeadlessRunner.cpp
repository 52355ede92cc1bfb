#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/AssetsLocation.h"
#include "app/Demos.h"
#include "app/Runners.h"
#include "app/Session.h"
#include "app/SimulatedEvents.h"
#include "app/bot/AutoplayBot.h"
#include "app/bot/BotRunner.h"
#include "core/scenes/GameBoot.h"
#include "core/settings/Comfort.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Shutdown.h"
#include "engine/core/Time.h"
#include "engine/platform/CrashReport.h"
#include "engine/platform/Locale.h"
#include "engine/storage/DataFolder.h"
#include "screens/CrashNotice.h"

namespace Slurp::App {

Engine::RuntimeSettings SettingsFrom(const AppOptions& o, bool headless) {
    Engine::RuntimeSettings s;
    s.headless = headless;
    if (!headless && o.screenshot.empty()) s.loadSliceMs = SpreadLoadSliceMs;
    // A --headless run draws nothing: its UI pages need no pixels.
    if (headless && o.screenshot.empty()) s.uiPagePixels = false;
    s.dataPath = o.dataDir;
    if (o.debug) s.debugBuild = true;
    s.assetsPath = FindAssets().found;
    s.seed = o.seedGiven ? o.seed : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return s;
}

bool StartContent(const AppOptions& o) {
    // Settle the data folder before anything reads Application::PersistentDataPath().
    const std::string data = Engine::DataFolder::Path();
    // A crash from here on leaves a report there; one the last run left is told once.
    Engine::CrashReport::Install(data, Engine::RuntimeSettings::GameVersion());
    if (std::string last = Engine::CrashReport::TakePreviousReport(data); !last.empty()) {
        std::fprintf(stderr, "slurp: the last run crashed; its report is in %s\n", last.c_str());
        Engine::Log::Warning("the last run crashed; its report is in " + last);
        Panels::CrashNotice::Tell(last);  // and once on the main screen
    }
    // The language (--lang, else the stored choice, else the system's) and the comfort
    // settings the engine holds, before any screen is built.
    Scripts::Core::Comfort::StartLanguage(o.language, Engine::Locale::Preferred());
    Scripts::Core::Comfort::ApplyToEngine();
    if (o.demoRequested) {
        const Demo* demo = DemoRegistry::Find(o.demo);
        if (!demo) {
            std::fprintf(stderr, "slurp: no demo named \"%s\". %s", o.demo.c_str(), DemoRegistry::ListText().c_str());
            return false;
        }
        DemoRegistry::SetArgument(o.demoArgument);
        demo->build();
        return true;
    }
    Scripts::Core::GameBoot::Boot(*Engine::Runtime::Current());
    return true;
}

int CheckDataFolder(const AppOptions& o) {
    // Reads the problem recorded for the current data folder; RunHeadless asks after the session
    // has started and before any content runs.
    switch (Engine::DataFolder::CurrentProblem()) {
        case Engine::DataFolder::Problem::None: return 0;
        case Engine::DataFolder::Problem::Unusable:
            std::fprintf(stderr, "slurp: the data folder %s cannot be used (see above); nothing was played\n",
                         o.dataDir.empty() ? "of this user" : ("\"" + o.dataDir + "\"").c_str());
            return 2;
        case Engine::DataFolder::Problem::InUse:
            std::fprintf(stderr, "slurp: another copy of Slurp is using the data folder; close it first\n");
            return 3;
    }
    return 2;
}

int RunHeadless(const AppOptions& o) {
    Engine::Runtime& rt = Session::Start(SettingsFrom(o, true));
    if (int code = CheckDataFolder(o)) {
        Session::End();
        return code;
    }
    ApplyStartLevel(o.level);
    if (!StartContent(o)) {
        Session::End();
        return 2;
    }
    int code = 0;
    if (o.autoplay && !o.demoRequested) {
        code = PlayHeadless(rt, o);
    } else {
        // Fixed frame time: as fast as the machine allows, the same result on every run.
        const float frame = 1.0f / 60.0f;
        int frames = o.frames >= 0 ? o.frames : 600;
        int ran = 0;
        for (; ran < frames && !Engine::Application::QuitRequested(); ++ran) {
            PushSimulatedEvents(o, ran, nullptr);
            rt.Step(frame);
        }
        std::printf("headless: ran %d frames (%.1f s of game time)\n", ran, Engine::Time::TimeSinceStart());
    }
    return Session::Finish(Engine::Shutdown::RequestSignal(), code);
}

}  // namespace Slurp::App
