#pragma once
// Lays out the active children of its object in rows of equal cells: left to right, top to
// bottom, inside `padding`, with `spacing` between cells. The column count is fixed
// (`constraintCount`) or, when `constraintCount` is 0, as many cells as fit the width. Rows are
// centred horizontally when they do not fill the width. Every child gets anchors and pivot at
// the cell's centre (top-left based), its size set to `cellSize`.
//
// Cells made at run time are picked up on the next LateUpdate (or at once with SetLayoutNow).
// With `fitHeight` the object's own height follows its rows (content sizing inside a scroll
// view): it keeps its top edge and grows downwards, whatever its pivot.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

class GridLayoutGroup : public Behaviour {
public:
    // Authored. UI units.
    Vector2 cellSize{200.0f, 200.0f};
    Vector2 spacing{0.0f, 0.0f};
    Vector4 padding{0.0f};    // left, right, top, bottom
    int constraintCount = 0;  // columns; 0: as many as fit
    bool fitHeight = true;

    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void LateUpdate() override;

    // Places the children now.
    void SetLayoutNow();
    // Columns for the current width (at least 1).
    int Columns() const;
    // Height the rows of `cells` cells need, padding included.
    float PreferredHeight(int cells) const;

private:
    int ActiveChildCount() const;
    // The active children in order, as last laid out: a cell made, switched or moved shows here.
    std::vector<const void*> ActiveChildren() const;
    std::vector<const void*> _laidOutChildren{};
    float _laidOutWidth{-1.0f};
};

}  // namespace Engine
