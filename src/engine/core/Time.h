#pragma once
// Frame and physics time of the running engine (Runtime::Current()). All in seconds.
#include <cstdint>

namespace Engine {

class Time {
public:
    // Scaled; inside FixedUpdate and the physics step it is the fixed step.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float TimeScale();
    // Negative values are refused with an error.
    static void SetTimeScale(float scale);
    // Scaled time since start (the time at the start of this frame).
    static double TimeSinceStart();
    static double UnscaledTime();
    // Real time since the engine started, whatever the time scale.
    static double RealtimeSinceStartup();
    static uint64_t FrameCount();
    static bool InFixedTimeStep();
    // Longest frame the game time takes in one step (long stalls are cut to this).
    static float MaximumDeltaTime();
};

class Application {
public:
    static int TargetFrameRate();
    // -1 means as fast as possible.
    static void SetTargetFrameRate(int fps);
    static const char* Version();
    // The folder for saves, preferences and analytics (never the source tree).
    static const char* PersistentDataPath();
    static bool IsFocused();
    // True in Debug builds and when the runner was started with --debug: the debug screen
    // and the debug keys exist only then.
    static bool IsDebugBuild();
    static void SetDebugBuild(bool on);
    static void Quit();
    static bool QuitRequested();
};

class QualitySettings {
public:
    static int VSyncCount();
    static void SetVSyncCount(int count);
    // 0 (lowest) .. 3 (highest).
    static int GetQualityLevel();
    static void SetQualityLevel(int level);
};

}  // namespace Engine
