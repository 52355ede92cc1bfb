/*
 * Moves object fields to and from JSON through visitor calls that name each field. The reader
 * keeps a stack of frames, one per open object or list; Next finds the value for a visit in the
 * top frame and builds its path, and the visit then checks and converts it. A missing or bad value
 * leaves the field as it was, and Fail counts and reports the bad ones. The writer keeps a
 * matching stack of pointers into the document it grows, and Slot picks where the next value goes.
 * Begin and End calls must pair up, since each visit works on the top of the stack.
 */
#include "engine/internal/JsonFields.h"

#include <cstdio>

#include <algorithm>
#include <cmath>
#include <limits>
#include <locale>
#include <optional>
#include <sstream>

#include "engine/assets/Resources.h"
#include "engine/core/Asset.h"

namespace Engine {

using nlohmann::json;
using nlohmann::ordered_json;

std::string JsonLineColumn(const std::string& text, size_t byteOffset) {
    size_t line = 1, column = 1;
    size_t end = std::min(byteOffset, text.size());
    // nlohmann reports the offset one past the offending byte.
    if (end > 0) --end;
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// ---- reader ------------------------------------------------------------------------------

namespace {
// The whole number that `text` spells in decimal ("500", " -3 ", "500.0", "5e2"), if it fits an
// int; nothing for anything else (words, hexadecimal, fractions, out of range).
std::optional<int> WholeNumberInText(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::nullopt;
    const size_t last = text.find_last_not_of(" \t");
    const std::string body = text.substr(first, last - first + 1);
    // Only characters of a decimal number get through, which turns away "0x1F", "inf" and "nan"
    // before the stream sees them.
    if (body.find_first_not_of("0123456789+-.eE") != std::string::npos) return std::nullopt;
    std::istringstream in(body);
    // The classic locale fixes '.' as the decimal point, whatever the global locale is.
    in.imbue(std::locale::classic());
    double d = 0;
    in >> d;
    // Something left after the number, as in "5-3", refuses the whole text instead of reading just
    // the 5.
    if (in.fail() || in.peek() != std::char_traits<char>::eof()) return std::nullopt;
    // The range is checked before the cast, because converting a double outside the int range is
    // undefined. "5e2" passes as 500; "1.5" fails the floor test.
    if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(d);
}
}  // namespace

// The root frame points at the caller's object rather than copying it, so that object must outlive
// the reader.
JsonFieldReader::JsonFieldReader(const json& object, const JsonReadOptions& options) : _opt(options) {
    _stack.push_back({&object, false, 0, "", {}});
}

void JsonFieldReader::Fail(const std::string& path, const std::string& message) {
    ++_errors;
    if (_opt.error) _opt.error("field \"" + path + "\": " + message);
}

// Lets a caller report its own objection to a field of the open frame, with the same kind of path
// as the reader's own errors. It doesn't consume a value or move the list position.
void JsonFieldReader::Refuse(const char* name, const std::string& why) {
    const Frame& f = _stack.back();
    const std::string key = name ? name : "";
    Fail(f.path.empty() ? key : f.path + "." + key, why);
}

// Seven significant digits hide the noise of a float widened to double: 0.1f, about 0.10000000149,
// prints as "0.1".
std::string AuthoredNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", value);
    return text;
}

// Finds the value for the next visit, or null when there is none, and sets its path either way. In
// a list the name is ignored and the position decides, giving paths like "items[2]"; in an object
// the key is looked up. Visits call it before testing the read options, so list positions and used
// keys stay in step even when nothing is read.
const json* JsonFieldReader::Next(const char* name, std::string& path) {
    Frame& f = _stack.back();
    if (f.list) {
        path = f.path + "[" + std::to_string(f.next) + "]";
        // The position advances even past the end or with no list node, so paths in later messages
        // still name the right element.
        size_t i = f.next++;
        if (!f.node || i >= f.node->size()) return nullptr;
        return &(*f.node)[i];
    }
    std::string key = name ? name : "";
    path = f.path.empty() ? key : f.path + "." + key;
    if (!f.node || !f.node->is_object()) return nullptr;
    auto it = f.node->find(key);
    if (it == f.node->end()) return nullptr;
    // Marks the key as known for ReportUnknown, even if its value is later refused.
    f.used.push_back(key);
    return &*it;
}

// Reports the keys of an object that no visit asked for, which is how a misspelt field name shows
// up. It must run after the object's last visit. A reader that doesn't read values stays silent
// here.
void JsonFieldReader::ReportUnknown(const Frame& f, const std::vector<std::string>& ignore) {
    if (!_opt.reportUnknown || !_opt.readValues || !f.node || !f.node->is_object()) return;
    for (auto it = f.node->begin(); it != f.node->end(); ++it) {
        const std::string& key = it.key();
        if (std::find(f.used.begin(), f.used.end(), key) != f.used.end()) continue;
        if (std::find(ignore.begin(), ignore.end(), key) != ignore.end()) continue;
        Fail(f.path.empty() ? key : f.path + "." + key, "unknown field");
    }
}

// Checks the root object, which has no EndStruct of its own. The ignore list applies to root keys
// only, as EndStruct passes an empty one.
void JsonFieldReader::Finish(const std::vector<std::string>& ignore) {
    if (!_stack.empty()) ReportUnknown(_stack.front(), ignore);
}

void JsonFieldReader::Visit(const char* name, bool& v) {
    std::string path;
    const json* j = Next(name, path);
    if (!j || !_opt.readValues) return;
    if (j->is_boolean()) v = j->get<bool>();
    else Fail(path, "expected a boolean, found " + JsonKind(*j));
}

void JsonFieldReader::Visit(const char* name, int& v) {
    std::string path;
    const json* j = Next(name, path);
    if (!j || !_opt.readValues) return;
    // Both int limits are exact in a double, so the range test has no rounding at its edges.
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    if (j->is_number_integer() || j->is_number_unsigned() || j->is_number_float()) {
        double d = j->get<double>();
        // A float without a fraction counts as an integer: 3.0 is read as 3, while 2.5 and
        // 3000000000 are refused.
        if (d == std::floor(d) && d >= lo && d <= hi) {
            v = j->is_number_float() ? static_cast<int>(d) : static_cast<int>(j->get<int64_t>());
            return;
        }
        Fail(path, "expected a 32-bit integer, found " + JsonShort(*j));
        return;
    }
    // Text is accepted only when the options ask for it, and with a warning; text that isn't a
    // whole number falls through to the type error below.
    if (j->is_string() && _opt.wholeNumbersFromText) {
        const std::string& text = j->get_ref<const std::string&>();
        if (std::optional<int> n = WholeNumberInText(text)) {
            v = *n;
            if (_opt.warning) _opt.warning("field \"" + path + "\": the text \"" + text + "\" is read as the number " + std::to_string(*n));
            return;
        }
    }
    Fail(path, "expected an integer, found " + JsonKind(*j));
}

namespace {
// A number that fits a float; anything else (beyond the float range) would become inf and then
// NaN in whatever it feeds, so it is refused.
bool FitsFloat(double d) { return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max(); }
}  // namespace

// Shared by the float and double visits, which differ in their limit: 1e39 is refused for a float
// but fits a double. Returns false both for an absent value, without an error, and for a refused
// one, and leaves out unchanged in either case.
bool JsonFieldReader::ReadNumber(const char* name, double limit, double& out) {
    std::string path;
    const json* j = Next(name, path);
    if (!j || !_opt.readValues) return false;
    if (!j->is_number()) {
        Fail(path, "expected a number, found " + JsonKind(*j));
        return false;
    }
    double d = j->get<double>();
    if (!std::isfinite(d) || std::fabs(d) > limit) {
        Fail(path, "the number " + JsonShort(*j) + " is out of range");
        return false;
    }
    out = d;
    return true;
}

void JsonFieldReader::Visit(const char* name, float& v) {
    double d = 0;
    // The limit was checked on the double, so this narrowing can't overflow to infinity.
    if (ReadNumber(name, std::numeric_limits<float>::max(), d)) v = static_cast<float>(d);
}

void JsonFieldReader::Visit(const char* name, double& v) { ReadNumber(name, std::numeric_limits<double>::max(), v); }

void JsonFieldReader::Visit(const char* name, std::string& v) {
    std::string path;
    const json* j = Next(name, path);
    if (!j || !_opt.readValues) return;
    if (j->is_string()) v = j->get<std::string>();
    else Fail(path, "expected a string, found " + JsonKind(*j));
}

// Reads count components, at most four, from an array of exactly that length or from an object
// keyed by axis. The work is done on a local copy, so an error halfway leaves out untouched.
template <class V>
bool JsonFieldReader::ReadNumbers(const json& j, V& out, int count, const std::string& path) {
    static const char* axes[] = {"x", "y", "z", "w"};
    float values[4] = {0, 0, 0, 0};
    // Starting from the current values lets an object name only some axes: {"y": 2} read over (1,
    // 5, 3) gives (1, 2, 3).
    for (int i = 0; i < count; ++i) values[i] = out[i];
    if (j.is_array() && static_cast<int>(j.size()) == count) {
        for (int i = 0; i < count; ++i) {
            if (!j[i].is_number()) {
                Fail(path,
                     "expected " + std::to_string(count) + " numbers, element " + std::to_string(i) + " is " + JsonKind(j[i]));
                return false;
            }
            if (!FitsFloat(j[i].get<double>())) {
                Fail(path, "element " + std::to_string(i) + " (" + JsonShort(j[i]) + ") is out of range");
                return false;
            }
            values[i] = j[i].get<float>();
        }
    } else if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            // The search stops at count, so "z" is an unexpected component for a two-part vector.
            auto* axis = std::find_if(axes, axes + count, [&](const char* a) { return it.key() == a; });
            if (axis == axes + count || !it->is_number()) {
                Fail(path, "unexpected component \"" + it.key() + "\"");
                return false;
            }
            if (!FitsFloat(it->get<double>())) {
                Fail(path, "component \"" + it.key() + "\" (" + JsonShort(*it) + ") is out of range");
                return false;
            }
            values[axis - axes] = it->get<float>();
        }
    } else {
        Fail(path, "expected an array of " + std::to_string(count) + " numbers, found " + JsonKind(j) +
                       (j.is_array() ? " of " + std::to_string(j.size()) : ""));
        return false;
    }
    for (int i = 0; i < count; ++i) out[i] = values[i];
    return true;
}

void JsonFieldReader::Visit(const char* name, Vector2& v) {
    std::string path;
    if (const json* j = Next(name, path); j && _opt.readValues) ReadNumbers(*j, v, 2, path);
}
void JsonFieldReader::Visit(const char* name, Vector3& v) {
    std::string path;
    if (const json* j = Next(name, path); j && _opt.readValues) ReadNumbers(*j, v, 3, path);
}
void JsonFieldReader::Visit(const char* name, Vector4& v) {
    std::string path;
    if (const json* j = Next(name, path); j && _opt.readValues) ReadNumbers(*j, v, 4, path);
}

void JsonFieldReader::Visit(const char* name, Quaternion& v) {
    std::string path;
    const json* j = Next(name, path);
    if (!j || !_opt.readValues) return;
    // Three numbers are Euler degrees; four are x, y, z, w.
    if (j->is_array() && j->size() == 3) {
        Vector3 e{0};
        if (ReadNumbers(*j, e, 3, path)) v = Quat::Euler(e);
        return;
    }
    // An object such as {"w": 1} keeps the other current components, and the result is normalized
    // afterwards.
    Vector4 q{v.x, v.y, v.z, v.w};
    if (!ReadNumbers(*j, q, 4, path)) return;
    // The constructor takes w first, whereas the file order is x, y, z, w.
    Quaternion r(q.w, q.x, q.y, q.z);
    float len = glm::length(r);
    // Written as a negated comparison so that a NaN length fails too. Dividing by a length near
    // zero would put infinities or NaN in the rotation.
    if (!(len > 1e-6f) || !std::isfinite(len)) {
        Fail(path, "quaternion of zero length");
        return;
    }
    // Authored values needn't be unit length: [0, 0, 0, 2] becomes [0, 0, 0, 1].
    v = r / len;
}

void JsonFieldReader::Visit(const char* name, Color& v) {
    std::string path;
    const json* j = Next(name, path);
    if (!j || !_opt.readValues) return;
    if (j->is_string()) {
        Color c;
        if (Color::TryParseHtml(j->get<std::string>().c_str(), c)) v = c;
        else Fail(path, "\"" + j->get<std::string>() + "\" is not a colour (#RRGGBB or #RRGGBBAA)");
        return;
    }
    if (j->is_array() && j->size() == 3) {
        Vector3 rgb{v.r, v.g, v.b};
        // Three numbers make the colour opaque; the alpha it had before is not kept.
        if (ReadNumbers(*j, rgb, 3, path)) v = Color(rgb.x, rgb.y, rgb.z, 1.0f);
        return;
    }
    Vector4 rgba = v.ToVec4();
    if (j->is_array() && j->size() == 4) {
        if (ReadNumbers(*j, rgba, 4, path)) v = Color::FromVec4(rgba);
        return;
    }
    Fail(path, "expected a colour (\"#RRGGBBAA\" or [r, g, b, a]), found " + JsonKind(*j));
}

// Accepts a value's name, matched exactly, or its number. Without an info table any number in the
// int range passes, but no name can match.
void JsonFieldReader::VisitEnum(const char* name, int& v, const EnumInfo* info) {
    std::string path;
    const json* j = Next(name, path);
    if (!j || !_opt.readValues) return;
    if (j->is_string()) {
        std::string text = j->get<std::string>();
        for (int i = 0; info && i < info->count; ++i)
            if (text == info->names[i]) {
                v = info->values[i];
                return;
            }
        Fail(path, "unknown value \"" + text + "\"");
        return;
    }
    if (j->is_number_integer() || j->is_number_unsigned()) {
        // Kept in 64 bits until it has been matched and range-checked, so a large number can't
        // wrap round to a valid value.
        int64_t n = j->get<int64_t>();
        bool known = !info;
        for (int i = 0; info && i < info->count; ++i) known |= info->values[i] == n;
        if (known && n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) v = static_cast<int>(n);
        else Fail(path, "no value " + std::to_string(n));
        return;
    }
    Fail(path, "expected a value name or number, found " + JsonKind(*j));
}

// References have their own switch, readRefs, so a reader can fill plain values and leave the
// references to another one. The resolver turns the JSON into an object or explains in why what
// failed; an explicit null clears the reference.
void JsonFieldReader::VisitRef(const char* name, RefBase& ref, const std::type_info& target, bool (*accepts)(Object*)) {
    std::string path;
    const json* j = Next(name, path);
    if (!j || !_opt.readRefs) {
        // With no resolver, a reader of values alone still reports a non-null reference, which
        // would otherwise be skipped silently.
        if (j && _opt.readValues && !_opt.resolveRef && !j->is_null()) Fail(path, "references are not allowed here");
        return;
    }
    if (j->is_null()) {
        ref.SetObject(nullptr);
        return;
    }
    if (!_opt.resolveRef) {
        Fail(path, "references are not allowed here");
        return;
    }
    std::string why;
    Object* o = _opt.resolveRef(*j, target, accepts, why);
    if (o) ref.SetObject(o);
    else Fail(path, why);
}

// A string is a resource path, and null clears the field. The loadAsset option, when set, replaces
// the resource store entirely, so it must apply the type check itself.
void JsonFieldReader::VisitAsset(const char* name, std::shared_ptr<Asset>& asset, const std::type_info& type,
                                 bool (*accepts)(const Asset*)) {
    std::string path;
    const json* j = Next(name, path);
    if (!j || !_opt.readValues) return;
    if (j->is_null()) {
        asset.reset();
        return;
    }
    if (!j->is_string()) {
        Fail(path, "expected a resource path, found " + JsonKind(*j));
        return;
    }
    std::string resource = j->get<std::string>();
    std::string why;
    std::shared_ptr<Asset> loaded =
        _opt.loadAsset ? _opt.loadAsset(resource, type, accepts, why) : Resources::LoadAsset(resource, type, accepts, &why);
    if (loaded) asset = std::move(loaded);
    else Fail(path, why.empty() ? "asset \"" + resource + "\" not found" : why);
}

// Returns the number of elements to visit: the array's length, or the caller's current size when
// the field is missing or not an array. In that second case the frame has no node, so the element
// visits find nothing and the current elements stay as they are.
size_t JsonFieldReader::BeginList(const char* name, size_t size) {
    std::string path;
    const json* j = Next(name, path);
    if (j && !j->is_array()) {
        if (_opt.readValues) Fail(path, "expected an array, found " + JsonKind(*j));
        j = nullptr;
    }
    // Pushed even without an array, so EndList must follow every BeginList.
    _stack.push_back({j, true, 0, path, {}});
    return j ? j->size() : size;
}

void JsonFieldReader::EndList() { _stack.pop_back(); }

// False means no frame was pushed: the caller must skip both the struct's fields and EndStruct.
bool JsonFieldReader::BeginStruct(const char* name) {
    std::string path;
    const json* j = Next(name, path);
    if (!j) return false;
    if (!j->is_object()) {
        if (_opt.readValues) Fail(path, "expected an object, found " + JsonKind(*j));
        return false;
    }
    _stack.push_back({j, false, 0, path, {}});
    return true;
}

void JsonFieldReader::EndStruct() {
    ReportUnknown(_stack.back(), {});
    _stack.pop_back();
}

// ---- writer ------------------------------------------------------------------------------

JsonFieldWriter::JsonFieldWriter() : _root(ordered_json::object()) { _stack.push_back(&_root); }

// Gives the place for the next value: a new element when the open container is an array, otherwise
// the member of that name. Objects keep insertion order, so fields come out in the order they are
// visited.
ordered_json& JsonFieldWriter::Slot(const char* name) {
    ordered_json& top = *_stack.back();
    if (top.is_array()) {
        top.push_back(nullptr);
        return top.back();
    }
    return top[name ? name : ""];
}

// The first name with this value is written, so of two names for one value the earlier wins. A
// value without a name goes out as its number.
void JsonFieldWriter::VisitEnum(const char* name, int& v, const EnumInfo* info) {
    for (int i = 0; info && i < info->count; ++i)
        if (info->values[i] == v) {
            Put(name, std::string(info->names[i]));
            return;
        }
    Put(name, v);
}

// An asset without a path can't be named in a file, so it is written as null, and reading that
// back clears the field.
void JsonFieldWriter::VisitAsset(const char* name, std::shared_ptr<Asset>& asset, const std::type_info&, bool (*)(const Asset*)) {
    if (asset && !asset->Path().empty()) Put(name, asset->Path());
    else Put(name, nullptr);
}

size_t JsonFieldWriter::BeginList(const char* name, size_t size) {
    ordered_json& slot = Slot(name);
    slot = ordered_json::array();
    // The stack points into the parent container. Adding to the parent while this child is open
    // could move its storage, but Slot adds only to the top.
    _stack.push_back(&slot);
    return size;
}

bool JsonFieldWriter::BeginStruct(const char* name) {
    ordered_json& slot = Slot(name);
    slot = ordered_json::object();
    _stack.push_back(&slot);
    return true;
}

}  // namespace Engine
