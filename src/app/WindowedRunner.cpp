#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include "app/AssetsLocation.h"
#include "app/Demos.h"
#include "app/FrameWork.h"
#include "app/Interruptions.h"
#include "app/Runners.h"
#include "app/Session.h"
#include "app/SimulatedEvents.h"
#include "app/bot/AutoplayBot.h"
#include "core/scenes/SceneController.h"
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
#include "gameplay/LevelLink.h"
#include "screens/StartControl.h"
#ifdef __EMSCRIPTEN__
#include "engine/ui/RectTransform.h"
#include "gameplay/player/Player.h"
#include "screens/GamePanel.h"
#endif

namespace Slurp::App {

namespace {

using Clock = std::chrono::steady_clock;

// Keeps Screen in step with the drawable, with a simulated phone safe area when asked (in a
// page: the phone's own, from the browser's safe-area insets).
void UpdateScreen(Engine::Window& window, bool notch) {
    int w = 0, h = 0;
    window.DrawableSize(w, h);
    if (w <= 0 || h <= 0) return;
    Engine::Screen::SetSize(w, h);
    if (auto* rs = Engine::RenderSystem::Current()) rs->SetScreenSize(w, h);
    if (Engine::Vector4 insets; window.SafeAreaInsets(insets)) {
        // x: left, y: top, z: right, w: bottom, in drawable pixels.
        float fw = static_cast<float>(w), fh = static_cast<float>(h);
        float left = std::clamp(insets.x, 0.0f, fw * 0.5f), right = std::clamp(insets.z, 0.0f, fw * 0.5f);
        float top = std::clamp(insets.y, 0.0f, fh * 0.5f), bottom = std::clamp(insets.w, 0.0f, fh * 0.5f);
        Engine::Screen::SetSafeArea({left, bottom, fw - left - right, fh - top - bottom});
        return;
    }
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

#ifndef __EMSCRIPTEN__
// Idle: a menu or a paused game left alone this long runs at IdleFrameRate until the next
// input, which wakes it at once. Nothing else is slowed: a level in play keeps its rate.
constexpr double IdleAfterSeconds = 8.0;
constexpr int IdleFrameRate = 1;

// A level in play (not paused) is never idle, whoever is at the controls.
bool InPlay() {
    if (Engine::Time::TimeScale() <= 0.0f) return false;
    return Gameplay::LevelLink::GameStarted();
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
    // After a long stall, start afresh instead of racing to catch up. A deadline more than a
    // frame away (the clock jumped) is re-anchored: the loop never sleeps longer than one frame,
    // so it cannot freeze, nor stop answering a quit request.
    if (next < now - period) next = now;
    else if (next > now + period) next = now + period;
    if (idle) {
        auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count();
        window.WaitForEvent(static_cast<int>(wait));
        // Woken early by input: the next frame starts now, at the full rate.
        if (Clock::now() < next) next = Clock::now();
        return;
    }
    std::this_thread::sleep_until(next);
}
#endif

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

// The drawable's pixels per CSS pixel in a page, by quality level: a phone's 3x screen costs
// nine times the pixels of 1x, more than a low quality level can fill.
float PixelRatioCap() {
    static constexpr float caps[] = {1.0f, 1.5f, 2.0f, 3.0f};
    int level = std::clamp(Engine::QualitySettings::GetQualityLevel(), 0, 3);
    return caps[level];
}

}  // namespace

// One windowed run: everything the loop keeps from frame to frame lives here, on the heap, so
// that a browser can call Frame() once per animation frame after main() has returned.
class WindowedLoop {
public:
    // Null with `exitCode` set when the run ends before its first frame.
    static std::unique_ptr<WindowedLoop> Open(const AppOptions& options, int& exitCode);
    // One frame; false once the run is over (then Finish()).
    bool Frame();
    // Stops the engine; the run's exit code.
    int Finish();
    Engine::Runtime& Runtime() { return *_rt; }

private:
    explicit WindowedLoop(const AppOptions& options) : _options(options) {}
    AppOptions _options;  // a copy: main()'s stack is gone while a browser runs the loop
    std::unique_ptr<Engine::Window> _window;
    Engine::Runtime* _rt = nullptr;
    std::unique_ptr<AutoplayBot> _bot;
    FrameWork _work;
    int _frames = -1;  // frames to run (-1: until quit)
    int _frame = 0;
    bool _minimized = false;
    int _simulatedFrame = -1;  // minimised frames repeat their number
    Clock::time_point _last, _next, _lastInput;
    int _exitCode = 0;
};

std::unique_ptr<WindowedLoop> WindowedLoop::Open(const AppOptions& options, int& exitCode) {
    exitCode = 0;
    std::unique_ptr<WindowedLoop> loop(new WindowedLoop(options));
    Engine::WindowSettings ws;
    ws.width = options.width;
    ws.height = options.height;
    ws.gles = options.gles;
    // A screenshot run needs no visible window.
    ws.hidden = !options.screenshot.empty();
    std::string error;
    loop->_window = Engine::Window::Open(ws, error);
    if (!loop->_window) {
        // Never an invisible game: one line, and --headless is the way to play without a window.
        std::fprintf(stderr, "slurp: cannot open the game window: %s; --headless runs without one\n", error.c_str());
        exitCode = 2;
        return nullptr;
    }

    Engine::Runtime& rt = Session::Start(SettingsFrom(options, false));
    loop->_rt = &rt;
    auto& renderer = rt.GetSystem<Engine::RenderSystem>();
    if (!renderer.AttachGl()) std::fprintf(stderr, "slurp: the renderer could not start; the window stays empty\n");
    loop->_window->FitCanvas(PixelRatioCap());
    UpdateScreen(*loop->_window, options.notch);
    if (int code = CheckDataFolder(options)) {
        renderer.DetachGl();
        Session::End();
        exitCode = code;
        return nullptr;
    }
    ApplyStartLevel(options.level);
    if (!StartContent(options)) {
        renderer.DetachGl();
        Session::End();
        exitCode = 2;
        return nullptr;
    }
    if (float dpi = loop->_window->DisplayDpi(); dpi > 0) rt.App().dpi = dpi;
    LoadControllerMappings();
    // Fullscreen as the player left it (F11 or Alt+Enter); screenshots keep their size.
    if (options.screenshot.empty() && Engine::PreferenceStore::GetInt(FullscreenKey, 0) == 1)
        SetFullscreen(*loop->_window, true, options.notch);
    // In the window the bot plays on until the window closes; each result is printed as it comes.
    if (options.autoplay && !options.demoRequested) {
        loop->_bot = std::make_unique<AutoplayBot>(0, options.skill, options.seed, ParseBoosterPolicy(options.boosters));
        WindowedLoop* self = loop.get();
        loop->_bot->onAttempt = [self](const AttemptResult& r) {
            std::printf("%s\n", r.ToJson().c_str());
            self->_work.Print("attempt", stdout);
        };
    }
    const int screenshotFrames =
        options.demoRequested && DemoRegistry::ScreenshotFrames() > 0 ? DemoRegistry::ScreenshotFrames() : 60;
    loop->_frames = options.frames >= 0 ? options.frames : (options.screenshot.empty() ? -1 : screenshotFrames);
    loop->_last = loop->_next = loop->_lastInput = Clock::now();
    return loop;
}

bool WindowedLoop::Frame() {
    if (_frames >= 0 && _frame >= _frames) return false;
    Engine::Window& window = *_window;
    if (_frame != _simulatedFrame) PushSimulatedEvents(_options, _simulatedFrame = _frame, &window);
    Engine::WindowEvents ev = window.PumpEvents(&Engine::InputSystem::ProcessSdlEvent);
    if (ev.quit) Engine::Application::Quit();
    if (Engine::Application::QuitRequested()) return false;
    Interruptions& interruptions = Interruptions::For(*_rt);
    if (ev.focusChanged) interruptions.Set(Interruption::FocusLost, !ev.focused);
    if (ev.minimizedChanged) interruptions.Set(Interruption::Minimized, _minimized = ev.minimized);
    if (ev.hiddenChanged) interruptions.Set(Interruption::Hidden, ev.hidden);
    if (ev.backgroundChanged) interruptions.Set(Interruption::Background, ev.background);
    if (ev.lowMemory) interruptions.LowMemory();
    // A page's canvas follows the browser window and the quality level's pixel ratio.
    if (window.FitCanvas(PixelRatioCap())) ev.resized = true;
    if (ev.input || _bot || ev.focusChanged || ev.resized) _lastInput = Clock::now();
    if (ev.resized) UpdateScreen(window, _options.notch);
    auto& renderer = _rt->GetSystem<Engine::RenderSystem>();
    if (ev.resized || ev.exposed || ev.hiddenChanged || ev.minimizedChanged) renderer.RedrawNext();
    if (ev.fullscreenToggle && _options.screenshot.empty()) {
        const bool on = !window.Fullscreen();
        SetFullscreen(window, on, _options.notch);
        Engine::PreferenceStore::SetInt(FullscreenKey, window.Fullscreen() ? 1 : 0);
        Engine::PreferenceStore::Save();
    }
    if (_minimized) {
        // Nothing to show: no frames, little CPU. Game time does not jump on restore.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        _last = Clock::now();
        return true;
    }
    window.SetSwapInterval(Engine::QualitySettings::VSyncCount());
    auto now = Clock::now();
    float dt = std::chrono::duration<float>(now - _last).count();
    _last = now;
    // Screenshot runs use fixed steps so the picture is the same on every machine.
    if (_bot) _bot->Tick();
    const double played = Engine::Time::TimeSinceStart();
    _rt->Step(_options.screenshot.empty() ? dt : 1.0f / 60.0f);
    // A held step (a spread build under way) draws nothing: the renderer's time is the last draw's.
    _work.Add(std::chrono::duration<double, std::milli>(Clock::now() - now).count(),
              _rt->LastStepHeld() ? 0.0 : renderer.Stats().cpuMilliseconds, Engine::Time::TimeSinceStart() - played);
    bool lastFrame = _frames >= 0 && _frame + 1 == _frames;
    if (lastFrame && !_options.screenshot.empty() && !WriteScreenshot(_options.screenshot)) _exitCode = 1;
    // A held frame (a scene build going on behind the loading screen) drew nothing: the
    // window keeps showing the last picture.
    if (!_rt->LastStepHeld() && (renderer.DrewLastFrame() || !renderer.HasGpu())) window.Swap();
    ++_frame;
#ifndef __EMSCRIPTEN__
    // In a page the browser paces the frames (and an unchanged frame leaves the canvas as it was).
    const bool idle = std::chrono::duration<double>(Clock::now() - _lastInput).count() > IdleAfterSeconds && !InPlay();
    // A held frame showed nothing new: the build goes on at once instead of waiting out a frame.
    if (_options.screenshot.empty() && !_rt->LastStepHeld()) Pace(_next, idle, window);
#endif
    return true;
}

int WindowedLoop::Finish() {
    // Bounded runs say what their frames cost (the bot says it with each result).
    if (!_bot && _options.frames >= 0 && _options.screenshot.empty()) _work.Print("run", stdout);
    auto& renderer = _rt->GetSystem<Engine::RenderSystem>();
    Engine::Log::Info("Renderer: " + std::to_string(renderer.FramesDrawn()) + " frames drawn (" +
                      std::to_string(renderer.ScenesReused()) + " over the last scene picture), " +
                      std::to_string(renderer.FramesSkipped()) + " unchanged frames not drawn again");
    auto mb = [](size_t bytes) { return std::to_string(static_cast<double>(bytes) / 1e6).substr(0, 5) + " MB"; };
    const Engine::GpuMemoryStats now = renderer.GpuMemory();
    Engine::Log::Info("Renderer: GPU memory at the end " + mb(now.Total()) + " (pictures " + mb(now.textures) + ", targets " +
                      mb(now.targets) + ", buffers " + mb(now.buffers) + "), at most " + mb(renderer.PeakGpuMemory().Total()));
    // The GL context goes with the window, after the engine that draws with it.
    renderer.DetachGl();
    const int code = Session::Finish(Engine::Shutdown::RequestSignal(), _exitCode);
    _window.reset();
    return code;
}

#ifdef __EMSCRIPTEN__
namespace {
WindowedLoop* g_pageLoop = nullptr;  // the page's run, owned here while the browser drives it

// Tells the page when its first frame is drawn (the loading bar goes) and when the main
// screen is up and idle (its start button live, nothing loading), for its timings.
class PageMilestones {
public:
    void AfterFrame() {
        if (!_firstFrame) {
            _firstFrame = true;
            EM_ASM({
                if (Module.onFirstFrame) Module.onFirstFrame();
            });
        }
        if (_mainScreen) return;
        auto* start = Engine::FindObjectOfType<Panels::StartControl>(false);
        auto* controller = Engine::FindObjectOfType<Scripts::Core::SceneController>(true);
        if (!start || !start->gameObject()->activeInHierarchy() || (controller && controller->IsLoading())) return;
        _mainScreen = true;
        EM_ASM({
            if (Module.onMainScreen) Module.onMainScreen();
        });
    }

private:
    bool _firstFrame = false, _mainScreen = false;
};
PageMilestones g_milestones;

// A page's frame rate is the display's, or every second of its frames when the game asks for
// 30 fps or less (the battery saver).
void PaceInPage() {
    static int interval = 1;
    int fps = Engine::Application::TargetFrameRate();
    int want = fps > 0 && fps <= 40 ? 2 : 1;
    if (want == interval) return;
    interval = want;
    emscripten_set_main_loop_timing(EM_TIMING_RAF, want);
}

// Steps held by a scene build draw nothing, so one animation frame runs as many of them as fit
// in about 10 ms: the build is not slowed to one slice per display frame behind the loading
// screen, and the page still answers between animation frames.
bool PageSteps() {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        if (!g_pageLoop->Frame()) return false;
        if (!g_pageLoop->Runtime().LastStepHeld()) return true;
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(10)) return true;
    }
}

void PageFrame(void*) {
    if (PageSteps()) {
        g_milestones.AfterFrame();
        PaceInPage();
        return;
    }
    emscripten_cancel_main_loop();
    int code = g_pageLoop->Finish();
    delete g_pageLoop;
    g_pageLoop = nullptr;
    EM_ASM(
        {
            if (Module.onGameEnded) Module.onGameEnded($0);
        },
        code);
}
}  // namespace

// The page hidden or shown (visibilitychange, pagehide): the browser stops animation frames
// while hidden, so this cannot wait for the next frame's events.
extern "C" EMSCRIPTEN_KEEPALIVE void slurp_web_interrupt(int hidden) {
    if (!g_pageLoop) return;
    Interruptions::For(g_pageLoop->Runtime()).Set(Interruption::Background, hidden != 0);
}
#endif

#ifdef __EMSCRIPTEN__
// What the page's browser test reads of the game: which screen is up, where its start button
// is (CSS pixels from the canvas's top left), the slime's position and experience.
extern "C" EMSCRIPTEN_KEEPALIVE const char* slurp_web_probe() {
    static std::string out;
    float scale = 1.0f;
    if (double cssW = 0, cssH = 0;
        emscripten_get_element_css_size("#canvas", &cssW, &cssH) == EMSCRIPTEN_RESULT_SUCCESS && cssW > 0)
        scale = static_cast<float>(Engine::Screen::Width() / cssW);
    auto live = [](const Engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); };
    auto* start = Engine::FindObjectOfType<Panels::StartControl>(false);
    auto* game = Engine::FindObjectOfType<Panels::GamePanel>(false);
    auto* player = Engine::FindObjectOfType<Gameplay::Player>(false);
    char line[400];
    float sx = -1, sy = -1;
    if (live(start))
        if (auto* rt = start->GetComponent<Engine::RectTransform>()) {
            Engine::UiRect r = rt->WorldRect();
            sx = (r.x + r.width * 0.5f) / scale;
            sy = (static_cast<float>(Engine::Screen::Height()) - (r.y + r.height * 0.5f)) / scale;
        }
    Engine::Vector3 at = player ? player->transform()->Position() : Engine::Vector3(0.0f);
    std::snprintf(line, sizeof line,
                  "{\"main\":%s,\"game\":%s,\"start\":[%.1f,%.1f],\"player\":%s,\"position\":[%.3f,%.3f,%.3f],\"xp\":%.3f,"
                  "\"screen\":[%d,%d],\"safeArea\":[%.1f,%.1f,%.1f,%.1f],\"quality\":%d,\"pixelRatioCap\":%.2f}",
                  live(start) ? "true" : "false", live(game) ? "true" : "false", sx, sy, player ? "true" : "false", at.x, at.y,
                  at.z, player ? player->CurrentXp() : 0.0f, Engine::Screen::Width(), Engine::Screen::Height(),
                  Engine::Screen::SafeArea().x, Engine::Screen::SafeArea().y, Engine::Screen::SafeArea().z,
                  Engine::Screen::SafeArea().w, Engine::QualitySettings::GetQualityLevel(), PixelRatioCap());
    out = line;
    return out.c_str();
}
#endif

int RunWindowed(const AppOptions& options) {
    int exitCode = 0;
    std::unique_ptr<WindowedLoop> loop = WindowedLoop::Open(options, exitCode);
    if (!loop) return exitCode;
#ifdef __EMSCRIPTEN__
    // The browser calls back once per animation frame; main() returns to it now.
    g_pageLoop = loop.release();
    emscripten_set_main_loop_arg(&PageFrame, nullptr, 0, 1);
    return 0;
#else
    while (loop->Frame()) {}
    return loop->Finish();
#endif
}

}  // namespace Slurp::App
