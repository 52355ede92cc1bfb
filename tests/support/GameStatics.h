#pragma once
// Process-wide state of the game that outlives an engine (event buses, the service registry,
// cached settings) and a fresh data folder per test, for suites that boot core or game code.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/events/EventBuses.h"
#include "core/services/ServiceLocator.h"
#include "core/settings/Prefs.h"

namespace Slurp::Test {

inline void ClearCoreStatics() {
    using namespace Scripts::Events;
    LevelEventBus::Clear();
    TargetEventBus::Clear();
    CurrencyEventBus::Clear();
    BoosterEventBus::Clear();
    PrefsEventBus::Clear();
    SaveEventBus::Clear();
    SkinEventBus::Clear();
    Scripts::Core::ServiceLocator::Reset();
    Scripts::Core::Prefs::ForgetCachedSwitches();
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
    TestDataFolders() : _root((std::filesystem::temp_directory_path() / ("slurp-tests-" + std::to_string(getpid()))).string()) {}
    std::string _root;
    int _next = 0;
};

}  // namespace Slurp::Test
