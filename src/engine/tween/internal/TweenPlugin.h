#pragma once
// What a tween animates: the engine times the tween and eases it, the plugin reads start values
// and writes values. Plugins live inside the tween engine's pooled records (see TweenRecord.h);
// they are engine internals, so game code and other modules build on Tweens::To() instead.
namespace Engine::detail {

class TweenPlugin {
public:
    virtual ~TweenPlugin() = default;
    // The tween begins playing (after its delay): read the start value, fix the end value
    // (with `relative`, the given end value is an offset from the start).
    virtual void Begin(bool relative) = 0;
    // Writes the value at eased share `e` of the change (0 start, 1 end; overshooting eases
    // go beyond).
    virtual void Apply(float e) = 0;
    // An incremental loop ended: the next one starts where this one stopped.
    virtual void Advance() {}
};

}  // namespace Engine::detail
