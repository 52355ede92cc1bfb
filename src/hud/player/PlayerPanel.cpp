#include "hud/player/PlayerPanel.h"

#include <cmath>
#include <string>

#include "engine/text/Strings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "gameplay/player/Player.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "hud/player/OmNomText.h"
#include "hud/player/XpPopup.h"

namespace UI {

SLURP_COMPONENT(PlayerPanel, "PlayerPanel");

void PlayerPanel::VisitFields(Engine::FieldVisitor& v) {
    Panel::VisitFields(v);
    Engine::Field(v, "levelText", levelText);
    Engine::Field(v, "xpText", xpText);
    Engine::Field(v, "slider", slider);
    Engine::Field(v, "xpContainer", xpContainer);
    Engine::Field(v, "badge", badge);
    Engine::Field(v, "levelUpRing", levelUpRing);
    Engine::Field(v, "popupInterval", popupInterval);
    Engine::Field(v, "popupLanes", popupLanes);
    Engine::Field(v, "mouthLift", mouthLift);
}

void PlayerPanel::Setup() { _objectPool = Scripts::Core::ObjectPoolManager::I()->GetPool<XpPopup>("XpUi"); }

void PlayerPanel::UpdateLevel(int level) {
    if (levelText) levelText->SetKey("game.lv", {static_cast<long long>(level)});
    const bool up = _shownLevel > 0 && level > _shownLevel;
    _shownLevel = level;
    if (up) LevelUpMoment();
}

void PlayerPanel::UpdateXp(float currentXp, float targetXp, float xp) {
    if (xp > 0.0f) {
        _pendingXp += xp;
        FlushPopUp();
    }
    // Whole numbers, fractions dropped toward zero.
    const long current = static_cast<long>(std::trunc(currentXp));
    const long target = static_cast<long>(std::trunc(targetXp));
    if (xpText) xpText->SetText(std::to_string(current) + "/" + std::to_string(target));
    UpdateSlider(currentXp / targetXp);
}

void PlayerPanel::UpdateSlider(float value) {
    if (slider) slider->SetValue(value);
}

void PlayerPanel::Update() { FlushPopUp(); }

// Plays the gain added up so far once the last pop-up has risen out of the way. The player
// reads whole points: what the rounding leaves over waits for the next one, so the numbers
// shown add up to what was gained.
void PlayerPanel::FlushPopUp() {
    const float whole = std::round(_pendingXp);
    if (!(whole >= 1.0f)) return;
    const double now = Engine::Time::TimeSinceStart();
    if (now - _lastPopUpTime < static_cast<double>(popupInterval) - 1e-4) return;
    XpPopup* popup = _objectPool.Get();
    if (!popup) return;  // all playing: the gain waits for one to come back
    if (xpContainer && popup->transform()->Parent() != xpContainer.Get()) popup->transform()->SetParent(xpContainer.Get(), false);
    const float lane = popupLanes.empty() ? 0.0f : popupLanes[static_cast<size_t>(_lane) % popupLanes.size()];
    ++_lane;
    // Over the slime's head while one plays, rising from its mouth; else in the container.
    Gameplay::Player* slime = Engine::FindObjectOfType<Gameplay::Player>();  // never makes one
    Engine::Transform* mouth = slime ? slime->Mouth() : nullptr;
    if (mouth && Engine::Camera::Main())
        popup->PopUpAt(whole, _objectPool, mouth, mouthLift * slime->transform()->LossyScale().y, lane);
    else
        popup->PopUp(whole, _objectPool, lane);
    _pendingXp -= whole;
    _lastPopUpTime = now;
}

void PlayerPanel::LevelUpMoment() {
    ++_levelUps;
    if (OmNomText* words = OmNomText::Current()) words->LevelUp();
    if (badge) {
        _badgeTween.Kill();
        badge->SetLocalScale(Engine::Vector3(1.5f, 1.5f, 1.0f));
        _badgeTween =
            Engine::DOScale(badge.Get(), Engine::Vector3(1.0f), 0.6f).SetEase(Engine::Ease::OutElastic).SetTarget(badge.Get());
    }
    if (levelUpRing) {
        _ringTween.Kill();
        Engine::Ref<Engine::Image> ring = levelUpRing;
        ring->gameObject()->SetActive(true);
        ring->transform()->SetLocalScale(Engine::Vector3(0.9f, 0.9f, 1.0f));
        ring->SetAlpha(1.0f);
        Engine::Sequence burst = Engine::Tweens::NewSequence();
        burst.Join(Engine::DOScale(ring->transform(), Engine::Vector3(2.1f, 2.1f, 1.0f), 0.6f).SetEase(Engine::Ease::OutCubic));
        burst.Join(Engine::DOFade(ring.Get(), 0.0f, 0.6f).SetEase(Engine::Ease::InQuad));
        burst.SetTarget(ring.Get()).OnComplete([ring] {
            if (ring) ring->gameObject()->SetActive(false);
        });
        _ringTween = burst;
    }
}

}  // namespace UI
