/*
 * Turns arbitrary text into a single file name by filtering byte by byte, then trimming and
 * shortening, and joins it to a folder.
 */
#include "SafeFileName.h"

namespace Tools {

namespace {
bool Allowed(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
           c == ' ';
}
}  // namespace

std::string SafeFileName(const std::string& name) {
    constexpr size_t MaxLength = 100;
    std::string out;
    out.reserve(name.size());
    for (unsigned char c : name) {
        char k = Allowed(c) ? static_cast<char>(c) : '_';
        if (k == '.' && !out.empty() && out.back() == '.') continue;  // ".." never survives
        out.push_back(k);
    }
    size_t first = out.find_first_not_of(". ");
    out = first == std::string::npos ? std::string() : out.substr(first);
    // The cut comes before the trailing trim because it can expose a dot or space: 99 letters, a
    // dot and more text is cut to end in the dot, leaving 99.
    if (out.size() > MaxLength) out.resize(MaxLength);
    while (!out.empty() && (out.back() == '.' || out.back() == ' ')) out.pop_back();
    return out.empty() ? "unnamed" : out;
}

std::string OutputPathFor(const std::string& folder, const std::string& prefix, const std::string& name,
                          const std::string& extension) {
    return folder + "/" + prefix + SafeFileName(name) + extension;
}

}  // namespace Tools
