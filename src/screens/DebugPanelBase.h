#pragma once
// The application core's debug screen: currency grants for testing. Each operation adjusts
// the wallet announced (not silent), so the wallet strip and the save follow.
#include "core/Scripts.h"
#include "core/panels/Panel.h"

namespace CoreTemplate::Scripts::UI::Panels {

class DebugPanelBase : public Core::Panels::Panel {
public:
    // Negative amounts take away (never below 0, as the wallet rules).
    static void AddMoney(int money);
    static void AddGems(int gems);
    static void AddTickets(int tickets);
};

}  // namespace CoreTemplate::Scripts::UI::Panels
