#pragma once
// The player's coins on a label anywhere but the wallet strip (the shop's header): drawn from
// the wallet record at every enable, then counted to each new balance while enabled (through
// a CountingLabel on the same object, when there is one). Template: "UI/Widgets/WalletStrip"
// (the coin pill of the main screen's strip, with this label).
#include "core/events/EventTypes.h"
#include "engine/core/Component.h"

namespace UI {

class WalletLabel : public Engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
    // MoneyOnChange handler: the new balance comes with the event.
    void ReDraw(const Scripts::Events::CurrencyChange& change);

private:
    void Draw(int money, bool counting);
};

}  // namespace UI
