// The string tables: plural rules, digit grouping, placeholders, fallbacks to English, the
// locale match, and labels that follow a language change.
#include "UiTest.h"
#include "engine/text/Strings.h"
#include "engine/ui/Font.h"
#include "engine/ui/Label.h"

using namespace Engine;
using Slurp::Test::UiTest;

namespace {
// One row of the plural table: a language code, a count, and the category that count must fall
// into in that language.
struct PluralCase {
    const char* language;
    long long n;
    PluralCategory expected;
};
// Counts are long long so that a row can reach the most negative 64-bit value.
struct NumberCase {
    const char* language;
    long long n;
    const char* expected;
};
}  // namespace

class PluralRules : public ::testing::TestWithParam<PluralCase> {};
TEST_P(PluralRules, FollowCldr) {
    const PluralCase& c = GetParam();
    // Comparing category names instead of enum values makes a failure print a readable word, and
    // the std::string on the right makes the check compare text rather than pointers.
    EXPECT_EQ(Strings::CategoryName(Strings::Plural(c.language, c.n)), std::string(Strings::CategoryName(c.expected)))
        << c.language << " " << c.n;
}
// The Russian rows pin down the teens: 1 and 21 are One, but 11 and 111 are Many; 2 and 24 are
// Few, but 12 is Many. A rule that looks only at the last digit would fail on 11, 12 and 111.
// French takes 0 as One, where English and Spanish take it as Other, and whole millions are Many
// in French and Italian.
INSTANTIATE_TEST_SUITE_P(
    Languages, PluralRules,
    ::testing::Values(PluralCase{"en", 1, PluralCategory::One}, PluralCase{"en", 0, PluralCategory::Other},
                      PluralCase{"en", 2, PluralCategory::Other}, PluralCase{"de", 1, PluralCategory::One},
                      PluralCase{"fr", 0, PluralCategory::One}, PluralCase{"fr", 1, PluralCategory::One},
                      PluralCase{"fr", 2, PluralCategory::Other}, PluralCase{"fr", 1000000, PluralCategory::Many},
                      PluralCase{"pt-BR", 0, PluralCategory::One}, PluralCase{"es", 0, PluralCategory::Other},
                      PluralCase{"es", 1, PluralCategory::One}, PluralCase{"it", 2000000, PluralCategory::Many},
                      PluralCase{"ru", 1, PluralCategory::One}, PluralCase{"ru", 21, PluralCategory::One},
                      PluralCase{"ru", 11, PluralCategory::Many}, PluralCase{"ru", 2, PluralCategory::Few},
                      PluralCase{"ru", 24, PluralCategory::Few}, PluralCase{"ru", 12, PluralCategory::Many},
                      PluralCase{"ru", 5, PluralCategory::Many}, PluralCase{"ru", 111, PluralCategory::Many},
                      PluralCase{"ru", 0, PluralCategory::Many}, PluralCase{"tr", 1, PluralCategory::One},
                      PluralCase{"ja", 1, PluralCategory::Other}, PluralCase{"ko", 1, PluralCategory::Other},
                      PluralCase{"zh-Hans", 1, PluralCategory::Other}));

class NumberFormats : public ::testing::TestWithParam<NumberCase> {};
TEST_P(NumberFormats, GroupDigitsPerLanguage) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(Strings::FormatNumber(c.n, c.language), c.expected) << c.language;
}
// Spanish leaves four digits ungrouped (1250) and starts grouping at five (12.500). French expects
// a narrow no-break space and Russian a no-break space, so neither number can wrap in the middle.
// The last row is written as a subtraction because 9223372036854775808 does not fit a long long; a
// formatter that simply negated this value would overflow.
INSTANTIATE_TEST_SUITE_P(
    Languages, NumberFormats,
    ::testing::Values(NumberCase{"en", 999, "999"}, NumberCase{"en", 1250, "1,250"}, NumberCase{"en", 1234567, "1,234,567"},
                      NumberCase{"en", -1250, "-1,250"}, NumberCase{"de", 1250, "1.250"}, NumberCase{"pt-BR", 1250, "1.250"},
                      NumberCase{"es", 1250, "1250"}, NumberCase{"es", 12500, "12.500"},
                      NumberCase{"fr", 1250, "1\u202F250"}, NumberCase{"ru", 1250, "1\u00A0250"}, NumberCase{"ja", 1250, "1,250"},
                      NumberCase{"en", -9223372036854775807LL - 1, "-9,223,372,036,854,775,808"}));

TEST(Strings, PlaceholdersAreFilledAndOddBracesStay) {
    EXPECT_EQ(Strings::Fill("Level {0}", {7LL}), "Level 7");
    // The digit in the braces picks the value by position in the list, so a translation may use
    // the values in another order.
    EXPECT_EQ(Strings::Fill("{1} of {0}", {std::string("b"), std::string("a")}), "a of b");
    // No value for it, not a number, not closed: shown as written.
    EXPECT_EQ(Strings::Fill("{2} {x} {0", {1LL}), "{2} {x} {0");
}

// The first checks run before any SetLanguage call, so they need English to be the current
// language when the test starts.
TEST_F(UiTest, TablesPickPluralFormsAndFallBackToEnglish) {
    // The one number does two jobs: it selects the plural form and is written into the text.
    EXPECT_EQ(Strings::Format("lose.left", {1LL}), "Just 1 left!");
    EXPECT_EQ(Strings::Format("lose.left", {12LL}), "Only 12 left!");
    // A number filled into a text is grouped by the current language: a comma here, a no-break
    // space once Russian is set.
    EXPECT_EQ(Strings::Format("main.level", {1250LL}), "Level 1,250");
    ASSERT_TRUE(Strings::SetLanguage("ru"));
    EXPECT_EQ(Strings::Format("lose.left", {1LL}), "Осталась 1 штука!");
    EXPECT_EQ(Strings::Format("lose.left", {3LL}), "Осталось 3 штуки!");
    EXPECT_EQ(Strings::Format("lose.left", {5LL}), "Осталось 5 штук!");
    EXPECT_EQ(Strings::Format("main.level", {1250LL}), "Уровень 1\u00A0250");
    // A key no table has shows itself, once warned.
    EXPECT_EQ(Strings::Get("no.such.key"), "no.such.key");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no.such.key"));
    // An unknown language is refused and the current one stays.
    EXPECT_FALSE(Strings::SetLanguage("../../etc/passwd"));
    // Still Russian, so a refused call must neither clear the language nor switch it to English.
    EXPECT_EQ(Strings::Language(), "ru");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "is not one of"));
}

TEST_F(UiTest, EveryTableHasEveryEnglishKey) {
    // A key missing from a translation would show English in the middle of another language.
    for (const LanguageInfo& l : Strings::Languages()) {
        // Cleared for each language, so a warning raised by one table is not blamed on the next.
        log.Clear();
        ASSERT_TRUE(Strings::SetLanguage(l.code)) << l.code;
        // Get is called only for the warning it may log; the returned text is dropped.
        for (const char* key : {"main.play", "lose.left", "settings.title", "booster.Freeze.description", "eat.levelUp"})
            Strings::Get(key);
        // This matches part of the warning's wording. If that wording changes, change it here too,
        // or the check will pass whatever the tables hold.
        EXPECT_FALSE(log.Contains(LogLevel::Warning, "has no key")) << l.code << "\n" << log.Dump();
    }
    // Adding or removing a language means changing this number.
    EXPECT_EQ(Strings::Languages().size(), 12u);  // English, ten translations, the pseudo-language
}

// The locales are in order of preference, and an empty expected string means that no language
// matches.
struct LocaleCase {
    std::vector<std::string> locales;
    const char* expected;
};
// UiTest already derives from the gtest Test class, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class LocaleMatch : public UiTest, public ::testing::WithParamInterface<LocaleCase> {};
TEST_P(LocaleMatch, PicksTheBestLanguage) { EXPECT_EQ(Strings::MatchLocale(GetParam().locales), GetParam().expected); }
// Region and script may differ from the table that is picked: pt_PT gets pt-BR and zh-Hant-TW gets
// zh-Hans. In {nl_NL, fr_CA} the first entry has no match, so the search goes on to the second and
// gives fr. With nl alone, or an empty list, the result is empty.
INSTANTIATE_TEST_SUITE_P(
    Locales, LocaleMatch,
    ::testing::Values(LocaleCase{{"pt_BR.UTF-8"}, "pt-BR"}, LocaleCase{{"pt_PT"}, "pt-BR"}, LocaleCase{{"de_AT"}, "de"},
                      LocaleCase{{"zh_CN"}, "zh-Hans"}, LocaleCase{{"zh-Hant-TW"}, "zh-Hans"}, LocaleCase{{"nl_NL", "fr_CA"}, "fr"},
                      LocaleCase{{"ja"}, "ja"}, LocaleCase{{"en-XA"}, "en"}, LocaleCase{{"nl"}, ""}, LocaleCase{{}, ""}));

TEST_F(UiTest, AKeyedLabelFollowsTheLanguageAndCodeTextStays) {
    MakeCanvas();
    auto* keyed = Rect("Keyed", nullptr, {600, 100})->gameObject()->AddComponent<Label>();
    // The label is given the key and its values rather than finished text, which is what lets it
    // be written again in another language.
    keyed->SetKey("main.level", {3LL});
    auto* plain = Rect("Plain", nullptr, {600, 100})->gameObject()->AddComponent<Label>();
    plain->SetText("123");
    Step();
    EXPECT_EQ(keyed->Text(), "Level 3");
    ASSERT_TRUE(Strings::SetLanguage("de"));
    Step();
    // German reads the same as English here, so it is the Japanese step below that proves the text
    // was replaced.
    EXPECT_EQ(keyed->Text(), "Level 3");
    ASSERT_TRUE(Strings::SetLanguage("ja"));
    Step();
    EXPECT_EQ(keyed->Text(), "レベル 3");
    EXPECT_EQ(plain->Text(), "123");
    // SetText takes the label off its key.
    keyed->SetText("mine");
    ASSERT_TRUE(Strings::SetLanguage("fr"));
    Step();
    EXPECT_EQ(keyed->Text(), "mine");
}

TEST_F(UiTest, LabelsDrawOtherScriptsWithFallbackFontsAndCountWhatNoneHas) {
    MakeCanvas();
    auto* label = Rect("L", nullptr, {900, 200})->gameObject()->AddComponent<Label>();
    for (const char* text : {"Привет", "日本語", "한국어", "简体中文", "Türkçe ğış"}) {
        // One label is reused for all the scripts, so the missing count has to describe the
        // current text, not a running total.
        label->SetText(text);
        Step();
        EXPECT_EQ(label->MissingGlyphs(), 0) << text;
    }
    label->SetText("ok \xF0\x9F\x98\x80 \xE0\xBC\x80");  // an emoji and a Tibetan syllable: in no font of ours
    Step();
    // Counted per character, not per byte: the two characters take seven bytes, and the letters
    // and spaces around them are not counted.
    EXPECT_EQ(label->MissingGlyphs(), 2);
}

TEST_F(UiTest, OverflowIsReportedAtTheSmallestFit) {
    MakeCanvas();
    auto* label = Rect("L", nullptr, {300, 60})->gameObject()->AddComponent<Label>();
    label->fontSize = 48;
    // Best fit may shrink the text from 48 down to 30, so an overflow means that even 30 is too
    // big for the 300 x 60 box.
    label->bestFit = true;
    label->minFontSize = 30;
    label->SetText("Short");
    Step();
    EXPECT_FALSE(label->Overflows());
    label->SetText("A sentence far too long for this little box to hold");
    Step();
    EXPECT_TRUE(label->Overflows());
    // A word that only fits broken in two overflows too, rather than splitting silently.
    label->minFontSize = 48;
    // With the minimum raised to 48, the font size itself, best fit has no room to shrink this
    // 27-letter word.
    label->SetText("Empfindlichkeitseinstellung");
    Step();
    EXPECT_TRUE(label->Overflows());
}

TEST_F(UiTest, TextSizeScalesLabelsAndBestFitHoldsTheBox) {
    MakeCanvas();
    auto* label = Rect("L", nullptr, {900, 100})->gameObject()->AddComponent<Label>();
    label->fontSize = 40;
    label->bestFit = true;
    label->minFontSize = 20;
    label->SetText("Hi");
    Step();
    EXPECT_EQ(label->ResolvedFontSize(), 40);
    // The scale is shared by labels rather than set on this one, and the next frame must pick it
    // up without the label being touched: 40 x 1.5 = 60, which "Hi" still fits.
    Label::SetTextScale(1.5f);
    Step();
    EXPECT_EQ(label->ResolvedFontSize(), 60);
    label->SetText("A much longer caption that needs the whole width");
    Step();
    // The longer caption does not fit at 60, so best fit must go below the scaled size: staying
    // inside the box wins over the text size setting.
    EXPECT_LT(label->ResolvedFontSize(), 60);
    EXPECT_FALSE(label->Overflows());
}
