/*
 * Maps packs to folder names and gives the name and number tables of the pack and pattern enums.
 */
#include "levels/generation/PackType.h"

#include "levels/generation/PatternType.h"

namespace Generation {

std::string PackName(PackType pack) { return pack == PackType::Sushi ? "Sushi" : "Test"; }

}  // namespace Generation

const Engine::EnumInfo* Engine::EnumTraits<Generation::PackType>::Info() {
    static const char* const names[] = {"Test", "Sushi"};
    static const int values[] = {0, 1};
    static const EnumInfo info{names, values, 2};
    return &info;
}

const Engine::EnumInfo* Engine::EnumTraits<Generation::PatternType>::Info() {
    static const char* const names[] = {"Rectangle", "Circle", "Column", "Pyramid", "RectangleStroke", "Spline", "Spiral"};
    // Entry i here belongs to name i above, and the count passed to info must match both lists.
    static const int values[] = {0, 1, 2, 3, 4, 5, 6};
    static const EnumInfo info{names, values, 7};
    return &info;
}
