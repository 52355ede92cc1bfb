/*
 * Stateless colour helpers that return a new colour and leave their input unchanged. FromHex
 * parses text into an integer and hands it to FromInt, which unpacks the channels. Ranges are not
 * enforced uniformly: Blend clamps its result to 0..1, while AdjustBrightness, SetAlpha and Invert
 * return what the arithmetic gives.
 */
#include "core/extensions/ColorExtensions.h"

#include <cstdint>
#include <stdexcept>

#include "core/services/Exceptions.h"
#include "engine/core/Random.h"

namespace CoreTemplate::Scripts::Extensions {

using Engine::Color;

// Alpha is kept. A factor above 1 can push channels past 1: 0.8 * 1.5 gives 1.2.
Color ColorExtensions::AdjustBrightness(const Color& c, float m) { return {c.r * m, c.g * m, c.b * m, c.a}; }

Color ColorExtensions::SetAlpha(const Color& c, float alpha) { return {c.r, c.g, c.b, alpha}; }

// Reads 0xRRGGBB: 0xFF8000 gives red 1, green 128/255 (about 0.5) and blue 0. The top eight bits
// are ignored and alpha is 1.
Color ColorExtensions::FromInt(int rgbValue) {
    auto bits = static_cast<uint32_t>(rgbValue);
    return {static_cast<float>((bits >> 16) & 0xFF) / 255.0f, static_cast<float>((bits >> 8) & 0xFF) / 255.0f,
            static_cast<float>(bits & 0xFF) / 255.0f, 1.0f};
}

// Drops '#' wherever it stands and accepts 1 to 8 digits in either case. With eight digits the
// first two are lost in FromInt, so "#80FF0000" is opaque red. Shorter input is read as a plain
// number, so "FF" is full blue.
Color ColorExtensions::FromHex(const std::string& hexValue) {
    std::string digits;
    for (char ch : hexValue)
        if (ch != '#') digits += ch;
    // A 32-bit integer holds at most 8 hexadecimal digits.
    if (digits.empty() || digits.size() > 8) throw Core::FormatException("\"" + hexValue + "\" is not a hexadecimal colour.");
    uint32_t value = 0;
    for (char ch : digits) {
        int d = ch >= '0' && ch <= '9'   ? ch - '0'
                : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                         : -1;
        if (d < 0) throw Core::FormatException("\"" + hexValue + "\" is not a hexadecimal colour.");
        value = value << 4 | static_cast<uint32_t>(d);
    }
    return FromInt(static_cast<int>(value));
}

// An amount of 0 gives c and 1 gives b; from 0.2 to 0.6 at 0.25 a channel becomes 0.3. The amount
// itself is not clamped, only the resulting channels, alpha included.
Color ColorExtensions::Blend(const Color& c, const Color& b, float amount) {
    auto mix = [amount](float x, float y) { return Engine::Mathf::Clamp01(x + (y - x) * amount); };
    return {mix(c.r, b.r), mix(c.g, b.g), mix(c.b, b.b), mix(c.a, b.a)};
}

// Uses the plain mean, with equal weight for each colour channel: 0.9, 0.3, 0.3 becomes 0.5.
Color ColorExtensions::ToGrayscale(const Color& c) {
    float g = (c.r + c.g + c.b) / 3.0f;
    return {g, g, g, c.a};
}

Color ColorExtensions::Invert(const Color& c) { return {1 - c.r, 1 - c.g, 1 - c.b, c.a}; }

Color ColorExtensions::RandomColorRGB() {
    float r = Engine::Random::Value();
    float g = Engine::Random::Value();
    float b = Engine::Random::Value();
    return {r, g, b, 1.0f};
}

// Alpha is random too, so the result is usually translucent, unlike that of RandomColorRGB.
Color ColorExtensions::RandomColorRgba() {
    float r = Engine::Random::Value();
    float g = Engine::Random::Value();
    float b = Engine::Random::Value();
    float a = Engine::Random::Value();
    return {r, g, b, a};
}

// Index order is r, g, b, a from 0 to 3; other values throw std::out_of_range.
float ColorExtensions::GetColorByIndex(const Color& c, int index) {
    switch (index) {
        case 0: return c.r;
        case 1: return c.g;
        case 2: return c.b;
        case 3: return c.a;
        default: throw std::out_of_range("Invalid color component index!");
    }
}

}  // namespace CoreTemplate::Scripts::Extensions
