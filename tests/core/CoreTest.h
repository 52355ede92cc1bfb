#pragma once
// Fixture for the application core: a fresh engine per test, with the process-wide state of
// the core (buses, registry) emptied before and after, and recording doubles.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/events/EventBuses.h"
#include "core/services/IService.h"
#include "core/services/ServiceLocator.h"
#include "core/settings/Prefs.h"
#include "support/GameStatics.h"
#include "support/TestEngine.h"

namespace Slurp::Test {

inline size_t TotalBusListeners() {
    using namespace Scripts::Events;
    return LevelEventBus::ListenerCount() + TargetEventBus::ListenerCount() + CurrencyEventBus::ListenerCount() +
           PrefsEventBus::ListenerCount() + SaveEventBus::ListenerCount();
}

class CoreTest : public EngineTest {
protected:
    CoreTest() : dataFolder(TestDataFolders::Fresh()) { ClearCoreStatics(); }
    ~CoreTest() override { ClearCoreStatics(); }
    std::string dataFolder;  // where this test's save.json and prefs.json go
};

// A service that counts its disposals into a shared journal.
class CountingService : public Scripts::Core::IService {
public:
    explicit CountingService(std::vector<std::string>* journal = nullptr, std::string name = "service")
        : _journal(journal), _name(std::move(name)) {}
    void Dispose() override {
        ++disposals;
        if (_journal) _journal->push_back("dispose " + _name);
    }
    int disposals = 0;

private:
    std::vector<std::string>* _journal;
    std::string _name;
};

// A game-level service for the initializer's hook (a suite registers it with
// CustomInitializer::AddGameService): counts its live instances and disposals.
class GameLevelService : public Scripts::Core::IService {
public:
    GameLevelService() { ++alive; }
    ~GameLevelService() override { --alive; }
    void Dispose() override { ++disposals; }
    static inline int alive = 0;
    static inline int disposals = 0;
};

}  // namespace Slurp::Test
