#pragma once
// The game's debug screen (developer builds, or a shipped build started with --debug): coins,
// booster counts, a jump to any level and a wipe of everything saved. Opened from the
// settings pop-up's developer button; it refuses to open in a build without debug tools.
#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "screens/DebugPanelBase.h"

namespace Panels {

class DebugPanel : public Scripts::UI::Panels::DebugPanelBase {
public:
    // Authored controls (each may be absent).
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::Button> addMoneyButton;
    int moneyAmount = 1000;
    Engine::Ref<Engine::Button> boostersButton;
    int boosterCount = 5;
    Engine::Ref<Engine::Button> clearBoostersButton;
    Engine::Ref<Engine::Button> levelDownButton;
    Engine::Ref<Engine::Button> levelUpButton;
    Engine::Ref<Engine::Button> switchLevelButton;
    Engine::Ref<Engine::Button> resetButton;
    Engine::Ref<Engine::Toggle> fpsToggle;

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void Open() override;

    // Sets every booster count to `count` (0 for a negative one) and announces BoostersChanged.
    static void AddBoosters(int count);
    // Jumps to the level typed into the screen's input field (a whole number, 1 or more;
    // anything else does nothing): restarts the game scene on it, shown with that number.
    void SwitchLevel();
    // Wipes everything saved (progress, wallet, boosters, skins, settings) and restarts.
    void Reset();

    // The level typed into `text`, or 0 when it is not a whole number of 1 or more.
    static int ParseLevel(const std::string& text);

private:
    void Bind(bool on);
    void CloseSelf() { Close(); }
    void AddMoneyPressed() { AddMoney(moneyAmount); }
    void BoostersPressed() { AddBoosters(boosterCount); }
    void ClearBoostersPressed() { AddBoosters(0); }
    void LevelDown() { StepLevel(-1); }
    void LevelUp() { StepLevel(1); }
    void StepLevel(int by);
    void ShowFps(bool on);
    Engine::InputField* LevelInput();
    // Closes this screen and the ones a restart must not leave open, then reloads the game
    // scene, running `whileUnloaded` between the unload and the load.
    void Restart(std::function<void()> whileUnloaded);
};

}  // namespace Panels
