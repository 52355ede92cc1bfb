#pragma once
// One authored pool description of the object pool manager.
#include <memory>
#include <string>

#include "core/Scripts.h"
#include "engine/assets/Template.h"
#include "engine/core/Fields.h"

namespace CoreTemplate::Scripts::Core {

struct SerializableObjectPool {
    std::string title;         // the pool's key; for AutoReturnToPool effects, the template's name
    std::string typeFullName;  // "ParticleSystem"/"Particle"/"Particles", "GameObject" or a component type
    std::shared_ptr<const Engine::Template> objectTemplate;  // copied to fill the pool
    int initialCapacity = 10;                                // idle storage reserved; creates nothing in advance

    void VisitFields(Engine::FieldVisitor& v) {
        Engine::Field(v, "title", title);
        Engine::Field(v, "typeFullName", typeFullName);
        Engine::Field(v, "objectTemplate", objectTemplate);
        Engine::Field(v, "initialCapacity", initialCapacity);
    }
};

}  // namespace CoreTemplate::Scripts::Core
