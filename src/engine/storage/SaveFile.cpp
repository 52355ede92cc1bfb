/*
 * Converts between the text of a store file and its table of typed entries, and checks that table
 * on the way in. A file is one JSON object with a format name, a version and the entries, each a
 * type name paired with a value. Parse accepts a file as a whole or not at all, so callers can
 * read an entry's type and value without checking again.
 */
#include "engine/storage/internal/SaveFile.h"

#include "engine/internal/JsonFields.h"

namespace Engine {

bool SaveFile::ValidEntry(const Json& entry, std::string& why) {
    if (!entry.is_object() || entry.size() != 2 || !entry.contains("type") || !entry.contains("value") ||
        !entry["type"].is_string()) {
        why = "an entry is not {\"type\", \"value\"}";
        return false;
    }
    const std::string type = entry["type"].get<std::string>();
    const Json& v = entry["value"];
    // Compared as doubles, which hold 32-bit limits exactly, so a huge integer cannot wrap into
    // range: 2147483647 passes, 2147483648 fails. A type name not listed here fails too.
    bool ok = (type == "int" && (v.is_number_integer() || v.is_number_unsigned()) && v.get<double>() >= -2147483648.0 &&
               v.get<double>() <= 2147483647.0) ||
              (type == "float" && v.is_number()) || (type == "bool" && v.is_boolean()) || (type == "string" && v.is_string()) ||
              (type == "record" && v.is_object());
    if (!ok) why = "an entry of type \"" + type + "\" holds " + JsonKind(v);
    return ok;
}

bool SaveFile::Parse(const std::string& text, const std::string& format, Json& entries, std::string& why) {
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::parse_error& e) {
        why = "not JSON (" + JsonLineColumn(text, e.byte) + ")";
        return false;
    } catch (const Json::exception& e) {  // e.g. a number too large for a double
        why = std::string("not readable JSON (") + e.what() + ")";
        return false;
    }
    if (!doc.is_object() || !doc.contains("format") || doc["format"] != format) {
        why = "not a \"" + format + "\" file";
        return false;
    }
    // The integer check comes before get(), which would throw on a string, outside the try block
    // above.
    if (!doc.contains("version") || !doc["version"].is_number_integer() || doc["version"].get<int64_t>() != Version) {
        why = "unsupported version " + (doc.contains("version") ? JsonShort(doc["version"]) : std::string("(none)"));
        return false;
    }
    if (!doc.contains("entries") || !doc["entries"].is_object()) {
        why = "no \"entries\" object";
        return false;
    }
    for (auto& [key, entry] : doc["entries"].items())
        if (!ValidEntry(entry, why)) {
            why = "key \"" + key + "\": " + why;
            return false;
        }
    // Reached after all checks, so on failure the caller's `entries` is unchanged.
    entries = std::move(doc["entries"]);
    return true;
}

std::string SaveFile::Serialize(const Json& entries, const std::string& format) {
    Json doc = Json::object();
    doc["format"] = format;
    doc["version"] = Version;
    doc["entries"] = entries;
    // Text from game code may hold invalid UTF-8: it is replaced rather than failing the save.
    return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// Builds the two members ValidEntry demands but does not check that they match; a wrong pair would
// make Parse refuse the whole file later.
SaveFile::Json SaveFile::Entry(const char* type, Json value) {
    Json e = Json::object();
    e["type"] = type;
    e["value"] = std::move(value);
    return e;
}

}  // namespace Engine
