#pragma once
// Fills its own object with one group of identical edible items in one of seven layouts. The
// level spawner calls Generate(pack) once per build, lowest `level` first; Generate swaps the
// authored template for the pack's template of the same name ("Items/<pack>/<name>"), removes
// the group's previous items and lays out new ones. Every item is named exactly like its
// template (targets match by name), gets the group's level and its share of `xpTotal`, and is
// sized so that its box volume is (scale * level * 0.11)^3.
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "levels/generation/PatternType.h"

namespace Engine {
class Sprite;
}  // namespace Engine
namespace Gameplay {
class Edible;
}

namespace Generation {

class PatternGenerator : public Engine::Behaviour {
public:
    // The most objects one generator lays out.
    static constexpr int MaxItems = 2000;
    // Authored, in declaration order.
    std::shared_ptr<const Engine::Template> itemTemplate;  // an edible template
    std::string sprite;                                    // icon path for compass markers ("Icons/Sushi/Maki"), optional
    PatternType patternType = PatternType::Rectangle;
    int xpTotal = 0;                       // experience of the whole group
    Engine::Vector3 rotation{0.0f};        // Euler degrees given to every item
    Engine::Vector3 rotationOffset{0.0f};  // Column: Euler step per item
    bool randomSpawn = false;              // Rectangle: random in width x length; Circle: inside the disc
    float width = 0.0f;
    float length = 0.0f;
    int amount = 0;             // Rectangle (random), Spline, Spiral
    bool randomRotate = false;  // random turn about Y instead of `rotation`
    bool jump = false;          // Circle: items hop
    Engine::Ref<Engine::Spline> spline;
    float spiralDistance = 0.2f;
    float radiusIncrement = 0.075f;
    float scalingFactor = 0.3f;
    Engine::Vector3 randomLocalOffset{0.0f};  // jitter range along x and z
    int rows = 5;
    int columns = 5;
    float baseOffset = 0.5f;  // grid spacing; Spline: train spacing when above 0
    int elementCount = 20;    // Circle, Column
    float radius = 5.0f;
    bool rotateTowardsCenter = false;
    int level = 1;  // edible level, generation order, size factor

    PatternGenerator() = default;
    void VisitFields(Engine::FieldVisitor& v) override;

    float Scale() const { return scale; }
    void SetScale(float value) { scale = value; }

    // `folder` is a pack name ("Test", "Sushi"); empty keeps the current template.
    void Generate(const std::string& folder = {});
    // Destroys every child of this object now (authoring).
    void Clear();

    // The leading car of a moving spline train (null otherwise).
    Engine::SplineFollower* TrainFollower() const { return _splineFollower.Get(); }

private:
    void ClampCounts();
    void Layout();
    void RectangleLayout();
    void RectangleStrokeLayout();
    void CircleLayout();
    void ColumnLayout();
    void PyramidLayout();
    void SplineLayout();
    void SpiralLayout();

    Engine::GameObject* CreateItem();
    Engine::GameObject* CreateItemAt(const Engine::Vector3& worldPosition, const Engine::Quaternion& worldRotation);
    void SetupItem(Engine::GameObject* item, float xpEach) const;
    void ScaleObject(Engine::GameObject* item) const;
    void Jitter(Engine::GameObject* item, bool world) const;
    void StandardRotation(Engine::GameObject* item) const;
    void RandomTurn(Engine::GameObject* item) const;

    float scale = 1.0f;
    Engine::Ref<Engine::SplineFollower> _splineFollower;
};

}  // namespace Generation
