// Feeds arbitrary bytes to the template loader as a template file, then copies what it built
// (Instantiate remaps the references the loader resolved). Any crash, sanitizer report or
// leak is a bug; error lines in the log are the expected outcome for most inputs.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace {
Engine::Runtime& TheEngine() {
    static std::unique_ptr<Engine::Runtime> runtime = [] {
        Engine::Log::SetConsoleEnabled(false);
        Engine::RuntimeSettings s;
        s.headless = true;
        s.dataPath = "/tmp/slurp-fuzz-data";
        return std::make_unique<Engine::Runtime>(s);
    }();
    return *runtime;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine::Runtime& rt = TheEngine();
    std::string text(reinterpret_cast<const char*>(data), size);
    auto tpl = Engine::Template::FromJson(text, "Fuzz/Input", "Fuzz/Input.json");
    if (tpl && tpl->Root()) {
        Engine::GameObject* copy = Engine::Instantiate(tpl->Root());
        if (copy) Engine::Object::DestroyImmediate(copy);
    }
    tpl.reset();
    rt.StepFrames(1, 0.0f);  // deferred destruction of anything the components asked for
    return 0;
}
