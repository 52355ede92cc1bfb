/*
 * Holds a HUD badge over the slime while the player reports a struggle. LateUpdate does the
 * per-frame work: it decides whether the badge shows, projects a point above the slime to the
 * screen, then sets the badge's position and swing. The swing's elapsed time is the only state
 * kept between frames.
 */
#include "hud/player/StruggleCue.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/tween/ReducedMotion.h"
#include "gameplay/player/Player.h"

namespace UI {

SLURP_COMPONENT(StruggleCue, "StruggleCue");

void StruggleCue::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "mark", mark);
    Engine::Field(v, "headroom", headroom);
    Engine::Field(v, "wobbleDegrees", wobbleDegrees);
    Engine::Field(v, "wobblePeriod", wobblePeriod);
}

bool StruggleCue::Shown() const { return mark && mark->gameObject()->activeSelf(); }

void StruggleCue::LateUpdate() {
    if (!mark) return;
    Gameplay::Player* player = Gameplay::Player::I();
    Engine::Camera* camera = Engine::Camera::Main();
    const bool show = player && camera && player->IsStruggling();
    if (mark->gameObject()->activeSelf() != show) mark->gameObject()->SetActive(show);
    if (!show) {
        // The next struggle starts its wobble near upright instead of mid-swing.
        _phase = 0.0f;
        return;
    }
    // Clear of the slime on screen: its top edge as the camera sees it, then half a badge and
    // a little more, so the red never runs under the badge.
    const Engine::Transform* slime = player->transform();
    const Engine::Vector3 top =
        camera->WorldToScreenPoint(slime->Position() + camera->transform()->Up() * (headroom * 0.5f * slime->LocalScale().y));
    const float badge = mark->WorldRect().height;
    mark->transform()->SetPosition({top.x, top.y + badge * 0.8f, mark->transform()->Position().z});
    _phase += Engine::Time::UnscaledDeltaTime();
    // At 12 degrees and a 0.35 s period the swing first peaks 0.0875 s in; the 0.05 s floor keeps
    // a period of 0 from dividing by zero.
    const float swing =
        Engine::ReducedMotion::On() ? 0.0f : wobbleDegrees * std::sin(_phase * 6.2831853f / std::max(0.05f, wobblePeriod));
    mark->transform()->SetLocalEulerAngles({0.0f, 0.0f, swing});
}

}  // namespace UI
