#pragma once
// Scene 0's controller: survives every scene change, caps the frame rate at 60 with vertical
// sync off, loads the game scene 1 on top of scene 0 at start, and reloads it on request
// behind a loading screen whose bar fills in three phases:
//   0 -> 0.3 over a fixed 0.6 s, 0.3 -> 0.6 with the unload of the old scene (reloads only),
//   0.6 -> 1.0 with the load of the new one. A quick reload (a retry) skips the fixed phase.
// The bar runs on real time: a reload asked for while the game is paused (time scale 0)
// still goes through.
#include <functional>
#include <memory>

#include "core/Scripts.h"
#include "core/services/Singleton.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Slider.h"

namespace CoreTemplate::Scripts::Core {

class SceneController : public Singleton<SceneController> {
public:
    static constexpr float FakeSliderFillDurationTime = 0.6f;  // seconds

    // Authored.
    Engine::Ref<Engine::Slider> slider;                  // the loading bar, range 0..1
    Engine::Ref<Engine::GameObject> loadingPanel;        // the loading screen
    Engine::Ref<Engine::GameObject> loadingPanelCamera;  // renders it while no game camera exists

    void VisitFields(Engine::FieldVisitor& v) override;
    void Awake() override;

    // Unloads build scene `sceneIndex` and loads it again (callers pass 1). Two load routines
    // never overlap: a request while one runs is ignored (logged), since every caller asks
    // once per end of play and a second unload/load pair would tear down the fresh scene.
    void ReloadScene(int sceneIndex);
    // The same, running `whileUnloaded` once the old scene is gone and before the new one
    // loads: what it writes to the stores cannot be overwritten by the old scene's last saves
    // (a delayed save, a completion in flight). Not run when the request is ignored.
    void ReloadScene(int sceneIndex, std::function<void()> whileUnloaded);
    // A retry: the same reload without the fixed first phase of the bar (it only decorates),
    // and the reloaded game scene goes straight into play (TakePlayOnLoad).
    void QuickReloadScene(int sceneIndex);
    // True once after a quick reload: the main screen then starts play by itself.
    bool TakePlayOnLoad() {
        const bool play = _playOnLoad;
        _playOnLoad = false;
        return play;
    }
    bool IsLoading() const { return _loading; }

    // A replay of an earlier level from the journey map: content level `level` shown as
    // `shown`. It is carried over quick reloads (a retry plays it again) and ends with the next
    // plain reload, after which the game scene opens the map on it once (the player came from it).
    struct LevelReplay {
        int level = 0;  // 0: no replay
        int shown = 0;
        bool Active() const { return level > 0; }
    };
    // Starts the replay with a quick reload (the level starts at once). Ignored, like any
    // reload, while a load runs.
    void StartReplay(int level, int shown);
    const LevelReplay& Replay() const { return _replay; }
    // Once after a plain reload ended a replay: that replay (else none).
    LevelReplay TakeEndedReplay() {
        const LevelReplay ended = _ended;
        _ended = {};
        return ended;
    }
    float SliderTargetValue() const { return _sliderTargetValue; }

    // `unloadScene` -1: nothing to unload (the first load).
    Engine::Routine GetLoadingProgressAsync(int loadScene, int unloadScene, std::function<void()> whileUnloaded = {});
    Engine::Routine SmoothFillSliderAsync(float targetValue, float duration);
    Engine::Routine SmoothFillSliderAsync(float targetValue, std::shared_ptr<Engine::AsyncOperation> operation);
    void ToggleLoadingPanel(bool show);

private:
    void StartLoading(int loadScene, int unloadScene, std::function<void()> whileUnloaded = {});
    void SetSlider(float value);
    float SliderValue() const;

    float _sliderTargetValue = 0;
    bool _loading = false;
    bool _quick = false;       // the running load skips the fixed phase
    bool _playOnLoad = false;  // the next game scene starts play at once
    LevelReplay _replay;
    LevelReplay _ended;  // the next game scene opens the journey map on it
};

}  // namespace CoreTemplate::Scripts::Core
