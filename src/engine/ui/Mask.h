#pragma once
// Clips everything below it to its own rectangle (a scissor, so rotation is ignored): the
// viewport of a scroll view. Pointers outside the rectangle do not hit what it clips.
#include "engine/core/Component.h"

namespace Engine {

class Mask : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
