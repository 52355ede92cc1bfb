/*
 * Turns a layout's authored numbers into item counts, local positions, experience shares and scale
 * factors. Each function works from its arguments alone and keeps no state, so the order of calls
 * is free. Functions that divide by a count first handle one that is zero or less.
 */
#include "levels/generation/PatternLayout.h"

#include <algorithm>
#include <cmath>

namespace Generation {

using Engine::Vector3;

// Layer j holds (rows - j) * (columns - j) items, and the shorter side sets the number of layers:
// 3 x 4 gives 12 + 6 + 2 = 20.
int CalculateTotalItems(int rows, int columns) {
    int layers = std::min(rows, columns);
    int total = 0;
    for (int j = 0; j < layers; ++j) total += (rows - j) * (columns - j);
    return total;
}

// Each corner lies on two sides, hence the minus 4: 5 x 5 gives 16. Agrees with IsBorderCell when
// both sides are at least 2.
int StrokeItemCount(int rows, int columns) { return (rows + columns) * 2 - 4; }

float XpEach(int xpTotal, int count) {
    float raw = count > 0 ? static_cast<float>(xpTotal) / static_cast<float>(count) : static_cast<float>(xpTotal);
    // Round the single-precision share, widened to double, to one decimal; ties go to even.
    double scaled = static_cast<double>(raw) * 10.0;
    // With 100 shared by 16, 6.25 becomes 62.5, then 62, and the result is 6.2.
    return static_cast<float>(std::nearbyint(scaled) / 10.0);
}

Vector3 GridPosition(int row, int column, int rows, int columns, float spacing) {
    float x = spacing * static_cast<float>(column) - spacing * static_cast<float>(columns - 1) / 2.0f;
    float z = spacing * static_cast<float>(row) - spacing * static_cast<float>(rows - 1) / 2.0f;
    return {x, 0.0f, z};
}

bool IsBorderCell(int row, int column, int rows, int columns) {
    return row == 0 || row == rows - 1 || column == 0 || column == columns - 1;
}

Vector3 CirclePosition(int i, int count, float radius) {
    if (count <= 0) return {0, 0, 0};
    float theta = 2.0f * Engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(count);
    return {radius * std::cos(theta), 0.0f, radius * std::sin(theta)};
}

std::vector<SpiralPoint> SpiralPoints(int amount, float spiralDistance, float radiusIncrement, float scalingFactor) {
    std::vector<SpiralPoint> out;
    if (amount <= 0) return out;
    out.reserve(static_cast<size_t>(amount));
    float angle = 0.0f;  // degrees
    float rho = 0.0f;
    // The turn between neighbours is constant while rho grows: 0.2 and 0.075 give about 153
    // degrees per item.
    const float step = spiralDistance * 360.0f / (radiusIncrement * 2.0f * Engine::Mathf::PI);
    for (int n = 1; n <= amount; ++n) {
        float a = angle * Engine::Mathf::Deg2Rad;
        Vector3 d{std::cos(a), 0.0f, std::sin(a)};
        out.push_back({{rho * std::cos(a) * scalingFactor, 0.0f, rho * std::sin(a) * scalingFactor}, d});
        angle += step;
        rho += radiusIncrement;
    }
    return out;
}

float UniformScaleFor(const Vector3& size, int level, float scale) {
    float volume = size.x * size.y * size.z;
    // Written as a negation so that a NaN volume also returns 1.
    if (!(volume > 0.0f)) return 1.0f;
    float c = scale * (static_cast<float>(level) * 0.11f);
    // The cube root spreads the volume ratio over three axes: a box of volume 1 at level 2 and
    // scale 1 gets 0.22.
    return std::pow(c * c * c / volume, 0.33333334f);
}

double SplinePercent(int i, int amount, float trainSpacing) {
    if (trainSpacing > 0.0f || amount <= 1) return 0.0;
    return static_cast<double>(i) / static_cast<double>(amount - 1);
}

}  // namespace Generation
