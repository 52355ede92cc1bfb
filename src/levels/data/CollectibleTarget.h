#pragma once
// One target of a level: collect `requiredAmount` objects named `collectibleName`. The name is
// matched against edible template names and placed objects' names, and names the icon
// "Icons/<pack>/<collectibleName>".
#include <string>

#include "engine/core/Fields.h"

namespace Data {

struct CollectibleTarget {
    std::string collectibleName;
    int requiredAmount = 0;

    void VisitFields(Engine::FieldVisitor& v);  // LevelData.cpp
};

}  // namespace Data
