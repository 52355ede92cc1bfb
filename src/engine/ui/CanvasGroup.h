#pragma once
// Group settings for a UI subtree: `alpha` multiplies the opacity of everything below;
// `interactable` false makes the widgets below ignore input; `blocksRaycasts` false lets
// pointers pass through the subtree. `ignoreParentGroups` stops the groups above from
// applying here.
#include "engine/core/Component.h"

namespace Engine {

class CanvasGroup final : public Behaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
    void VisitFields(FieldVisitor& v) override;

    float Alpha() const { return alpha; }
    void SetAlpha(float a) { alpha = Mathf::Clamp01(a); }
    bool Interactable() const { return interactable; }
    void SetInteractable(bool v) { interactable = v; }
    bool BlocksRaycasts() const { return blocksRaycasts; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts = v; }

    // Whether the groups above `c` (its own object included) allow interaction.
    static bool AllowsInteraction(const Component& c);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
