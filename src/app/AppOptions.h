#pragma once
// Command line of the slurp executable. The game logic itself takes no options; these steer
// the runner (window or headless), the demos, the bot and benchmarks.
//
// GNU-style long options: `--level 3` and `--level=3`. Every option is one row of the table in
// AppOptions.cpp (name, value, one line of help, what it sets); --help and the man page are
// written from that table, so a new option is one new row there plus its field here.
#include <cstdint>
#include <string>
#include <vector>

namespace Slurp::App {

struct AppOptions {
    bool headless = false;  // --headless: no window, null renderer and audio, fixed steps
    std::string demo;       // --demo NAME: a demo scene instead of the game ("" with --demo alone: list them)
    bool demoRequested = false;
    std::string demoArgument;       // --demo NAME ARG: the demo's own argument (`--demo level 5`)
    std::string screenshot;         // --screenshot FILE.png: render, write the last frame, exit
    int frames = -1;                // --frames N: run N frames then exit (-1: until quit)
    bool autoplay = false;          // --autoplay: the bot plays
    int attempts = 1;               // --attempts K (headless autoplay); 0: until stopped (a signal)
    std::string boosters = "free";  // --boosters off|free|all: what the bot does with boosters
    int level = -1;                 // --level N: start from content level N
    int replay = 0;                 // --replay N: the bot replays level N from the map once it is finished
    std::string dataDir;            // --data-dir D: saves, preferences, analytics
    uint32_t seed = 0;              // --seed S (0: from the clock)
    bool seedGiven = false;
    float skill = 1.0f;             // --skill S (0 < S <= 1): the bot's steering, 1 = direct and instant
    int width = 540, height = 960;  // --size WxH of the window
    bool sizeGiven = false;
    bool gles = false;              // --gles: draw on an OpenGL ES 3.0 context, the phone's GL
    bool notch = false;             // --notch: simulate a phone's safe area on the desktop
    bool debug = false;             // --debug: the developer tools in any build
    std::string language;           // --lang CODE: this run's language (not stored); "" follows the settings
    // --simulate EVENT@FRAME[,EVENT@FRAME...]: system events pushed at those frames, for tests:
    // quit (the game quits), close (the window's close button), terminate (the platform ends
    // the app), exit (exit() mid-frame), fatal (an error nobody catches); and the interruptions
    // focuslost/focusgained, minimize/restore, hide/show, background/foreground, lowmemory;
    // fullscreen (the F11 key).
    struct SimulatedEvent {
        std::string name;
        int frame = 0;
    };
    std::vector<SimulatedEvent> simulate;
    bool help = false;     // --help, -h: the option list on stdout
    bool version = false;  // --version: "slurp VERSION" on stdout
    // Unknown or malformed arguments, one message each (the runner exits with code 2).
    std::vector<std::string> errors;
};

AppOptions ParseOptions(int argc, char** argv);
// One option of the command line as --help and the man page show it.
struct OptionInfo {
    std::string name;   // "--level"
    std::string value;  // "N"; "" for a switch
    std::string help;   // one line
};
const std::vector<OptionInfo>& OptionList();
// --help's text: a usage line, then one line for each option.
std::string HelpText();
// "slurp 0.1.0".
std::string VersionText();
// The man page (roff, section 6), from the same list.
std::string ManPage();
// Limits of --size, each side, in pixels.
inline constexpr int MinWindowSide = 1;
inline constexpr int MaxWindowSide = 16384;

}  // namespace Slurp::App
