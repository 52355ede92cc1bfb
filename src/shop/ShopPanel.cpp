/*
 * Drives the shop screen around one piece of shared state, the previewed cell. A cell reported by
 * the grid is stored, its model goes on the stage, and its ownership decides which of three
 * actions is shown. The Buy and Select handlers read that cell back through PreviewedItem and
 * check ownership again before they touch the skin record. The checkers leave their answer in a
 * field, so IsOpened or IsSelected must be read right after the Visit it belongs to. Awake has to
 * run before the click handlers, which use the visitors without a null check.
 */
#include "shop/ShopPanel.h"

#include <algorithm>

#include "core/audio/AudioManager.h"
#include "core/events/EventBuses.h"
#include "core/saves/CurrencySaveManager.h"
#include "core/services/ILevelProgress.h"
#include "core/services/ServiceLocator.h"
#include "engine/text/Strings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/services/Analytics.h"
#include "engine/storage/SaveStore.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/RectTransform.h"
#include "shop/ShopItemView.h"
#include "shop/SkinPlacement.h"
#include "shop/SkinSaveManager.h"

namespace UI::Shop {

using Scripts::Core::ServiceLocator;
using Scripts::Core::Saves::CurrencySaveManager;
using Scripts::Events::CurrencyEventBus;
using Scripts::Events::CurrencyEventType;
using Scripts::Events::Listener;

SLURP_COMPONENT(ShopPanel, "ShopPanel");

namespace {
Scripts::Core::Saves::CurrencySaveData& Wallet() { return ServiceLocator::GetService<CurrencySaveManager>().CurrencySaveData(); }
void SaveSkins() { ServiceLocator::GetService<Data::SkinSaveManager>().SaveData(); }
// An unset clip is simply silent, so the authored sounds stay optional and callers need no check.
void Play(const std::shared_ptr<Engine::AudioClip>& clip, float pitch = 1.0f) {
    if (clip) Scripts::Core::AudioManager::I()->Play2DSound(clip, 1.0f, pitch);
}
}  // namespace

void ShopPanel::VisitFields(Engine::FieldVisitor& v) {
    Panel::VisitFields(v);
    Engine::Field(v, "contentItems", contentItems);
    Engine::Field(v, "characterSkinsButton", characterSkinsButton);
    Engine::Field(v, "shopPanel", shopPanel);
    Engine::Field(v, "buyButton", buyButton);
    Engine::Field(v, "selectButton", selectButton);
    Engine::Field(v, "selectedImage", selectedImage);
    Engine::Field(v, "closeButton", closeButton);
    Engine::Field(v, "moneyText", moneyText);
    Engine::Field(v, "itemNameText", itemNameText);
    Engine::Field(v, "coinTemplate", coinTemplate);
    Engine::Field(v, "coinTarget", coinTarget);
    Engine::Field(v, "purchaseSound", purchaseSound);
    Engine::Field(v, "selectSound", selectSound);
}

void ShopPanel::Awake() {
    Engine::Log::Info("ShopPanel Awake");
    _openedSkinsChecker = std::make_shared<OpenedSkinsChecker>();
    _selectedSkinsChecker = std::make_shared<SelectedSkinsChecker>();
    _skinSelector = std::make_shared<SkinSelector>();
    _skinUnlocker = std::make_shared<SkinUnlocker>();
    // Only plain pointers are handed on; the panel's shared pointers keep the visitors alive, so
    // they must not be reset while the grid may still use them.
    Initialize(_openedSkinsChecker.get(), _selectedSkinsChecker.get(), _skinSelector.get(), _skinUnlocker.get());
}

void ShopPanel::Initialize(OpenedSkinsChecker* openedSkinsChecker, SelectedSkinsChecker* selectedSkinsChecker, SkinSelector*,
                           SkinUnlocker*) {
    // The four visitors are this screen's own (made in Awake); the grid shares the two checkers.
    if (shopPanel) shopPanel->Initialize(openedSkinsChecker, selectedSkinsChecker);
    OnCharacterSkinsButtonClick();
}

void ShopPanel::OnEnable() {
    // The flag keeps a repeated OnEnable from adding every listener twice, which would run one
    // click's handler two times.
    if (!_subscribed) {
        if (characterSkinsButton) characterSkinsButton->Click.AddListener(this, &ShopPanel::OnCharacterSkinsButtonClick);
        if (shopPanel) shopPanel->ItemViewClicked.AddListener(this, &ShopPanel::OnItemViewClicked);
        if (buyButton) buyButton->Click.AddListener(this, &ShopPanel::OnBuyButtonClick);
        if (selectButton) selectButton->onClick.AddListener(this, &ShopPanel::OnSelectButtonClick);
        if (closeButton) closeButton->onClick.AddListener(this, &ShopPanel::OnCloseClick);
        CurrencyEventBus::Subscribe(CurrencyEventType::MoneyOnChange, Listener<const Scripts::Events::CurrencyChange&>(this, &ShopPanel::OnMoneyChanged));
        _subscribed = true;
    }
    // The bus only reports changes, so the balance at opening has to be read here once.
    ShowMoney(Wallet().Money());
    // Comes after the listeners are attached, so a cell the grid previews while it fills can reach
    // OnItemViewClicked.
    OnCharacterSkinsButtonClick();
}

void ShopPanel::OnDisable() {
    if (!_subscribed) return;
    if (characterSkinsButton) characterSkinsButton->Click.RemoveListener(this, &ShopPanel::OnCharacterSkinsButtonClick);
    if (shopPanel) shopPanel->ItemViewClicked.RemoveListener(this, &ShopPanel::OnItemViewClicked);
    if (buyButton) buyButton->Click.RemoveListener(this, &ShopPanel::OnBuyButtonClick);
    if (selectButton) selectButton->onClick.RemoveListener(this, &ShopPanel::OnSelectButtonClick);
    if (closeButton) closeButton->onClick.RemoveListener(this, &ShopPanel::OnCloseClick);
    // This Listener is a new object built from the same target and method as the one in OnEnable;
    // the two must keep naming the same pair.
    CurrencyEventBus::Unsubscribe(CurrencyEventType::MoneyOnChange, Listener<const Scripts::Events::CurrencyChange&>(this, &ShopPanel::OnMoneyChanged));
    _subscribed = false;
}

void ShopPanel::OnCharacterSkinsButtonClick() {
    if (characterSkinsButton) characterSkinsButton->Select();
    // The cells are made anew: the previewed one is gone until the grid previews the worn skin.
    _previewedItem = Engine::Ref<ShopItemView>();
    // All three actions are hidden before Show, not after: a preview raised during the fill turns
    // one of them on, and hiding later would wipe it out.
    HideBuyButton();
    HideSelectionButton();
    HideSelectedText();
    if (itemNameText) itemNameText->SetText("");
    if (!shopPanel) return;
    if (!contentItems) {
        Engine::Log::Error("ShopPanel: no catalogue (contentItems); the shop is empty.");
        // Without a catalogue the grid is emptied too, so no cells from an earlier fill stay
        // clickable.
        shopPanel->Clear();
        return;
    }
    shopPanel->Show(contentItems->SkinShopItems());
}

void ShopPanel::OnItemViewClicked(ShopItemView* cell) {
    if (!cell || !cell->Item()) return;
    _previewedItem = Engine::Ref<ShopItemView>(cell);
    Gameplay::SkinPlacement::I()->InstantiateModel(cell->Model());
    // The text key is the display name behind a prefix: "Lava" would be asked for as "skin.Lava",
    // with plain "Lava" passed along as the alternative.
    if (itemNameText) itemNameText->SetKeyOr("skin." + cell->Item()->DisplayName(), cell->Item()->DisplayName());
    _openedSkinsChecker->Visit(cell->Item().get());
    // A locked skin ends here, so the worn check below is only made for owned ones.
    if (!_openedSkinsChecker->IsOpened) {
        ShowBuyButton(cell->Price());
        return;
    }
    _selectedSkinsChecker->Visit(cell->Item().get());
    if (_selectedSkinsChecker->IsSelected) ShowSelectedText();
    else ShowSelectionButton();
}

void ShopPanel::ShowBuyButton(int price) {
    if (buyButton) {
        // The active state doubles as the sign that a locked skin is previewed: ShowMoney tests it
        // before it switches the button between locked and unlocked.
        buyButton->gameObject()->SetActive(true);
        buyButton->UpdateText(price);
        if (Wallet().HasEnoughMoney(price)) buyButton->Unlock();
        else buyButton->Lock();
    }
    HideSelectedText();
    HideSelectionButton();
}

void ShopPanel::ShowSelectionButton() {
    if (selectButton) selectButton->gameObject()->SetActive(true);
    HideBuyButton();
    HideSelectedText();
}

void ShopPanel::ShowSelectedText() {
    if (selectedImage) selectedImage->gameObject()->SetActive(true);
    HideSelectionButton();
    HideBuyButton();
}

void ShopPanel::HideBuyButton() {
    if (buyButton) buyButton->gameObject()->SetActive(false);
}
void ShopPanel::HideSelectionButton() {
    if (selectButton) selectButton->gameObject()->SetActive(false);
}
void ShopPanel::HideSelectedText() {
    if (selectedImage) selectedImage->gameObject()->SetActive(false);
}

// Never takes coins without giving the skin, nor the skin without its coins: both are one
// write; a skin already owned is not sold again.
void ShopPanel::OnBuyButtonClick() {
    ShopItemView* cell = PreviewedItem();
    if (!cell || !cell->Item()) return;
    // Read once, so the amount tested against the wallet is the amount taken from it below.
    const int price = cell->Price();
    if (!Wallet().HasEnoughMoney(price)) return;
    // Ownership is asked again at the click instead of being inferred from the visible button,
    // because the checker is shared with the grid and may hold the answer for another skin.
    _openedSkinsChecker->Visit(cell->Item().get());
    if (_openedSkinsChecker->IsOpened) {
        Engine::Log::Warning("ShopPanel: \"" + cell->Item()->Name() + "\" is owned already; nothing bought.");
        return;
    }
    {
        // The skin, its price and its selection reach the disk in one write.
        Engine::SaveBatch batch;
        _skinUnlocker->Visit(cell->Item().get());
        SaveSkins();
        Wallet().AdjustMoney(-price, false);
        // Has to follow the unlock, since SelectSkin takes ownership for granted.
        SelectSkin();
        cell->Unlock();
        // The first save ran before SelectSkin changed the record, so the selection needs this
        // second one; the batch joins them.
        SaveSkins();
    }
    Engine::Analytics::Design("SkinBought", {{"Skin", cell->Item()->Name()}, {"Level", ContentLevel()}});
    // Taken after the batch's scope has closed, so that the mark covers the purchase's write.
    const Engine::SaveStore::WriteMark mark = Engine::SaveStore::Mark();
    // The routine is started only while the write is pending and the panel is active in the scene;
    // in the other cases the confirmation runs at once.
    if (Engine::SaveStore::OnDisk(mark) || !gameObject()->activeInHierarchy()) ConfirmPurchase();
    else StartCoroutine(ConfirmPurchaseOnceSaved(mark));
}

// The coins hop and the purchase sound plays once the purchase is on the disk (a few frames
// at most): what the player was told is never lost to a kill.
Engine::Routine ShopPanel::ConfirmPurchaseOnceSaved(Engine::SaveStore::WriteMark mark) {
    co_await Engine::WaitUntil([mark] { return Engine::SaveStore::OnDisk(mark); });
    ConfirmPurchase();
}

void ShopPanel::ConfirmPurchase() {
    FlyCoins();
    Play(purchaseSound);
    // The new skin hops for joy on the stage.
    if (Engine::GameObject* model = Gameplay::SkinPlacement::I()->CurrentModel())
        Engine::DOLocalJump(model->transform(), Engine::Vector3(0.0f), 0.45f, 1, 0.45f);
}

void ShopPanel::OnSelectButtonClick() {
    ShopItemView* cell = PreviewedItem();
    if (!cell || !cell->Item()) return;
    _openedSkinsChecker->Visit(cell->Item().get());
    if (!_openedSkinsChecker->IsOpened) return;  // never wear a skin that is not owned
    SelectSkin();
    SaveSkins();
    Play(selectSound);
}

// Changes the record but does not save it: the buy path calls this inside its batch, and the
// Select handler saves straight afterwards. A caller must have made sure that the previewed cell
// has an item and that its skin is owned; only a missing cell is handled here.
void ShopPanel::SelectSkin() {
    ShopItemView* cell = PreviewedItem();
    if (!cell) return;
    _skinSelector->Visit(cell->Item().get());
    if (shopPanel) shopPanel->Select(cell);
    ShowSelectedText();
    // Published last, so a listener that reads the record finds the new selection already in it.
    Scripts::Events::SkinEventBus::Publish(Scripts::Events::SkinEventType::SkinSelected);
}

void ShopPanel::ShowMoney(int money) {
    if (moneyText) moneyText->SetText(Engine::Strings::FormatNumber(money));
    // Coins came or went while a locked skin is previewed: its Buy follows.
    ShopItemView* cell = PreviewedItem();
    // With nothing previewed, or with an owned skin whose Buy button is hidden, only the label
    // changes.
    if (buyButton && cell && buyButton->gameObject()->activeSelf()) {
        // An exact balance is enough: 100 coins unlock a price of 100, 99 lock it.
        if (money >= cell->Price()) buyButton->Unlock();
        else buyButton->Lock();
    }
}

int ShopPanel::ContentLevel() const {
    using Scripts::Core::ILevelProgress;
    // Level 0 stands for "no progress service registered", so the purchase event can be sent
    // without one.
    if (!ServiceLocator::IsRegistered<ILevelProgress>()) return 0;
    return ServiceLocator::GetService<ILevelProgress>().LevelNumber();
}

// A handful of coins hop from the buy button onto the stage.
void ShopPanel::FlyCoins() {
    // The flight is decoration, so a missing part skips it and the purchase itself is unaffected.
    if (!coinTemplate || !coinTarget || !buyButton) return;
    Engine::Transform* layer = transform();
    Engine::Vector3 from = buyButton->transform()->Position();
    Engine::Vector3 to = coinTarget->Position();
    for (int i = 0; i < 6; ++i) {
        Engine::GameObject* coin = Engine::Instantiate(coinTemplate.Get(), layer, false);
        // The template is kept inactive and its copies start out the same way, so each has to be
        // switched on.
        coin->SetActive(true);
        Engine::Transform* t = coin->transform();
        t->SetPosition(from);
        t->SetLocalScale(Engine::Vector3(0.0f));  // pops up when its hop starts
        // Fanned out around the button (no random draws: the game's random stream stays as it is).
        Engine::Vector3 end = to + Engine::Vector3(-125.0f + 50.0f * static_cast<float>(i), (i % 2) * 40.0f - 60.0f, 0.0f);
        // Coins start 0.05 s apart. The offset above puts coin 0 at (-125, -60) and coin 5 at
        // (125, -20) from the target: 50 units between neighbours, odd coins 40 higher.
        float delay = 0.05f * static_cast<float>(i);
        // The end callback tests this handle rather than the raw pointer, because the coin may be
        // gone before its tween completes.
        Engine::Ref<Engine::GameObject> handle(coin);
        Engine::DOJump(t, end, 160.0f, 1, 0.55f).SetDelay(delay).SetEase(Engine::Ease::OutQuad);
        Engine::DOScale(t, 1.0f, 0.25f).SetDelay(delay);
        // Shrinking begins 0.05 s before the 0.55 s hop lands and takes 0.2 s. Coin 5, delayed by
        // 0.25 s, is therefore removed about 0.95 s after the purchase is confirmed.
        Engine::DOScale(t, 0.0f, 0.2f).SetDelay(delay + 0.5f).OnComplete([handle] {
            if (handle) Engine::Object::Destroy(handle.Get());
        });
    }
}

}  // namespace UI::Shop
