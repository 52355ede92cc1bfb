#pragma once
// The control that opens the debug screen. It exists only where debug tools do (developer
// builds, or --debug): elsewhere it switches its object off when it wakes.
#include "engine/core/Component.h"

namespace Panels {

class DebugButton : public Engine::Behaviour {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OpenDebugPanel();
};

}  // namespace Panels
