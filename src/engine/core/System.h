#pragma once
// An engine module hooked into the frame (physics, tweens, rendering, audio, input, UI...).
// Systems live in the Runtime, are created on first use (Runtime::GetSystem<T>()), and are
// called in increasing `Priority()` within each phase. See Runtime.h for the frame order.

namespace Engine {

class Scene;

class System {
public:
    virtual ~System() = default;
    virtual int Priority() const { return 0; }
    // Start of the frame, before anything else: input is read here.
    virtual void OnFrameBegin() {}
    // After the FixedUpdate callbacks of one physics step (`dt` is the fixed step).
    virtual void OnFixedStep(float dt) { (void)dt; }
    // After Update and the routines: tweens run here.
    virtual void OnLateFrame() {}
    // After LateUpdate: drawing.
    virtual void OnRender() {}
    // End of the frame, after end-of-frame routines and before deferred destruction.
    virtual void OnFrameEnd() {}
    // A scene finished unloading (its objects are already destroyed).
    virtual void OnSceneUnloaded(Scene& scene) { (void)scene; }
};

}  // namespace Engine
