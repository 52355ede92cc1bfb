/*
 * Runs save and load passes over the registered saveables. Bus events ask for a save at once or
 * after a delay; the delayed one waits in a coroutine on CoroutineRunner and then calls the same
 * Save. _savePending remembers an outstanding delayed request for FlushPending, and _lifetime
 * tells a waiting coroutine whether the manager may still be used.
 */
#include "core/saves/NewSaveManager.h"

#include <vector>

#include "core/events/EventBuses.h"
#include "core/services/CoroutineRunner.h"
#include "engine/core/Routine.h"

namespace CoreTemplate::Scripts::Core::Saves {

using Events::SaveEventBus;
using Events::SaveEventType;

namespace {
// Parameters live in the coroutine frame; `manager` is touched only while `token` is alive.
Engine::Routine DelayedSave(std::weak_ptr<int> token, NewSaveManager* manager, float delay) {
    co_await Engine::WaitForSeconds(delay);
    // Dispose resets the token's owner, so a wait that ends later leaves the manager pointer
    // untouched.
    if (token.expired()) co_return;
    manager->Save();
}
}  // namespace

NewSaveManager::NewSaveManager(float delay) : _delay(delay) {
    SaveEventBus::Subscribe(SaveEventType::Immediately, {this, &NewSaveManager::Save});
    SaveEventBus::Subscribe(SaveEventType::Delayed, {this, &NewSaveManager::SaveGameDataDelayed});
}

NewSaveManager::~NewSaveManager() {
    // Never leave the bus holding a freed owner, even if the registry never disposed us.
    if (!_disposed) Dispose();
}

void NewSaveManager::RegisterSaveable(ISaveable* saveable) {
    if (!saveable) return;
    // The engine reference lets later passes notice a destroyed component. A saveable that is no
    // engine object gives a null cast here.
    _saveables.emplace(saveable, Engine::RefBase(dynamic_cast<Engine::Object*>(saveable)));
}

void NewSaveManager::UnregisterSaveable(ISaveable* saveable) { _saveables.erase(saveable); }

void NewSaveManager::UnregisterAll() {
    // Unregistering erases from _saveables, so the loop runs over a copy.
    std::vector<ISaveable*> copy;
    for (auto& [s, life] : _saveables) copy.push_back(s);
    for (ISaveable* s : copy) UnregisterSaveable(s);
}

void NewSaveManager::Save() {
    _savePending = false;
    Engine::SaveWriter writer(_settings);  // disposed on every path; no commit after a throw
    // Entries whose engine object has died are left out; entries with no engine reference are
    // kept. Collecting first lets SaveData register or unregister saveables without disturbing the
    // iteration.
    std::vector<ISaveable*> live;
    for (auto& [s, life] : _saveables)
        if (!life.IsSet() || life.GetObject()) live.push_back(s);
    for (ISaveable* s : live) s->SaveData(writer);
    writer.Commit();
}

void NewSaveManager::SaveGameDataDelayed() {
    _savePending = true;
    CoroutineRunner::I()->RunCoroutine(SaveCoroutineId, DelayedSave(_lifetime, this, _delay));
}

void NewSaveManager::FlushPending() {
    // Writes a delayed request right away. The waiting coroutine is not stopped and saves again
    // when its delay ends.
    if (_savePending && !_disposed) Save();
}

void NewSaveManager::Load() {
    // With no file yet, the current state is saved first, before the saveables read their keys
    // back from the store.
    if (!Engine::SaveStore::FileExists(_settings)) Save();
    std::vector<ISaveable*> live;
    for (auto& [s, life] : _saveables)
        if (!life.IsSet() || life.GetObject()) live.push_back(s);
    for (ISaveable* s : live) s->LoadData();
}

void NewSaveManager::Dispose() {
    _disposed = true;
    SaveEventBus::Unsubscribe(SaveEventType::Immediately, {this, &NewSaveManager::Save});
    SaveEventBus::Unsubscribe(SaveEventType::Delayed, {this, &NewSaveManager::SaveGameDataDelayed});
    _lifetime.reset();
}

}  // namespace CoreTemplate::Scripts::Core::Saves
