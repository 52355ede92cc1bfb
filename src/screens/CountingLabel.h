#pragma once
// A number on a label that counts to its new value instead of jumping: the wallet strip when
// coins arrive or are spent. Runs on real time (it counts during a pause too), ends on the
// exact value as a plain decimal integer, and ticks `tickSound` through the audio manager
// for every step it shows (at most `maxTicksPerSecond`).
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/ui/Label.h"

namespace UI {

class CountingLabel : public Engine::Behaviour {
public:
    // Authored.
    float duration = 0.8f;                         // seconds from the old to the new value
    std::shared_ptr<Engine::AudioClip> tickSound;  // may be empty
    float maxTicksPerSecond = 12.0f;

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnDisable() override;
    void Update() override;

    // Shows `value` at once (no counting, no sound).
    void Show(int value);
    // Counts from what is shown now to `value`; at once when nothing was shown yet or the
    // object is inactive.
    void CountTo(int value);

    int Target() const { return _target; }
    bool Counting() const { return _counting; }

private:
    Engine::Label* Text();
    void Write(int value);

    bool _shownOnce{};
    bool _counting{};
    int _from{};
    int _target{};
    int _shown{};
    float _elapsed{};
    float _sinceTick{};
};

}  // namespace UI
