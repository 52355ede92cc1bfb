/*
 * Gives each object a life block and a process-wide number at creation, and passes destruction
 * requests to the current Runtime, if there is one. The destructor gives up only the object's own
 * count on the block, so handles that still hold it can go on reading `alive` as false.
 */
#include "engine/core/Object.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Engine {

static uint64_t s_nextInstanceId = 1;

void detail::LifeToken::Free(LifeBlock* b) { delete b; }

Object::Object() : _life(new detail::LifeBlock()), _id(s_nextInstanceId++) {}
Object::Object(std::string name) : _name(std::move(name)), _life(new detail::LifeBlock()), _id(s_nextInstanceId++) {}
Object::Object(const Object& other) : _name(other._name), _life(new detail::LifeBlock()), _id(s_nextInstanceId++) {}

Object::~Object() {
    _life->alive = false;
    if (--_life->refs == 0) delete _life;
}

void Object::Destroy(Object* obj, float delaySeconds) {
    if (!obj || !obj->IsAlive()) return;
    if (auto* rt = Runtime::Current()) rt->RequestDestroy(obj, delaySeconds);
}

void Object::DestroyImmediate(Object* obj) {
    if (!obj || !obj->IsAlive()) return;
    if (auto* rt = Runtime::Current()) rt->DestroyNow(obj);
}

}  // namespace Engine
