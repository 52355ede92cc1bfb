#pragma once
// Authored fields. A component lists its authored fields once, in `VisitFields`, one line each:
//
//     void VisitFields(FieldVisitor& v) override {
//         Base::VisitFields(v);
//         Field(v, "movementSpeed", movementSpeed);
//         Field(v, "mouth", mouth);            // Ref<Transform>: a child path or a template
//     }
//
// The same list serves the template loader (JSON to fields), Instantiate (a copy is a fresh
// object given these fields, then its references are remapped into the copied tree) and any
// other visitor. Everything else a component holds is run-time state: a copy starts it fresh. Supported field types: bool, int, float, double,
// std::string, Vector2/3/4, Quaternion, Color, enums, Ref<T>, asset handles
// (std::shared_ptr<T> with T an Asset), std::vector of any of these, and plain structs that have
// a `void VisitFields(FieldVisitor&)` member.
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {

class Asset;

// Names of an enum's values, for visitors that read or write them by name.
struct EnumInfo {
    const char* const* names = nullptr;  // names[i] is the name of the value values[i]
    const int* values = nullptr;
    int count = 0;
};
// Specialise `EnumTraits<E>::Info()` to let templates name values; otherwise they are integers.
template <class E>
struct EnumTraits {
    static const EnumInfo* Info() { return nullptr; }
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Visit(const char* name, bool& v) = 0;
    virtual void Visit(const char* name, int& v) = 0;
    virtual void Visit(const char* name, float& v) = 0;
    virtual void Visit(const char* name, double& v) = 0;
    virtual void Visit(const char* name, std::string& v) = 0;
    virtual void Visit(const char* name, Vector2& v) = 0;
    virtual void Visit(const char* name, Vector3& v) = 0;
    virtual void Visit(const char* name, Vector4& v) = 0;
    virtual void Visit(const char* name, Quaternion& v) = 0;
    virtual void Visit(const char* name, Color& v) = 0;
    virtual void VisitEnum(const char* name, int& v, const EnumInfo* info) = 0;
    // `target` is the referenced type (GameObject or a component type or interface);
    // `accepts` tells whether an object may be stored (it is of that type).
    virtual void VisitRef(const char* name, RefBase& ref, const std::type_info& target, bool (*accepts)(Object*)) = 0;
    virtual void VisitAsset(const char* name, std::shared_ptr<Asset>& asset, const std::type_info& type,
                            bool (*accepts)(const Asset*)) = 0;
    // Lists: BeginList returns the element count to visit (the visitor may resize); elements are
    // visited with a null name; EndList closes the list.
    virtual size_t BeginList(const char* name, size_t size) = 0;
    virtual void EndList() = 0;
    // Nested structs: return false to skip the struct's fields.
    virtual bool BeginStruct(const char* name) = 0;
    virtual void EndStruct() = 0;

    // Whether this visitor fills fields from authored content (a template, a data asset): only
    // such a reader checks values against their limits (FieldInRange).
    virtual bool ReadsAuthoredValues() const { return false; }
    // Tells the author that the field `name` (of the struct being visited) was refused or
    // mended, `why` saying how; a reader logs it naming the file and the field.
    virtual void Refuse(const char* name, const std::string& why) {
        (void)name;
        (void)why;
    }
};

// A visitor that does nothing; override the kinds you care about.
class NullFieldVisitor : public FieldVisitor {
public:
    void Visit(const char*, bool&) override {}
    void Visit(const char*, int&) override {}
    void Visit(const char*, float&) override {}
    void Visit(const char*, double&) override {}
    void Visit(const char*, std::string&) override {}
    void Visit(const char*, Vector2&) override {}
    void Visit(const char*, Vector3&) override {}
    void Visit(const char*, Vector4&) override {}
    void Visit(const char*, Quaternion&) override {}
    void Visit(const char*, Color&) override {}
    void VisitEnum(const char*, int&, const EnumInfo*) override {}
    void VisitRef(const char*, RefBase&, const std::type_info&, bool (*)(Object*)) override {}
    void VisitAsset(const char*, std::shared_ptr<Asset>&, const std::type_info&, bool (*)(const Asset*)) override {}
    size_t BeginList(const char*, size_t size) override { return size; }
    void EndList() override {}
    bool BeginStruct(const char*) override { return true; }
    void EndStruct() override {}
};

template <class T>
concept HasVisitFields = requires(T& t, FieldVisitor& v) {
    t.VisitFields(v);
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
    using Element = T;
};

template <class T>
void Field(FieldVisitor& v, const char* name, T& value) {
    if constexpr (std::is_enum_v<T>) {
        int tmp = static_cast<int>(value);
        v.VisitEnum(name, tmp, EnumTraits<T>::Info());
        value = static_cast<T>(tmp);
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        v.VisitRef(name, value, typeid(Target), [](Object* o) -> bool {
            if constexpr (std::is_base_of_v<Object, Target> && std::is_final_v<Target>) return typeid(*o) == typeid(Target);
            else return dynamic_cast<Target*>(o) != nullptr;
        });
    } else if constexpr (IsSharedPtr<T>::value) {
        using Element = typename IsSharedPtr<T>::Element;
        static_assert(std::is_base_of_v<Asset, Element>, "shared_ptr fields hold assets");
        std::shared_ptr<Asset> tmp =
            std::static_pointer_cast<Asset>(std::const_pointer_cast<std::remove_const_t<Element>>(value));
        v.VisitAsset(name, tmp, typeid(std::remove_const_t<Element>),
                     [](const Asset* a) -> bool { return dynamic_cast<const std::remove_const_t<Element>*>(a) != nullptr; });
        value = std::static_pointer_cast<std::remove_const_t<Element>>(tmp);
    } else if constexpr (IsVector<T>::value) {
        size_t n = v.BeginList(name, value.size());
        if (n != value.size()) value.resize(n);
        for (auto& e : value) Field(v, nullptr, e);
        v.EndList();
    } else if constexpr (HasVisitFields<T>) {
        if (v.BeginStruct(name)) {
            value.VisitFields(v);
            v.EndStruct();
        }
    } else {
        v.Visit(name, value);
    }
}

// A number as an author would write it ("1e+09", "-3", "0.01"; 7 significant digits).
std::string AuthoredNumber(double value);
template <class T>
std::string AuthoredNumberOf(T value) {
    if constexpr (std::is_integral_v<T>) return std::to_string(value);
    else return AuthoredNumber(static_cast<double>(value));
}

// An authored number that only makes sense within [lo, hi] (a count, a size, a mass, a time):
// read like any field; a value outside (or not a number) is clamped, with one error naming the
// file and the field, so content cannot stop or break the game.
template <class T>
void FieldInRange(FieldVisitor& v, const char* name, T& value, T lo, T hi) {
    static_assert(std::is_arithmetic_v<T>, "a range needs a number");
    Field(v, name, value);
    if (!v.ReadsAuthoredValues() || (value >= lo && value <= hi)) return;
    const T mended = value > hi ? hi : lo;  // not a number: the low end
    v.Refuse(name, "is " + AuthoredNumberOf(value) + ", outside " + AuthoredNumberOf(lo) + ".." + AuthoredNumberOf(hi) +
                       "; using " + AuthoredNumberOf(mended));
    value = mended;
}
// The same for each coordinate of a vector (a collider's size).
inline void FieldInRange(FieldVisitor& v, const char* name, Vector3& value, float lo, float hi) {
    Field(v, name, value);
    if (!v.ReadsAuthoredValues()) return;
    for (int i = 0; i < 3; ++i) {
        if (value[i] >= lo && value[i] <= hi) continue;
        const float mended = value[i] > hi ? hi : lo;
        v.Refuse(name, std::string("has ") + "xyz"[i] + " " + AuthoredNumber(value[i]) + ", outside " + AuthoredNumber(lo) +
                           ".." + AuthoredNumber(hi) + "; using " + AuthoredNumber(mended));
        value[i] = mended;
    }
}

// Where a copied reference points: `map(ctx, target)` returns the copy of `target` within the
// copied tree, or null to keep the reference as the original has it.
struct RefRemap {
    Object* (*map)(const void* ctx, Object* target) = nullptr;
    const void* ctx = nullptr;
};

// Copies the authored fields of `from` into `to`, an object of the same type, in the order
// VisitFields lists them: values and assets are copied, references point where the original's
// do (or where `remap` sends them). Returns false when the two walks part (a field list that
// depends on run-time state), with the field where they did in `partedAt`; the fields before it
// are copied, the rest keep their defaults.
template <class T>
requires HasVisitFields<T>
bool CopyFields(const T& from, T& to, const RefRemap* remap = nullptr, std::string* partedAt = nullptr);

namespace detail {
bool CopyFieldWalks(void* from, void* to, void (*visit)(void*, FieldVisitor&), const RefRemap* remap, std::string* partedAt);
}  // namespace detail

template <class T>
requires HasVisitFields<T>
bool CopyFields(const T& from, T& to, const RefRemap* remap, std::string* partedAt) {
    // The walk over `from` only reads: the visitor it gets stores nothing into the fields.
    auto visit = [](void* o, FieldVisitor& v) { static_cast<T*>(o)->VisitFields(v); };
    return detail::CopyFieldWalks(const_cast<T*>(&from), &to, visit, remap, partedAt);
}

}  // namespace Engine
