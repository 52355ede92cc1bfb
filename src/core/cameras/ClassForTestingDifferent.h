#pragma once
// The application core's test harness for the camera rig, the save manager and the audio
// manager: at creation it registers a save manager of its own (5-second delay); 2.5 seconds
// later ("Delayed") it runs that manager's load pass, makes the brain's camera 1 active and plays
// `audioClip`; at 7.5 seconds ("Delayed2") it returns to camera 0.
#include <memory>

#include "core/Scripts.h"
#include "core/cameras/CameraBlend.h"
#include "core/saves/NewSaveManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace CoreTemplate::Scripts {

class ClassForTestingDifferent : public Engine::Behaviour {
public:
    static constexpr float FirstDelay = 2.5f;   // seconds to "Delayed"
    static constexpr float SecondDelay = 7.5f;  // seconds to "Delayed2"

    std::shared_ptr<Engine::AudioClip> audioClip;  // authored; none plays nothing

    ClassForTestingDifferent() = default;

    void VisitFields(Engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Delayed();
    void Delayed2();

    Core::Saves::NewSaveManager* SaveManager() const { return _saveManager.get(); }

private:
    std::shared_ptr<Core::Saves::NewSaveManager> _saveManager;
    std::unique_ptr<Core::CameraBlend> _blend;  // never set: the per-frame step has nothing to advance
};

}  // namespace CoreTemplate::Scripts
