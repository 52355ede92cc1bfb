/*
 * Walks argv once, left to right, and fills an AppOptions on top of the defaults in the struct. A
 * refused word adds a line to errors and the walk goes on, so one run can report several mistakes.
 * Nothing here prints or exits: errors is the only sign of trouble, and the caller has to look at
 * it. The two integer helpers take a word only when all of it parses.
 */
#include "app/AppOptions.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace Slurp::App {

namespace {
// The parse must end on the terminator, so "12x" fails, as do an empty word and a number too large
// for int. A null pointer, which is what a missing value looks like, fails too. A minus sign
// passes, so callers check the range themselves.
bool ToInt(const char* s, int& out) {
    if (!s) return false;
    auto [p, ec] = std::from_chars(s, s + std::strlen(s), out);
    return ec == std::errc() && *p == '\0';
}

bool ToUnsigned(const char* s, uint32_t& out) {
    if (!s || *s == '-' || *s == '+') return false;
    auto [p, ec] = std::from_chars(s, s + std::strlen(s), out);
    return ec == std::errc() && *p == '\0' && p != s;
}
// Also the list that names are checked against, so each entry must stay separated by exactly a
// comma and a space, across the line break as well.
constexpr const char* SimulatedEventNames =
    "quit, close, terminate, exit, fatal, focuslost, focusgained, minimize, restore, hide, show, background, "
    "foreground, lowmemory";

// Appends as it goes: when a later item is refused, the ones before it are already in out.
bool ParseSimulated(const char* text, std::vector<AppOptions::SimulatedEvent>& out) {
    if (!text || !*text) return false;
    std::string all = text;
    size_t start = 0;
    // For "quit@5,hide@9" the first comma is at 6, which gives "quit" and frame 5; start becomes 7
    // and the rest gives "hide" and 9. The <= lets a trailing comma produce one last empty item,
    // which is refused for having no @.
    while (start <= all.size()) {
        size_t end = all.find(',', start);
        std::string item = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        size_t at = item.find('@');
        AppOptions::SimulatedEvent e;
        if (at == std::string::npos || !ToInt(item.c_str() + at + 1, e.frame) || e.frame < 0) return false;
        e.name = item.substr(0, at);
        // Both the list and the name are wrapped in separators so that only whole names match:
        // "min" occurs inside "terminate", but ", min," is nowhere in the list.
        if (e.name.empty() || e.name.find(',') != std::string::npos ||
            (", " + std::string(SimulatedEventNames) + ",").find(", " + e.name + ",") == std::string::npos)
            return false;
        out.push_back(e);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}
}  // namespace

AppOptions ParseOptions(int argc, char** argv) {
    AppOptions o;
    // Moves i onto the value, so the loop does not read it again as an option. Returns null when
    // the option was the last word.
    auto next = [&](int& i) -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--headless") o.headless = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--notch") o.notch = true;
        else if (a == "--gles") o.gles = true;
        else if (a == "--debug") o.debug = true;
        else if (a == "--demo") {
            o.demoRequested = true;
            // Both words are optional, so one that starts with a dash is left for the loop as the
            // next option. "--demo level 5" gives demo "level" and argument "5".
            if (i + 1 < argc && argv[i + 1][0] != '-') o.demo = argv[++i];
            if (!o.demo.empty() && i + 1 < argc && argv[i + 1][0] != '-') o.demoArgument = argv[++i];
        } else if (a == "--screenshot") {
            const char* v = next(i);
            if (v) o.screenshot = v;
            else o.errors.push_back("--screenshot needs a file name");
        } else if (a == "--frames" || a == "--attempts" || a == "--level") {
            int v = 0;
            // Negative numbers are refused, so the -1 defaults of frames and level keep meaning
            // "not given".
            if (!ToInt(next(i), v) || v < 0) {
                o.errors.push_back(a + " needs a whole number");
                continue;
            }
            if (a == "--frames") o.frames = v;
            else if (a == "--attempts") o.attempts = v;
            else o.level = v;
        } else if (a == "--seed") {
            uint32_t v = 0;
            if (!ToUnsigned(next(i), v)) o.errors.push_back("--seed needs a whole number from 0 to 4294967295");
            else {
                o.seed = v;
                o.seedGiven = true;
            }
        } else if (a == "--boosters") {
            const char* v = next(i);
            std::string mode = v ? v : "";
            if (mode == "off" || mode == "free" || mode == "all") o.boosters = mode;
            else o.errors.push_back("--boosters needs off, free or all");
        } else if (a == "--skill") {
            const char* v = next(i);
            float f = 0.0f;
            char* end = nullptr;
            if (v) f = std::strtof(v, &end);
            // Written as a negated range so that "nan", which strtof accepts, is refused too:
            // every comparison with it is false.
            if (!v || end == v || *end != '\0' || !(f > 0.0f && f <= 1.0f))
                o.errors.push_back("--skill needs a number above 0 and at most 1");
            else o.skill = f;
        } else if (a == "--data-dir") {
            const char* v = next(i);
            if (v && *v) o.dataDir = v;
            else o.errors.push_back("--data-dir needs a folder");
        } else if (a == "--simulate") {
            if (!ParseSimulated(next(i), o.simulate))
                o.errors.push_back("--simulate needs EVENT@FRAME[,EVENT@FRAME...] with EVENT one of " +
                                   std::string(SimulatedEventNames));
        } else if (a == "--size") {
            const char* v = next(i);
            int w = 0, h = 0;
            if (v && std::sscanf(v, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
                o.width = w;
                o.height = h;
            } else {
                o.errors.push_back("--size needs WIDTHxHEIGHT");
            }
        } else if (a == "--help" || a == "-h") {
            // An empty message makes errors non-empty although nothing was malformed.
            o.errors.push_back("");
        } else {
            o.errors.push_back("unknown option " + a);
        }
    }
    // Checked after the loop, so the order of the two options does not matter.
    if (o.headless && !o.screenshot.empty())
        o.errors.push_back("--screenshot needs a window (it reads the rendered frame); leave out --headless");
    return o;
}

std::string Usage() {
    return "usage: slurp [--headless] [--demo [NAME [ARG]]] [--screenshot FILE.png] [--frames N]\n"
           "             [--autoplay] [--attempts K] [--level N] [--boosters off|free|all]\n"
           "             [--data-dir DIR] [--seed S] [--skill S] [--size WxH] [--notch] [--gles] [--debug]\n"
           "             [--simulate EVENT@FRAME[,...]]\n";
}

}  // namespace Slurp::App
