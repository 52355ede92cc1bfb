#pragma once
// A fresh engine whose data folder (and, when asked, assets folder) is a new temporary
// folder, removed afterwards. Shared by the asset, storage, service and spline suites.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/Runtime.h"
#include "support/TestEngine.h"

namespace Slurp::Test {

inline std::string MakeTempFolder(const char* tag) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string("slurp-") + tag + "-XXXXXX")).string();
    char* made = mkdtemp(pattern.data());
    return made ? std::string(made) : std::string();
}

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class StoreFixture : public ::testing::Test {
public:
    StoreFixture() : data(MakeTempFolder("data")), assets(MakeTempFolder("assets")) {
        Engine::Log::SetConsoleEnabled(false);
        Start();
    }
    ~StoreFixture() override {
        runtime.reset();
        Engine::Log::SetConsoleEnabled(true);
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
        std::filesystem::remove_all(assets, ec);
    }
    // A new engine run over the same folders (what the next launch of the game sees).
    void Restart() {
        runtime.reset();
        Start();
    }
    void Step(int frames = 1, float seconds = 1.0f / 60.0f) { runtime->StepFrames(frames, seconds); }
    void Asset(const std::string& relative, const std::string& text) {
        WriteText(std::filesystem::path(assets) / relative, text);
    }
    std::string DataFile(const std::string& name) const { return (std::filesystem::path(data) / name).string(); }

    std::string data;
    std::string assets;
    LogCapture log;
    std::unique_ptr<Engine::Runtime> runtime;

private:
    void Start() {
        Engine::RuntimeSettings s;
        s.headless = true;
        s.dataPath = data;
        s.assetsPath = assets;
        runtime = std::make_unique<Engine::Runtime>(s);
    }
};

}  // namespace Slurp::Test
