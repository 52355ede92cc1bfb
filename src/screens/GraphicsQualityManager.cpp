/*
 * Averages the frame rate over a window of real time and acts on the result. Start schedules the
 * test, StartPerformanceTest opens a window by resetting the clock and the count, and Update feeds
 * it a frame at a time until TestPerformance closes it. The closing step either picks a quality
 * level and opens a second window, or may call Perform. The readout runs beside this with its own
 * smoothed frame time and shares only the finished average.
 */
#include "screens/GraphicsQualityManager.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/storage/PreferenceStore.h"

namespace CoreTemplate::Scripts::Core {

SLURP_COMPONENT(GraphicsQualityManager, "GraphicsQualityManager");

void GraphicsQualityManager::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "showFps", showFps);
    Engine::Field(v, "testDuration", testDuration);
    Engine::Field(v, "showBannerThreshold", showBannerThreshold);
    Engine::Field(v, "runTestingAfterSeconds", runTestingAfterSeconds);
    Engine::Field(v, "fpsText", fpsText);
}

void GraphicsQualityManager::Start() {
    if (!showFps && fpsText) fpsText->gameObject()->SetActive(false);
    Invoke(StartTestName, runTestingAfterSeconds, [this] { StartPerformanceTest(); });
}

void GraphicsQualityManager::SetShowFps(bool on) {
    showFps = on;
    // UpdateFps takes in no frames while the readout is off, so the smoothing starts afresh
    // instead of from an old value.
    _deltaTime = 0.0f;
    if (fpsText) fpsText->gameObject()->SetActive(on);
}

void GraphicsQualityManager::StartPerformanceTest() {
    _isTesting = true;
    _startTime = Engine::Time::RealtimeSinceStartup();
    _frameCount = 0;
}

bool GraphicsQualityManager::IsFirstLaunch() { return !Engine::PreferenceStore::HasKey(QualityTestDoneKey); }

void GraphicsQualityManager::Update() {
    UpdateFps();
    if (_isTesting) TestPerformance();
}

std::string GraphicsQualityManager::FpsText(float smoothedDeltaTime, float averageFps) {
    const float rate = smoothedDeltaTime > 0.0f ? 1.0f / smoothedDeltaTime : 0.0f;
    std::string text = std::to_string(static_cast<long>(std::lround(rate))) + " FPS ";
    if (averageFps > 0.0f) {
        char buffer[32];
        // Shortest form that reads back as the same number (58.5, 60, 27.333334).
#ifdef _LIBCPP_VERSION
        // libc++ 13 (the browser build's) has no std::to_chars for float: the fewest digits
        // that read back the same.
        for (int digits = 1; digits <= 9; ++digits) {
            // Nine significant digits are enough for any float, so the loop ends on a matching
            // text: 58.5 fails with one and two digits and passes with three.
            std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(averageFps));
            if (std::strtof(buffer, nullptr) == averageFps) break;
        }
        text += "(" + std::string(buffer) + ")";
#else
        // to_chars writes no terminating zero, so the string is built from the returned end.
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, averageFps);
        if (ec == std::errc()) text += "(" + std::string(buffer, end) + ")";
#endif
    }
    return text;
}

void GraphicsQualityManager::UpdateFps() {
    if (!fpsText || !showFps) return;
    const float frame = Engine::Time::UnscaledDeltaTime();
    // Each frame moves the value a tenth of the way: from 0.020 s, a 0.030 s frame gives 0.021 s,
    // and the readout goes from 50 to 48. A zero-length frame changes nothing.
    if (frame > 0.0f) _deltaTime = _deltaTime + (frame - _deltaTime) * 0.1f;
    fpsText->SetText(FpsText(_deltaTime, _averageFps));
}

void GraphicsQualityManager::TestPerformance() {
    _frameCount = _frameCount + 1;
    // Real time: game time is scaled (0 during a pause) and cut at a long frame, and would
    // make a slow device look fast.
    const double elapsed = Engine::Time::RealtimeSinceStartup() - _startTime;
    // The second condition keeps the division below from a zero elapsed time when testDuration is
    // 0.
    if (elapsed < testDuration || !(elapsed > 0.0)) return;
    _isTesting = false;
    _averageFps = static_cast<float>(_frameCount / elapsed);
    if (IsFirstLaunch()) {
        ApplyQualitySettingsBasedOnFPS(_averageFps);
        // With the key stored, the second window ends in the other branch; without it each window
        // would set the level and start another.
        Engine::PreferenceStore::SetInt(QualityTestDoneKey, 1);
        Engine::PreferenceStore::Save();
        StartPerformanceTest();
    } else if (_averageFps > showBannerThreshold) {
        Perform();
    }
}

void GraphicsQualityManager::ApplyQualitySettingsBasedOnFPS(float fps) {
    int level = 3;
    if (fps < 30) level = 0;
    else if (fps < 40) level = 1;
    else if (fps < 55) level = 2;
    Engine::QualitySettings::SetQualityLevel(level);
}

}  // namespace CoreTemplate::Scripts::Core
