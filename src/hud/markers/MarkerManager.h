#pragma once
// The compass markers' layer. While a Compass use runs it shows one marker per placed group of
// a target item (every pattern generator whose item is one of the level's targets), following
// that group's object nearest to the slime when the Compass started. The markers go when the
// Compass ends. The target panel hands over the target names once per level; a bonus level
// never does, so its Compass shows no markers.
#include <memory>
#include <string>
#include <vector>

#include "core/services/Singleton.h"
#include "engine/assets/Template.h"
#include "engine/ui/Sprite.h"

namespace Generation {
class PatternGenerator;
}

namespace UI {

class Marker;

class MarkerManager : public Scripts::Core::Singleton<MarkerManager> {
public:
    // Authored.
    std::shared_ptr<const Engine::Template> markerTemplate;  // one Marker

    MarkerManager() = default;
    void VisitFields(Engine::FieldVisitor& v) override;

    // Once per level: the target names, and the pack whose icons ("Icons/<folder>/<name>")
    // stand in for a generator without a sprite of its own.
    void Setup(const std::vector<std::string>& itemsNames, const std::string& iconFolder = {});

    // Level event handlers.
    void CompassStarted();
    void CompassFinished();

    void Register(Engine::Transform* target, std::shared_ptr<Engine::Sprite> sprite);

    const std::vector<Engine::Ref<Marker>>& Markers() const { return _markers; }
    const std::vector<std::string>& ItemsNames() const { return _itemsNames; }
    bool IsSetUp() const { return _setUp; }

    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Engine::Sprite> IconFor(const Generation::PatternGenerator& generator, const std::string& item);

    std::vector<Engine::Ref<Marker>> _markers{};
    std::vector<std::string> _itemsNames{};
    std::vector<Engine::Ref<Generation::PatternGenerator>> _patternGenerators{};
    std::string _iconFolder{};
    bool _setUp{};
    bool _subscribed{};
};

}  // namespace UI
