#pragma once
// The shop screen: a grid of the catalogue's skins, the previewed one turning on a stage above
// it, and one action under the stage by the previewed skin's state: Buy (coloured by whether the
// coins suffice) for a locked skin, Select for an owned one, the "worn" badge for the worn one.
// A purchase buys and dresses at once; every change of the skin record is saved at once.
//
// Opened through the panel manager; closed by its close button through the base panel's close.
// Its OnEnable/OnDisable replace the base panel's (no close-outside wiring).
//
// Nothing previewed (at first, after the grid is rebuilt, or when the worn skin is not in the
// catalogue): the three actions are hidden and their clicks do nothing.
#include <memory>
#include <string>

#include "core/events/EventTypes.h"
#include "core/panels/Panel.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Routine.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "shop/BuyButton.h"
#include "shop/Shop.h"
#include "shop/ShopCategoryButton.h"
#include "shop/ShopContent.h"
#include "shop/ShopItemView.h"
#include "shop/SkinVisitors.h"

namespace UI::Shop {

class ShopPanel : public Scripts::UI::Core::Panels::Panel {
public:
    // Authored.
    std::shared_ptr<Data::ShopContent> contentItems;
    Engine::Ref<ShopCategoryButton> characterSkinsButton;
    Engine::Ref<UI::Shop::Shop> shopPanel;
    Engine::Ref<BuyButton> buyButton;
    Engine::Ref<Engine::Button> selectButton;
    Engine::Ref<Engine::Image> selectedImage;
    // Beyond the bare screen (each may be none).
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::Label> moneyText;          // the wallet, when the screen shows its own (the wallet strip usually does)
    Engine::Ref<Engine::Label> itemNameText;       // the previewed skin's name on the stage
    Engine::Ref<Engine::GameObject> coinTemplate;  // an inactive coin picture, copied for the purchase fly-out
    Engine::Ref<Engine::Transform> coinTarget;     // where the coins fly from the buy button
    std::shared_ptr<Engine::AudioClip> purchaseSound;
    std::shared_ptr<Engine::AudioClip> selectSound;

    ShopPanel() = default;
    void VisitFields(Engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Initialize(OpenedSkinsChecker* openedSkinsChecker, SelectedSkinsChecker* selectedSkinsChecker,
                    SkinSelector* skinSelector, SkinUnlocker* skinUnlocker);
    void OnCharacterSkinsButtonClick();
    void OnItemViewClicked(ShopItemView* cell);
    void OnBuyButtonClick();
    void OnSelectButtonClick();
    void SelectSkin();
    void ShowBuyButton(int price);
    void ShowSelectionButton();
    void ShowSelectedText();
    void HideBuyButton();
    void HideSelectionButton();
    void HideSelectedText();

    ShopItemView* PreviewedItem() const { return _previewedItem.Get(); }

private:
    void ShowMoney(int money);
    void OnMoneyChanged(const Scripts::Events::CurrencyChange& change) { ShowMoney(change.balance); }
    void OnCloseClick() { Close(); }
    void FlyCoins();
    Engine::Routine ConfirmPurchaseOnceSaved(Engine::SaveStore::WriteMark mark);
    void ConfirmPurchase();
    int ContentLevel() const;

    Engine::Ref<ShopItemView> _previewedItem{};
    std::shared_ptr<SkinSelector> _skinSelector{};
    std::shared_ptr<SkinUnlocker> _skinUnlocker{};
    std::shared_ptr<OpenedSkinsChecker> _openedSkinsChecker{};
    std::shared_ptr<SelectedSkinsChecker> _selectedSkinsChecker{};
    bool _subscribed{};
};

}  // namespace UI::Shop
