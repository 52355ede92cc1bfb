#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "app/AssetsLocation.h"
#include "app/Interruptions.h"
#include "app/Runners.h"
#include "app/Session.h"
#include "app/SimulatedEvents.h"
#include "app/bot/AutoplayBot.h"
#include "levels/LevelSpawner.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Shutdown.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Window.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PreferenceStore.h"

namespace Slurp::App {

namespace {

using Clock = std::chrono::steady_clock;

// Keeps Screen in step with the drawable, with a simulated phone safe area when asked.
void UpdateScreen(Engine::Window& window, bool notch) {
    int w = 0, h = 0;
    window.DrawableSize(w, h);
    if (w <= 0 || h <= 0) return;
    Engine::Screen::SetSize(w, h);
    if (auto* rs = Engine::RenderSystem::Current()) rs->SetScreenSize(w, h);
    if (notch) {
        // A notch cuts 3.5% off the top, the home indicator 2% off the bottom.
        float top = 0.035f * static_cast<float>(h), bottom = 0.02f * static_cast<float>(h);
        Engine::Screen::SetSafeArea({0.0f, bottom, static_cast<float>(w), static_cast<float>(h) - top - bottom});
    }
}

bool WriteScreenshot(const std::string& path) {
    Engine::Texture image;
    auto* rs = Engine::RenderSystem::Current();
    if (!rs || !rs->CaptureScreen(image)) {
        std::fprintf(stderr, "slurp: could not read the frame for \"%s\"\n", path.c_str());
        return false;
    }
    if (!Engine::PngFile::Save(image, path)) return false;
    std::printf("screenshot: wrote %s (%dx%d)\n", path.c_str(), image.Width(), image.Height());
    return true;
}

// Idle: a menu or a paused game left alone this long runs at IdleFrameRate until the next
// input, which wakes it at once. Nothing else is slowed: a level in play keeps its rate.
constexpr double IdleAfterSeconds = 8.0;
constexpr int IdleFrameRate = 1;

// A level in play (not paused) is never idle, whoever is at the controls.
bool InPlay() {
    if (Engine::Time::TimeScale() <= 0.0f) return false;
    auto* spawner = Gameplay::LevelSpawner::I();
    return spawner && spawner->GameStarted();
}

// Sleeps out the rest of the frame when the game asks for a frame rate and vsync is off; an
// idle frame waits for the next event instead, for at most the idle frame's length.
void Pace(Clock::time_point& next, bool idle, Engine::Window& window) {
    int fps = idle ? IdleFrameRate : Engine::Application::TargetFrameRate();
    if (fps <= 0 || (!idle && Engine::QualitySettings::VSyncCount() > 0)) {
        next = Clock::now();
        return;
    }
    auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    next += period;
    auto now = Clock::now();
    // After a long stall, start afresh instead of racing to catch up.
    if (next < now - period) next = now;
    if (idle) {
        auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count();
        window.WaitForEvent(static_cast<int>(wait));
        // Woken early by input: the next frame starts now, at the full rate.
        if (Clock::now() < next) next = Clock::now();
        return;
    }
    std::this_thread::sleep_until(next);
}

// Controller mappings in SDL's gamecontrollerdb.txt format, from the assets folder and then the
// data folder (a mapping there replaces the shipped one for the same controller).
void LoadControllerMappings() {
    for (const std::string& folder : {FindAssets().found, Engine::DataFolder::Path()}) {
        if (folder.empty()) continue;
        const std::string file = folder + "/gamecontrollerdb.txt";
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        std::string error;
        int added = Engine::Window::AddControllerMappings(file, error);
        if (added < 0) Engine::Log::Warning("controller mappings in \"" + file + "\" could not be read: " + error);
        else Engine::Log::Info("controller mappings: " + std::to_string(added) + " from \"" + file + "\"");
    }
}

constexpr const char* FullscreenKey = "Fullscreen";

void SetFullscreen(Engine::Window& window, bool on, bool notch) {
    if (!window.SetFullscreen(on)) {
        Engine::Log::Warning(std::string("the window could not go ") + (on ? "fullscreen" : "back from fullscreen"));
        return;
    }
    UpdateScreen(window, notch);
}

}  // namespace

int RunWindowed(const AppOptions& options) {
    Engine::WindowSettings ws;
    ws.width = options.width;
    ws.height = options.height;
    ws.gles = options.gles;
    // A screenshot run needs no visible window.
    ws.hidden = !options.screenshot.empty();
    std::string error;
    std::unique_ptr<Engine::Window> window = Engine::Window::Open(ws, error);
    if (!window) {
        // Never an invisible game: one line, and --headless is the way to play without a window.
        std::fprintf(stderr, "slurp: cannot open the game window: %s; --headless runs without one\n", error.c_str());
        return 2;
    }

    Engine::Runtime& rt = Session::Start(SettingsFrom(options, false));
    auto& renderer = rt.GetSystem<Engine::RenderSystem>();
    // A screen where nothing moves is not drawn again (screenshots draw every frame).
    renderer.SetSkipUnchangedFrames(options.screenshot.empty());
    if (!renderer.AttachGl()) std::fprintf(stderr, "slurp: the renderer could not start; the window stays empty\n");
    UpdateScreen(*window, options.notch);
    if (int code = CheckDataFolder(options)) {
        renderer.DetachGl();
        Session::End();
        return code;
    }
    ApplyStartLevel(options.level);
    if (!StartContent(options)) {
        renderer.DetachGl();
        Session::End();
        return 2;
    }
    if (float dpi = window->DisplayDpi(); dpi > 0) rt.App().dpi = dpi;
    LoadControllerMappings();
    // Fullscreen as the player left it (F11 or Alt+Enter); screenshots keep their size.
    const bool shots = !options.screenshot.empty();
    if (!shots && Engine::PreferenceStore::GetInt(FullscreenKey, 0) == 1) SetFullscreen(*window, true, options.notch);
    // In the window the bot plays on until the window closes.
    std::unique_ptr<AutoplayBot> bot;
    if (options.autoplay && !options.demoRequested)
        bot = std::make_unique<AutoplayBot>(0, options.skill, options.seed, ParseBoosterPolicy(options.boosters));

    int frames = options.frames >= 0 ? options.frames : (options.screenshot.empty() ? -1 : 60);
    bool minimized = false;
    int simulatedFrame = -1;  // minimised frames repeat their number
    auto last = Clock::now();
    auto next = last;
    auto lastInput = last;
    bool idle = false;
    int exitCode = 0;
    for (int frame = 0; frames < 0 || frame < frames; ++frame) {
        if (frame != simulatedFrame) PushSimulatedEvents(options, simulatedFrame = frame, window.get());
        Engine::WindowEvents ev = window->PumpEvents(&Engine::InputSystem::ProcessSdlEvent);
        if (ev.quit) Engine::Application::Quit();
        if (Engine::Application::QuitRequested()) break;
        Interruptions& interruptions = Interruptions::For(rt);
        if (ev.focusChanged) interruptions.Set(Interruption::FocusLost, !ev.focused);
        if (ev.minimizedChanged) interruptions.Set(Interruption::Minimized, minimized = ev.minimized);
        if (ev.hiddenChanged) interruptions.Set(Interruption::Hidden, ev.hidden);
        if (ev.backgroundChanged) interruptions.Set(Interruption::Background, ev.background);
        if (ev.lowMemory) interruptions.LowMemory();
        if (ev.input || bot || ev.focusChanged || ev.resized) lastInput = Clock::now();
        if (ev.resized) UpdateScreen(*window, options.notch);
        if (ev.resized || ev.exposed || ev.hiddenChanged || ev.minimizedChanged) renderer.RedrawNext();
        if (ev.fullscreenToggle && !shots) {
            const bool on = !window->Fullscreen();
            SetFullscreen(*window, on, options.notch);
            Engine::PreferenceStore::SetInt(FullscreenKey, window->Fullscreen() ? 1 : 0);
            Engine::PreferenceStore::Save();
        }
        if (minimized) {
            // Nothing to show: no frames, little CPU. Game time does not jump on restore.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            last = Clock::now();
            --frame;
            continue;
        }
        window->SetSwapInterval(Engine::QualitySettings::VSyncCount());
        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // Screenshot runs use fixed steps so the picture is the same on every machine.
        if (bot) bot->Tick();
        rt.Step(options.screenshot.empty() ? dt : 1.0f / 60.0f);
        bool lastFrame = frames >= 0 && frame + 1 == frames;
        if (lastFrame && !options.screenshot.empty() && !WriteScreenshot(options.screenshot)) exitCode = 1;
        if (renderer.DrewLastFrame() || !renderer.HasGpu()) window->Swap();
        idle = std::chrono::duration<double>(Clock::now() - lastInput).count() > IdleAfterSeconds && !InPlay();
        if (options.screenshot.empty()) Pace(next, idle, *window);
    }
    if (int signal = Engine::Shutdown::RequestSignal())
        std::fprintf(stderr, "slurp: stopped by signal %d; progress saved\n", signal);
    Engine::Log::Info("Renderer: " + std::to_string(renderer.FramesDrawn()) + " frames drawn (" +
                      std::to_string(renderer.ScenesReused()) + " over the last scene picture), " +
                      std::to_string(renderer.FramesSkipped()) + " unchanged frames not drawn again");
    auto mb = [](size_t bytes) { return std::to_string(static_cast<double>(bytes) / 1e6).substr(0, 5) + " MB"; };
    const Engine::GpuMemoryStats now = renderer.GpuMemory();
    Engine::Log::Info("Renderer: GPU memory at the end " + mb(now.Total()) + " (pictures " + mb(now.textures) + ", targets " +
                      mb(now.targets) + ", buffers " + mb(now.buffers) + "), at most " + mb(renderer.PeakGpuMemory().Total()));
    // The GL context goes with the window, after the engine that draws with it.
    renderer.DetachGl();
    Session::End();
    return exitCode;
}

}  // namespace Slurp::App
