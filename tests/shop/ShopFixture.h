#pragma once
// A test context for the shop's parts outside the game scene: a fresh engine and data folder,
// the skin record and the wallet registered as the game's start-up registers them, and items
// built in code (a small model of engine parts named after the skin's template, a picture).
#include <memory>
#include <string>

#include "core/CoreTest.h"
#include "core/saves/CurrencySaveManager.h"
#include "core/services/ServiceLocator.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Sprite.h"
#include "shop/SkinSaveManager.h"
#include "shop/SkinShopItemData.h"

namespace Slurp::Test {

class ShopTest : public CoreTest {
protected:
    using ServiceLocator = Scripts::Core::ServiceLocator;
    void Register() {
        ServiceLocator::RegisterService<Scripts::Core::Saves::CurrencySaveManager>(
            std::make_shared<Scripts::Core::Saves::CurrencySaveManager>());
        ServiceLocator::RegisterService<Data::SkinSaveManager>(std::make_shared<Data::SkinSaveManager>());
    }
    static Data::SkinsSave& Record() { return ServiceLocator::GetService<Data::SkinSaveManager>().SkinsSaveData(); }
    std::shared_ptr<Data::SkinShopItemData> Item(Enums::CharacterSkin skin, int price = 100) {
        auto item = std::make_shared<Data::SkinShopItemData>();
        int n = static_cast<int>(skin) + 1;
        item->SetSkinType(skin);
        item->SetPrice(price);
        // "Slime_<n>": a body and an eye, like a skin template.
        Engine::GameObject* root = Make("Slime_" + std::to_string(n));
        root->SetActive(false);
        root->AddComponent<Engine::MeshFilter>();
        root->AddComponent<Engine::MeshRenderer>();
        Engine::GameObject* eye = Make("Eye", root->transform());
        eye->AddComponent<Engine::MeshFilter>();
        eye->AddComponent<Engine::MeshRenderer>();
        item->SetModel(std::make_shared<Engine::Template>(root, std::vector<std::shared_ptr<const Engine::Asset>>{}));
        item->SetImage(Engine::Sprite::FromTexture(std::make_shared<Engine::Texture>(4, 4)));
        return item;
    }
};

}  // namespace Slurp::Test
