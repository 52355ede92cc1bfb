#pragma once
// Tween shortcuts for material colour properties. A material is a shared asset, so the tween
// belongs to `owner` (the component that uses the material): killing the owner's tweens, or
// destroying the owner, stops it.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace Engine {

class Material;
class Object;

// Tweens the colour property `property` ("_EmissionColor", "_BaseColor") to `endValue`.
Tween DOColor(Object* owner, std::shared_ptr<Material> material, const std::string& property, const Color& endValue,
              float duration);
// Tweens only the alpha of "_BaseColor".
Tween DOFade(Object* owner, std::shared_ptr<Material> material, float alpha, float duration);

}  // namespace Engine
