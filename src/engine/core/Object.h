#pragma once
// Base of every engine object (scene objects and components) and the weak handle `Ref<T>`.
//
// Objects are owned by the engine (a scene owns its objects, an object owns its components).
// Everything else holds a `Ref<T>`: its null test turns true as soon as the object is destroyed,
// and it never dangles, because the small life block it shares with the object outlives both.
// Everything here is main-thread only; the life block's count is deliberately not atomic.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Engine {

class Object;

namespace detail {
struct LifeBlock {
    uint32_t refs = 1;
    bool alive = true;
};

class LifeToken {
public:
    LifeToken() = default;
    explicit LifeToken(LifeBlock* b) : _b(b) {
        if (_b) ++_b->refs;
    }
    LifeToken(const LifeToken& o) : _b(o._b) {
        if (_b) ++_b->refs;
    }
    LifeToken(LifeToken&& o) noexcept : _b(std::exchange(o._b, nullptr)) {}
    LifeToken& operator=(LifeToken o) noexcept {
        std::swap(_b, o._b);
        return *this;
    }
    ~LifeToken() { Release(); }
    bool Alive() const { return _b && _b->alive; }
    LifeBlock* Block() const { return _b; }
    void Reset() {
        Release();
        _b = nullptr;
    }

private:
    void Release() {
        if (_b && --_b->refs == 0) Free(_b);
    }
    // Out of line: inlined, the delete made GCC 12 warn (-Wuse-after-free) about a later
    // token of the same block, which it cannot see is still counted.
    static void Free(LifeBlock* b);
    LifeBlock* _b = nullptr;
};
}  // namespace detail

class Object {
public:
    Object();
    explicit Object(std::string name);
    // A copy is a new object: same name, its own life.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& Name() const { return _name; }
    virtual void SetName(std::string name) { _name = std::move(name); }

    // False once destroyed. (A Destroy() request is carried out at the end of the frame.)
    bool IsAlive() const { return _life->alive; }
    // True from a Destroy() request until the object is gone.
    bool IsDestroyRequested() const { return _destroyRequested; }
    // A unique, increasing number per object created in this process (creation order).
    uint64_t InstanceId() const { return _id; }

    detail::LifeToken LifeRef() const { return detail::LifeToken(_life); }

    // Destroys a scene object or component at the end of the frame (after `delaySeconds` of
    // scaled time when given). Destroying an object twice, or a dead one, does nothing.
    static void Destroy(Object* obj, float delaySeconds = 0.0f);
    // Destroys now. Prefer Destroy() inside engine callbacks.
    static void DestroyImmediate(Object* obj);

protected:
    // Marks the object dead: every Ref to it turns null. Called by the engine just before it is freed.
    void MarkDead() { _life->alive = false; }
    friend class Runtime;
    friend class GameObject;

private:
    std::string _name;
    detail::LifeBlock* _life;
    uint64_t _id;
    bool _destroyRequested = false;
};

// Untyped weak handle; the typed `Ref<T>` below is what code holds.
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(Object* o) : _obj(o), _life(o ? o->LifeRef() : detail::LifeToken()) {}
    Object* GetObject() const { return _life.Alive() ? _obj : nullptr; }
    // The pointer even when dead; for identity comparisons only, never dereference.
    const Object* RawIdentity() const { return _obj; }
    void SetObject(Object* o) {
        _obj = o;
        _life = o ? o->LifeRef() : detail::LifeToken();
    }
    bool IsSet() const { return _obj != nullptr; }

protected:
    Object* _obj = nullptr;
    detail::LifeToken _life;
};

template <class T>
class Ref : public RefBase {
public:
    using element_type = T;
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : RefBase(AsObject(p)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : RefBase(AsObject(static_cast<T*>(o.Get()))) {}

    // Null when the object is gone.
    T* Get() const {
        if constexpr (std::is_base_of_v<Object, T>) return static_cast<T*>(GetObject());
        else return dynamic_cast<T*>(GetObject());
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return _life.Alive(); }
    operator T*() const { return Get(); }

    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(std::nullptr_t) const { return !_life.Alive(); }
    bool operator==(const T* p) const { return Get() == p; }

private:
    static Object* AsObject(T* p) {
        if constexpr (std::is_base_of_v<Object, T>) return p;
        else return dynamic_cast<Object*>(p);  // an interface implemented by an engine object
    }
};

}  // namespace Engine
