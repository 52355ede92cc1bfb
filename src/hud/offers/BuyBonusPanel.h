#pragma once
// The buy pop-up: a booster button with no stock opens it for its booster. It shows the
// booster, its price and the player's coin balance, pauses the level while open (one pause per
// opening, however often Open is called) and on purchase takes the coins and adds the
// booster's amount to the stock. The backdrop blocks clicks beneath; the close button
// dismisses it. A booster missing from `boosters` logs an error and does not open it.
#include "core/events/EventTypes.h"
#include "engine/core/Routine.h"
#include "engine/storage/SaveStore.h"
#include "hud/offers/GetBonusPanel.h"

namespace UI {

class BuyBonusPanel : public GetBonusPanel {
public:
    // Authored.
    Engine::Ref<Engine::Label> buttonText;        // "Buy {0}"
    Engine::Ref<Engine::Label> coinsText;         // the player's coin balance
    Engine::Ref<Engine::Button> closeButton;      // dismisses without buying
    std::shared_ptr<Engine::AudioClip> buySound;  // optional

    BuyBonusPanel() = default;
    void VisitFields(Engine::FieldVisitor& v) override;

    // Opens for booster `type`; false (an error logged, nothing opened) when no entry of
    // `boosters` has that type.
    bool Open(Data::BoosterType type);
    void Open() override;
    void Close() override;
    // Shows `money` as the balance, and Buy only where it pays for the booster.
    void Refresh(int money);
    void Buy();

    const Data::BoosterData* Booster() const { return _booster.get(); }
    // True between an opening and its close (the level is paused meanwhile).
    bool Pausing() const { return _pausing; }

    static std::string BuyCaption(int price);

    // The free-grant steps do not run for the buy pop-up.
    void Awake() override;
    void OnDestroy() override;
    // While enabled, every change of the balance is drawn from its event.
    void OnEnable() override;
    void OnDisable() override;

private:
    static int Money();
    void OnMoneyChanged(const Scripts::Events::CurrencyChange& change);
    Engine::Routine ConfirmOnceSaved(Engine::SaveStore::WriteMark mark, Scripts::Events::BoosterStock stock);
    void Confirm(const Scripts::Events::BoosterStock& stock);

    bool _confirming = false;  // bought, waiting for the purchase to be on the disk

    std::shared_ptr<const Data::BoosterData> _booster{};
    bool _buyListening{};
    bool _closeListening{};
    bool _pausing{};
    bool _moneyListening{};
};

}  // namespace UI
