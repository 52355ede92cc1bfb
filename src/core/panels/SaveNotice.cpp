/*
 * Turns the time since Show into an opacity that rises, holds and falls, starting over when the
 * store reports a failure.
 */
#include "core/panels/SaveNotice.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/storage/SaveStore.h"

namespace CoreTemplate::Scripts::UI::Panels {

SLURP_COMPONENT(SaveNotice, "SaveNotice");

void SaveNotice::VisitFields(Engine::FieldVisitor& v) {
    Engine::Field(v, "group", group);
    Engine::Field(v, "fadeSeconds", fadeSeconds);
    Engine::Field(v, "showSeconds", showSeconds);
}

void SaveNotice::Awake() {
    if (group) group->SetAlpha(0.0f);
}

void SaveNotice::Show() { _shownFor = 0.0f; }

void SaveNotice::Update() {
    if (Engine::SaveStore::TakeFailureNotice()) Show();
    if (_shownFor < 0.0f) return;
    _shownFor += Engine::Time::UnscaledDeltaTime();
    const float t = _shownFor, fade = std::max(fadeSeconds, 0.001f);
    // With the default times, t = 4.375 gives (4.5 - 4.375) / 0.25 = 0.5, halfway through the
    // fade-out.
    float alpha = std::min({1.0f, t / fade, (fade + showSeconds + fade - t) / fade});
    // The opacity is also 0 at t = 0; without the second test a zero-length first frame would hide
    // the notice.
    if (alpha <= 0.0f && t > fade) {
        alpha = 0.0f;
        _shownFor = -1.0f;
    }
    if (group) group->SetAlpha(alpha);
}

}  // namespace CoreTemplate::Scripts::UI::Panels
