/*
 * Each type lists its fields in VisitFields, pairing a JSON key with a member, and a member the
 * file does not name keeps its default. A key that VisitFields does not list is reported as
 * unknown, so a new authored member needs its own line there. Flavour's names reach the visitor
 * through EnumTraits.
 */
#pragma once
// Small components and data assets that the asset tests author in their templates.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Slurp::Test {

enum class Flavour { Sweet = 0, Salty = 1, Spicy = 5 };

}  // namespace Slurp::Test

// Stands between two halves of the namespace because a specialization of an Engine template must
// be declared in a scope that encloses Engine, and before TestEdible uses it.
template <>
struct Engine::EnumTraits<Slurp::Test::Flavour> {
    static const Engine::EnumInfo* Info() {
        // names and values pair up by index, and 3 is their shared length: "Spicy" is at index 2
        // but means 5. Static storage keeps the returned pointer valid.
        static const char* const names[] = {"Sweet", "Salty", "Spicy"};
        static const int values[] = {0, 1, 5};
        static const Engine::EnumInfo info{names, values, 3};
        return &info;
    }
};

namespace Slurp::Test {

struct Target {
    std::string collectibleName;
    int requiredAmount = 0;
    void VisitFields(Engine::FieldVisitor& v) {
        Engine::Field(v, "collectibleName", collectibleName);
        Engine::Field(v, "requiredAmount", requiredAmount);
    }
};

class TestLevelData : public Engine::DataAsset {
public:
    // Tests expect these defaults when a file leaves the fields out, so changing one means
    // changing the expected values too.
    int levelTimeInSeconds = 300;
    bool bonusLevel = false;
    std::vector<int> coinRewardsByStars{33, 66, 100};
    std::vector<Target> targets;
    void VisitFields(Engine::FieldVisitor& v) override {
        Engine::Field(v, "levelTimeInSeconds", levelTimeInSeconds);
        Engine::Field(v, "bonusLevel", bonusLevel);
        Engine::Field(v, "coinRewardsByStars", coinRewardsByStars);
        Engine::Field(v, "targets", targets);
    }
};

class TestBoosterData : public Engine::DataAsset {
public:
    int count = 1;
    void VisitFields(Engine::FieldVisitor& v) override { Engine::Field(v, "count", count); }
};

// Something edible with every kind of authored field.
class TestEdible : public Engine::Behaviour {
public:
    int level = 1;
    float xp = 0;
    std::string label;
    bool moving = false;
    Flavour flavour = Flavour::Sweet;
    Engine::Color tint = Engine::Color::White();
    Engine::Vector3 offset{0};
    Engine::Quaternion turn{1, 0, 0, 0};
    std::vector<float> steps;
    Engine::Ref<Engine::Transform> mouth;
    Engine::Ref<Engine::GameObject> body;
    Engine::Ref<TestEdible> buddy;
    // Shares ownership, so the asset lives at least as long as this component; the Refs above
    // point at objects in a tree.
    std::shared_ptr<const TestLevelData> data;
    void VisitFields(Engine::FieldVisitor& v) override {
        Behaviour::VisitFields(v);
        Engine::Field(v, "level", level);
        Engine::Field(v, "xp", xp);
        Engine::Field(v, "label", label);
        Engine::Field(v, "moving", moving);
        Engine::Field(v, "flavour", flavour);
        Engine::Field(v, "tint", tint);
        Engine::Field(v, "offset", offset);
        Engine::Field(v, "turn", turn);
        Engine::Field(v, "steps", steps);
        Engine::Field(v, "mouth", mouth);
        Engine::Field(v, "body", body);
        Engine::Field(v, "buddy", buddy);
        Engine::Field(v, "data", data);
    }
};

// Holds a reference to another template's root component, as a pattern generator does.
class TestSpawner : public Engine::Behaviour {
public:
    Engine::Ref<TestEdible> itemTemplate;
    void VisitFields(Engine::FieldVisitor& v) override {
        Behaviour::VisitFields(v);
        Engine::Field(v, "itemTemplate", itemTemplate);
    }
};

}  // namespace Slurp::Test
