#include "hud/offers/BuyBonusPanel.h"

#include "core/audio/AudioManager.h"
#include "core/events/EventBuses.h"
#include "core/saves/CurrencySaveManager.h"
#include "core/services/ServiceLocator.h"
#include "engine/text/Strings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "engine/storage/SaveStore.h"
#include "gameplay/LevelLink.h"
#include "gameplay/haptics/Haptics.h"

namespace UI {

using Scripts::Core::Saves::CurrencySaveManager;
using Scripts::Events::BoosterEventBus;
using Scripts::Events::BoosterEventType;
using Scripts::Events::BoosterStock;
using Scripts::Events::CurrencyChange;
using Scripts::Events::CurrencyEventBus;
using Scripts::Events::CurrencyEventType;
using Scripts::Events::LevelEventBus;
using Scripts::Events::LevelEventType;

void BuyBonusPanel::VisitFields(Engine::FieldVisitor& v) {
    GetBonusPanel::VisitFields(v);
    Engine::Field(v, "buttonText", buttonText);
    Engine::Field(v, "coinsText", coinsText);
    Engine::Field(v, "closeButton", closeButton);
    Engine::Field(v, "buySound", buySound);
}

std::string BuyBonusPanel::BuyCaption(int price) { return Engine::Strings::Format("booster.buy", {static_cast<long long>(price)}); }

void BuyBonusPanel::Awake() {
    if (closeButton && !_closeListening) {
        // Close is virtual, so this call through Panel still reaches the override below and ends
        // the pause. OnDestroy must pass the same pointer and method to remove it.
        closeButton->onClick.AddListener(static_cast<Panel*>(this), &Panel::Close);
        _closeListening = true;
    }
}

void BuyBonusPanel::OnDestroy() {
    GetBonusPanel::OnDestroy();
    if (closeButton && _closeListening) closeButton->onClick.RemoveListener(static_cast<Panel*>(this), &Panel::Close);
}

void BuyBonusPanel::OnEnable() {
    GetBonusPanel::OnEnable();
    if (_moneyListening) return;
    CurrencyEventBus::Subscribe(CurrencyEventType::MoneyOnChange,
                                Scripts::Events::Listener<const CurrencyChange&>(this, &BuyBonusPanel::OnMoneyChanged));
    _moneyListening = true;
}

void BuyBonusPanel::OnDisable() {
    GetBonusPanel::OnDisable();
    if (!_moneyListening) return;
    CurrencyEventBus::Unsubscribe(CurrencyEventType::MoneyOnChange,
                                  Scripts::Events::Listener<const CurrencyChange&>(this, &BuyBonusPanel::OnMoneyChanged));
    _moneyListening = false;
}

void BuyBonusPanel::OnMoneyChanged(const CurrencyChange& change) { Refresh(change.balance); }

int BuyBonusPanel::Money() { return Scripts::Core::ServiceLocator::GetService<CurrencySaveManager>().CurrencySaveData().Money(); }

bool BuyBonusPanel::Open(Data::BoosterType type) {
    std::shared_ptr<const Data::BoosterData> booster;
    for (const auto& b : boosters)
        if (b && b->Type() == type) {
            booster = b;
            break;
        }
    if (!booster) {
        // Opening it empty would pause the level behind a pop-up that sells nothing.
        Engine::Log::Error("BuyBonusPanel: no booster data for \"" + Data::BoosterName(type) + "\"; the pop-up stays closed.");
        return false;
    }
    Open();
    _booster = booster;
    if (ribbonText) ribbonText->SetKeyOr(booster->TitleKey(), booster->Title());
    Fill(*booster);
    if (buttonText) buttonText->SetKey("booster.buy", {static_cast<long long>(booster->Price())});
    if (button && !_buyListening) {
        button->onClick.AddListener(this, &BuyBonusPanel::Buy);
        _buyListening = true;
    }
    Refresh(Money());  // the balance as it is now; every later change comes with its event
    return true;
}

void BuyBonusPanel::Open() {
    const bool wasPausing = _pausing;
    Panel::Open();
    PlayOpenSound();
    if (wasPausing) return;  // already open: the level is paused once
    // Set before publishing, so a listener that asks Pausing() already gets true.
    _pausing = true;
    LevelEventBus::Publish(LevelEventType::PauseStarted);
}

void BuyBonusPanel::Close() {
    Panel::Close();
    if (button && _buyListening) button->onClick.RemoveListener(this, &BuyBonusPanel::Buy);
    _buyListening = false;
    if (!_pausing) return;  // closed without having been opened (a close-all): no pause to end
    _pausing = false;
    LevelEventBus::Publish(LevelEventType::PauseFinished);
}

void BuyBonusPanel::Refresh(int money) {
    if (coinsText) coinsText->SetText(Engine::Strings::FormatNumber(money));
    const Data::BoosterData* booster = _booster.get();
    const bool affordable = booster && money >= booster->Price();
    if (button) button->SetInteractable(affordable);
    if (buttonText) {
        Engine::Color c = buttonText->GetColor();
        c.a = affordable ? 1.0f : 0.5f;
        buttonText->SetColor(c);
    }
}

void BuyBonusPanel::Buy() {
    const Data::BoosterData* booster = _booster.get();
    if (_confirming || !booster || Money() < booster->Price()) return;
    const std::string key = Data::BoosterName(booster->Type());
    BoosterStock bought{key, 0};
    {
        // The booster and its price reach the disk in one write: a kill between two writes
        // would otherwise leave the booster in stock with the coins still in the wallet.
        Engine::SaveBatch batch;
        const int stock = std::max(0, Engine::SaveStore::Load(key, 0));
        bought.count = AddedStock(stock, booster->Count());
        Engine::SaveStore::Save(key, bought.count);
        Scripts::Core::ServiceLocator::GetService<CurrencySaveManager>().CurrencySaveData().AdjustMoney(-booster->Price(), false);
    }
    Engine::Analytics::Design("BuyBooster", {{"Type", key}, {"Level", Gameplay::LevelLink::LevelNumber()}});
    const Engine::SaveStore::WriteMark mark = Engine::SaveStore::Mark();
    if (Engine::SaveStore::OnDisk(mark) || !gameObject()->activeInHierarchy()) {
        Confirm(bought);
        return;
    }
    _confirming = true;
    if (button) button->SetInteractable(false);
    StartCoroutine(ConfirmOnceSaved(mark, bought));
}

// The purchase is confirmed (sound, new stock on the button, pop-up closed) only once it is on
// the disk; the level stays paused behind the pop-up for the few frames that may take.
Engine::Routine BuyBonusPanel::ConfirmOnceSaved(Engine::SaveStore::WriteMark mark, BoosterStock stock) {
    co_await Engine::WaitUntil([mark] { return Engine::SaveStore::OnDisk(mark); });
    Confirm(stock);
}

// The balance on the pop-up was redrawn by the purchase's own currency event.
void BuyBonusPanel::Confirm(const BoosterStock& stock) {
    _confirming = false;
    BoosterEventBus::Publish(BoosterEventType::BoostersChanged, stock);
    if (buySound) Scripts::Core::AudioManager::I()->Play2DSound(buySound);
    Gameplay::Haptics::PlayHaptic(Engine::HapticPreset::HeavyImpact, false);
    Close();
}

}  // namespace UI

SLURP_COMPONENT(UI::BuyBonusPanel, "BuyBonusPanel");
