// Every screen of the real game in every language (and the longer, accented pseudo-language),
// on a tall and a small phone: no label may run out of its box or draw a missing-glyph box.
// The game is booted once per size; every UI object is switched on, so pop-ups, pages and
// HUD strips that a level opens are laid out too, and the texts code fills in are given their
// longest likely values. In the pseudo-language a plain English word also fails: that text
// skipped the string table. Texts that are shown together (in one card, row, page or screen)
// may not run into each other either.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "GameSceneFixture.h"
#include "core/panels/Panel.h"
#include "core/settings/Comfort.h"
#include "engine/core/Screen.h"
#include "engine/text/Strings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiSystem.h"
#include "screens/CrashNotice.h"
#include "screens/LanguageButton.h"
#include "screens/MapPanel.h"

namespace Slurp::Test {
namespace {

using Engine::Label;
using Engine::Strings;

// Labels that code fills: their object's name, and the key with sample values.
struct Filled {
    const char* path;  // the end of the label's path
    const char* key;
    std::vector<Strings::Arg> args;
};
const std::vector<Filled>& FilledLabels() {
    static const std::vector<Filled> rows = {
        {"MainPanel/Popup/LevelPill/LevelText", "main.level", {888LL}},
        {"RibbonText", "complete.ribbon", {888LL}},
        {"LosePanel/Popup/Card/Message", "lose.left", {23LL}},
        {"Card/Message", "lose.targetsLeft", {23LL}},
        {"Card/Hint", "lose.growFirst", {}},
        {"GetBonusPanel/Popup/Card/Title", "booster.Enlarge", {}},
        {"GetBonusPanel/Popup/Card/Description", "booster.Compass.description", {}},
        {"BuyBonusPanel/Popup/Card/Description", "booster.Compass.description", {}},
        {"BuyButton/Caption", "booster.buy", {1250LL}},
        {"LevelText", "booster.lv", {18LL}},
        {"PlayerPanel/Level/LevelText", "game.lv", {88LL}},
        {"AlbumPanel/Popup/Content/Card/PageTitle", "album.place.street", {}},
        {"AlbumPanel/Popup/Content/Card/PageLeft", "album.left", {23LL}},
        {"AlbumPanel/Popup/Content/Card/PageDone/Text", "album.pageDone", {1250LL}},
        {"AlbumPanel/Popup/Content/Card/Cell1/Name", "album.item.Chopsticks", {}},
        {"AlbumPanel/Popup/Content/Card/Cell2/Name", "album.item.SoyBottle", {}},
    };
    return rows;
}

std::string PathOf(const Engine::Transform* t) {
    std::string p = t->gameObject()->Name();
    for (t = t->Parent(); t; t = t->Parent()) p = t->gameObject()->Name() + "/" + p;
    return p;
}
bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

struct Phone {
    int width, height;
    int textSize;  // the player's text size, percent
};

// In the pseudo-language every letter of a table's text is accented: plain ASCII letters show a
// text that does not come from the string table. Language names are shown as they are written,
// and so is the path of a crash report.
bool Untranslated(const Label& l) {
    if (l.GetComponentInParent<UI::LanguageButton>()) return false;
    if (auto* crash = l.GetComponentInParent<Panels::CrashNotice>(); crash && crash->path.Get() == &l) return false;
    const std::string plain = Engine::RichText::StripTags(l.Text());
    int letters = 0;
    for (char c : plain)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) ++letters;
    return letters >= 2;  // "x3" and "+1" are counts
}

class FittingTest : public GameSceneTest, public ::testing::WithParamInterface<Phone> {
protected:
    // What is shown together: the nearest object the test switched on (a page, a pop-up, a
    // state shown instead of another), panel or canvas above the label. Labels of one group
    // are on screen at the same time; those of different groups may never be.
    const Engine::GameObject* GroupOf(const Label& l) const {
        for (const Engine::Transform* t = l.transform(); t; t = t->Parent()) {
            const Engine::GameObject* go = t->gameObject();
            if (_switchedOn.count(go) || go->GetComponent<Scripts::UI::Core::Panels::Panel>() || go->GetComponent<Engine::Canvas>())
                return go;
        }
        return nullptr;
    }
    // Pairs of labels of one group whose drawn lines run into each other.
    std::string Overlaps(const std::string& language, const std::vector<Label*>& labels) const {
        std::map<const Engine::GameObject*, std::vector<Label*>> groups;
        for (Label* l : labels) groups[GroupOf(*l)].push_back(l);
        auto runInto = [](const Label& a, const Label& b) {
            for (const Engine::UiRect& x : a.InkLines())
                for (const Engine::UiRect& y : b.InkLines()) {
                    const Engine::UiRect both = x.Intersect(y);
                    if (both.width > 2.0f && both.height > 2.0f) return true;  // more than touching edges
                }
            return false;
        };
        std::ostringstream out;
        for (const auto& [group, members] : groups)
            for (size_t i = 0; i < members.size(); ++i)
                for (size_t j = i + 1; j < members.size(); ++j)
                    if (runInto(*members[i], *members[j]))
                        out << "  " << language << ": " << PathOf(members[i]->transform()) << " (\"" << members[i]->Text()
                            << "\") runs into " << PathOf(members[j]->transform()) << " (\"" << members[j]->Text() << "\")\n";
        return out.str();
    }

    // Switches on everything of the UI (objects under a rectangle), the HUD and pop-ups included.
    void ShowEveryScreen() {
        for (int pass = 0; pass < 3; ++pass)  // objects made by what just woke up
            for (auto* rt : Engine::FindObjectsOfType<Engine::RectTransform>(true))
                if (!rt->gameObject()->activeSelf()) {
                    rt->gameObject()->SetActive(true);
                    _switchedOn.insert(rt->gameObject());
                }
        Step();
        for (Label* l : Engine::FindObjectsOfType<Label>(true)) {
            const std::string path = PathOf(l->transform());
            for (const Filled& f : FilledLabels())
                if (EndsWith(path, f.path)) l->SetKey(f.key, f.args);
        }
        // A report path of a usual length (a data folder under a longish user name).
        for (auto* crash : Engine::FindObjectsOfType<Panels::CrashNotice>(true))
            if (crash->path) crash->path->SetText("/home/alexandra.rodriguez/.local/share/Slurp/last-crash-report.txt");
    }

    // Lays the UI out and lists every label that overflows or lacks a glyph.
    std::string Problems(const std::string& language, int& checked) {
        Step();
        Engine::UiSystem::Current()->BuildDrawList();
        std::ostringstream out;
        std::vector<Label*> shown;
        for (Label* l : Engine::FindObjectsOfType<Label>(false)) {
            if (!l->IsActiveAndEnabled() || l->Text().empty()) continue;
            ++checked;
            shown.push_back(l);
            if (l->MissingGlyphs() > 0)
                out << "  " << language << ": " << PathOf(l->transform()) << " draws " << l->MissingGlyphs() << " missing glyph(s): \""
                    << l->Text() << "\"\n";
            if (l->Overflows())
                out << "  " << language << ": " << PathOf(l->transform()) << " overflows its box: \"" << l->Text() << "\"\n";
            if (language == "en-XA" && Untranslated(*l))
                out << "  " << language << ": " << PathOf(l->transform()) << " skips the string table: \"" << l->Text() << "\"\n";
        }
        out << Overlaps(language, shown);
        return out.str();
    }

    std::set<const Engine::GameObject*> _switchedOn;
};

TEST_P(FittingTest, EveryScreenFitsInEveryLanguage) {
    const auto [width, height, textSize] = GetParam();
    Engine::Screen::SetSize(width, height);
    Scripts::Core::Comfort::SetTextSize(textSize);
    ASSERT_TRUE(Boot());
    ASSERT_NE(Main()->Map(), nullptr);  // built when first opened: made here to be shown too
    ShowEveryScreen();
    std::string problems;
    int checked = 0;
    for (const Engine::LanguageInfo& l : Strings::Languages()) {
        ASSERT_TRUE(Strings::SetLanguage(l.code)) << l.code;
        problems += Problems(l.code, checked);
    }
    EXPECT_EQ(problems, "") << width << "x" << height << " at " << textSize << " % text:\n" << problems;

    // The overlap check sees two texts put on top of each other: the first title and
    // description of a card, say (any two labels shown together).
    std::vector<Label*> shown;
    for (Label* l : Engine::FindObjectsOfType<Label>(false))
        if (l->IsActiveAndEnabled() && !l->Text().empty() && !l->InkLines().empty()) shown.push_back(l);
    Label* a = nullptr;
    Label* b = nullptr;
    for (size_t i = 0; i < shown.size() && !b; ++i)
        for (size_t j = i + 1; j < shown.size() && !b; ++j)
            if (GroupOf(*shown[i]) == GroupOf(*shown[j])) a = shown[i], b = shown[j];
    ASSERT_TRUE(a && b);
    EXPECT_EQ(Overlaps("check", {a, b}), "") << "apart as authored";
    b->transform()->SetPosition(a->transform()->Position());
    b->SetText(a->Text());
    Step();
    Engine::UiSystem::Current()->BuildDrawList();
    EXPECT_NE(Overlaps("check", {a, b}), "") << PathOf(a->transform()) << " and " << PathOf(b->transform()) << " on one spot";
    EXPECT_GT(checked, 12 * 100);  // a hundred labels and more in each language: the screens really are shown
}

INSTANTIATE_TEST_SUITE_P(Phones, FittingTest,
                         ::testing::Values(Phone{1080, 1920, 100}, Phone{720, 1560, 100}, Phone{1080, 1920, 150}, Phone{720, 1560, 150}),
                         [](const auto& phone) {
                             return std::to_string(phone.param.width) + "x" + std::to_string(phone.param.height) + "_text" +
                                    std::to_string(phone.param.textSize);
                         });

}  // namespace
}  // namespace Slurp::Test
