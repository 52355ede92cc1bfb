/*
 * Takes a group's items out of the level at its start and returns them on a clock that runs only
 * while the slime is steering. Start switches the children off and queues them in `_waiting`;
 * Update advances `_played` and hands each item that is due to Arrive. The children must exist
 * before Start runs, since later ones are not queued.
 */
#include "levels/generation/Arrival.h"

#include <numeric>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "gameplay/LevelLink.h"

namespace Generation {

void Arrival::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "afterSeconds", afterSeconds);
    Engine::Field(v, "dropHeight", dropHeight);
    Engine::Field(v, "spreadSeconds", spreadSeconds);
}

// With 5 items, afterSeconds 10 and spreadSeconds 4, the items are due at 10, 11, 12, 13 and 14. A
// single item returns early, as count - 1 would divide by zero.
float Arrival::DueAt(size_t index, size_t count) const {
    if (count <= 1 || !(spreadSeconds > 0.0f)) return afterSeconds;
    return afterSeconds + spreadSeconds * static_cast<float>(index) / static_cast<float>(count - 1);
}

// After the level was built (its generators run while the spawner wakes): the items leave the
// level until their time.
void Arrival::Start() {
    _started = true;
    // Written as a negation so that NaN also ends here. `_waiting` stays empty, so Arrived is true
    // at once.
    if (!(afterSeconds > 0.0f)) {
        if (afterSeconds != 0.0f)
            Engine::Log::Warning("Arrival on \"" + gameObject()->Name() + "\": afterSeconds " + std::to_string(afterSeconds) +
                                 " is no time; its items are there from the start.");
        return;
    }
    const std::vector<Engine::Transform*> items = transform()->Children();
    // A stride prime to the count walks the group's grid in a scattered order.
    const size_t n = items.size();
    // Being prime to n, the stride visits each index once. For 10 items it starts at 6, moves on
    // to 7 and gives 0, 7, 4, 1, 8, 5, 2, 9, 6, 3.
    size_t stride = n > 2 ? n / 2 + 1 : 1;
    while (n > 1 && std::gcd(stride, n) != 1) ++stride;
    for (size_t i = 0; i < n; ++i) {
        Engine::GameObject* item = items[(i * stride) % n]->gameObject();
        item->SetActive(false);
        _waiting.push_back(Engine::Ref<Engine::GameObject>(item));
    }
}

void Arrival::Update() {
    if (_next >= _waiting.size()) return;
    if (Gameplay::LevelLink::Steering()) _played += Engine::Time::DeltaTime();
    // Due times never fall as the index grows, so the loop can stop at the first item not yet due;
    // a long frame may release several.
    while (_next < _waiting.size() && _played >= DueAt(_next, _waiting.size())) {
        // An item destroyed while waiting is passed over but still counted, or Arrived would never
        // become true.
        if (Engine::GameObject* item = _waiting[_next].Get()) Arrive(*item);
        ++_next;
    }
}

void Arrival::Arrive(Engine::GameObject& item) {
    Engine::Transform* t = item.transform();
    // Raised while still inactive, so the item never shows at its resting place first.
    t->SetPosition(t->Position() + Engine::Vector3(0.0f, dropHeight, 0.0f));
    item.SetActive(true);
}

}  // namespace Generation

SLURP_COMPONENT(Generation::Arrival, "Arrival");
