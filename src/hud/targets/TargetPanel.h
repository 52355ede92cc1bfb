#pragma once
// The HUD strip of the level's targets, and the one place where targets are counted. Each card
// shows a target's icon and remaining count. An eaten target sends its icon flying to the card;
// when it lands (EdibleCollect) the count drops; a card at zero spins twice, hides, and the
// other cards slide to close the gap. When the last card is done: TargetsCompleted, the HUD
// closes, and `duration` seconds later the level-complete screen opens and LevelCompleted is
// published. Once the level is lost (LevelLost) nothing is counted any more, so a late icon can
// never turn a loss into a win.
//
// The cards sit in one centred row of slots; the row shrinks to the width of `content` (the
// safe area's width less the margins), so up to six cards fit on any phone.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/panels/Panel.h"
#include "core/pools/ObjectPoolManager.h"
#include "engine/assets/Template.h"
#include "engine/core/Math.h"
#include "levels/data/CollectibleTarget.h"

namespace UI {

class Target;
class FlyingItemImage;

class TargetPanel : public Scripts::UI::Core::Panels::Panel {
public:
    static constexpr const char* FlyingItemPool = "FlyingItemImage";

    // Authored.
    Engine::Ref<Engine::Transform> content;                  // parent of the cards
    std::shared_ptr<const Engine::Template> targetTemplate;  // one card (a Target)
    float duration = 1.5f;                                   // card spin, and delay to the complete screen

    TargetPanel() = default;
    void VisitFields(Engine::FieldVisitor& v) override;

    // Once per ordinary level; `folder` is the pack name for "Icons/<folder>/<name>".
    void Setup(const std::vector<Data::CollectibleTarget>& targets, const std::string& folder);
    // A bonus level: nothing is counted and the panel closes.
    void BonusLevel();
    // An edible began to be eaten at `objectPosition` (world); `title` is its object name.
    void ProcessTarget(const Engine::Vector3& objectPosition, const std::string& title);
    // EdibleCollect handler: a flying icon of target `item` landed.
    void EdibleCollected(const std::string& item);
    void ShowCompleteScreen();
    void ShiftTargetsLeft(Target* completedTarget);

    // Cards in layout order (finished ones stay), names of the open ones in set-up order.
    const std::vector<Engine::Ref<Target>>& Targets() const { return _targets; }
    std::vector<std::string> OpenTargetNames() const;
    bool IsLevelFinished() const { return _levelFinished; }
    bool IsLevelLost() const { return _levelLost; }
    float CardWidth() const { return _cardWidth; }
    float Padding() const { return _padding; }
    // Anchored x (from the row's centre) of slot `index` of a row of `count` cards.
    float SlotX(int index, int count) const;
    // Scale of the row: 1 when every card fits at full size, less on narrow screens.
    float RowScale() const;

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void FinishCard(const std::string& item, Target* card);
    void Pulse(Target* card);
    void CheckCompletion();
    void LevelLost();
    void FitRow();

    static constexpr float PulseScale = 1.15f;    // peak of the count pulse
    static constexpr float PulseSeconds = 0.15f;  // each way
    static constexpr float SlideSeconds = 0.5f;

    // Open cards by name; the order of first insertion is kept for the compass names.
    std::map<std::string, Engine::Ref<Target>> _currentCounts;
    std::vector<std::string> _insertionOrder;
    std::vector<Engine::Ref<Target>> _targets;
    float _cardWidth{};
    float _padding{};
    bool _levelFinished{};
    bool _bonusLevel{};
    bool _levelLost{};
    bool _subscribed{};
    Scripts::Core::Pool<FlyingItemImage> _flyingItemPool;
};

}  // namespace UI
