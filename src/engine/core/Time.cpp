/*
 * Forwards the static time, application and quality calls to the current Runtime, so these classes
 * hold no values of their own. The state is looked up again on each call: the running engine's, or
 * a fallback object when there is none. Setters with a limited range check or clamp their argument
 * before writing.
 */
#include "engine/core/Time.h"

#include "engine/core/Immortal.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Shutdown.h"

namespace Engine {

namespace {
// Setters write through this reference, so a value set with no engine running lands in the
// fallback and is seen by later reads made without an engine.
Runtime::TimeState& T() {
    static Immortal<Runtime::TimeState> none;  // no engine running: zeros, time scale 1
    Runtime* rt = Runtime::Current();
    return rt ? rt->TimeData() : *none;
}
Runtime::AppState& A() {
    static Immortal<Runtime::AppState> none;
    Runtime* rt = Runtime::Current();
    return rt ? rt->App() : *none;
}
}  // namespace

float Time::DeltaTime() { return T().deltaTime; }
float Time::UnscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return T().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) {
    // The negated test refuses NaN too, since comparisons with NaN are false; `seconds <= 0` would
    // let it through.
    if (!(seconds > 0.0f)) {
        Log::Error("Time.fixedDeltaTime must be positive");
        return;
    }
    T().fixedDeltaTime = seconds;
}
float Time::TimeScale() { return T().timeScale; }
void Time::SetTimeScale(float scale) {
    // Zero passes; a negative scale or NaN leaves the old scale in place.
    if (!(scale >= 0.0f)) {
        Log::Error("Time.timeScale is out of range. Needs to be between 0 and 100.");
        return;
    }
    T().timeScale = scale;
}
double Time::TimeSinceStart() { return T().time; }
double Time::UnscaledTime() { return T().unscaledTime; }
double Time::RealtimeSinceStartup() { return T().realtime; }
uint64_t Time::FrameCount() { return T().frameCount; }
bool Time::InFixedTimeStep() { return T().inFixedStep; }
float Time::MaximumDeltaTime() { return T().maximumDeltaTime; }

int Application::TargetFrameRate() { return A().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { A().targetFrameRate = fps <= 0 ? -1 : fps; }
const char* Application::Version() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->Settings().version.c_str() : "0.0.0";
}
const char* Application::PersistentDataPath() { return A().dataPath.c_str(); }
bool Application::IsFocused() { return A().focused; }
bool Application::IsDebugBuild() { return A().debugBuild; }
void Application::SetDebugBuild(bool on) { A().debugBuild = on; }
void Application::Quit() { A().quitRequested = true; }
// A termination signal counts as a quit: the loops that watch for it then end the frame and
// shut down in order.
bool Application::QuitRequested() { return A().quitRequested || Shutdown::Requested(); }

int QualitySettings::VSyncCount() { return A().vSyncCount; }
// Clamped to 0..4 without a message: 7 becomes 4 and -1 becomes 0.
void QualitySettings::SetVSyncCount(int count) { A().vSyncCount = count < 0 ? 0 : (count > 4 ? 4 : count); }
int QualitySettings::GetQualityLevel() { return A().qualityLevel; }
void QualitySettings::SetQualityLevel(int level) {
    if (level < 0 || level > 3) {
        Log::Warning("Quality level " + std::to_string(level) + " is out of range 0..3; clamped");
        // Only levels outside the range get here, so one test picks the nearer end: -2 becomes 0
        // and 5 becomes 3.
        level = level < 0 ? 0 : 3;
    }
    A().qualityLevel = level;
}

}  // namespace Engine
