// Feeds arbitrary bytes to the save store's file reader. Whatever it accepts must survive a
// write and a re-read unchanged, and its records must read into a typed record without
// failing in any way but a reported error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/internal/JsonFields.h"
#include "engine/storage/internal/SaveFile.h"

namespace {
struct Target {
    std::string collectibleName;
    int requiredAmount = 0;
    void VisitFields(Engine::FieldVisitor& v) {
        Engine::Field(v, "collectibleName", collectibleName);
        Engine::Field(v, "requiredAmount", requiredAmount);
    }
};

enum class Skin { First, Second };

// One field of every kind a saved record may hold.
struct Record {
    int money = 0;
    float ratio = 0;
    double exact = 0;
    bool flag = false;
    std::string text;
    Engine::Vector3 where{0};
    Engine::Quaternion turn{1, 0, 0, 0};
    Engine::Color tint;
    Skin skin = Skin::First;
    std::vector<Skin> skins;
    std::vector<Target> targets;
    Target single;
    void VisitFields(Engine::FieldVisitor& v) {
        Engine::Field(v, "money", money);
        Engine::Field(v, "ratio", ratio);
        Engine::Field(v, "exact", exact);
        Engine::Field(v, "flag", flag);
        Engine::Field(v, "text", text);
        Engine::Field(v, "where", where);
        Engine::Field(v, "turn", turn);
        Engine::Field(v, "tint", tint);
        Engine::Field(v, "skin", skin);
        Engine::Field(v, "skins", skins);
        Engine::Field(v, "targets", targets);
        Engine::Field(v, "single", single);
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    Engine::SaveFile::Json entries;
    std::string why;
    if (!Engine::SaveFile::Parse(text, "slurp-save", entries, why)) return 0;

    // Round trip: what we accept, we write back in a form we accept again, unchanged.
    std::string written = Engine::SaveFile::Serialize(entries, "slurp-save");
    Engine::SaveFile::Json again;
    if (!Engine::SaveFile::Parse(written, "slurp-save", again, why) || again != entries) std::abort();

    for (auto& [key, entry] : entries.items()) {
        if (entry["type"] != "record") continue;
        nlohmann::json object = entry["value"];
        Engine::JsonReadOptions opt;
        opt.reportUnknown = false;
        int errors = 0;
        opt.error = [&](const std::string&) { ++errors; };
        Record r;
        Engine::JsonFieldReader reader(object, opt);
        r.VisitFields(reader);
        if (errors != reader.ErrorCount()) std::abort();
        // What was read writes back as a record that reads without errors.
        Engine::JsonFieldWriter writer;
        r.VisitFields(writer);
        nlohmann::json back = writer.Result();
        Engine::JsonFieldReader reread(back, opt);
        Record r2;
        int before = errors;
        r2.VisitFields(reread);
        if (errors != before) std::abort();
    }
    return 0;
}
