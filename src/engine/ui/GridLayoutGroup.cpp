/*
 * Arranges active children as centred rows of equal cells by writing their RectTransforms.
 * LateUpdate compares the current width and child list with those recorded at the end of the last
 * SetLayoutNow, and lays out again when either differs. Changes to cell size, spacing, padding or
 * column count are not part of that comparison, so code that alters them at run time needs to call
 * SetLayoutNow itself.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Engine {

SLURP_COMPONENT(GridLayoutGroup, "GridLayoutGroup");

void GridLayoutGroup::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Field(v, "cellSize", cellSize);
    Field(v, "spacing", spacing);
    Field(v, "padding", padding);
    Field(v, "constraintCount", constraintCount);
    Field(v, "fitHeight", fitHeight);
}

void GridLayoutGroup::OnEnable() { SetLayoutNow(); }

int GridLayoutGroup::ActiveChildCount() const {
    int n = 0;
    Transform* t = transform();
    for (int i = 0; i < t->ChildCount(); ++i)
        if (t->GetChild(i)->gameObject()->activeSelf()) ++n;
    return n;
}

// The pointers serve as identities to compare, and are never followed, so a stale entry in
// _laidOutChildren does no harm. Order counts too: swapping two children triggers a new layout.
std::vector<const void*> GridLayoutGroup::ActiveChildren() const {
    std::vector<const void*> out;
    Transform* t = transform();
    for (int i = 0; i < t->ChildCount(); ++i)
        if (t->GetChild(i)->gameObject()->activeSelf()) out.push_back(t->GetChild(i));
    return out;
}

void GridLayoutGroup::LateUpdate() {
    RectTransform* self = GetComponent<RectTransform>();
    float width = self ? self->Rect().width : 0.0f;
    if (width != _laidOutWidth || ActiveChildren() != _laidOutChildren) SetLayoutNow();
}

int GridLayoutGroup::Columns() const {
    if (constraintCount > 0) return constraintCount;
    RectTransform* self = GetComponent<RectTransform>();
    float inner = (self ? self->Rect().width : 0.0f) - padding.x - padding.y;
    // The floor of 1 keeps the division below from meeting a zero or negative step.
    float step = std::max(1.0f, cellSize.x + spacing.x);
    // n cells need just n - 1 gaps, so one extra spacing is added before dividing. With inner
    // width 640, cells of 200 and spacing 20, 660 / 220 gives 3 columns; without it 640 / 220
    // would give 2.
    return std::max(1, static_cast<int>(std::floor((inner + spacing.x) / step)));
}

float GridLayoutGroup::PreferredHeight(int cells) const {
    // Rounds up so a part-filled row counts: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows.
    int rows = cells <= 0 ? 0 : (cells + Columns() - 1) / Columns();
    float body = rows > 0 ? rows * cellSize.y + (rows - 1) * spacing.y : 0.0f;
    return padding.z + body + padding.w;
}

void GridLayoutGroup::SetLayoutNow() {
    RectTransform* self = GetComponent<RectTransform>();
    if (!self) return;
    const int count = ActiveChildCount();
    const int columns = Columns();
    if (fitHeight) {
        // Keep the top edge where it is while the height changes.
        UiRect before = self->Rect();
        float height = PreferredHeight(count);
        float grow = height - before.height;
        self->SetSizeWithCurrentAnchors(1, height);
        Vector2 p = self->AnchoredPosition();
        // Resizing spreads the growth around the pivot, so the top edge would rise by grow * (1 -
        // pivot.y). With pivot 0.5 and 100 units of growth, moving down by 50 cancels that; with
        // pivot 1 no shift is needed.
        self->SetAnchoredPosition({p.x, p.y - grow * (1.0f - self->Pivot().y)});
    }
    UiRect r = self->Rect();
    const float inner = r.width - padding.x - padding.y;
    Transform* t = transform();
    int index = 0;
    for (int i = 0; i < t->ChildCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        if (!child->activeSelf()) continue;
        RectTransform* cell = child->GetComponent<RectTransform>();
        if (!cell) cell = child->AddComponent<RectTransform>();
        const int row = index / columns, column = index % columns;
        // The last row may be short: for 7 cells in 3 columns, row 2 holds min(3, 7 - 6) = 1 cell,
        // and is centred by that one cell's width.
        const int inRow = std::min(columns, count - row * columns);
        const float rowWidth = inRow * cellSize.x + (inRow - 1) * spacing.x;
        // A row wider than the inner width starts at the left padding and overflows to the right,
        // rather than spilling over both sides.
        const float left = padding.x + std::max(0.0f, (inner - rowWidth) * 0.5f);
        // Offsets from the parent's top-left corner to the cell's centre.
        const float x = left + column * (cellSize.x + spacing.x) + cellSize.x * 0.5f;
        const float y = padding.z + row * (cellSize.y + spacing.y) + cellSize.y * 0.5f;
        cell->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        cell->SetPivot({0.5f, 0.5f});
        cell->SetSizeDelta(cellSize);
        // y was measured downwards from the top edge, while anchored positions grow upwards, hence
        // the sign.
        cell->SetAnchoredPosition({x, -y});
        ++index;
    }
    _laidOutChildren = ActiveChildren();
    _laidOutWidth = r.width;
}

}  // namespace Engine
