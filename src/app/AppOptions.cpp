/*
 * Turns the command line into AppOptions and produces the help, version and man page texts. Rows
 * is the shared table: each row holds an option's printable info, its value counts and an Apply
 * function that checks the values and stores them. ParseOptions registers the rows with CLI11,
 * parses, then runs Apply for the options that were given; bad input ends up as messages in
 * errors, so the caller has to look there. HelpText and ManPage lay out the same rows through
 * OptionList, in the table's order.
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <functional>

#ifndef SLURP_VERSION
#error "SLURP_VERSION comes from the project version in CMakeLists.txt"
#endif
#ifndef SLURP_PROGRAM
// Has to be a string literal, because HelpText and VersionText join it to their text at compile
// time.
#define SLURP_PROGRAM "slurp"
#endif

namespace Slurp::App {

namespace {

// The whole text must be one int: from_chars refuses overflow and stops at the first character it
// can't use, and comparing p with the end refuses leftovers. "12x" fails but has already put 12
// into out, so callers read into a local first. A minus sign is accepted, a plus sign or leading
// space is not.
bool ToInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

bool ToUnsigned(const std::string& s, uint32_t& out) {
    if (s.empty() || s[0] == '-' || s[0] == '+') return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Serves both as the list in the --simulate error and as the lookup text of ParseSimulated, which
// relies on the ", " between names.
constexpr const char* SimulatedEventNames =
    "quit, close, terminate, exit, fatal, focuslost, focusgained, minimize, restore, hide, show, background, "
    "foreground, lowmemory, fullscreen";

// Splits at commas and reads each piece as name@frame: "hide@20,show@50" appends {hide, 20} and
// {show, 50}, in the order given. Pieces before a bad one are already in out when this returns
// false.
bool ParseSimulated(const std::string& all, std::vector<AppOptions::SimulatedEvent>& out) {
    if (all.empty()) return false;
    size_t start = 0;
    // The <= lets a trailing comma yield one more, empty piece, which has no @ and so fails the
    // list.
    while (start <= all.size()) {
        size_t end = all.find(',', start);
        std::string item = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        size_t at = item.find('@');
        AppOptions::SimulatedEvent e;
        if (at == std::string::npos || !ToInt(item.substr(at + 1), e.frame) || e.frame < 0) return false;
        e.name = item.substr(0, at);
        // The added separators make only whole names match: "focus" is searched as ", focus," and
        // isn't found in ", focuslost,".
        if (e.name.empty() || (", " + std::string(SimulatedEventNames) + ",").find(", " + e.name + ",") == std::string::npos)
            return false;
        out.push_back(e);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

// WIDTHxHEIGHT, digits only, each side within the limits.
bool ParseSize(const std::string& text, int& w, int& h) {
    // Only the first x splits, so "540x960x2" leaves "960x2" as the height, which fails the digits
    // test.
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    std::string a = text.substr(0, x), b = text.substr(x + 1);
    for (const std::string* s : {&a, &b})
        if (s->empty() || s->find_first_not_of("0123456789") != std::string::npos) return false;
    // Locals keep w and h untouched until both sides pass. ToInt can still fail after the digits
    // test, on a number too large for int.
    int pw = 0, ph = 0;
    if (!ToInt(a, pw) || !ToInt(b, ph)) return false;
    if (pw < MinWindowSide || pw > MaxWindowSide || ph < MinWindowSide || ph > MaxWindowSide) return false;
    w = pw;
    h = ph;
    return true;
}

// What an option does with its values: "" when they are good, else the message.
using Apply = std::function<std::string(AppOptions&, const std::vector<std::string>&)>;

// The counts decide how ParseOptions registers the row: 0, 0 as a flag, 1, 1 as a single string,
// anything else as a list, such as --demo with 0 to 2 values.
struct OptionRow {
    OptionInfo info;
    int minValues = 0, maxValues = 0;  // 0, 0: a switch
    Apply apply;
};

// The member pointer names the field before any AppOptions exists. The lambda ignores its values,
// since ParseOptions runs it only when the switch was given.
OptionRow Switch(const char* name, const char* help, bool AppOptions::*field) {
    return {{name, "", help}, 0, 0, [field](AppOptions& o, const std::vector<std::string>&) {
                o.*field = true;
                return std::string();
            }};
}

// With counts of 1, 1 apply receives exactly one string, so these functions read v[0] without a
// size check; the string itself may be empty.
OptionRow Value(const char* name, const char* value, const char* help, Apply apply) {
    return {{name, value, help}, 1, 1, std::move(apply)};
}

// A whole number from 0 on into `field`.
Apply Count(const char* name, int AppOptions::*field) {
    // Negative numbers are refused, so the -1 default of frames and level can only mean that the
    // option was not given.
    return [name, field](AppOptions& o, const std::vector<std::string>& v) {
        int n = 0;
        if (!ToInt(v[0], n) || n < 0) return std::string(name) + " needs a whole number";
        o.*field = n;
        return std::string();
    };
}

// The table of every option, in the order --help and the man page list them.
const std::vector<OptionRow>& Rows() {
    static const std::vector<OptionRow> rows = {
        Switch("--headless", "no window: null renderer and audio, fixed time steps", &AppOptions::headless),
        {{"--demo", "[NAME [ARG]]", "a demo scene of one engine feature instead of the game (alone: lists them)"},
         0,
         2,
         [](AppOptions& o, const std::vector<std::string>& v) {
             // Needed beside demo because a bare --demo leaves the name empty, just as no --demo
             // does. For --demo level 5, v is {"level", "5"}.
             o.demoRequested = true;
             if (!v.empty()) o.demo = v[0];
             if (v.size() > 1) o.demoArgument = v[1];
             return std::string();
         }},
        Value("--screenshot", "FILE.png", "render in a hidden window, write the last frame, exit",
              [](AppOptions& o, const std::vector<std::string>& v) {
                  if (v[0].empty()) return std::string("--screenshot needs a file name");
                  o.screenshot = v[0];
                  return std::string();
              }),
        Value("--frames", "N", "run N frames, then exit", Count("--frames", &AppOptions::frames)),
        Switch("--autoplay", "the bot plays (headless: one JSON line per attempt on stdout)", &AppOptions::autoplay),
        Value("--attempts", "K", "attempts the bot plays headless (0: until stopped)", Count("--attempts", &AppOptions::attempts)),
        Value("--level", "N", "start from level N", Count("--level", &AppOptions::level)),
        Value("--replay", "N", "the bot replays level N from the journey map once it is finished (the saved level stays)",
              Count("--replay", &AppOptions::replay)),
        Value("--boosters", "off|free|all", "what the bot does with boosters (default free)",
              [](AppOptions& o, const std::vector<std::string>& v) {
                  if (v[0] != "off" && v[0] != "free" && v[0] != "all") return std::string("--boosters needs off, free or all");
                  o.boosters = v[0];
                  return std::string();
              }),
        Value("--data-dir", "DIR", "saves, preferences and analytics in DIR (default: the user's data folder)",
              [](AppOptions& o, const std::vector<std::string>& v) {
                  if (v[0].empty()) return std::string("--data-dir needs a folder");
                  o.dataDir = v[0];
                  return std::string();
              }),
        Value("--seed", "S", "random seed, 0 to 4294967295 (default: from the clock)",
              [](AppOptions& o, const std::vector<std::string>& v) {
                  if (!ToUnsigned(v[0], o.seed)) return std::string("--seed needs a whole number from 0 to 4294967295");
                  o.seedGiven = true;
                  return std::string();
              }),
        Value("--skill", "S", "the bot's steering, above 0 and at most 1 (1: direct and instant)",
              [](AppOptions& o, const std::vector<std::string>& v) {
                  char* end = nullptr;
                  float f = std::strtof(v[0].c_str(), &end);
                  // *end catches trailing text, as in "0.5x". The range test is negated as a whole
                  // so that NaN, which strtof accepts and which fails every comparison, is refused
                  // too.
                  if (v[0].empty() || *end != '\0' || !(f > 0.0f && f <= 1.0f))
                      return std::string("--skill needs a number above 0 and at most 1");
                  o.skill = f;
                  return std::string();
              }),
        Value("--size", "WxH", "window size in pixels (default 540x960, each side 1 to 16384)",
              [](AppOptions& o, const std::vector<std::string>& v) {
                  if (!ParseSize(v[0], o.width, o.height))
                      return "--size needs WIDTHxHEIGHT, each side a whole number from " + std::to_string(MinWindowSide) +
                             " to " + std::to_string(MaxWindowSide) + " (got \"" + v[0] + "\")";
                  o.sizeGiven = true;
                  return std::string();
              }),
        Switch("--notch", "simulate a phone's notch and home indicator (safe area)", &AppOptions::notch),
        Switch("--gles", "draw on an OpenGL ES 3.0 context, the phone's GL", &AppOptions::gles),
        Switch("--debug", "the developer tools (debug screen and keys) in any build", &AppOptions::debug),
        Value("--lang", "CODE", "play in this language (en, es, pt-BR, fr, de, it, ru, tr, ja, ko, zh-Hans; en-XA: pseudo)",
              [](AppOptions& o, const std::vector<std::string>& v) {
                  if (v[0].empty()) return std::string("--lang needs a language code");
                  o.language = v[0];
                  return std::string();
              }),
        Value("--simulate", "EVENT@FRAME[,...]", "push system events at frames, for tests (quit, close, focuslost, background...)",
              [](AppOptions& o, const std::vector<std::string>& v) {
                  if (!ParseSimulated(v[0], o.simulate))
                      return "--simulate needs EVENT@FRAME[,EVENT@FRAME...] with EVENT one of " + std::string(SimulatedEventNames);
                  return std::string();
              }),
        Switch("--version", "print the version and exit", &AppOptions::version),
        Switch("--help", "print this list and exit", &AppOptions::help),
    };
    return rows;
}

}  // namespace

const std::vector<OptionInfo>& OptionList() {
    static const std::vector<OptionInfo> list = [] {
        std::vector<OptionInfo> out;
        for (const OptionRow& r : Rows()) out.push_back(r.info);
        return out;
    }();
    return list;
}

// Works in two passes: CLI11 collects raw strings, then the Apply functions check them. A syntax
// error therefore returns one message, while bad values are gathered, one message for each option.
AppOptions ParseOptions(int argc, char** argv) {
    AppOptions o;
    CLI::App cli("Slurp", SLURP_PROGRAM);
    // Called without a name, this removes CLI11's built-in help flag, whose -h and --help would
    // clash with the names added below.
    cli.set_help_flag();  // --help is a row of the table
    cli.allow_windows_style_options(false);
    std::vector<std::pair<const OptionRow*, CLI::Option*>> added;
    // CLI11 keeps references to these elements and writes to them during parse, so the vectors get
    // their full size before the loop and must not grow. Index i means the same row in all of them
    // and in added.
    std::vector<std::vector<std::string>> values(Rows().size());  // options of several values
    std::vector<std::string> value(Rows().size());                  // options of one value
    std::vector<int64_t> switches(Rows().size(), 0);
    for (size_t i = 0; i < Rows().size(); ++i) {
        const OptionRow& r = Rows()[i];
        // The short form is added only here, so the help text and man page list just --help.
        std::string names = r.info.name == "--help" ? "-h,--help" : r.info.name;
        CLI::Option* opt = nullptr;
        if (r.maxValues == 0) opt = cli.add_flag(names, switches[i]);
        else if (r.minValues == 1 && r.maxValues == 1)
            // Given twice, the last one counts.
            opt = cli.add_option(names, value[i])->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
        else opt = cli.add_option(names, values[i])->expected(r.minValues, r.maxValues);
        added.emplace_back(&r, opt);
    }
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // The rfind(..., 0) == 0 tests mean "starts with". A text beginning "--level:" becomes
        // "--level needs a value (N)"; one that matches nothing is passed on as CLI11 wrote it.
        std::string what = e.what();
        // CLI11 names the option with its own words; ours say what the value must be.
        for (auto& [row, opt] : added)
            if (row->maxValues > 0 && what.rfind(row->info.name + ":", 0) == 0) {
                what = row->info.name + " needs a value (" + row->info.value + ")";
                break;
            }
        if (what.rfind("The following arguments were not expected: ", 0) == 0)
            what = "unknown option or argument: " + what.substr(std::strlen("The following arguments were not expected: "));
        // No Apply has run yet, so apart from this message o holds its defaults.
        o.errors.push_back(what);
        return o;
    }
    // Goes in table order, not the order typed, and so do the messages. Options not given are
    // skipped and keep their defaults.
    for (size_t i = 0; i < added.size(); ++i) {
        auto& [row, opt] = added[i];
        if (opt->count() == 0) continue;
        // Puts a single value into the vector form that Apply takes.
        if (row->minValues == 1 && row->maxValues == 1) values[i] = {value[i]};
        std::string error = row->apply(o, values[i]);
        if (!error.empty()) o.errors.push_back(error);
    }
    if (o.headless && !o.screenshot.empty())
        o.errors.push_back("--screenshot needs a window (it reads the rendered frame); leave out --headless");
    return o;
}

std::string HelpText() {
    std::string out = "usage: " SLURP_PROGRAM " [OPTION]...\nSlurp: steer a slime, swallow what is not bigger than you.\n\n";
    size_t width = 0;
    // The widest "name value" pair sets the column. Here that is "--simulate EVENT@FRAME[,...]"
    // with 10 + 1 + 17 = 28, so "--level N" with 9 gets 28 - 9 + 2 = 21 spaces. No left part can
    // exceed width, which keeps the unsigned subtraction below from wrapping.
    for (const OptionInfo& i : OptionList()) width = std::max(width, i.name.size() + 1 + i.value.size());
    for (const OptionInfo& i : OptionList()) {
        std::string left = i.name + (i.value.empty() ? "" : " " + i.value);
        out += "  " + left + std::string(width - left.size() + 2, ' ') + i.help + "\n";
    }
    out += "\nA value follows its option as the next argument or after '=': --level 3, --level=3.\n";
    return out;
}

std::string VersionText() { return SLURP_PROGRAM " (Slurp) " SLURP_VERSION; }

namespace {
// roff: a leading dot or quote would be a request; backslashes and dashes are escaped.
std::string Roff(const std::string& s) {
    // Expects one line of text, since only its very start is guarded against requests. "--level"
    // becomes "\-\-level", and a leading dot gets the zero-width "\&" before it.
    std::string out;
    for (char c : s) {
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else out += c;
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
    return out;
}
}  // namespace

std::string ManPage() {
    std::string prog = SLURP_PROGRAM;
    std::string upper;
    // std::toupper is undefined for negative values, hence the cast to unsigned char.
    for (char c : prog) upper += static_cast<char>(c == '-' ? '-' : std::toupper(static_cast<unsigned char>(c)));
    std::string out;
    out += ".TH " + Roff(upper) + " 6 \"\" \"Slurp " SLURP_VERSION "\" \"Games\"\n";
    out += ".SH NAME\n" + Roff(prog) + " \\- casual 3D arcade game: a slime swallows what is not bigger than itself\n";
    out += ".SH SYNOPSIS\n.B " + Roff(prog) + "\n[\\fIOPTION\\fR]...\n";
    out += ".SH DESCRIPTION\nSteer a slime across a floor of objects, swallow everything that is not bigger than it,\n"
           "grow, and collect each level's targets before the countdown ends.\n"
           "Saves, preferences and analytics are kept in the user's data folder.\n";
    // .BR alternates bold and roman and joins its arguments without a space, so the closing full
    // stop is roman and touches the option.
    out += ".SH OPTIONS\nA value follows its option as the next argument or after an equals sign:\n"
           ".B \\-\\-level 3\nor\n.BR \\-\\-level=3 .\n";
    for (const OptionInfo& i : OptionList()) {
        // .TP takes the next line as the tag and what follows as the indented text. "--level"
        // gives ".B \-\-level \fIN\fR", bold name and italic value, then its help line.
        out += ".TP\n.B " + Roff(i.name);
        if (!i.value.empty()) out += " \\fI" + Roff(i.value) + "\\fR";
        out += "\n" + Roff(i.help) + "\n";
    }
    // Fixed prose, unlike the options: a changed exit code, such as the 2 and 3 from
    // CheckDataFolder, has to be changed here as well.
    out += ".SH EXIT STATUS\n0 when the game ends normally; 2 for a bad option, missing assets or an unusable data\n"
           "folder; 3 when another copy uses the data folder; 70 after a fatal error; 74 when the\n"
           "last progress could not be saved (a full or read-only disk).\n";
    return out;
}

}  // namespace Slurp::App
