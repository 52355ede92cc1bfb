/*
 * Runs the debug screen, whose buttons grant money, set booster counts, pick a level, wipe the
 * saves and toggle the frame-rate display. OnEnable wires the controls through Bind and OnDisable
 * unwires them. A level switch and a wipe both go through Restart, which closes the open panels
 * and hands the save work to the scene reload as a callback.
 */
#include "screens/DebugPanel.h"

#include <cctype>
#include <charconv>

#include "core/events/EventBuses.h"
#include "core/saves/SavedData.h"
#include "core/scenes/SceneController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/storage/SaveStore.h"
#include "gameplay/LevelLink.h"
#include "hud/boosters/BoosterType.h"
#include "hud/targets/TargetPanel.h"
#include "levels/LevelSpawner.h"
#include "screens/CurrencyPanel.h"
#include "screens/GraphicsQualityManager.h"
#include "screens/LevelCompletePanel.h"
#include "screens/ScreenLinks.h"

namespace Panels {

SLURP_COMPONENT(DebugPanel, "DebugPanel");


void DebugPanel::VisitFields(Engine::FieldVisitor& v) {
    DebugPanelBase::VisitFields(v);
    Engine::Field(v, "closeButton", closeButton);
    Engine::Field(v, "addMoneyButton", addMoneyButton);
    Engine::Field(v, "moneyAmount", moneyAmount);
    Engine::Field(v, "boostersButton", boostersButton);
    Engine::Field(v, "boosterCount", boosterCount);
    Engine::Field(v, "clearBoostersButton", clearBoostersButton);
    Engine::Field(v, "levelDownButton", levelDownButton);
    Engine::Field(v, "levelUpButton", levelUpButton);
    Engine::Field(v, "switchLevelButton", switchLevelButton);
    Engine::Field(v, "resetButton", resetButton);
    Engine::Field(v, "fpsToggle", fpsToggle);
}

void DebugPanel::Open() {
    // Tested before the base call, so a refused open only logs and leaves the panel as it was.
    if (!Engine::Application::IsDebugBuild()) {
        Engine::Log::Warning("The debug screen exists in Debug builds only (or start the game with --debug).");
        return;
    }
    DebugPanelBase::Open();
}

void DebugPanel::OnEnable() {
    DebugPanelBase::OnEnable();
    Bind(true);
    // Filled only when empty, so a number typed earlier survives closing and reopening the screen.
    if (Engine::InputField* input = LevelInput(); input && input->Text().empty())
        input->SetText(std::to_string(Gameplay::LevelLink::DisplayLevelNumber()));
    if (fpsToggle) {
        auto* quality = Engine::FindObjectOfType<Scripts::Core::GraphicsQualityManager>(true);
        // Bind has already attached ShowFps, so the toggle is set without notifying: it mirrors
        // the manager's state and does not write it back. With no manager it shows off.
        fpsToggle->SetIsOnWithoutNotify(quality && quality->showFps);
    }
}

void DebugPanel::OnDisable() {
    DebugPanelBase::OnDisable();
    Bind(false);
}

void DebugPanel::Bind(bool on) {
    auto bind = [this, on](const Engine::Ref<Engine::Button>& b, void (DebugPanel::*fn)()) {
        if (!b) return;
        // Runs in both directions: turning on twice still leaves one listener, and turning off is
        // just this removal.
        b->onClick.RemoveListener(this, fn);
        if (on) b->onClick.AddListener(this, fn);
    };
    bind(closeButton, &DebugPanel::CloseSelf);
    bind(addMoneyButton, &DebugPanel::AddMoneyPressed);
    bind(boostersButton, &DebugPanel::BoostersPressed);
    bind(clearBoostersButton, &DebugPanel::ClearBoostersPressed);
    bind(levelDownButton, &DebugPanel::LevelDown);
    bind(levelUpButton, &DebugPanel::LevelUp);
    bind(switchLevelButton, &DebugPanel::SwitchLevel);
    bind(resetButton, &DebugPanel::Reset);
    if (fpsToggle) {
        fpsToggle->onValueChanged.RemoveListener(this, &DebugPanel::ShowFps);
        if (on) fpsToggle->onValueChanged.AddListener(this, &DebugPanel::ShowFps);
    }
}

void DebugPanel::AddBoosters(int count) {
    // A count below 0 would make a booster that can never be used nor bought back.
    const int stored = count < 0 ? 0 : count;
    Engine::SaveBatch batch;  // all four, or none after a kill
    for (int i = 0; i < Data::BoosterTypeCount; ++i)
        Engine::SaveStore::Save(Data::BoosterName(static_cast<Data::BoosterType>(i)), stored);
    // A separate loop, so that all the counts are stored before the first listener hears of a
    // change.
    for (int i = 0; i < Data::BoosterTypeCount; ++i)
        Scripts::Events::BoosterEventBus::Publish(Scripts::Events::BoosterEventType::BoostersChanged,
                                                  {Data::BoosterName(static_cast<Data::BoosterType>(i)), stored});
}

int DebugPanel::ParseLevel(const std::string& text) {
    // Trims white space at both ends. The casts matter because std::isspace is undefined for a
    // negative char, which bytes above 127 can be.
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    if (begin == end) return 0;
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data() + begin, text.data() + end, value);
    // The number must use up the whole trimmed text: " 12 " gives 12, while "12a", "+5", "0", "-3"
    // and a value too large for int give 0.
    if (ec != std::errc() || ptr != text.data() + end || value <= 0) return 0;
    return value;
}

Engine::InputField* DebugPanel::LevelInput() { return GetComponentInChildren<Engine::InputField>(true); }

void DebugPanel::StepLevel(int by) {
    Engine::InputField* input = LevelInput();
    if (!input) return;
    int level = ParseLevel(input->Text());
    // 0 stands for unusable text, so the step starts from the current display level: with "abc"
    // typed at level 7, a step up writes 8. Only the field changes here; the jump waits for
    // SwitchLevel.
    if (level == 0) level = Gameplay::LevelLink::DisplayLevelNumber();
    level += by;
    if (level < 1) level = 1;
    input->SetText(std::to_string(level));
}

void DebugPanel::SwitchLevel() {
    Engine::InputField* input = LevelInput();
    const int shown = input ? ParseLevel(input->Text()) : 0;
    // A missing field and unusable text both end here, before any panel is closed.
    if (shown == 0) return;
    // Above the last level the content repeats: store the level that is played for that number.
    const int content = Gameplay::LevelSpawner::ContentLevelFor(shown);
    // Both numbers are captured by copy, so the callback does not depend on this function's locals
    // still being alive when the reload runs it.
    Restart([content, shown] {
        Engine::SaveBatch batch;  // level and shown level never disagree on the disk
        Engine::SaveStore::Save("level", content);
        Engine::SaveStore::Save("displayLevel", shown);
    });
}

// The wipe takes the same route as a level switch, so it runs between the unload and the load and
// the new scene starts from the emptied saves.
void DebugPanel::Reset() { Restart(&Scripts::Core::Saves::SavedData::WipeAll); }

void DebugPanel::Restart(std::function<void()> whileUnloaded) {
    Close();
    Screens().Close<Scripts::UI::Panels::CurrencyPanel>();
    Screens().Close<LevelCompletePanel>();
    Screens().Close<UI::TargetPanel>();
    // The callback is moved into the reload, so `whileUnloaded` must not be used after this call.
    Scripts::Core::SceneController::I()->ReloadScene(1, std::move(whileUnloaded));
}

void DebugPanel::ShowFps(bool on) {
    if (auto* quality = Engine::FindObjectOfType<Scripts::Core::GraphicsQualityManager>(true)) quality->SetShowFps(on);
}

}  // namespace Panels
