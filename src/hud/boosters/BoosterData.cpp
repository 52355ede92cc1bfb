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
    Engine::Field(v, "count", count);
    Engine::Field(v, "requiredLevel", requiredLevel);
    Engine::Field(v, "timerDuration", timerDuration);
    Engine::Field(v, "price", price);
}

}  // namespace Data

SLURP_DATA_ASSET(Data::BoosterData, "BoosterData");

namespace Data {
std::string BoosterData::TitleKey() const { return "booster." + BoosterName(type); }
}  // namespace Data
