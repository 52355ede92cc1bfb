#pragma once
// The screen shown when the time runs out on an ordinary level: its retry button reloads the
// game scene, which starts the same level again (a loss saves nothing). The card shows how
// close the player came: one cell per target still open, with its icon and how many were
// missing, and words that tell the truth: "So close!" only when most of the targets were
// found (the hint then counts the few left), otherwise how many are left.
#include <memory>
#include <string>

#include "core/panels/Panel.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace Panels {

class LosePanel : public Scripts::UI::Core::Panels::Panel {
public:
    // Authored.
    Engine::Ref<Engine::Button> retryButton;
    std::shared_ptr<Engine::AudioClip> loseSound;        // as the screen opens
    Engine::Ref<Engine::Transform> targetsRow;           // parent of the cells, laid out centred
    std::shared_ptr<const Engine::Template> targetCell;  // a cell: an Image "Icon" and a Label "Count"
    Engine::Ref<Engine::Label> messageText;
    Engine::Ref<Engine::Label> hintText;  // the line under the cells
    float cellSpacing = 170.0f;  // UI units between cell centres

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    // The base open and the lose sound, then the in-level screen closes.
    void Open() override;

    static void Retry();

    // "Only 3 left!" for 3 left; "Just 1 left!" for 1.
    static std::string LeftMessage(int left);
    // The string keys of the message and the hint for `left` of `required` targets missing.
    struct Words {
        std::string message, hint;
    };
    static Words WordsFor(int left, int required);
    int CellsShown() const { return _cells; }

private:
    void ShowTargetsLeft();

    Engine::Signal<>::ListenerId _retryListener = 0;
    int _cells = 0;  // Retry is static: a plain callable on the button
};

}  // namespace Panels
