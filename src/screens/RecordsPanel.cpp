/*
 * Fills four labels from the saved records whenever the panel is enabled, and listens to its close
 * button until it is disabled. Three of the numbers come from the running totals, while the stars
 * are added up from the best result of each level. Labels and button are optional: one that is not
 * set is skipped.
 */
#include "screens/RecordsPanel.h"

#include <algorithm>
#include <string>

#include "core/saves/Records.h"
#include "levels/LevelSpawner.h"

namespace Panels {

SLURP_COMPONENT(RecordsPanel, "RecordsPanel");

using Scripts::Core::Saves::Records;

void RecordsPanel::VisitFields(Engine::FieldVisitor& v) {
    Panel::VisitFields(v);
    Engine::Field(v, "eatenText", eatenText);
    Engine::Field(v, "completedText", completedText);
    Engine::Field(v, "largestText", largestText);
    Engine::Field(v, "starsText", starsText);
    Engine::Field(v, "closeButton", closeButton);
}

void RecordsPanel::OnEnable() {
    Panel::OnEnable();
    if (closeButton) {
        // An enable that follows another without a disable would otherwise register the close
        // handler twice.
        closeButton->onClick.RemoveListener(this, &RecordsPanel::CloseFromButton);
        closeButton->onClick.AddListener(this, &RecordsPanel::CloseFromButton);
    }
    Refresh();
}

void RecordsPanel::OnDisable() {
    Panel::OnDisable();
    if (closeButton) closeButton->onClick.RemoveListener(this, &RecordsPanel::CloseFromButton);
}

int RecordsPanel::StarsEarned() {
    int stars = 0;
    // LastLevel itself is included. The sum is worked out afresh on each call, so it follows a
    // best result that has improved since: a level going from 1 star to 3 adds 2.
    for (int level = 1; level <= Gameplay::LevelSpawner::LastLevel; ++level) stars += Records::Best(level).stars;
    return stars;
}

void RecordsPanel::Refresh() {
    // One read of the totals serves the three labels below, so they show the same state of the
    // records.
    const auto totals = Records::Totals();
    if (eatenText) eatenText->SetText(std::to_string(totals.objectsEaten));
    if (completedText) completedText->SetText(std::to_string(totals.levelsCompleted));
    // Every slime starts at level 1: a fresh record shows that, not "Lv.0".
    if (largestText) largestText->SetKey("game.lv", {static_cast<long long>(std::max(1, totals.largestSlime))});
    if (starsText)
        starsText->SetText(std::to_string(StarsEarned()) + " / " + std::to_string(3 * (Gameplay::LevelSpawner::LastLevel - 1)));
}

}  // namespace Panels
