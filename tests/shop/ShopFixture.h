#pragma once
// A test context for the shop's parts outside the game scene: a fresh engine and data folder,
// the skin record and the wallet registered as the game's start-up registers them, and items
// built in code from the real skin models and pictures.
#include <memory>
#include <string>

#include "core/CoreTest.h"
#include "core/saves/CurrencySaveManager.h"
#include "core/services/ServiceLocator.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/ui/Sprite.h"
#include "shop/SkinSaveManager.h"
#include "shop/SkinShopItemData.h"

namespace Slurp::Test {

class ShopTest : public CoreTest {
protected:
    using ServiceLocator = CoreTemplate::Scripts::Core::ServiceLocator;
    void Register() {
        ServiceLocator::RegisterService<CoreTemplate::Scripts::Core::Saves::CurrencySaveManager>(
            std::make_shared<CoreTemplate::Scripts::Core::Saves::CurrencySaveManager>());
        ServiceLocator::RegisterService<Data::SkinSaveManager>(std::make_shared<Data::SkinSaveManager>());
    }
    static Data::SkinsSave& Record() { return ServiceLocator::GetService<Data::SkinSaveManager>().SkinsSaveData(); }
    static std::shared_ptr<Data::SkinShopItemData> Item(Enums::CharacterSkin skin, int price = 100) {
        auto item = std::make_shared<Data::SkinShopItemData>();
        int n = static_cast<int>(skin) + 1;
        item->SetSkinType(skin);
        item->SetPrice(price);
        item->SetModel(std::const_pointer_cast<Engine::Template>(
            Engine::Resources::Load<Engine::Template>("CharacterSkins/Slime_" + std::to_string(n))));
        item->SetImage(std::const_pointer_cast<Engine::Sprite>(
            Engine::Resources::Load<Engine::Sprite>("Icons/Skins/Slime_" + std::to_string(n))));
        return item;
    }
};

}  // namespace Slurp::Test
