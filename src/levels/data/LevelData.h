#pragma once
// The authored data of one level, "LevelData/Level{n}": countdown length, bonus flag, base coin
// rewards per star count and the targets. Shared and read-only once loaded.
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "levels/data/CollectibleTarget.h"

namespace Data {

class LevelData : public Engine::DataAsset {
public:
    int LevelTimeInSeconds() const { return levelTimeInSeconds; }
    bool BonusLevel() const { return bonusLevel; }
    // Base rewards for 1, 2 and 3 stars; entries beyond the third are ignored.
    const std::vector<int>& CoinRewardsByStars() const { return coinRewardsByStars; }
    const std::vector<CollectibleTarget>& Targets() const { return targets; }
    // Where the level stands ("counter", "tatami", "park", "street", "garden", "kitchen"): the
    // journey map's chapters. Empty when not authored.
    const std::string& Place() const { return place; }

    void VisitFields(Engine::FieldVisitor& v) override;
    int Validate(const std::string& label) override;

    static constexpr int MaxLevelTime = 3600;       // seconds
    static constexpr int MaxReward = 100000;        // coins for one star count
    static constexpr size_t MaxTargets = 8;         // cards the target panel can show
    static constexpr int MaxRequiredAmount = 1000;  // objects of one target

    // Authored (public so that tests and tools can build data in code).
    int levelTimeInSeconds = 300;
    bool bonusLevel = false;
    std::vector<int> coinRewardsByStars{33, 66, 100};
    std::vector<CollectibleTarget> targets;
    std::string place;
};

}  // namespace Data
