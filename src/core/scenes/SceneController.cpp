/*
 * Switches game scenes behind a loading screen, one load at a time. Each request passes through
 * StartLoading, which claims _loading and starts the routine that fills the bar, unloads the old
 * scene, runs the caller's step and loads the new scene. The flags _quick and _playOnLoad and the
 * replay records carry what a request wants across the reload. They are set around StartLoading,
 * and only when no load is running, so a refused request leaves the running one as it was.
 */
#include "core/scenes/SceneController.h"

#include <algorithm>

#include "core/settings/Prefs.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

namespace CoreTemplate::Scripts::Core {

SLURP_COMPONENT(SceneController, "SceneController");

namespace {
// Clears the "loading" flag when the routine's frame goes, however it ends (done, stopped or
// failed), so a failed load does not block every later reload.
struct LoadingFlag {
    bool* flag;
    explicit LoadingFlag(bool* f) : flag(f) { *flag = true; }
    ~LoadingFlag() { *flag = false; }
    // A copy would clear the flag when it went, while the load was still running.
    LoadingFlag(const LoadingFlag&) = delete;
    LoadingFlag& operator=(const LoadingFlag&) = delete;
};

Engine::SceneManager& Scenes() { return Engine::Runtime::Current()->Scenes(); }
}  // namespace

void SceneController::VisitFields(Engine::FieldVisitor& v) {
    Singleton::VisitFields(v);
    Engine::Field(v, "slider", slider);
    Engine::Field(v, "loadingPanel", loadingPanel);
    Engine::Field(v, "loadingPanelCamera", loadingPanelCamera);
}

void SceneController::Awake() {
    PersistAcrossScenes = true;
    Singleton::Awake();
    // Without this return a duplicate controller would start a second load of the game scene.
    if (!IsAlive() || gameObject()->IsDestroyRequested()) return;  // a duplicate, going away
    Engine::QualitySettings::SetVSyncCount(0);
    Engine::Application::SetTargetFrameRate(60);
    Prefs::ApplyFrameRate();  // the battery saver halves it
    StartLoading(1, -1);
}

void SceneController::ReloadScene(int sceneIndex) { ReloadScene(sceneIndex, {}); }

void SceneController::StartReplay(int level, int shown) {
    if (level < 1) {
        Engine::Log::Warning("A replay of level " + std::to_string(level) + " was asked for; there is no such level.");
        return;
    }
    if (_loading) {
        StartLoading(1, 1);  // refused and logged like any second request
        return;
    }
    // Set only after the _loading check, so a refused request keeps the current replay. The number
    // shown is at least 1.
    _replay = {level, std::max(shown, 1)};
    QuickReloadScene(1);
    // Still not loading means the routine did not start, so the replay is withdrawn.
    if (!_loading) _replay = {};
}

void SceneController::QuickReloadScene(int sceneIndex) {
    if (_loading) {
        StartLoading(sceneIndex, sceneIndex);  // refused and logged like any second request
        return;
    }
    // Both flags must be set before StartLoading, because the routine reads _quick once it runs.
    _quick = true;
    _playOnLoad = true;
    StartLoading(sceneIndex, sceneIndex);
    if (!_loading) _quick = _playOnLoad = false;
}

void SceneController::ReloadScene(int sceneIndex, std::function<void()> whileUnloaded) {
    // Taken first, since StartLoading sets _loading itself and a refused request must not end the
    // replay. Quick reloads don't come through here, so a replay survives a retry.
    const bool wasLoading = _loading;
    StartLoading(sceneIndex, sceneIndex, std::move(whileUnloaded));
    if (wasLoading || !_replay.Active()) return;
    _ended = _replay;
    _replay = {};
}

void SceneController::StartLoading(int loadScene, int unloadScene, std::function<void()> whileUnloaded) {
    if (_loading) {
        Engine::Log::Info("Scene " + std::to_string(loadScene) + " is already loading; the request is ignored.");
        return;
    }
    _loading = true;  // at once: a second request in this same frame is refused too
    // When no routine starts, no LoadingFlag may be there to release the claim, so it is dropped
    // here.
    if (!StartCoroutine(GetLoadingProgressAsync(loadScene, unloadScene, std::move(whileUnloaded)))) _loading = false;
}

Engine::Routine SceneController::GetLoadingProgressAsync(int loadScene, int unloadScene, std::function<void()> whileUnloaded) {
    LoadingFlag flag(&_loading);
    if (unloadScene != -1) {
        Engine::Scene* first = Scenes().GetSceneByBuildIndex(0);
        // Makes scene 0 active before the unload, so the active scene is not the one being
        // removed.
        if (first && first->IsLoaded() && first->IsValid()) Scenes().SetActiveScene(first);
    }
    ToggleLoadingPanel(true);
    SetSlider(0);
    _sliderTargetValue = 0.3f;
    // Copied and cleared at once, so the shortcut applies to this load only.
    const bool quick = _quick;
    _quick = false;
    if (quick) SetSlider(0.3f);
    else co_await SmoothFillSliderAsync(0.3f, FakeSliderFillDurationTime);

    if (unloadScene != -1) {
        _sliderTargetValue = 0.6f;
        // No tween may outlive the objects it animates.
        Engine::Tweens::KillAll(false);
        co_await SmoothFillSliderAsync(0.6f, Scenes().UnloadSceneAsync(unloadScene));
        // Runs after the unload has finished, when the old scene's objects no longer hold their
        // assets.
        Engine::Resources::UnloadUnusedAssets();
    }
    if (whileUnloaded) whileUnloaded();

    _sliderTargetValue = 1.0f;
    // Additive keeps scene 0 loaded beside the new scene.
    co_await SmoothFillSliderAsync(1.0f, Scenes().LoadSceneAsync(loadScene, Engine::LoadSceneMode::Additive));
    if (Engine::Scene* loaded = Scenes().GetSceneByBuildIndex(loadScene); loaded && loaded->IsValid())
        Scenes().SetActiveScene(loaded);
    ToggleLoadingPanel(false);
}

Engine::Routine SceneController::SmoothFillSliderAsync(float targetValue, float duration) {
    float elapsed = 0;
    float start = SliderValue();
    while (elapsed < duration) {
        elapsed += Engine::Time::UnscaledDeltaTime();
        SetSlider(start + Engine::Mathf::Clamp01(elapsed / duration) * (targetValue - start));
        co_await Engine::NextFrame();
    }
    SetSlider(targetValue);
}

// Maps the operation's progress onto the rest of the bar: from 0.3 to 0.6, a progress of 0.5 shows
// 0.45. A null operation goes straight to the target.
Engine::Routine SceneController::SmoothFillSliderAsync(float targetValue, std::shared_ptr<Engine::AsyncOperation> operation) {
    float start = SliderValue();
    while (operation && !operation->IsDone()) {
        SetSlider(start + (targetValue - start) * Engine::Mathf::Clamp01(operation->Progress()));
        co_await Engine::NextFrame();
    }
    SetSlider(targetValue);
}

void SceneController::ToggleLoadingPanel(bool show) {
    if (loadingPanelCamera) loadingPanelCamera->SetActive(show);
    if (loadingPanel) loadingPanel->SetActive(show);
}

void SceneController::SetSlider(float value) {
    if (slider) slider->SetValue(value);
}

float SceneController::SliderValue() const { return slider ? slider->Value() : 0.0f; }

}  // namespace CoreTemplate::Scripts::Core
