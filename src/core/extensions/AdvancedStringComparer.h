#pragma once
// A word-based fuzzy comparison of two texts (a sample of the application core). At its
// creation it logs two sample comparisons; nothing else uses it.
#include <map>
#include <string>

#include "engine/core/Component.h"

namespace Runtime::Scripts {

class AdvancedStringComparer : public Engine::Behaviour {
public:
    void Awake() override;

    // Percentage 0..100 of words of `a` and `b` that find a close partner (see the .cpp).
    // Two empty texts give NaN (no words to compare); callers must not compare empty texts.
    double CalculateSimilarity(const std::string& a, const std::string& b) const;
    // Words split at ' ', '.', ',' and '?', empty pieces dropped, lower-cased, counted.
    std::map<std::string, int> GetWordCounts(const std::string& str) const;
    // Classic edit distance; characters compared exactly (bytes: the texts are ASCII).
    static int LevenshteinDistance(const std::string& a, const std::string& b);

    // The log line of a comparison: "Similarity: " + value + "%".
    static std::string FormatSimilarity(double value);
};

}  // namespace Runtime::Scripts
