/*
 * Copies the fields of one object to another by walking the same field list twice. The first walk,
 * over the original, writes each value to a tape; the second, over the copy, reads the tape back
 * in the same order. Entries are matched by position and kind, not by name, so both walks must
 * visit the same kinds in the same sequence. At the first mismatch the second walk stops taking
 * values and remembers the field's name for the caller.
 */
#include "engine/core/Fields.h"

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "engine/core/Asset.h"

namespace Engine {
namespace detail {
namespace {

// One visited field of the original, by value: VisitFields may hand a field over in a
// temporary (a converted mask, an enum, an asset), so nothing on the tape points into it.
enum class Kind : uint8_t {
    Bool,
    Int,
    Float,
    Double,
    String,
    Vec2,
    Vec3,
    Vec4,
    Quat,
    Colour,
    Enum,
    Ref,
    Asset,
    List,
    EndList,
    Struct,
    EndStruct
};

// Small values sit in `value` as raw bytes; strings, references and assets, which cannot be copied
// as bytes, live in the tape's own vectors and are found through `number`. `value` is left unset
// for kinds that don't use it, so read it only after checking `kind`.
struct Entry {
    Kind kind;
    int64_t number = 0;                   // an enum value, a list size, or the index into the tape's strings, refs or assets
    alignas(16) unsigned char value[16];  // bool, int, float, double and the vector types
};

struct Tape {
    std::vector<Entry> entries;
    std::vector<std::string> strings;
    std::vector<RefBase> refs;
    std::vector<std::shared_ptr<Asset>> assets;
    bool busy = false;
    // Clearing a vector keeps its capacity, so a reused tape need not allocate again for copies of
    // similar size. It also lets go of the asset handles still on the tape.
    void Clear() {
        entries.clear();
        strings.clear();
        refs.clear();
        assets.clear();
    }
};

class Recorder final : public FieldVisitor {
public:
    explicit Recorder(Tape& t) : _t(t) {}
    void Visit(const char*, bool& v) override { Put(Kind::Bool, v); }
    void Visit(const char*, int& v) override { Put(Kind::Int, v); }
    void Visit(const char*, float& v) override { Put(Kind::Float, v); }
    void Visit(const char*, double& v) override { Put(Kind::Double, v); }
    void Visit(const char*, std::string& v) override {
        // The size before the push is the index the new string will get: 0 for the first, 1 for
        // the second. Marking after the push would be off by one. References and assets work the
        // same way.
        Mark(Kind::String, static_cast<int64_t>(_t.strings.size()));
        _t.strings.push_back(v);
    }
    void Visit(const char*, Vector2& v) override { Put(Kind::Vec2, v); }
    void Visit(const char*, Vector3& v) override { Put(Kind::Vec3, v); }
    void Visit(const char*, Vector4& v) override { Put(Kind::Vec4, v); }
    void Visit(const char*, Quaternion& v) override { Put(Kind::Quat, v); }
    void Visit(const char*, Color& v) override { Put(Kind::Colour, v); }
    void VisitEnum(const char*, int& v, const EnumInfo*) override { Mark(Kind::Enum, v); }
    void VisitRef(const char*, RefBase& ref, const std::type_info&, bool (*)(Object*)) override {
        Mark(Kind::Ref, static_cast<int64_t>(_t.refs.size()));
        _t.refs.push_back(ref);
    }
    void VisitAsset(const char*, std::shared_ptr<Asset>& asset, const std::type_info&, bool (*)(const Asset*)) override {
        Mark(Kind::Asset, static_cast<int64_t>(_t.assets.size()));
        _t.assets.push_back(asset);
    }
    size_t BeginList(const char*, size_t size) override {
        Mark(Kind::List, static_cast<int64_t>(size));
        // Handing back the size unchanged keeps Field from resizing the original's list.
        return size;
    }
    void EndList() override { Mark(Kind::EndList); }
    bool BeginStruct(const char*) override {
        Mark(Kind::Struct);
        return true;
    }
    void EndStruct() override { Mark(Kind::EndStruct); }

private:
    // The returned reference is good only until the next entry is added, as the vector may then
    // move; Put fills it at once.
    Entry& Mark(Kind k, int64_t n = 0) {
        Entry& e = _t.entries.emplace_back();
        e.kind = k;
        e.number = n;
        return e;
    }
    template <class V>
    void Put(Kind k, const V& v) {
        // Checked at compile time: a new value type must be copyable as bytes and fit the 16 bytes
        // of an entry, or go in a vector of its own as strings do.
        static_assert(std::is_trivially_copyable_v<V> && sizeof(V) <= sizeof(Entry::value));
        std::memcpy(Mark(k).value, &v, sizeof(V));
    }
    Tape& _t;
};

class Player final : public FieldVisitor {
public:
    Player(Tape& t, const RefRemap* remap) : _t(t), _remap(remap) {}  // moves the values off the tape
    bool Parted() const { return _parted; }
    const std::string& PartedAt() const { return _partedAt; }

    void Visit(const char* n, bool& v) override { Take(n, Kind::Bool, v); }
    void Visit(const char* n, int& v) override { Take(n, Kind::Int, v); }
    void Visit(const char* n, float& v) override { Take(n, Kind::Float, v); }
    void Visit(const char* n, double& v) override { Take(n, Kind::Double, v); }
    void Visit(const char* n, std::string& v) override {
        // Moving is fine because `_next` only goes forward, so each tape slot is read at most
        // once.
        if (const Entry* e = Next(n, Kind::String)) v = std::move(_t.strings[static_cast<size_t>(e->number)]);
    }
    void Visit(const char* n, Vector2& v) override { Take(n, Kind::Vec2, v); }
    void Visit(const char* n, Vector3& v) override { Take(n, Kind::Vec3, v); }
    void Visit(const char* n, Vector4& v) override { Take(n, Kind::Vec4, v); }
    void Visit(const char* n, Quaternion& v) override { Take(n, Kind::Quat, v); }
    void Visit(const char* n, Color& v) override { Take(n, Kind::Colour, v); }
    void VisitEnum(const char* n, int& v, const EnumInfo*) override {
        if (const Entry* e = Next(n, Kind::Enum)) v = static_cast<int>(e->number);
    }
    void VisitRef(const char* n, RefBase& ref, const std::type_info&, bool (*)(Object*)) override {
        const Entry* e = Next(n, Kind::Ref);
        if (!e) return;
        ref = std::move(_t.refs[static_cast<size_t>(e->number)]);
        // The reference first takes the original's target. It is redirected only if there is a
        // remap and that returns a copy; a null from `map` means the target lies outside the
        // copied tree, and the reference stays as it was.
        if (Object* target = _remap ? ref.GetObject() : nullptr)
            if (Object* copy = _remap->map(_remap->ctx, target)) ref.SetObject(copy);
    }
    void VisitAsset(const char* n, std::shared_ptr<Asset>& asset, const std::type_info&, bool (*)(const Asset*)) override {
        if (const Entry* e = Next(n, Kind::Asset)) asset = std::move(_t.assets[static_cast<size_t>(e->number)]);
    }
    size_t BeginList(const char* n, size_t size) override {
        const Entry* e = Next(n, Kind::List);
        // Field resizes the copy's list to the number returned: with 3 recorded and an empty list
        // in the copy, it grows to 3 and three elements are then read. Once the walks have parted,
        // the list's own size goes back and its length stays.
        return e ? static_cast<size_t>(e->number) : size;
    }
    void EndList() override { Next("(end of list)", Kind::EndList); }
    // False after a mismatch makes Field skip the struct's fields and its EndStruct.
    bool BeginStruct(const char* n) override { return Next(n, Kind::Struct) != nullptr; }
    void EndStruct() override { Next("(end of struct)", Kind::EndStruct); }

private:
    template <class V>
    void Take(const char* n, Kind k, V& v) {
        if (const Entry* e = Next(n, k)) std::memcpy(&v, e->value, sizeof(V));
    }
    // Gives the next entry if its kind is `k`, and null otherwise or at the end of the tape.
    // Parting is final: later calls return null at once, so no value lands in a wrong field and
    // `_partedAt` keeps the first mismatch. For example, a tape of Int, Float read as Int, Bool
    // copies the first field and parts at the second.
    const Entry* Next(const char* name, Kind k) {
        if (_parted) return nullptr;
        if (_next < _t.entries.size() && _t.entries[_next].kind == k) return &_t.entries[_next++];
        _parted = true;
        _partedAt = name ? name : "(list element)";
        return nullptr;
    }
    Tape& _t;
    const RefRemap* _remap;
    std::string _partedAt;
    size_t _next = 0;
    bool _parted = false;
};

}  // namespace

bool CopyFieldWalks(void* from, void* to, void (*visit)(void*, FieldVisitor&), const RefRemap* remap, std::string* partedAt) {
    // One tape reused across copies (a copy never starts another), a local one if it ever does.
    static Tape shared;
    Tape local;
    // `busy` is still set if this call came from within another copy's walk; clearing the shared
    // tape then would wipe the entries the outer copy has yet to read.
    Tape& tape = shared.busy ? local : shared;
    tape.busy = true;
    tape.Clear();
    Recorder rec(tape);
    visit(from, rec);
    Player play(tape, remap);
    // Must follow the complete walk over `from`: the player holds pointers into the entries, which
    // no longer grow by now.
    visit(to, play);
    bool ok = !play.Parted();
    if (!ok && partedAt) *partedAt = play.PartedAt();
    // Clearing here as well as at the start keeps the static tape from holding assets alive
    // between copies.
    tape.Clear();
    tape.busy = false;
    return ok;
}

}  // namespace detail
}  // namespace Engine
