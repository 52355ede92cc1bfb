#pragma once
// The game's texts in the player's language: one table a language under assets/Strings/
// ("Strings/ja.json"), a flat object of key -> text. A text may hold numbered placeholders
// ("Level {0}"), and a text that counts something is an object by plural category
// ({"one": "Only {0} left!", "other": "Only {0} left!"}), chosen by CLDR's rule for the
// language from the first number among the arguments. Numbers are written with the language's
// digit grouping ("1,250", "1.250", "1 250").
//
// English ("en") is always loaded underneath: a key the chosen table lacks falls back to it,
// with one warning naming the key and the file. The language list, with each language's own
// name and the fonts that draw its script, is "Strings/languages.json".
//
// The current language is process-wide, like the other settings caches; Generation() counts
// changes so that labels showing a keyed text can follow a switch while they are on screen.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace Engine {

enum class PluralCategory { Zero, One, Two, Few, Many, Other };

struct LanguageInfo {
    std::string code;               // "pt-BR"
    std::string name;               // its own name: "Português (Brasil)"
    std::vector<std::string> fonts; // asset paths tried, in order, for characters the label's own font lacks
    bool pseudo = false;            // the test language: not offered to players
};

class Strings {
public:
    // A placeholder's value: a number (formatted for the language, and the plural count) or text.
    using Arg = std::variant<long long, std::string>;

    static constexpr const char* DefaultLanguage = "en";
    static constexpr const char* LanguagesFile = "Strings/languages.json";

    // Loads the table of `code` (English underneath). An unknown code, or one whose table is
    // missing or malformed, logs a warning naming the file and leaves English in place;
    // returns whether `code` is now the language.
    static bool SetLanguage(const std::string& code);
    static const std::string& Language();
    // Bumped by every SetLanguage that loads something.
    static uint32_t Generation();

    // The text of `key`; a key no table holds gives the key itself (and one warning).
    static std::string Get(const std::string& key);
    static bool Has(const std::string& key);
    // The text of `key` with {0}, {1}, ... filled in; plural entries pick their form by the
    // first number in `args`.
    static std::string Format(const std::string& key, const std::vector<Arg>& args);
    // Fills {0}, {1}, ... of an already chosen pattern (exposed for tests and tools).
    static std::string Fill(const std::string& pattern, const std::vector<Arg>& args);

    // Integers with the current language's grouping (CLDR: at least 4 digits before grouping
    // starts, 5 in Spanish).
    static std::string FormatNumber(long long n);
    static std::string FormatNumber(long long n, const std::string& language);
    // CLDR cardinal plural rule of a language, for an integer count.
    static PluralCategory Plural(const std::string& language, long long n);
    static const char* CategoryName(PluralCategory c);

    // The languages of Strings/languages.json, in the file's order (read once); players are
    // offered those that are not pseudo.
    static const std::vector<LanguageInfo>& Languages();
    static const LanguageInfo* Find(const std::string& code);
    // Fonts for characters a label's own font lacks: the current language's, then every
    // other language's, without repeats.
    static const std::vector<std::string>& FallbackFonts();

    // The best language for a list of locales, most preferred first ("pt_BR", "de-AT", "zh-Hant-TW"):
    // an exact match, else the same language with another region; "" when none matches.
    static std::string MatchLocale(const std::vector<std::string>& locales);

    // Back to English and forgets what was loaded (tests; an assets folder that changed).
    static void Reset();
};

}  // namespace Engine
