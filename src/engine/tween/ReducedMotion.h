#pragma once
// The player's reduced-motion setting, held where motion is made (a settings cache): while on,
// shakes keep their timing but do not move, jumps glide straight, eases that overshoot or
// bounce (back, elastic, bounce) settle like their smooth cubic counterparts, and particle
// bursts emit a third of their count. Game code also reads it for its own loops (pulses,
// confetti).
namespace Engine {

class ReducedMotion {
public:
    static bool On();
    static void Set(bool on);
    // What a burst of `count` particles (or pieces of confetti) becomes: all of them, or a
    // third (at least one of a non-empty burst).
    static int Scale(int count);
};

}  // namespace Engine
