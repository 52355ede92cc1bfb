/*
 * Scores how alike two texts are, regardless of word order. CalculateSimilarity has GetWordCounts
 * turn each text into counted words, pairs them by LevenshteinDistance and turns the matches into
 * a percentage, which FormatSimilarity renders for the log.
 */
#include "core/extensions/AdvancedStringComparer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "engine/core/Log.h"

namespace Runtime::Scripts {

SLURP_COMPONENT(AdvancedStringComparer, "AdvancedStringComparer");

void AdvancedStringComparer::Awake() {
    Engine::Log::Info(FormatSimilarity(CalculateSimilarity("My mother loves this cat", "My mothir loves small cat")));
    Engine::Log::Info(FormatSimilarity(CalculateSimilarity("Lovly cat in the spice", "In the space lovely cat")));
}

std::string AdvancedStringComparer::FormatSimilarity(double value) {
    // Shortest round form with up to 15 significant digits: 80 -> "80", 2/3*100 -> "66.6666666666667".
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    return std::string("Similarity: ") + buf + "%";
}

std::map<std::string, int> AdvancedStringComparer::GetWordCounts(const std::string& str) const {
    std::map<std::string, int> counts;
    std::string word;
    auto flush = [&] {
        // Adjacent separators, as in ", ", leave an empty word here, which is not counted.
        if (!word.empty()) ++counts[word];
        word.clear();
    };
    for (char ch : str) {
        if (ch == ' ' || ch == '.' || ch == ',' || ch == '?') flush();
        else word += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    // Counts the last word when the text does not end in a separator.
    flush();
    return counts;
}

int AdvancedStringComparer::LevenshteinDistance(const std::string& a, const std::string& b) {
    if (a.empty()) return static_cast<int>(b.size());
    if (b.empty()) return static_cast<int>(a.size());
    size_t cols = b.size() + 1;
    // A flat table, row i and column j at i * cols + j, holding the distance between the first i
    // characters of a and the first j of b. Row 0 and column 0 are pure insertions or deletions.
    std::vector<int> d((a.size() + 1) * cols);
    for (size_t i = 0; i <= a.size(); ++i) d[i * cols] = static_cast<int>(i);
    for (size_t j = 0; j <= b.size(); ++j) d[j] = static_cast<int>(j);
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j) {
            int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i * cols + j] = std::min({d[(i - 1) * cols + j] + 1, d[i * cols + j - 1] + 1, d[(i - 1) * cols + j - 1] + cost});
        }
    return d[a.size() * cols + b.size()];
}

// For the first sample in Awake, each text has 5 words, so total is 10. "my", "loves" and "cat"
// match exactly and "mother" pairs with "mothir" (1 - 1/6 = 0.83), so common is 4 and the result
// is 4 * 2 / 10 * 100 = 80.
double AdvancedStringComparer::CalculateSimilarity(const std::string& a, const std::string& b) const {
    auto countsA = GetWordCounts(a);
    auto countsB = GetWordCounts(b);
    int total = 0;
    for (auto& [w, c] : countsA) total += c;
    for (auto& [w, c] : countsB) total += c;
    int common = 0;
    for (auto& [wA, cA] : countsA) {
        int best = 0;
        for (auto& [wB, cB] : countsB) {
            double d = LevenshteinDistance(wA, wB);
            // The longer length is never 0, since GetWordCounts drops empty words.
            double s = 1.0 - d / static_cast<double>(std::max(wA.size(), wB.size()));
            if (s > 0.7) best = std::max(best, std::min(cA, cB));
        }
        common += best;
    }
    // A word of b can partner several words of a, hence the cap: "cat cats" against "cat" gives
    // common 2 of total 3, or 133 before it.
    return std::min(common * 2.0 / total * 100.0, 100.0);
}

}  // namespace Runtime::Scripts
