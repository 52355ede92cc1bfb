#pragma once
// The daily gift's card: the seven days of the track (claimed ones ticked, today's ringed),
// the CLAIM button while today's gift waits, and "come back tomorrow" once it is taken.
#include <optional>
#include <vector>

#include "core/panels/Panel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "hud/offers/DailyGift.h"

namespace Panels {

class DailyGiftPanel : public Scripts::UI::Core::Panels::Panel {
public:
    // Authored.
    std::vector<Engine::Ref<Engine::GameObject>> cells;  // day 1..7: "Today", "Check", "Coin", "Reward"
    Engine::Ref<Engine::Button> claimButton;
    Engine::Ref<Engine::GameObject> tomorrowText;
    Engine::Ref<Engine::Button> closeButton;

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    void Refresh();
    void ClaimToday();
    // What the last claim here paid.
    const std::optional<UI::Gift>& Claimed() const { return _claimed; }

private:
    void CloseFromButton() { Close(); }
    std::optional<UI::Gift> _claimed;
};

}  // namespace Panels
