#pragma once
// The game's quality choice: at creation it restores the stored "Quality" level (1 when none;
// a stored value outside 0..3 is clamped, with a warning) and turns vertical sync off. The
// first-launch test only ever lowers the level, to 0 below 30 frames per second, and stores
// that for every later launch; a faster device keeps the level it has.
#include "screens/GraphicsQualityManager.h"

namespace Core {

class QualityManager : public Scripts::Core::GraphicsQualityManager {
public:
    static constexpr const char* QualityKey = "Quality";
    static constexpr int DefaultQuality = 1;

    void Awake() override;

    // The stored level, clamped to 0..3.
    static int StoredQuality();

protected:
    void ApplyQualitySettingsBasedOnFPS(float fps) override;
    void Perform() override {}
};

}  // namespace Core
