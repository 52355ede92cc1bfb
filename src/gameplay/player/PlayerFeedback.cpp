// Player: the struggle against too-big objects (red flush, sweat, camera shake), the eating
// animations and the drool splash.
#include "core/pools/AutoReturnToPool.h"
#include "engine/core/GameObject.h"
#include "engine/render/MaterialTweens.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "gameplay/camera/CameraFollow.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/SlimeFace.h"

namespace Gameplay {

namespace {
constexpr const char* EmissionKeyword = "_EMISSION";
}  // namespace

std::shared_ptr<Engine::Material> Player::SkinMaterial() {
    if (!skinnedMeshRenderer || !skinnedMeshRenderer->GetMaterial()) return nullptr;
    return skinnedMeshRenderer->SharedMaterialPtr();  // the renderer's own instance by now
}

// The flush: 0 shows the skin's own colours, 1 the struggle's red. The emission goes to pure red
// and the base colour to `struggleColor` together, so that the slime reads red on every skin
// (red light added to a pink or yellow skin alone only makes it paler).
Engine::Tween Player::FlushTween(const std::shared_ptr<Engine::Material>& material, float to, float seconds) {
    std::weak_ptr<Engine::Material> weak = material;
    return Engine::Tweens::To(
        this, [this] { return _flush; },
        [this, weak](float f) {
            _flush = f;
            if (auto m = weak.lock()) ApplyFlush(*m);
        },
        to, seconds);
}

void Player::ApplyFlush(Engine::Material& material) const {
    material.SetColor(EmissionColor, Engine::Color::Lerp(_initialEmissionColor, StruggleEmission, _flush));
    material.SetColor(Engine::Material::BaseColorId(), Engine::Color::Lerp(_initialBaseColor, struggleColor, _flush));
    material.EnableKeyword(EmissionKeyword);
}

// The face on the worn skin (null without a container that carries one).
SlimeFace* Player::Face() const { return slimeContainer ? slimeContainer->GetComponent<SlimeFace>() : nullptr; }

void Player::Struggle() {
    if (animator) animator->Play("SlimeStruggle");
    if (SlimeFace* face = Face()) face->Wince();
    if (struggleSweating) struggleSweating->SetActive(true);
    std::shared_ptr<Engine::Material> material = SkinMaterial();
    if (!material) return;
    if (_isRed) {
        ResetReturnToInitialColorTween(material.get());
        return;
    }
    CameraFollow::I()->Shake();
    material->EnableKeyword(EmissionKeyword);
    Engine::Ref<Player> self(this);
    Engine::Material* raw = material.get();
    _emissionTween = FlushTween(material, 1.0f, FlushSeconds).OnComplete([self, raw] {
        if (!self) return;
        self->_isRed = true;
        self->StartReturnToInitialColorTween(raw);
    });
}

void Player::StartReturnToInitialColorTween(Engine::Material*) {
    // The skin's material as it is now: a skin changed during the flush fades back too, so the
    // slime never stays red.
    std::shared_ptr<Engine::Material> shared = SkinMaterial();
    if (!shared) {
        _isRed = false;
        StopStruggle();
        return;
    }
    Engine::Ref<Player> self(this);
    Engine::Tween fade = FlushTween(shared, 0.0f, FlushSeconds).OnComplete([self] {
        if (!self) return;
        self->_isRed = false;
        self->StopStruggle();
    });
    Engine::Sequence sequence = Engine::Tweens::NewSequence();
    sequence.AppendInterval(0.5f).Append(fade);
    sequence.SetTarget(this);
    _emissionTween = sequence;
}

void Player::ResetReturnToInitialColorTween(Engine::Material* material) {
    if (_emissionTween.IsActive()) _emissionTween.Kill();
    // A struggle that comes while the red is already fading brings the red back first (at the
    // flush's own pace), so a slime that keeps struggling always reads red.
    std::shared_ptr<Engine::Material> shared = SkinMaterial();
    if (shared && _flush < 1.0f) {
        Engine::Ref<Player> self(this);
        _emissionTween = FlushTween(shared, 1.0f, FlushSeconds * (1.0f - _flush)).OnComplete([self, material] {
            if (self) self->StartReturnToInitialColorTween(material);
        });
        return;
    }
    StartReturnToInitialColorTween(material);
}

void Player::StopStruggle() {
    CameraFollow::I()->StopShake();
    if (struggleSweating) struggleSweating->SetActive(false);
}

void Player::EatingAnimation(bool horizontalEating) {
    if (animator) animator->Play(horizontalEating ? "Slime1_EatLooped" : "Slime1_EatVertLooped");
    if (SlimeFace* face = Face()) face->Bite();
    if (--_slobberCounter <= 0) {
        Slobber();
        _slobberCounter = 3;
    }
}

void Player::Slobber() {
    auto pool = Scripts::Core::ObjectPoolManager::I()->GetPool<Engine::ParticleSystem>("WaterSplashTinySharp");
    Engine::ParticleSystem* splash = pool.Get();
    if (!splash) return;
    Engine::Transform* t = splash->transform();
    const Engine::Vector3 at = slobber ? slobber->Position() : transform()->Position();
    t->SetPositionAndRotation(at, transform()->Rotation());
    t->SetLocalScale(Engine::Vector3(static_cast<float>(_level)));
    if (auto* autoReturn = splash->GetComponent<Scripts::Core::AutoReturnToPool>()) autoReturn->Run();
}

}  // namespace Gameplay
