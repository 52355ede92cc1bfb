/*
 * Counts a label from the number it shows to a new one in unscaled time, with a sound as it
 * changes. Show writes a value at once, while CountTo starts a run that Update advances. Write
 * records each number in _shown, so a CountTo during a run continues from the number on screen.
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
    // The first value has nothing to count from, and an inactive label gets no updates. The
    // duration test also protects the division in Update.
    if (!_shownOnce.value || !IsActiveAndEnabled() || !(duration > 0.0f)) {
        Show(value);
        return;
    }
    // Show also stops a run that was heading for another value.
    if (value == _shown.value) {
        Show(value);
        return;
    }
    _from = _shown.value;
    _target = value;
    _elapsed = 0.0f;
    _sinceTick = 1.0f;  // the first step ticks at once
    _counting = true;
}

// A count cut short by closing the strip ends on its value: the next opening shows it.
void CountingLabel::OnDisable() {
    if (_counting.value) Show(_target.value);
}

void CountingLabel::Update() {
    if (!_counting.value) return;
    const float dt = Engine::Time::UnscaledDeltaTime();
    _elapsed = _elapsed.value + dt;
    _sinceTick = _sinceTick.value + dt;
    const float t = std::min(1.0f, _elapsed.value / duration);
    // Eases out: fast at first, settling on the value.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    // Halfway through, eased is 0.75, so a count from 0 to 100 shows 75. The last step takes the
    // target itself, free of rounding.
    const int value = t >= 1.0f
                          ? _target.value
                          : _from.value + static_cast<int>(std::lround(eased * static_cast<float>(_target.value - _from.value)));
    if (value != _shown.value) {
        Write(value);
        // A limit of 10 allows a sound every 0.1 seconds; changes in between update the text
        // silently.
        if (tickSound && maxTicksPerSecond > 0 && _sinceTick.value >= 1.0f / maxTicksPerSecond) {
            _sinceTick = 0.0f;
            CoreTemplate::Scripts::Core::AudioManager::I()->Play2DSound(tickSound);
        }
    }
    if (t >= 1.0f) _counting = false;
}

}  // namespace UI
