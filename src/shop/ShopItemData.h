#pragma once
// One item on sale in the shop (a data asset): the 3D model shown in the preview, the picture
// of its cell and its price in coins. The asset's own name (Name()) is what the purchase event
// reports. Item kinds derive from it; code that depends on the kind goes through a visitor
// (IShopItemVisitor).
#include <memory>
#include <string>

#include "engine/assets/DataAsset.h"
#include "engine/assets/Template.h"
#include "engine/ui/Sprite.h"

namespace Data {

class ShopItemData : public Engine::DataAsset {
public:
    const std::shared_ptr<Engine::Template>& Model() const { return model; }
    void SetModel(std::shared_ptr<Engine::Template> value) { model = std::move(value); }
    const std::shared_ptr<Engine::Sprite>& Image() const { return image; }
    void SetImage(std::shared_ptr<Engine::Sprite> value) { image = std::move(value); }
    int Price() const { return price; }
    // The name players read ("Bubblegum"); the asset's name when none is authored.
    std::string DisplayName() const { return displayName.empty() ? Name() : displayName; }
    void SetPrice(int value) { price = value; }

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    // Authored.
    std::shared_ptr<Engine::Template> model;
    std::shared_ptr<Engine::Sprite> image;
    int price = 0;  // coins
    std::string displayName;
};

}  // namespace Data
