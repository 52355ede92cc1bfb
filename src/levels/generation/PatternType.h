#pragma once
// The seven layouts of a pattern generator. Values are authored by name in level templates.
#include <cstdint>

#include "engine/core/Fields.h"

namespace Generation {

enum class PatternType : int32_t {
    Rectangle = 0,
    Circle = 1,
    Column = 2,
    Pyramid = 3,
    RectangleStroke = 4,
    Spline = 5,
    Spiral = 6,
};

}  // namespace Generation

template <>
struct Engine::EnumTraits<Generation::PatternType> {
    static const EnumInfo* Info();
};
