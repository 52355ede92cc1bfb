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
#include "support/TestEngine.h"

namespace Slurp::Test {

inline void ClearCoreStatics() {
    using namespace CoreTemplate::Scripts::Events;
    LevelEventBus::Clear();
    TargetEventBus::Clear();
    CurrencyEventBus::Clear();
    PrefsEventBus::Clear();
    SaveEventBus::Clear();
    CoreTemplate::Scripts::Core::ServiceLocator::Reset();
    CoreTemplate::Scripts::Core::Prefs::ForgetCachedSwitches();
}

// Every test gets its own empty data folder (saves, preferences) under one per-process root,
// removed when the test program ends. The engine resolves the folder lazily, per engine.
class TestDataFolders {
public:
    static std::string Fresh() {
        static TestDataFolders root;
        std::string dir = root._root + "/t" + std::to_string(root._next++);
        std::filesystem::create_directories(dir);
        setenv("XDG_DATA_HOME", dir.c_str(), 1);
        return dir + "/Slurp";
    }
    ~TestDataFolders() {
        std::error_code ec;
        std::filesystem::remove_all(_root, ec);
    }

private:
    TestDataFolders()
        : _root((std::filesystem::temp_directory_path() / ("slurp-core-tests-" + std::to_string(getpid()))).string()) {}
    std::string _root;
    int _next = 0;
};

inline size_t TotalBusListeners() {
    using namespace CoreTemplate::Scripts::Events;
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
class CountingService : public CoreTemplate::Scripts::Core::IService {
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

}  // namespace Slurp::Test
