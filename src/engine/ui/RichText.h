#pragma once
// Rich-text markup of labels: "<color=#RRGGBBAA>…</color>" (also #RRGGBB, quoted or not,
// nested), and the style tags <b>, <i>, <size=N> which are accepted and dropped (the fonts are
// bold already). A tag that does not parse stays in the text as written, and a stray
// "</color>" without an opening tag too, so a typo shows instead of eating characters.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

struct RichChar {
    uint32_t codepoint;
    Color color;
};

class RichText {
public:
    // Decodes UTF-8 (invalid bytes become U+FFFD) and applies the tags when `rich`.
    static std::vector<RichChar> Parse(std::string_view text, const Color& baseColor, bool rich = true);
    // The text without markup (what a player reads).
    static std::string StripTags(std::string_view text);
    // "<color=#RRGGBBAA>" + text + "</color>", each channel as two uppercase hex digits.
    static std::string Colorize(std::string_view text, const Color& color);
    // Appends the UTF-8 form of a code point.
    static void AppendUtf8(std::string& out, uint32_t codepoint);
};

}  // namespace Engine
