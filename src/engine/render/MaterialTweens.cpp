/*
 * Builds tweens that read and write a material property by id; without a material they return a
 * default Tween. The callbacks hold the shared_ptr, so the material lives while they do.
 */
#include "engine/render/MaterialTweens.h"

#include "engine/render/Material.h"
#include "engine/tween/Tweens.h"

namespace Engine {

Tween DOColor(Object* owner, std::shared_ptr<Material> material, const std::string& property, const Color& endValue,
              float duration) {
    if (!material) return {};
    int id = Material::PropertyToID(property);
    return Tweens::To(
        owner, [material, id] { return material->GetColor(id); }, [material, id](const Color& c) { material->SetColor(id, c); },
        endValue, duration);
}

Tween DOFade(Object* owner, std::shared_ptr<Material> material, float alpha, float duration) {
    if (!material) return {};
    int id = Material::PropertyToID("_BaseColor");
    return Tweens::To(
        owner, [material, id] { return material->GetColor(id).a; },
        [material, id](float a) {
            // Reads the colour afresh at each step so that red, green and blue changed meanwhile
            // are kept.
            Color c = material->GetColor(id);
            c.a = a;
            material->SetColor(id, c);
        },
        alpha, duration);
}

}  // namespace Engine
