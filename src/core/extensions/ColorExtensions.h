#pragma once
// Colour helpers over Engine::Color (four float channels r, g, b, a).
#include <string>

#include "core/Scripts.h"
#include "engine/core/Math.h"

namespace CoreTemplate::Scripts::Extensions {

class ColorExtensions {
public:
    // r, g, b times `multiplier`, not clamped; alpha kept.
    static Engine::Color AdjustBrightness(const Engine::Color& color, float multiplier);
    static Engine::Color SetAlpha(const Engine::Color& color, float alpha);
    // 0xRRGGBB; alpha 1.
    static Engine::Color FromInt(int rgbValue);
    // Hexadecimal RRGGBB, every "#" removed first; alpha 1. Throws FormatException otherwise.
    static Engine::Color FromHex(const std::string& hexValue);
    // Per channel (alpha included): color + (blendColor - color) * amount, clamped to 0..1.
    static Engine::Color Blend(const Engine::Color& color, const Engine::Color& blendColor, float amount);
    static Engine::Color ToGrayscale(const Engine::Color& color);
    static Engine::Color Invert(const Engine::Color& color);
    static Engine::Color RandomColorRGB();
    static Engine::Color RandomColorRgba();
    // 0 r, 1 g, 2 b, 3 a; other indices throw std::out_of_range "Invalid color component index!".
    static float GetColorByIndex(const Engine::Color& color, int index);
};

}  // namespace CoreTemplate::Scripts::Extensions
