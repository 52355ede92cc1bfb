/*
 * Turns the level's Compass events into markers parented under this object. Setup caches the
 * target names and the pattern generators; when a Compass starts, each cached generator with a
 * matching item is searched for its nearest child, and Register instantiates the template for it
 * with the icon from IconFor. Until Setup has run, a start only clears old markers. The marker
 * refs are filled by Register and emptied when the Compass ends or this object is destroyed.
 */
#include "hud/markers/MarkerManager.h"

#include <algorithm>
#include <limits>

#include "core/events/EventBuses.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "gameplay/player/Player.h"
#include "hud/markers/Marker.h"
#include "levels/generation/PatternGenerator.h"

namespace UI {

using Scripts::Events::LevelEventBus;
using Scripts::Events::LevelEventType;
using Listener = Scripts::Events::Listener<>;

void MarkerManager::VisitFields(Engine::FieldVisitor& v) {
    Singleton::VisitFields(v);
    Engine::Field(v, "markerTemplate", markerTemplate);
}

void MarkerManager::Awake() {
    Singleton::Awake();
    // Leaving here keeps _subscribed false, so the duplicate neither reacts to the Compass nor
    // touches the bus in OnDestroy.
    if (!gameObject()->IsAlive() || gameObject()->IsDestroyRequested()) return;  // a second instance
    LevelEventBus::Subscribe(LevelEventType::CompassStarted, Listener(this, &MarkerManager::CompassStarted));
    LevelEventBus::Subscribe(LevelEventType::CompassFinished, Listener(this, &MarkerManager::CompassFinished));
    _subscribed = true;
}

void MarkerManager::OnDestroy() {
    // Drops the refs only; unlike CompassFinished, it does not destroy the marker objects.
    _markers.clear();
    if (!_subscribed) return;
    LevelEventBus::Unsubscribe(LevelEventType::CompassStarted, Listener(this, &MarkerManager::CompassStarted));
    LevelEventBus::Unsubscribe(LevelEventType::CompassFinished, Listener(this, &MarkerManager::CompassFinished));
    _subscribed = false;
}

void MarkerManager::Setup(const std::vector<std::string>& itemsNames, const std::string& iconFolder) {
    _itemsNames = itemsNames;
    _iconFolder = iconFolder;
    // A repeated Setup replaces the cache; adding to it would give a group two markers.
    _patternGenerators.clear();
    for (Generation::PatternGenerator* g : Engine::FindObjectsOfType<Generation::PatternGenerator>(false))
        _patternGenerators.emplace_back(g);
    _setUp = true;
}

void MarkerManager::CompassStarted() {
    CompassFinished();  // markers of an earlier use go
    if (!_setUp) return;
    // Looked up, not created: a scene without a slime measures from the origin.
    Gameplay::Player* player = Engine::FindObjectOfType<Gameplay::Player>(false);
    Engine::Transform* mouth = player ? player->Mouth() : nullptr;
    const Engine::Vector3 from = mouth ? mouth->Position() : (player ? player->transform()->Position() : Engine::Vector3(0.0f));
    for (const auto& ref : _patternGenerators) {
        Generation::PatternGenerator* generator = ref.Get();
        // A generator may have gone since Setup cached it, so the ref is checked at each start.
        if (!generator || !generator->itemTemplate || !generator->itemTemplate->Root()) continue;
        const std::string& item = generator->itemTemplate->Root()->Name();
        if (std::find(_itemsNames.begin(), _itemsNames.end(), item) == _itemsNames.end()) continue;
        // The group's object nearest to the slime, by horizontal distance; the first wins a tie.
        Engine::Transform* nearest = nullptr;
        float best = std::numeric_limits<float>::max();
        for (Engine::Transform* child : generator->transform()->Children()) {
            if (!child->gameObject()->activeInHierarchy()) continue;
            Engine::Vector3 p = child->Position();
            // Only the child's height is dropped. from keeps its own, so d.y is equal for all
            // children and does not affect which is nearest: with from (0, 2, 0), children at (3,
            // 5, 0) and (1, 9, 1) score 13 and 6, and the second wins.
            p.y = 0.0f;
            const Engine::Vector3 d = p - from;
            const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
            if (distance < best) {
                best = distance;
                nearest = child;
            }
        }
        Register(nearest, IconFor(*generator, item));
    }
}

// Tries the generator's own sprite, then the pack's icon. The result may be null, and Register
// hands it to the marker as it is.
std::shared_ptr<Engine::Sprite> MarkerManager::IconFor(const Generation::PatternGenerator& generator, const std::string& item) {
    if (!generator.sprite.empty()) {
        if (auto sprite = Engine::Resources::Load<Engine::Sprite>(generator.sprite))
            return std::const_pointer_cast<Engine::Sprite>(sprite);
        Engine::Log::Warning("Compass marker: no sprite at \"" + generator.sprite + "\"; using the target icon.");
    }
    if (_iconFolder.empty()) return nullptr;
    auto sprite = Engine::Resources::Load<Engine::Sprite>("Icons/" + _iconFolder + "/" + item);
    return std::const_pointer_cast<Engine::Sprite>(sprite);
}

void MarkerManager::Register(Engine::Transform* target, std::shared_ptr<Engine::Sprite> sprite) {
    if (!markerTemplate || !markerTemplate->Root()) {
        Engine::Log::Error("MarkerManager: the marker template is not set.");
        return;
    }
    Engine::GameObject* go = Engine::Instantiate(markerTemplate->Root(), transform(), false);
    Marker* marker = go->GetComponent<Marker>();
    if (!marker) {
        Engine::Log::Error("MarkerManager: the marker template has no Marker.");
        // The copy is already under this transform but not in _markers, so CompassFinished would
        // not remove it.
        Engine::Object::Destroy(go);
        return;
    }
    marker->Setup(target, std::move(sprite));
    _markers.emplace_back(marker);
}

void MarkerManager::CompassFinished() {
    // With an empty list this does nothing, which lets CompassStarted call it at every start.
    for (const auto& marker : _markers)
        if (marker) Engine::Object::Destroy(marker->gameObject());
    _markers.clear();
}

}  // namespace UI

SLURP_COMPONENT(UI::MarkerManager, "MarkerManager");
