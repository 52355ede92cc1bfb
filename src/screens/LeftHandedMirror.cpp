/*
 * Flips a UI element horizontally within its parent when the left-handed setting is on. Awake
 * records the authored layout before the first Apply, and later setting changes arrive through the
 * preferences event bus until OnDestroy unsubscribes. Both directions are computed from that
 * record, so repeated switching adds no drift.
 */
#include "screens/LeftHandedMirror.h"

#include "core/events/EventBuses.h"
#include "core/settings/Comfort.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace UI {

SLURP_COMPONENT(LeftHandedMirror, "LeftHandedMirror");

using Scripts::Events::PrefsEventBus;
using Scripts::Events::PrefsEventType;

void LeftHandedMirror::Awake() {
    if (auto* rt = GetComponent<Engine::RectTransform>()) {
        _anchorMin = rt->AnchorMin();
        _anchorMax = rt->AnchorMax();
        _pivot = rt->Pivot();
        _position = rt->AnchoredPosition();
        _known = true;
    }
    PrefsEventBus::Subscribe(PrefsEventType::OnComfortChanged, {this, &LeftHandedMirror::OnComfortChanged});
    _subscribed = true;
    Apply(Scripts::Core::Comfort::IsLeftHanded());
}

void LeftHandedMirror::OnDestroy() {
    if (_subscribed) PrefsEventBus::Unsubscribe(PrefsEventType::OnComfortChanged, {this, &LeftHandedMirror::OnComfortChanged});
}

void LeftHandedMirror::OnComfortChanged(float) { Apply(Scripts::Core::Comfort::IsLeftHanded()); }

void LeftHandedMirror::Apply(bool mirrored) {
    auto* rt = GetComponent<Engine::RectTransform>();
    // Does nothing without a recorded layout or when the side is unchanged.
    if (!_known || !rt || mirrored == _mirrored) return;
    _mirrored = mirrored;
    if (!mirrored) {
        rt->SetAnchors(_anchorMin, _anchorMax);
        rt->SetPivot(_pivot);
        rt->SetAnchoredPosition(_position);
        return;
    }
    // Mirroring swaps the two edges, which keeps min below max: anchors 0.1 to 0.3 become 0.7 to
    // 0.9.
    rt->SetAnchors({1.0f - _anchorMax.x, _anchorMin.y}, {1.0f - _anchorMin.x, _anchorMax.y});
    rt->SetPivot({1.0f - _pivot.x, _pivot.y});
    rt->SetAnchoredPosition({-_position.x, _position.y});
}

}  // namespace UI
