#pragma once
// The general save manager: runs save passes over the registered saveables, at once or a fixed
// delay after the last request (coalescing bursts into one write), and a load pass at start-up.
// Listens to SaveEventBus: Immediately -> Save(), Delayed -> SaveGameDataDelayed().
#include <memory>
#include <unordered_map>

#include "core/Scripts.h"
#include "core/saves/ISaveable.h"
#include "core/services/IService.h"
#include "engine/core/Object.h"
#include "engine/storage/SaveStore.h"

namespace CoreTemplate::Scripts::Core::Saves {

class NewSaveManager : public IService {
public:
    // Key of the delayed save in the keyed routine runner.
    static constexpr const char* SaveCoroutineId = "GameSaveDelay";

    // `delay`: seconds of game time between the last delayed-save request and the pass.
    explicit NewSaveManager(float delay);
    ~NewSaveManager() override;

    // The manager does not own saveables; registering twice keeps one entry.
    void RegisterSaveable(ISaveable* saveable);
    void UnregisterSaveable(ISaveable* saveable);
    void UnregisterAll();

    // One save pass: every saveable writes into one writer, committed in one go. A saveable
    // that throws leaves the file untouched (no commit) and the exception goes on.
    void Save();
    // A save pass `_delay` seconds of game time from now, replacing any pending one.
    void SaveGameDataDelayed();
    // Runs a delayed save that is still waiting, now (the process is about to end).
    void FlushPending();
    bool SavePending() const { return _savePending; }
    // Creates the file by a save pass when it does not exist, then LoadData() on each saveable.
    void Load();

    // Withdraws the save-event subscriptions. A delayed save still pending stays with the
    // routine runner, but it holds only a weak token of this manager: once the manager is
    // disposed (or freed), the routine wakes, sees the token gone and does nothing. Dropping
    // it loses nothing: at shutdown the saveables were unregistered before disposal.
    void Dispose() override;

    size_t SaveableCount() const { return _saveables.size(); }
    float Delay() const { return _delay; }

private:
    // Saveables that are engine objects are skipped if destroyed without unregistering.
    std::unordered_map<ISaveable*, Engine::RefBase> _saveables;
    Engine::SaveSettings _settings;  // the store's default file
    float _delay;
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);  // weakly held by the delayed save
    bool _disposed = false;
    bool _savePending = false;  // a delayed save was asked for and no pass has run since
};

}  // namespace CoreTemplate::Scripts::Core::Saves
