#pragma once
// The wallet strip: money, gems and tickets, each on an optional label (a label left unset is
// neither drawn nor subscribed). It draws from the wallet record of the CurrencySaveManager
// and follows the currency events while open. Every opening draws the current values (the
// wallet may have changed while it was closed); a change while open counts the label up or
// down when it carries a CountingLabel. Open on the main screen; the level spawner closes it
// when a level starts.
#include "core/Scripts.h"
#include "core/extensions/Optional.h"
#include "core/events/EventTypes.h"
#include "core/panels/Panel.h"
#include "core/saves/CurrencySaveData.h"
#include "engine/ui/Label.h"

namespace CoreTemplate::Scripts::UI::Panels {

class CurrencyPanel : public Core::Panels::Panel {
public:
    using OptionalLabel = Extensions::Optional<Engine::Ref<Engine::Label>>;

    // Authored.
    OptionalLabel moneyText;
    OptionalLabel gemsText;
    OptionalLabel ticketsText;

    void VisitFields(Engine::FieldVisitor& v) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Draw the amount as a plain decimal integer on that label, when it is present.
    // Currency event handlers: the new balance comes with the event.
    void ReDrawMoney(const Events::CurrencyChange& change);
    void ReDrawGems(const Events::CurrencyChange& change);
    void ReDrawTickets(const Events::CurrencyChange& change);

private:
    // The wallet record, looked up each time: null (nothing drawn) while no CurrencySaveManager
    // is registered, e.g. for an event that comes before the game scene's start-up ends.
    static ::Scripts::Core::Saves::CurrencySaveData* Record();
    static void Draw(const OptionalLabel& label, int amount, bool counting);
    void DrawAll(bool counting);
    void Subscribe();
    void Unsubscribe();
};

}  // namespace CoreTemplate::Scripts::UI::Panels
