/*
 * Restores a stored quality level on Awake and lowers both the stored and the active level when a
 * measured frame rate is too low.
 */
#include "screens/QualityManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/PreferenceStore.h"

namespace Core {

SLURP_COMPONENT(QualityManager, "QualityManager");

int QualityManager::StoredQuality() {
    const int stored = Engine::PreferenceStore::GetInt(QualityKey, DefaultQuality);
    if (stored >= 0 && stored <= 3) return stored;
    // A stored 7 becomes 3 and a stored -2 becomes 0.
    const int clamped = stored < 0 ? 0 : 3;
    Engine::PreferenceStore::Refuse(QualityKey,
                                    "holds " + std::to_string(stored) + ", outside 0..3; using " + std::to_string(clamped));
    return clamped;
}

void QualityManager::Awake() {
    Engine::QualitySettings::SetQualityLevel(StoredQuality());
    Engine::QualitySettings::SetVSyncCount(0);
}

void QualityManager::ApplyQualitySettingsBasedOnFPS(float fps) {
    // The negated test also returns on a NaN rate; exactly 30 keeps the level as well.
    if (!(fps < 30)) return;
    Engine::PreferenceStore::SetInt(QualityKey, 0);
    Engine::PreferenceStore::Save();
    Engine::QualitySettings::SetQualityLevel(0);
}

}  // namespace Core
