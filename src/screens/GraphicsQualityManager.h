#pragma once
// The first-launch frame-rate test. `runTestingAfterSeconds` after its first frame it counts
// frames for `testDuration` seconds of real time; on the first launch ever (no
// "QualityTestDone" in the preference store) the average decides the quality level, the key
// is stored, and a second measurement follows at once. Later launches measure too and call
// Perform() when the rate is above `showBannerThreshold`. An optional readout shows the
// smoothed rate and, after a measurement, its average: "60 FPS (58.5)".
//
// The default rule maps the average to levels 0..3; QualityManager (the game's) only ever
// lowers to 0 and keeps the choice for later launches.
#include <string>

#include "core/Scripts.h"
#include "engine/core/Component.h"
#include "engine/ui/Label.h"

namespace CoreTemplate::Scripts::Core {

class GraphicsQualityManager : public Engine::Behaviour {
public:
    static constexpr const char* QualityTestDoneKey = "QualityTestDone";
    static constexpr const char* StartTestName = "StartPerformanceTest";

    // Authored.
    bool showFps = false;
    float testDuration = 5.0f;            // seconds of real time per measurement
    float showBannerThreshold = 25.0f;    // frames per second above which Perform runs
    float runTestingAfterSeconds = 5.0f;  // game seconds from the first frame to the test
    Engine::Ref<Engine::Label> fpsText;

    void VisitFields(Engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    void StartPerformanceTest();
    static bool IsFirstLaunch();
    // Shows or hides the readout (the debug screen's switch).
    void SetShowFps(bool on);

    bool IsTesting() const { return _isTesting; }
    float AverageFps() const { return _averageFps; }
    // "{rate} FPS {suffix}" of the readout; the rate is 0 until a frame time is known.
    static std::string FpsText(float smoothedDeltaTime, float averageFps);

protected:
    virtual void Perform() {}
    // Quality level 0 below 30, 1 below 40, 2 below 55, else 3.
    virtual void ApplyQualitySettingsBasedOnFPS(float fps);

    void UpdateFps();
    void TestPerformance();

private:
    float _deltaTime{};
    bool _isTesting{};
    double _startTime{};  // real time
    int _frameCount{};
    float _averageFps{};
};

}  // namespace CoreTemplate::Scripts::Core
