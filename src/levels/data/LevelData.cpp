#include "levels/data/LevelData.h"

#include "engine/core/Log.h"

namespace Data {

void LevelData::VisitFields(Engine::FieldVisitor& v) {
    DataAsset::VisitFields(v);
    Engine::Field(v, "levelTimeInSeconds", levelTimeInSeconds);
    Engine::Field(v, "bonusLevel", bonusLevel);
    Engine::Field(v, "coinRewardsByStars", coinRewardsByStars);
    Engine::Field(v, "targets", targets);
    Engine::Field(v, "place", place);
}

void CollectibleTarget::VisitFields(Engine::FieldVisitor& v) {
    Engine::Field(v, "collectibleName", collectibleName);
    Engine::FieldInRange(v, "requiredAmount", requiredAmount, 0, LevelData::MaxRequiredAmount);
}

// What one field cannot tell: a level that cannot be won, too many targets, a countdown or a
// reward out of all proportion. Each is one error naming the file and the field, and mended so
// that the level plays. (A countdown of no time is the spawner's to mend: it knows the default.)
int LevelData::Validate(const std::string& label) {
    int problems = 0;
    auto problem = [&](const std::string& field, const std::string& why) {
        Engine::Log::Error("Level data \"" + label + "\": field \"" + field + "\" " + why + ".");
        ++problems;
    };
    if (levelTimeInSeconds > MaxLevelTime) {
        problem("levelTimeInSeconds", "is " + std::to_string(levelTimeInSeconds) + ", more than " + std::to_string(MaxLevelTime) +
                                          " s; using " + std::to_string(MaxLevelTime));
        levelTimeInSeconds = MaxLevelTime;
    }
    for (size_t i = 0; i < coinRewardsByStars.size(); ++i) {
        int& reward = coinRewardsByStars[i];
        if (reward >= 0 && reward <= MaxReward) continue;
        const int mended = reward < 0 ? 0 : MaxReward;
        problem(
            "coinRewardsByStars[" + std::to_string(i) + "]",
            "is " + std::to_string(reward) + ", outside 0.." + std::to_string(MaxReward) + "; using " + std::to_string(mended));
        reward = mended;
    }
    if (targets.size() > MaxTargets) {
        problem("targets", "has " + std::to_string(targets.size()) + " entries, more than the " + std::to_string(MaxTargets) +
                               " the target panel shows; the first " + std::to_string(MaxTargets) + " are kept");
        targets.resize(MaxTargets);
    }
    std::vector<CollectibleTarget> kept;
    for (size_t i = 0; i < targets.size(); ++i) {
        if (targets[i].collectibleName.empty() || targets[i].requiredAmount < 1) {
            problem("targets[" + std::to_string(i) + "]",
                    targets[i].collectibleName.empty() ? "names no object; left out" : "asks for no object; left out");
            continue;
        }
        kept.push_back(targets[i]);
    }
    targets = std::move(kept);
    // With nothing to collect an ordinary level never completes: it plays as a bonus level,
    // which ends on time and pays for what was eaten.
    if (!bonusLevel && targets.empty()) {
        problem("targets", "holds no target, so the level could never be won; it plays as a bonus level");
        bonusLevel = true;
    }
    return problems;
}

}  // namespace Data

SLURP_DATA_ASSET(Data::LevelData, "LevelData");
