#pragma once
// A group that arrives during play: the items its generator laid out are kept out of the level
// until the slime has been steering for `afterSeconds` (paused time and the wait for a free
// booster do not count), then they drop in from `dropHeight` units above their places, all at
// once or one after another over `spreadSeconds`, in an order that scatters them over the
// group's ground. A bonus level keeps its table filling this way, so that a quick eater still
// has food at the end.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Generation {

class Arrival : public Engine::Behaviour {
public:
    float afterSeconds = 0.0f;  // seconds of play before the items arrive; 0 or less: there from the start
    float dropHeight = 3.0f;    // units above their places they fall from
    float spreadSeconds = 0.0f; // the items arrive one after another over this long; 0: together

    void VisitFields(Engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    // Every item is in the level.
    bool Arrived() const { return _next >= _waiting.size() && _started; }
    // Seconds of play after which the `index`th of `count` items arrives.
    float DueAt(size_t index, size_t count) const;

private:
    void Arrive(Engine::GameObject& item);

    float _played = 0.0f;                     // seconds of play so far
    bool _started = false;                    // Start has run
    std::vector<Engine::Ref<Engine::GameObject>> _waiting;  // the items in the order they arrive
    size_t _next = 0;                         // the next one to arrive
};

}  // namespace Generation
