/*
 * Turns text keys into the words shown to the player, in English or one chosen language, and
 * formats numbers and plurals by that language's rules. All calls share one state object: the
 * English table, read on first need, and a second table that SetLanguage fills from a JSON asset.
 * A lookup tries the chosen table, then English, and Get and Format give back the key itself when
 * both lack it. Format also picks a plural form from its first integer argument and hands the
 * pattern to Fill, which puts the arguments in. The language list, read once, decides which codes
 * SetLanguage accepts, what MatchLocale can return and which fonts FallbackFonts names.
 */
#include "engine/text/Strings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/assets/AssetFiles.h"

namespace Engine {

namespace {

using Json = nlohmann::json;

// A table's entry: plain text, or forms by plural category.
struct TableEntry {
    std::string text;
    // Whenever this is filled it holds Other, because ReadTable requires that form; `text` is then
    // a copy of it, so Get and a missing category both have something to show.
    std::map<PluralCategory, std::string> forms;  // empty for plain text
};
using Table = std::unordered_map<std::string, TableEntry>;

// Everything the functions below remember between calls. Even plain lookups write to it (loading
// English, noting warnings) and nothing locks it, so calls from several threads must not overlap.
struct StringsState {
    std::string language = Strings::DefaultLanguage;
    Table english;
    Table chosen;  // empty while the language is English
    bool englishLoaded = false;
    // Goes up by one on each switch that takes effect, so a caller that keeps finished texts can
    // compare numbers to see whether they are stale.
    uint32_t generation = 1;
    // Holds "language/key" pairs already reported, so a text looked up again and again logs its
    // missing key once.
    std::set<std::string> warned;
    bool languagesRead = false;
    std::vector<LanguageInfo> languages;
    // Built on demand by FallbackFonts; empty means "build it again", which is why SetLanguage
    // clears it.
    std::vector<std::string> fallbackFonts;
};

StringsState& Tables() {
    static StringsState s;
    return s;
}

std::string TablePath(const std::string& code) { return "Strings/" + code + ".json"; }

// Names are matched exactly, lower case only. `out` is left unset on false, so callers must test
// the result before using it.
bool CategoryFromName(const std::string& name, PluralCategory& out) {
    static const std::pair<const char*, PluralCategory> names[] = {
        {"zero", PluralCategory::Zero}, {"one", PluralCategory::One},   {"two", PluralCategory::Two},
        {"few", PluralCategory::Few},   {"many", PluralCategory::Many}, {"other", PluralCategory::Other}};
    for (auto& [n, c] : names)
        if (name == n) {
            out = c;
            return true;
        }
    return false;
}

// Reads one table; false (with a warning naming the file) when it is missing or malformed.
// Entries of the wrong shape are skipped one by one, each named.
bool ReadTable(const std::string& code, Table& out) {
    const std::string path = TablePath(code);
    std::string text;
    if (!AssetFiles::Exists(path)) {
        Log::Warning("Strings: \"" + path + "\" does not exist; texts stay in English");
        return false;
    }
    if (!AssetFiles::ReadText(path, text)) return false;
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next check
    // catches together with arrays and bare values.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Warning("Strings: \"" + path + "\" is not a JSON object of texts; texts stay in English");
        return false;
    }
    // Cleared only once the document has parsed, so a failed read leaves the caller's table as it
    // was.
    out.clear();
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key().rfind("//", 0) == 0) continue;  // notes for translators
        TableEntry e;
        if (it->is_string()) {
            e.text = it->get<std::string>();
        } else if (it->is_object() && it->contains("other") && (*it)["other"].is_string()) {
            for (auto f = it->begin(); f != it->end(); ++f) {
                PluralCategory c;
                // The order of the tests matters: `c` has no value until CategoryFromName
                // succeeds. A form that is not a string lands in the same warning as an unknown
                // name.
                if (f->is_string() && CategoryFromName(f.key(), c)) e.forms[c] = f->get<std::string>();
                else Log::Warning("Strings: \"" + path + "\" key \"" + it.key() + "\" has an unknown plural form \"" + f.key() + "\"");
            }
            e.text = e.forms[PluralCategory::Other];
        } else {
            Log::Warning("Strings: \"" + path + "\" key \"" + it.key() +
                         "\" is neither a text nor plural forms with \"other\"; skipped");
            continue;
        }
        out.emplace(it.key(), std::move(e));
    }
    return true;
}

void EnsureEnglish() {
    StringsState& s = Tables();
    if (s.englishLoaded) return;
    // Set before reading, so a missing or broken English table is tried and warned about once, not
    // on every lookup.
    s.englishLoaded = true;
    ReadTable(Strings::DefaultLanguage, s.english);
}

// Finds the entry in the chosen table, then in English, or returns null. The pointer leads into
// the table itself, so use it before SetLanguage or Reset can replace that table.
const TableEntry* Lookup(const std::string& key) {
    StringsState& s = Tables();
    EnsureEnglish();
    if (!s.chosen.empty()) {
        if (auto it = s.chosen.find(key); it != s.chosen.end()) return &it->second;
        if (s.warned.insert(s.language + "/" + key).second)
            Log::Warning("Strings: \"" + TablePath(s.language) + "\" has no key \"" + key + "\"; showing the English text");
    }
    if (auto it = s.english.find(key); it != s.english.end()) return &it->second;
    if (s.warned.insert("en/" + key).second)
        Log::Warning("Strings: no table has the key \"" + key + "\" (\"" + TablePath(Strings::DefaultLanguage) + "\")");
    return nullptr;
}

std::string Lower(std::string s) {
    // tolower is undefined for negative values other than EOF, and a char of a UTF-8 text may be
    // negative, hence the cast to unsigned first.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// "pt_BR.UTF-8" -> ["pt", "br"]; "zh-Hant-TW" -> ["zh", "hant", "tw"].
std::vector<std::string> LocaleParts(const std::string& locale) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : locale) {
        if (c == '.' || c == '@') break;
        if (c == '-' || c == '_') {
            parts.push_back(Lower(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(Lower(cur));
    return parts;
}

// Encodes as UTF-8 in up to three bytes, so `cp` must be at most 0xFFFF. For example 0x00A0
// becomes C2 A0 and 0x202F becomes E2 80 AF.
void AppendCodepoint(std::string& out, uint32_t cp) {
    if (cp < 0x80) out += static_cast<char>(cp);
    else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

// Switches only when the whole new table is ready; on false the old language, its texts and the
// generation stay. Asking for the current language succeeds without raising the generation.
bool Strings::SetLanguage(const std::string& code) {
    StringsState& s = Tables();
    EnsureEnglish();
    if (code == s.language) return true;
    // English needs no second table: emptying `chosen` is what makes Lookup go straight to the
    // English one.
    if (code == DefaultLanguage) {
        s.chosen.clear();
        s.language = DefaultLanguage;
        s.fallbackFonts.clear();
        ++s.generation;
        return true;
    }
    if (!Find(code)) {
        Log::Warning("Strings: language \"" + code + "\" is not one of \"" + std::string(LanguagesFile) + "\"; keeping \"" +
                     s.language + "\"");
        return false;
    }
    Table table;
    // Read into a local table so that a failure cannot damage the one in use. A table without
    // entries is refused too, since an empty `chosen` stands for English.
    if (!ReadTable(code, table) || table.empty()) return false;
    s.chosen = std::move(table);
    s.language = code;
    s.fallbackFonts.clear();
    ++s.generation;
    Log::Info("Strings: language \"" + code + "\"");
    return true;
}

const std::string& Strings::Language() { return Tables().language; }
uint32_t Strings::Generation() { return Tables().generation; }

std::string Strings::Get(const std::string& key) {
    const TableEntry* e = Lookup(key);
    return e ? e->text : key;
}

// Looks in both tables without Lookup, so asking about an absent key logs no warning.
bool Strings::Has(const std::string& key) {
    EnsureEnglish();
    return Tables().english.count(key) > 0 || Tables().chosen.count(key) > 0;
}

std::string Strings::Format(const std::string& key, const std::vector<Arg>& args) {
    const TableEntry* e = Lookup(key);
    if (!e) return key;
    const std::string* pattern = &e->text;
    if (!e->forms.empty()) {
        // Only the first integer argument chooses the form: in English, {"Anna", 1, 5} takes "one"
        // because of the 1. Without an integer, or when the table lacks the category, the "other"
        // text stays.
        for (const Arg& a : args)
            if (auto* n = std::get_if<long long>(&a)) {
                auto it = e->forms.find(Plural(Tables().language, *n));
                if (it != e->forms.end()) pattern = &it->second;
                break;
            }
    }
    return Fill(*pattern, args);
}

// Replaces {0} to {99} in a single pass, so braces inside an argument's text are not expanded
// again. Whatever is not a valid placeholder is copied as it stands: in English, "{0}/{5}" with
// the single argument 1200 gives "1,200/{5}".
std::string Strings::Fill(const std::string& pattern, const std::vector<Arg>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            size_t close = pattern.find('}', i);
            // Between the braces there must be one or two characters, all digits; this also
            // ensures that stoul below gets a number it can read.
            if (close != std::string::npos && close > i + 1 && close - i <= 3 &&
                std::all_of(pattern.begin() + static_cast<long>(i) + 1, pattern.begin() + static_cast<long>(close),
                            [](char c) { return c >= '0' && c <= '9'; })) {
                size_t index = std::stoul(pattern.substr(i + 1, close - i - 1));
                if (index < args.size()) {
                    if (auto* n = std::get_if<long long>(&args[index])) out += FormatNumber(*n);
                    else out += std::get<std::string>(args[index]);
                    // The loop's own ++i then steps past the closing brace.
                    i = close;
                    continue;
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

std::string Strings::FormatNumber(long long n) { return FormatNumber(n, Tables().language); }

std::string Strings::FormatNumber(long long n, const std::string& language) {
    const std::string lang = LocaleParts(language).empty() ? "en" : LocaleParts(language)[0];
    uint32_t separator = ',';
    size_t minimumGrouping = 1;
    if (lang == "de" || lang == "it" || lang == "tr" || lang == "pt" || lang == "es") separator = '.';
    if (lang == "fr") separator = 0x202F;  // narrow no-break space
    if (lang == "ru") separator = 0x00A0;  // no-break space
    if (lang == "es") minimumGrouping = 2;  // "1000", then "10.000"
    // Built from the unsigned magnitude: the smallest long long has no positive counterpart.
    unsigned long long magnitude = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    std::string digits = std::to_string(magnitude);
    std::string out = n < 0 ? "-" : "";
    const size_t len = digits.size();
    // Grouping starts at 3 + minimumGrouping digits: four in general, five for Spanish.
    const bool group = len >= 3 + minimumGrouping;
    for (size_t i = 0; i < len; ++i) {
        // A separator goes in wherever the digits left are a multiple of three: for 1234567 that
        // is before index 1 (six left) and index 4 (three left), giving "1,234,567" in English.
        if (group && i > 0 && (len - i) % 3 == 0) AppendCodepoint(out, separator);
        out += digits[i];
    }
    return out;
}

// Chooses by the primary language alone, so "pt-BR" follows "pt", and by the magnitude, so -1
// counts like 1. An empty code is treated as English.
PluralCategory Strings::Plural(const std::string& language, long long n) {
    const auto parts = LocaleParts(language);
    const std::string lang = parts.empty() ? "en" : parts[0];
    const unsigned long long i = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    if (lang == "ja" || lang == "ko" || lang == "zh") return PluralCategory::Other;
    if (lang == "ru") {
        // The last digit decides, except that 11 to 14 go to Many: 21 is One and 22 is Few, but 11
        // and 12 are Many.
        const auto m10 = i % 10, m100 = i % 100;
        if (m10 == 1 && m100 != 11) return PluralCategory::One;
        if (m10 >= 2 && m10 <= 4 && (m100 < 12 || m100 > 14)) return PluralCategory::Few;
        return PluralCategory::Many;
    }
    // Only whole millions count: in Spanish 2000000 is Many, while 1500000 is Other. Zero is
    // excluded because it too divides evenly.
    const bool millions = i != 0 && i % 1000000 == 0;  // "de millions", "de milhões"
    if (lang == "fr" || lang == "pt") {
        if (i <= 1) return PluralCategory::One;
        return millions ? PluralCategory::Many : PluralCategory::Other;
    }
    if (lang == "es" || lang == "it") {
        if (i == 1) return PluralCategory::One;
        return millions ? PluralCategory::Many : PluralCategory::Other;
    }
    return i == 1 ? PluralCategory::One : PluralCategory::Other;  // en, de, tr and the pseudo-language
}

const char* Strings::CategoryName(PluralCategory c) {
    switch (c) {
        case PluralCategory::Zero: return "zero";
        case PluralCategory::One: return "one";
        case PluralCategory::Two: return "two";
        case PluralCategory::Few: return "few";
        case PluralCategory::Many: return "many";
        case PluralCategory::Other: return "other";
    }
    return "other";
}

const std::vector<LanguageInfo>& Strings::Languages() {
    StringsState& s = Tables();
    if (s.languagesRead) return s.languages;
    // Set before reading, so an unreadable list is not tried again. The vector does not change
    // after this first call, which keeps the pointers from Find valid until Reset.
    s.languagesRead = true;
    std::string text;
    if (!AssetFiles::Exists(LanguagesFile) || !AssetFiles::ReadText(LanguagesFile, text)) {
        Log::Warning(std::string("Strings: \"") + LanguagesFile + "\" cannot be read; English only");
    } else {
        Json doc = Json::parse(text, nullptr, false);
        if (doc.is_discarded() || !doc.is_array()) {
            Log::Warning(std::string("Strings: \"") + LanguagesFile + "\" is not a JSON array of languages; English only");
        } else {
            for (const Json& l : doc) {
                if (!l.is_object() || !l.contains("code") || !l["code"].is_string()) {
                    Log::Warning(std::string("Strings: \"") + LanguagesFile + "\" holds an entry without a \"code\"; skipped");
                    continue;
                }
                LanguageInfo info;
                info.code = l["code"].get<std::string>();
                info.name = l.value("name", info.code);
                info.pseudo = l.value("pseudo", false);
                if (l.contains("fonts") && l["fonts"].is_array())
                    for (const Json& f : l["fonts"])
                        if (f.is_string()) info.fonts.push_back(f.get<std::string>());
                s.languages.push_back(std::move(info));
            }
        }
    }
    // English is put in front when the list lacks it or could not be read, so Find succeeds for
    // the default language and the list is never empty.
    if (std::none_of(s.languages.begin(), s.languages.end(), [](const LanguageInfo& l) { return l.code == DefaultLanguage; }))
        s.languages.insert(s.languages.begin(), LanguageInfo{DefaultLanguage, "English", {}, false});
    return s.languages;
}

const LanguageInfo* Strings::Find(const std::string& code) {
    for (const LanguageInfo& l : Languages())
        if (l.code == code) return &l;
    return nullptr;
}

// Lists the current language's fonts first, then those of the other languages, each name once. The
// reference shows new contents when the list is rebuilt after a language switch.
const std::vector<std::string>& Strings::FallbackFonts() {
    StringsState& s = Tables();
    if (s.fallbackFonts.empty()) {
        auto add = [&](const LanguageInfo& l) {
            for (const std::string& f : l.fonts)
                if (std::find(s.fallbackFonts.begin(), s.fallbackFonts.end(), f) == s.fallbackFonts.end())
                    s.fallbackFonts.push_back(f);
        };
        if (const LanguageInfo* cur = Find(s.language)) add(*cur);
        for (const LanguageInfo& l : Languages()) add(l);
    }
    return s.fallbackFonts;
}

// Takes the locales in order of preference and returns the listed code, or an empty string when
// none fits. A later locale is tried only if the earlier one matched not even by language;
// pseudo-languages are passed over.
std::string Strings::MatchLocale(const std::vector<std::string>& locales) {
    for (const std::string& locale : locales) {
        const auto want = LocaleParts(locale);
        if (want.empty()) continue;
        std::string sameLanguage;
        for (const LanguageInfo& l : Languages()) {
            if (l.pseudo) continue;
            const auto have = LocaleParts(l.code);
            if (have == want) return l.code;
            // Chinese: simplified is the only script we have, and most readers of the
            // traditional one read it too; pt-PT readers likewise read pt-BR.
            if (have[0] == want[0] && sameLanguage.empty()) sameLanguage = l.code;
        }
        if (!sameLanguage.empty()) return sameLanguage;
    }
    return "";
}

// Back to the state before first use: tables and language list are read again when next needed.
// Pointers and references into the old lists, such as those from Find, must not be used
// afterwards.
void Strings::Reset() {
    StringsState& s = Tables();
    s = StringsState{};
}

}  // namespace Engine
