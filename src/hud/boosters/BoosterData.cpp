#include "hud/boosters/BoosterData.h"

namespace Data {

void BoosterData::VisitFields(Engine::FieldVisitor& v) {
    DataAsset::VisitFields(v);
    // "type" names the asset type in every data asset file ("BoosterData"), so the booster's
    // own type is authored as "boosterType".
    Engine::Field(v, "boosterType", type);
    Engine::Field(v, "icon", icon);
    Engine::Field(v, "title", title);
    Engine::Field(v, "description", description);
    Engine::Field(v, "ribbonText", ribbonText);
    // A negative price would pay the player for buying; a huge count or time breaks the HUD.
    Engine::FieldInRange(v, "count", count, 0, MaxCount);
    Engine::FieldInRange(v, "requiredLevel", requiredLevel, 0, 100000);
    Engine::FieldInRange(v, "timerDuration", timerDuration, 1, 600);
    Engine::FieldInRange(v, "price", price, 0, 1000000);
}

}  // namespace Data

SLURP_DATA_ASSET(Data::BoosterData, "BoosterData");

namespace Data {
std::string BoosterData::TitleKey() const { return "booster." + BoosterName(type); }
}  // namespace Data
