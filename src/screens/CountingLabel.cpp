/*
 * Moves a label's integer from the shown value to a new one over `duration` seconds. CountTo
 * either hands over to Show, which writes the value at once, or stores the start, target and
 * clocks that Update then advances each frame. Both paths write through Write, which keeps
 * `_shown` current, so a new count can start from the middle of a running one.
 */
#include "screens/CountingLabel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace UI {

SLURP_COMPONENT(CountingLabel, "CountingLabel");

void CountingLabel::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "duration", duration);
    Engine::Field(v, "tickSound", tickSound);
    Engine::Field(v, "maxTicksPerSecond", maxTicksPerSecond);
}

Engine::Label* CountingLabel::Text() { return GetComponent<Engine::Label>(); }

void CountingLabel::Write(int value) {
    _shown = value;
    if (Engine::Label* label = Text()) label->SetText(std::to_string(value));
}

void CountingLabel::Show(int value) {
    _counting = false;
    _target = value;
    _shownOnce = true;
    Write(value);
}

void CountingLabel::CountTo(int value) {
    // Written as a negated test so that a NaN duration also goes to Show; Update may then divide
    // by `duration`.
    if (!_shownOnce || !IsActiveAndEnabled() || !(duration > 0.0f)) {
        Show(value);
        return;
    }
    if (value == _shown) {
        Show(value);
        return;
    }
    _from = _shown;
    _target = value;
    _elapsed = 0.0f;
    _sinceTick = 1.0f;  // the first step ticks at once
    _counting = true;
}

// A count cut short by closing the strip ends on its value: the next opening shows it.
void CountingLabel::OnDisable() {
    if (_counting) Show(_target);
}

void CountingLabel::Update() {
    if (!_counting) return;
    const float dt = Engine::Time::UnscaledDeltaTime();
    _elapsed = _elapsed + dt;
    _sinceTick = _sinceTick + dt;
    const float t = std::min(1.0f, _elapsed / duration);
    // Eases out: fast at first, settling on the value.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    // From 100 to 200 at half the duration, t is 0.5 and eased 0.75, so 175 is shown. At the end
    // the target is taken directly, so float rounding cannot miss it.
    const int value = t >= 1.0f ? _target : _from + static_cast<int>(std::lround(eased * static_cast<float>(_target - _from)));
    if (value != _shown) {
        Write(value);
        if (tickSound && maxTicksPerSecond > 0 && _sinceTick >= 1.0f / maxTicksPerSecond) {
            _sinceTick = 0.0f;
            Scripts::Core::AudioManager::I()->Play2DSound(tickSound);
        }
    }
    if (t >= 1.0f) _counting = false;
}

}  // namespace UI
