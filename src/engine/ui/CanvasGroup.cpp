/*
 * Answers whether a component's groups let it take input, and links each enabled group to its
 * RectTransform. AllowsInteraction walks from the component's object towards the root, passing
 * over disabled groups.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

SLURP_COMPONENT(CanvasGroup, "CanvasGroup");

void CanvasGroup::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Field(v, "alpha", alpha);
    Field(v, "interactable", interactable);
    Field(v, "blocksRaycasts", blocksRaycasts);
    Field(v, "ignoreParentGroups", ignoreParentGroups);
}

bool CanvasGroup::AllowsInteraction(const Component& c) {
    for (Transform* t = c.transform(); t; t = t->Parent()) {
        auto* g = t->gameObject()->GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        // Tested before ignoreParentGroups, so a group with both settings still blocks its own
        // subtree.
        if (!g->interactable) return false;
        if (g->ignoreParentGroups) break;
    }
    return true;
}

void CanvasGroup::OnEnable() { RequireRect(*this)->SetAttachedGroup(this); }
void CanvasGroup::OnDisable() {
    // Clears the link only while it points here, leaving another group's link in place.
    if (auto* rt = GetComponent<RectTransform>(); rt && rt->AttachedGroup() == this) rt->SetAttachedGroup(nullptr);
}

}  // namespace Engine
