#pragma once
// The root of a UI tree: a screen-space overlay whose world coordinates are screen pixels
// (origin bottom-left, y up). The canvas sizes its own RectTransform to the screen divided by
// the scale factor of its CanvasScaler (1 without one) and scales its Transform by that factor,
// so children are authored in reference units and land on screen pixels.
//
// Canvases draw in increasing `sortingOrder` (ties: the order they were enabled); inside a
// canvas, sibling order is draw order (later siblings on top).
#include "engine/core/Component.h"

namespace Engine {

class RectTransform;

class Canvas : public Behaviour {
public:
    static constexpr int ExecutionOrder = -600;

    int sortingOrder = 0;
    void VisitFields(FieldVisitor& v) override;

    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order) { sortingOrder = order; }
    // Screen pixels per reference unit.
    float ScaleFactor() const;
    // True when no canvas sits above it; nested canvases are laid out by their root.
    bool IsRootCanvas() const;

    // Lays out every canvas now (normally done once per frame before drawing).
    static void ForceUpdateCanvases();

    // Fits the root rectangle and scale to the screen; called by the UI system.
    void FitToScreen();
    uint64_t EnableSerial() const { return _enableSerial; }

    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t _enableSerial{};
};

}  // namespace Engine
