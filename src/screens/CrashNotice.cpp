/*
 * Holds a report path in a static string until the main screen is open, then puts it on a label
 * and fades a card in. Tell and Pending work on that string without an instance, so a path can be
 * left before this component exists. Dismiss only flips `_showing`; the following Update calls run
 * the fade through Apply.
 */
#include "screens/CrashNotice.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "screens/MainPanel.h"

namespace Panels {

SLURP_COMPONENT(CrashNotice, "CrashNotice");

namespace {
std::string& PendingPath() {
    static std::string path;
    return path;
}
bool MainScreenShows() {
    auto* main = Engine::FindObjectOfType<MainPanel>(false);
    return main && main->IsOpen();
}
}  // namespace

void CrashNotice::Tell(const std::string& reportPath) { PendingPath() = reportPath; }
const std::string& CrashNotice::Pending() { return PendingPath(); }

void CrashNotice::VisitFields(Engine::FieldVisitor& v) {
    Engine::Field(v, "group", group);
    Engine::Field(v, "path", path);
    Engine::Field(v, "dismiss", dismiss);
    Engine::Field(v, "card", card);
    Engine::Field(v, "fadeSeconds", fadeSeconds);
}

void CrashNotice::Awake() {
    Apply(0.0f);
    if (dismiss) dismiss->onClick.AddListener(this, &CrashNotice::Dismiss);
    if (card) card->onClick.AddListener(this, &CrashNotice::Dismiss);
}

void CrashNotice::OnDestroy() {
    if (dismiss) dismiss->onClick.RemoveListener(this, &CrashNotice::Dismiss);
    if (card) card->onClick.RemoveListener(this, &CrashNotice::Dismiss);
}

void CrashNotice::Dismiss() { _showing = false; }

void CrashNotice::Apply(float alpha) {
    _alpha = alpha;
    if (!group) return;
    group->SetAlpha(alpha);
    // Follows `_showing` rather than alpha, so a card that is fading out no longer takes taps.
    group->SetInteractable(_showing);
    group->SetBlocksRaycasts(_showing);
}

void CrashNotice::Update() {
    // A path told while a card is up stays pending until that card is dismissed.
    if (!_showing && !PendingPath().empty() && MainScreenShows()) {
        // Taken now: it is told once, whatever happens to this screen afterwards.
        if (path) path->SetText(PendingPath());
        PendingPath().clear();
        _showing = true;
    } else if (_showing && !MainScreenShows()) {
        _showing = false;  // the player went on (a level, the shop): it was seen
    }
    const float step = Engine::Time::UnscaledDeltaTime() / std::max(fadeSeconds, 0.001f);
    const float target = _showing ? 1.0f : 0.0f;
    // The second test covers a dismissal while alpha is still 0, after a frame of zero length:
    // alpha is on target, yet the group still blocks touches.
    if (_alpha != target || (group && group->BlocksRaycasts() != _showing))
        Apply(_showing ? std::min(1.0f, _alpha + step) : std::max(0.0f, _alpha - step));
}

}  // namespace Panels
