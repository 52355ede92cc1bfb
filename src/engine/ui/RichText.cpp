/*
 * Turns label markup into a flat list of code points, each with its final colour, and can also
 * wrap text in a colour tag. Parse walks the bytes once: at a '<' it asks ReadTag for a tag, and
 * what is not consumed as one goes through DecodeUtf8 as text. Open colours sit on a stack local
 * to the call, so calls share no state. StripTags runs the same parser and re-encodes the result,
 * so both agree on what counts as markup.
 */
#include "engine/ui/RichText.h"

#include <cstdio>

namespace Engine {

namespace {
// Decodes one UTF-8 sequence at `i`, advancing it.
uint32_t DecodeUtf8(std::string_view s, size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    // The high bits of the lead byte give the length; 0 marks a byte that cannot start a sequence.
    // A sequence cut off by the end of the string is rejected as well, which keeps the loop below
    // in range.
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    uint32_t cp = len == 1 ? b : len == 2 ? (b & 0x1Fu) : len == 3 ? (b & 0x0Fu) : (b & 0x07u);
    // E2 82 AC builds 0x2, then 0x82, then 0x20AC. On a bad continuation byte only the lead is
    // skipped, so E2 41 gives U+FFFD and still keeps the 'A'.
    for (int k = 1; k < len; ++k) {
        auto c = static_cast<unsigned char>(s[i + k]);
        if ((c >> 6) != 2) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3Fu);
    }
    i += len;
    return cp;
}

enum class Tag { None, ColorOpen, ColorClose, Style };

// Recognises a tag starting at s[i] == '<'; sets `end` past '>' and `color` for colour tags.
Tag ReadTag(std::string_view s, size_t i, size_t& end, Color& color) {
    size_t close = s.find('>', i);
    if (close == std::string_view::npos) return Tag::None;
    std::string_view body = s.substr(i + 1, close - i - 1);
    // Set even when the result is None, so callers may use it only after a recognised tag.
    end = close + 1;
    if (body == "/color") return Tag::ColorClose;
    if (body == "b" || body == "/b" || body == "i" || body == "/i" || body == "/size") return Tag::Style;
    if (body.starts_with("size=") && body.size() > 5) return Tag::Style;
    if (body.starts_with("color=")) {
        std::string value(body.substr(6));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        if (!value.empty() && value[0] == '#' && Color::TryParseHtml(value.c_str(), color)) return Tag::ColorOpen;
    }
    return Tag::None;
}
}  // namespace

void RichText::AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::vector<RichChar> RichText::Parse(std::string_view s, const Color& base, bool rich) {
    std::vector<RichChar> out;
    // Each entry consumes at least one byte, so this capacity is enough.
    out.reserve(s.size());
    std::vector<Color> stack;
    size_t i = 0;
    while (i < s.size()) {
        if (rich && s[i] == '<') {
            size_t end = 0;
            Color c;
            Tag tag = ReadTag(s, i, end, c);
            if (tag == Tag::ColorOpen) {
                stack.push_back(c);
                i = end;
                continue;
            }
            // With an empty stack the tag falls through, and its '<' is decoded as an ordinary
            // character.
            if (tag == Tag::ColorClose && !stack.empty()) {
                stack.pop_back();
                i = end;
                continue;
            }
            if (tag == Tag::Style) {
                i = end;
                continue;
            }
        }
        uint32_t cp = DecodeUtf8(s, i);
        out.push_back({cp, stack.empty() ? base : stack.back()});
    }
    return out;
}

std::string RichText::StripTags(std::string_view text) {
    std::string out;
    for (const RichChar& c : Parse(text, Color::White())) AppendUtf8(out, c.codepoint);
    return out;
}

std::string RichText::Colorize(std::string_view text, const Color& c) {
    // The fraction is cut off, not rounded: 0.5 gives 127.5, written as 7F.
    auto byte = [](float v) { return static_cast<unsigned>(Mathf::Clamp01(v) * 255.0f); };
    char hex[16];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return "<color=#" + std::string(hex) + ">" + std::string(text) + "</color>";
}

}  // namespace Engine
