#pragma once
// The records page, opened from the main screen: objects eaten, levels completed, the largest
// the slime has grown and the stars earned over the levels' best results. Read from the save
// store each time it opens.
#include "core/panels/Panel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace Panels {

class RecordsPanel : public Scripts::UI::Core::Panels::Panel {
public:
    // Authored.
    Engine::Ref<Engine::Label> eatenText;
    Engine::Ref<Engine::Label> completedText;
    Engine::Ref<Engine::Label> largestText;
    Engine::Ref<Engine::Label> starsText;
    Engine::Ref<Engine::Button> closeButton;

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // The stars of every level's best (levels 1..LastLevel).
    static int StarsEarned();
    void Refresh();

private:
    void CloseFromButton() { Close(); }
};

}  // namespace Panels
