#pragma once
// One booster's authored data ("Boosters/Enlarge"): its picture and texts for the offer
// pop-ups, how many a grant or a purchase gives, the level it unlocks at (and is free at),
// how long a use lasts and what a purchase costs. Shared and read-only once loaded.
#include <memory>
#include <string>

#include "engine/assets/DataAsset.h"
#include "engine/ui/Sprite.h"
#include "hud/boosters/BoosterType.h"

namespace Data {

class BoosterData : public Engine::DataAsset {
public:
    BoosterType Type() const { return type; }
    const std::shared_ptr<const Engine::Sprite>& Icon() const { return icon; }
    const std::string& Title() const { return title; }
    const std::string& Description() const { return description; }
    const std::string& RibbonText() const { return ribbonText; }
    // The string-table key of the title ("booster.Magnet"); the description's adds ".description".
    std::string TitleKey() const;
    int Count() const { return count; }
    int RequiredLevel() const { return requiredLevel; }
    int TimerDuration() const { return timerDuration; }
    int Price() const { return price; }

    void VisitFields(Engine::FieldVisitor& v) override;

    // Authored (public so that tests can build data in code).
    BoosterType type = BoosterType::Enlarge;
    std::shared_ptr<const Engine::Sprite> icon;
    std::string title;
    std::string description;
    std::string ribbonText;
    static constexpr int MaxCount = 99;  // of one grant or purchase
    int count = 0;                       // given by the free grant, and added per purchase
    int requiredLevel = 0;               // unlocked from this level on; free at exactly this level
    int timerDuration = 10;              // seconds one use lasts
    int price = 0;                       // coins for one purchase of `count`
};

}  // namespace Data
