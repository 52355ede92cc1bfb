#include "hud/targets/TargetPanel.h"

#include <algorithm>
#include <cmath>

#include "core/events/EventBuses.h"
#include "core/panels/PanelManager.h"
#include "core/services/ServiceLocator.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiTweens.h"
#include "hud/markers/MarkerManager.h"
#include "hud/player/PlayerPanel.h"
#include "hud/targets/FlyingItemImage.h"
#include "hud/targets/Target.h"
#include "hud/timer/BoostPanel.h"
#include "hud/timer/TimerPanel.h"
#include "screens/LevelCompletePanel.h"
#include "screens/ScreenLinks.h"

namespace UI {

using Scripts::Events::LevelEventBus;
using Scripts::Events::LevelEventType;
using Scripts::Events::TargetEventBus;
using Scripts::Events::TargetEventType;
using PanelManager = Scripts::UI::Core::Panels::PanelManager;
using ItemListener = Scripts::Events::Listener<const std::string&>;
using Listener = Scripts::Events::Listener<>;

namespace {
PanelManager& PanelsManager() { return Scripts::Core::ServiceLocator::GetService<PanelManager>(); }

std::shared_ptr<Engine::Sprite> LoadIcon(const std::string& path) {
    auto texture = Engine::Resources::Load<Engine::Texture>(path);
    if (!texture) return nullptr;
    return Engine::Sprite::FromTexture(std::const_pointer_cast<Engine::Texture>(texture));
}
}  // namespace

void TargetPanel::VisitFields(Engine::FieldVisitor& v) {
    Panel::VisitFields(v);
    Engine::Field(v, "content", content);
    Engine::Field(v, "targetTemplate", targetTemplate);
    Engine::Field(v, "duration", duration);
}

void TargetPanel::Start() {
    TargetEventBus::Subscribe(TargetEventType::EdibleCollect, ItemListener(this, &TargetPanel::EdibleCollected));
    LevelEventBus::Subscribe(LevelEventType::LevelLost, Listener(this, &TargetPanel::LevelLost));
    _subscribed = true;
    _flyingItemPool = Scripts::Core::ObjectPoolManager::I()->GetPool<FlyingItemImage>(FlyingItemPool);
}

void TargetPanel::OnDestroy() {
    if (!_subscribed) return;
    TargetEventBus::Unsubscribe(TargetEventType::EdibleCollect, ItemListener(this, &TargetPanel::EdibleCollected));
    LevelEventBus::Unsubscribe(LevelEventType::LevelLost, Listener(this, &TargetPanel::LevelLost));
}

void TargetPanel::LateUpdate() { FitRow(); }

void TargetPanel::LevelLost() { _levelLost = true; }

void TargetPanel::Setup(const std::vector<Data::CollectibleTarget>& targets, const std::string& folder) {
    if (!targetTemplate || !targetTemplate->Root()) {
        Engine::Log::Error("Target prefab is not set.");
        return;
    }
    auto* cardRect = targetTemplate->Root()->GetComponent<Engine::RectTransform>();
    _cardWidth = cardRect ? cardRect->SizeDelta().x : 0.0f;
    _padding = _cardWidth / 6.0f;
    Engine::Transform* parent = content ? content.Get() : transform();
    const int count = static_cast<int>(targets.size());
    for (int i = 0; i < count; ++i) {
        const Data::CollectibleTarget& target = targets[static_cast<size_t>(i)];
        Engine::GameObject* card = Engine::Instantiate(targetTemplate->Root(), parent, false);
        card->SetName(target.collectibleName);
        auto* t = card->GetComponent<Target>();
        _targets.emplace_back(t);
        if (auto* rt = card->GetComponent<Engine::RectTransform>()) {
            // Slots are measured from the row's centre.
            rt->SetAnchors(Engine::Vector2(0.5f, 0.5f), Engine::Vector2(0.5f, 0.5f));
            rt->SetAnchoredPosition(Engine::Vector2(SlotX(i, count), rt->AnchoredPosition().y));
        }
        std::string path = "Icons/" + folder + "/" + target.collectibleName;
        std::shared_ptr<Engine::Sprite> sprite = LoadIcon(path);
        if (sprite && t) t->Setup(sprite, target.requiredAmount);
        else Engine::Log::Error("Failed to load sprite at path: " + path);
        if (!_currentCounts.count(target.collectibleName)) _insertionOrder.push_back(target.collectibleName);
        _currentCounts[target.collectibleName] = t;
    }
    FitRow();
    // The compass markers point at the groups of these items.
    MarkerManager::I()->Setup(_insertionOrder, folder);
}

float TargetPanel::SlotX(int index, int count) const {
    return (static_cast<float>(index) - 0.5f * static_cast<float>(count - 1)) * (_cardWidth + _padding);
}

// The row keeps its size for the whole level (sized for every card it started with), so the
// cards do not jump when one finishes; only the screen's width changes it.
float TargetPanel::RowScale() const {
    auto* area = content ? content->GetComponent<Engine::RectTransform>() : nullptr;
    const float cards = static_cast<float>(_targets.size());
    const float needed = cards * _cardWidth + (cards - 1.0f) * _padding;
    if (!area || !(needed > 0.0f)) return 1.0f;
    const float available = area->Rect().width;
    if (!(available > 0.0f)) return 1.0f;
    return std::min(1.0f, available / needed);
}

void TargetPanel::FitRow() {
    if (!content) return;
    const float s = RowScale();
    if (std::abs(content->LocalScale().x - s) > 1e-4f) content->SetLocalScale(Engine::Vector3(s, s, 1.0f));
}

std::vector<std::string> TargetPanel::OpenTargetNames() const {
    std::vector<std::string> names;
    for (const std::string& name : _insertionOrder)
        if (_currentCounts.count(name)) names.push_back(name);
    return names;
}

void TargetPanel::BonusLevel() {
    _bonusLevel = true;
    Close();
}

void TargetPanel::ProcessTarget(const Engine::Vector3& objectPosition, const std::string& title) {
    Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) return;
    auto it = std::find_if(_targets.begin(), _targets.end(),
                           [&](const Engine::Ref<Target>& t) { return t && t->gameObject()->Name() == title; });
    if (it == _targets.end()) return;
    // Before the panel's first frame (the HUD opens with the level, and a target can touch the
    // slime where it waits at the start) there is no pool yet, and no subscription that would
    // hear a landing icon: the target is counted at once.
    if (!_subscribed) {
        EdibleCollected(title);
        return;
    }
    FlyingItemImage* image = _flyingItemPool.Get();
    if (!image) {
        Engine::Log::Error("TargetPanel: no \"FlyingItemImage\" pool element; \"" + title + "\" is counted at once.");
        EdibleCollected(title);
        return;
    }
    image->Activate(camera->WorldToScreenPoint(objectPosition), it->Get(), _flyingItemPool);
}

void TargetPanel::EdibleCollected(const std::string& item) {
    if (_bonusLevel || _levelLost) return;
    auto it = _currentCounts.find(item);
    if (it == _currentCounts.end()) return;
    Target* card = it->second.Get();
    if (!card) {
        _currentCounts.erase(it);
    } else if (card->Decrease()) {
        FinishCard(item, card);
    } else {
        Pulse(card);
    }
    CheckCompletion();
}

// A card whose icon never loaded has no cached rectangle: it is hidden at once instead of spun.
void TargetPanel::FinishCard(const std::string& item, Target* card) {
    Engine::Ref<Target> ref(card);
    Pulse(card);
    if (card->RectTransform()) {
        Engine::DORotate(card->transform(), Engine::Vector3(0.0f, 720.0f, 0.0f), duration, Engine::RotateMode::FastBeyond360)
            .SetTarget(card)
            .OnUpdate([ref] {
                if (!ref) return;
                float y = ref->transform()->LocalEulerAngles().y;
                ref->ToggleFront(!(y > 90.0f && y < 270.0f));
            })
            .OnComplete([this, ref] {
                if (!ref) return;
                ref->gameObject()->SetActive(false);
                ShiftTargetsLeft(ref.Get());
            });
    } else {
        card->gameObject()->SetActive(false);
        ShiftTargetsLeft(card);
    }
    _currentCounts.erase(item);
    card->Done();
}

// A landing pulses the card up and back from its resting size: the previous pulse is killed by
// its own handle and the scale restarts from 1, so quick landings never make a card grow.
void TargetPanel::Pulse(Target* card) {
    Engine::Transform* t = card->transform();
    card->PulseTween().Kill();
    t->SetLocalScale(Engine::Vector3(1.0f));
    card->PulseTween() = Engine::DOScale(t, Engine::Vector3(PulseScale, PulseScale, 1.0f), PulseSeconds)
                             .SetEase(Engine::Ease::OutQuad)
                             .SetLoops(2, Engine::LoopType::Yoyo)
                             .SetTarget(card);
}

void TargetPanel::CheckCompletion() {
    if (_levelFinished || !_currentCounts.empty()) return;
    _levelFinished = true;
    LevelEventBus::Publish(LevelEventType::TargetsCompleted);
    PanelsManager().Close<PlayerPanel>();
    PanelsManager().Close<TimerPanel>();
    PanelsManager().Close<BoostPanel>();
    Invoke("ShowCompleteScreen", duration, [this] { ShowCompleteScreen(); });
}

void TargetPanel::ShowCompleteScreen() {
    Panels::OpenEndScreen<Panels::LevelCompletePanel>("level-complete screen (UI/Screens/LevelCompletePanel.json)");
    LevelEventBus::Publish(LevelEventType::LevelCompleted);
    Close();
}

// Every card still shown slides to the slot of its final index among the shown cards. Slides
// that overlap (a second card finishing while the first slide runs) therefore all end on their
// slots: a new slide replaces the card's running one instead of adding an offset to a position
// that is still moving.
void TargetPanel::ShiftTargetsLeft(Target* completedTarget) {
    (void)completedTarget;  // hidden by now; the slots are recomputed from what is left
    std::vector<Target*> shown;
    for (const Engine::Ref<Target>& ref : _targets)
        if (ref && ref->gameObject()->activeSelf()) shown.push_back(ref.Get());
    const int count = static_cast<int>(shown.size());
    for (int i = 0; i < count; ++i) {
        Target* card = shown[static_cast<size_t>(i)];
        auto* rt = card->GetComponent<Engine::RectTransform>();
        if (!rt) continue;
        card->SlideTween().Kill();
        const float slot = SlotX(i, count);
        if (std::abs(rt->AnchoredPosition().x - slot) < 1e-3f) continue;
        card->SlideTween() = Engine::DOAnchorPosX(rt, slot, SlideSeconds).SetEase(Engine::Ease::OutCubic).SetTarget(card);
    }
}

}  // namespace UI

SLURP_COMPONENT(UI::TargetPanel, "TargetPanel");
