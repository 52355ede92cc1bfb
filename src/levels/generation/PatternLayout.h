#pragma once
// The arithmetic of the pattern generator's layouts, free of scene objects so that it can be
// checked on its own: item counts, per-item experience, grid/circle/spiral positions and the
// size rule. Positions are local to the generator unless a function says world.
#include <vector>

#include "engine/core/Math.h"

namespace Generation {

// Items of a pyramid of `rows` x `columns` layers shrinking by one row and column per layer.
int CalculateTotalItems(int rows, int columns);
// Border cells of a rows x columns grid as the experience share counts them: (r + c) * 2 - 4.
int StrokeItemCount(int rows, int columns);

// xpTotal / count in single precision, rounded to one decimal with halves to even; the whole
// total when count is 0 or less.
float XpEach(int xpTotal, int count);

// Cell (row, column) of a grid centred on the generator, `spacing` apart.
Engine::Vector3 GridPosition(int row, int column, int rows, int columns, float spacing);
bool IsBorderCell(int row, int column, int rows, int columns);

// Item i of `count` on a circle of `radius`, from angle 0 counter-clockwise seen from above
// the x/z plane as the layout defines it (x = r cos, z = r sin).
Engine::Vector3 CirclePosition(int i, int count, float radius);

// World positions and facing directions of a spiral of `amount` items centred on the origin.
struct SpiralPoint {
    Engine::Vector3 position;
    Engine::Vector3 direction;
};
std::vector<SpiralPoint> SpiralPoints(int amount, float spiralDistance, float radiusIncrement, float scalingFactor);

// The uniform scale that gives an item of world box `size` the volume of a cube of edge
// scale * level * 0.11. Returns 1 when the box has no volume.
float UniformScaleFor(const Engine::Vector3& size, int level, float scale);

// Spread of spline items: item i of amount goes at i / (amount - 1) (0 for one item); a moving
// train (spacing above 0) starts every item at 0 and spaces them by the positioner.
double SplinePercent(int i, int amount, float trainSpacing);

}  // namespace Generation
