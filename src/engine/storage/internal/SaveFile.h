#pragma once
// The on-disk form of the save store and the preference store (engine-internal):
//   { "format": "slurp-save", "version": 1,
//     "entries": { "level": { "type": "int", "value": 3 },
//                  "playerSaveData": { "type": "record", "value": { "money": 10, ... } } } }
// Types: "int", "float", "bool", "string", "record". Anything else (not JSON, another
// format, a newer version, a malformed entry) is a foreign file and is never overwritten.
#include <string>

#include <nlohmann/json.hpp>

namespace Engine {

class SaveFile {
public:
    using Json = nlohmann::ordered_json;
    static constexpr int Version = 1;

    // Checks and parses `text` of a file in `format` ("slurp-save", "slurp-prefs"); false with
    // the reason when it is not one of ours. `entries` receives the entries object.
    static bool Parse(const std::string& text, const std::string& format, Json& entries, std::string& why);
    static std::string Serialize(const Json& entries, const std::string& format);
    // Whether an entry has a known type and a value of that type.
    static bool ValidEntry(const Json& entry, std::string& why);
    static Json Entry(const char* type, Json value);
};

}  // namespace Engine
