/*
 * Hands a level's four authored values to the field visitor, after the base asset's own, each
 * under a fixed name.
 */
#include "levels/data/LevelData.h"

namespace Data {

void LevelData::VisitFields(Engine::FieldVisitor& v) {
    DataAsset::VisitFields(v);
    Engine::Field(v, "levelTimeInSeconds", levelTimeInSeconds);
    Engine::Field(v, "bonusLevel", bonusLevel);
    Engine::Field(v, "coinRewardsByStars", coinRewardsByStars);
    Engine::Field(v, "targets", targets);
}

}  // namespace Data

SLURP_DATA_ASSET(Data::LevelData, "LevelData");
