/*
 * Links itself to the object's RectTransform while enabled, adding one when missing.
 */
#include "engine/ui/Mask.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

SLURP_COMPONENT(Mask, "Mask");

void Mask::OnEnable() { RequireRect(*this)->SetAttachedMask(this); }
void Mask::OnDisable() {
    // A link since taken by another mask stays.
    if (auto* rt = GetComponent<RectTransform>(); rt && rt->AttachedMask() == this) rt->SetAttachedMask(nullptr);
}

}  // namespace Engine
