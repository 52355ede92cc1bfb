/*
 * Small geometry helpers for clipping and hit tests, which expect sizes that are not negative.
 */
#pragma once
// An axis-aligned rectangle in UI units: lower-left corner and size (y up).
#include "engine/core/Math.h"

namespace Engine {

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;

    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges count as inside, so a point on a shared border is in both neighbours, yet Overlaps is
    // false for rectangles that merely touch.
    bool Contains(const Vector2& p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool Overlaps(const UiRect& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
    UiRect Intersect(const UiRect& o) const {
        float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        float x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
        // Spans 0..10 and 20..30 give x0 = 20 and x1 = 10, so the width becomes 0; a negative one
        // would mean "no clip" in a UiDrawCommand.
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    static UiRect MinMax(const Vector2& mn, const Vector2& mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }
    bool operator==(const UiRect&) const = default;
};

}  // namespace Engine
