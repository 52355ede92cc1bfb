// Frame input built from scripted and SDL events: touch phases, the mouse as touch 0, keys
// and buttons, and nothing lost between frames.
#include <SDL.h>

#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "support/TestEngine.h"

using namespace Engine;

namespace {

// The part of a touch the tests compare; positions are checked separately where they matter.
struct Seen {
    // The small number the game sees, not the id the device or script used.
    int fingerId;
    TouchPhase phase;
    bool operator==(const Seen&) const = default;
};

// Keeps the order in which Input lists the touches, so comparisons check order as well as content.
std::vector<Seen> Touches() {
    std::vector<Seen> out;
    for (int i = 0; i < Input::TouchCount(); ++i) out.push_back({Input::GetTouch(i).fingerId, Input::GetTouch(i).phase});
    return out;
}

const char* Name(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    // Reached only by a value outside the enumerators; leaving out a default case lets compilers
    // point out a phase that was added later.
    return "?";
}

std::string Describe(const std::vector<Seen>& touches) {
    std::string s;
    // Every entry ends in a space, the last one too, so expected strings need it: "0:Began 1:Began
    // ".
    for (const Seen& t : touches) s += std::to_string(t.fingerId) + ":" + Name(t.phase) + " ";
    return s.empty() ? "(none)" : s;
}

class InputTest : public Slurp::Test::EngineTest {
protected:
    // Steps one frame and returns the touches the game sees in it.
    std::vector<Seen> Frame() {
        Step();
        return Touches();
    }
};

using P = TouchPhase;

TEST_F(InputTest, OneFingerGoesThroughEveryPhaseOnce) {
    // The script's id 7 is reported as finger 0.
    ScriptedInput::Press(7, {100, 200});
    EXPECT_EQ(Frame(), (std::vector<Seen>{{0, P::Began}}));
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 200));
    EXPECT_EQ(Frame(), (std::vector<Seen>{{0, P::Stationary}}));

    ScriptedInput::Move(7, {130, 160});
    EXPECT_EQ(Frame(), (std::vector<Seen>{{0, P::Moved}}));
    // The delta is measured from the previous frame: 130 - 100 = 30 and 160 - 200 = -40.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, -40));
    EXPECT_EQ(Frame(), (std::vector<Seen>{{0, P::Stationary}}));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

    ScriptedInput::Release(7, {140, 150});
    // Lifting at a new place gives no Moved frame; the Ended touch itself carries the final
    // position.
    EXPECT_EQ(Frame(), (std::vector<Seen>{{0, P::Ended}}));
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(140, 150));
    EXPECT_TRUE(Frame().empty());
}

// Events that arrive between two frames are spread over frames so that every phase is seen.
TEST_F(InputTest, EventsBetweenFramesAreNeverLost) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the scripts capture nothing.
        void (*script)();
        std::vector<std::string> frames;  // touches seen in consecutive frames
    };
    const Case cases[] = {
        {"tap",
         [] {
             // Press and release are queued together; the release waits a frame so that Began can
             // be seen.
             ScriptedInput::Tap(1, {10, 10});
         },
         {"0:Began ", "0:Ended ", "(none)"}},
        {"tap, tap again",
         [] {
             ScriptedInput::Tap(1, {10, 10});
             ScriptedInput::Tap(1, {20, 20});
         },
         {"0:Began ", "0:Ended ", "0:Began ", "0:Ended ", "(none)"}},
        {"press, move, lift",
         [] {
             // The move gets no frame of its own, since the finger is already lifted by the time
             // Began has been shown.
             ScriptedInput::Press(1, {10, 10});
             ScriptedInput::Move(1, {50, 10});
             ScriptedInput::Release(1, {60, 10});
         },
         {"0:Began ", "0:Ended ", "(none)"}},
        {"two fingers tap at once",
         [] {
             // Phases are held back per finger, so two taps run side by side instead of one after
             // the other.
             ScriptedInput::Tap(1, {0, 0});
             ScriptedInput::Tap(2, {5, 5});
         },
         {"0:Began 1:Began ", "0:Ended 1:Ended ", "(none)"}},
        {"cancel",
         [] {
             ScriptedInput::Press(1, {0, 0});
             ScriptedInput::Cancel(1);
         },
         {"0:Began ", "0:Canceled ", "(none)"}},
        {"lift of an unknown finger",
         [] {
             ScriptedInput::Release(9, {0, 0});
             ScriptedInput::Move(9, {1, 1});
         },
         {"(none)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 4; ++i) Step();  // a clean slate: earlier cases have ended
        // Finger 1 is normally up by now, and lifting a finger that is not down has no effect, as
        // the last case shows.
        ScriptedInput::Release(1, {0, 0});
        Step(2);
        c.script();
        // Each Frame call steps the engine, so entry f is compared with the f-th frame after the
        // script.
        for (size_t f = 0; f < c.frames.size(); ++f) EXPECT_EQ(Describe(Frame()), c.frames[f]) << "frame " << f;
    }
}

TEST_F(InputTest, MovesWithinOneFrameMergeAndDeltaSpansTheFrame) {
    ScriptedInput::Press(1, {0, 0});
    Step();
    ScriptedInput::Move(1, {10, 0});
    // Only the last position counts, and the delta covers both moves: (25, 5) - (0, 0), not the
    // (15, 5) of the second one.
    ScriptedInput::Move(1, {25, 5});
    EXPECT_EQ(Describe(Frame()), "0:Moved ");
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(25, 5));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(25, 5));
    ScriptedInput::Move(1, {25, 5});  // no change of position: still resting
    EXPECT_EQ(Describe(Frame()), "0:Stationary ");
}

TEST_F(InputTest, FingerIdsAreTheLowestFreeNumberAndStayPut) {
    ScriptedInput::Press(100, {0, 0});
    ScriptedInput::Press(200, {1, 1});
    EXPECT_EQ(Describe(Frame()), "0:Began 1:Began ");
    ScriptedInput::Release(100, {0, 0});
    // The lifted finger keeps number 0 through its Ended frame, and the other keeps number 1
    // although it is now the only one down.
    EXPECT_EQ(Describe(Frame()), "0:Ended 1:Stationary ");
    EXPECT_EQ(Describe(Frame()), "1:Stationary ");
    ScriptedInput::Press(300, {2, 2});
    // The new finger takes the free number 0 but is listed after finger 1: a touch's place in the
    // list is not its fingerId, so GetTouch(0) here is finger 1.
    EXPECT_EQ(Describe(Frame()), "1:Stationary 0:Began ");
}

TEST_F(InputTest, MouseIsTouchZeroOnlyWhileNoFingerIsDown) {
    ScriptedInput::MouseDown(0, {50, 60});
    EXPECT_EQ(Describe(Frame()), "0:Began ");
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    ScriptedInput::MouseMove({55, 60});
    EXPECT_EQ(Describe(Frame()), "0:Moved ");
    EXPECT_EQ(Input::MousePosition(), Vector2(55, 60));

    ScriptedInput::Press(1, {300, 300});  // a finger hides the mouse's touch
    EXPECT_EQ(Describe(Frame()), "0:Began ");
    // The mouse button is still held, so the position is what tells this touch from the mouse's,
    // which has the same number.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(300, 300));
    ScriptedInput::Release(1, {300, 300});
    // Steps over the finger's Ended frame.
    Step();
    // The mouse's touch comes back as Stationary, not as a new Began, at the place where the mouse
    // was left.
    EXPECT_EQ(Describe(Frame()), "0:Stationary ");
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(55, 60));

    ScriptedInput::MouseUp(0, {55, 60});
    EXPECT_EQ(Describe(Frame()), "0:Ended ");
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Frame().empty());
}

TEST_F(InputTest, OtherMouseButtonsMakeNoTouch) {
    ScriptedInput::MouseDown(1, {5, 5});
    EXPECT_TRUE(Frame().empty());
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // Asking for a button number far outside the usual ones simply gives false.
    EXPECT_FALSE(Input::GetMouseButton(7));
}

TEST_F(InputTest, KeysAndButtonsGoDownAndUpInConsecutiveFrames) {
    // This name hides the fixture's Frame() inside the test, so the loop calls Step directly.
    struct Frame {
        bool down, held, up;
    };
    ScriptedInput::KeyPress("r");
    ScriptedInput::Click({1, 1});
    // A press and release queued together take two frames. In the release frame the key is already
    // not held, and the third frame shows that up lasts a single frame.
    const Frame expected[] = {{true, true, false}, {false, false, true}, {false, false, false}};
    for (const Frame& f : expected) {
        Step();
        EXPECT_EQ(Input::GetKeyDown("r"), f.down);
        EXPECT_EQ(Input::GetKey("r"), f.held);
        EXPECT_EQ(Input::GetKeyUp("r"), f.up);
        EXPECT_EQ(Input::GetMouseButtonDown(0), f.down);
        EXPECT_EQ(Input::GetMouseButton(0), f.held);
        EXPECT_EQ(Input::GetMouseButtonUp(0), f.up);
        EXPECT_FALSE(Input::GetKeyDown("m"));
    }
}

TEST_F(InputTest, HeldKeyIsDownOnlyInItsFirstFrame) {
    ScriptedInput::KeyDown("m");
    Step();
    EXPECT_TRUE(Input::GetKeyDown("m"));
    ScriptedInput::KeyDown("m");  // a repeated press while held is no new press
    Step();
    EXPECT_FALSE(Input::GetKeyDown("m"));
    EXPECT_TRUE(Input::GetKey("m"));
    // Up and down arrive in one frame: the release is shown first and the new press a frame later,
    // so the game sees both.
    ScriptedInput::KeyUp("m");
    ScriptedInput::KeyDown("m");
    Step();
    EXPECT_TRUE(Input::GetKeyUp("m"));
    Step();
    EXPECT_TRUE(Input::GetKeyDown("m"));
}

TEST_F(InputTest, NothingToReadWithoutEventsOrOutOfRange) {
    EXPECT_EQ(Input::TouchCount(), 0);
    // Reading a touch that does not exist gives one in phase Ended, so careless callers do not
    // take it for a live finger.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_FALSE(Input::GetKey("r"));
    ScriptedInput::Press(1, {0, 0});
    Step();
    // One finger is down, so index 1 is just past the end.
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(-1).phase, TouchPhase::Ended);
}

// --- SDL events ------------------------------------------------------------------------

class SdlInputTest : public InputTest {
protected:
    // The expected pixel values in the SDL tests are worked out from this size.
    SdlInputTest() { Screen::SetSize(540, 960); }
    // Builds a zeroed event with x and y as fractions of the window, measured from the top left as
    // SDL does.
    static SDL_Event Finger(uint32_t type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Key(uint32_t type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    // which is the id of the mouse; SDL_TOUCH_MOUSEID there marks events SDL made out of a finger.
    static SDL_Event Mouse(uint32_t type, int x, int y, uint32_t which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static void Send(const SDL_Event& e) { InputSystem::ProcessSdlEvent(&e); }
};

TEST_F(SdlInputTest, FingersAreNormalisedToPixelsFromTheBottomLeft) {
    Send(Finger(SDL_FINGERDOWN, 42, 0.25f, 0.25f));
    EXPECT_EQ(Describe(Frame()), "0:Began ");
    // x is 0.25 * 540 = 135; y is flipped: (1 - 0.25) * 960 = 720.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(135, 720));
    Send(Finger(SDL_FINGERMOTION, 42, 0.5f, 1.0f));
    EXPECT_EQ(Describe(Frame()), "0:Moved ");
    // SDL's y of 1.0 is the bottom edge, which is 0 for the game.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(270, 0));
    Send(Finger(SDL_FINGERUP, 42, 0.5f, 1.0f));
    EXPECT_EQ(Describe(Frame()), "0:Ended ");
}

TEST_F(SdlInputTest, MouseIsFlippedAndCopiesOfFingersAreIgnored) {
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 60, SDL_TOUCH_MOUSEID));  // SDL's echo of a finger
    EXPECT_TRUE(Frame().empty());
    EXPECT_FALSE(Input::GetMouseButton(0));
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 60));
    EXPECT_EQ(Describe(Frame()), "0:Began ");
    // The mouse already comes in pixels, so only y is flipped: 960 - 60 = 900.
    EXPECT_EQ(Input::MousePosition(), Vector2(10, 900));
}

TEST_F(SdlInputTest, KeysUseLowerCaseSdlNamesAndIgnoreRepeats) {
    Send(Key(SDL_KEYDOWN, SDLK_r));
    Send(Key(SDL_KEYDOWN, SDLK_UP));
    Step();
    EXPECT_TRUE(Input::GetKeyDown("r"));
    EXPECT_TRUE(Input::GetKeyDown("up"));
    Send(Key(SDL_KEYUP, SDLK_r));
    Send(Key(SDL_KEYDOWN, SDLK_r, true));  // auto-repeat after the release must not re-press
    Step();
    EXPECT_TRUE(Input::GetKeyUp("r"));
    // A further frame is needed because a wrongly accepted press would only show after the release
    // frame.
    Step();
    EXPECT_FALSE(Input::GetKey("r"));
    EXPECT_TRUE(Input::GetKey("up"));
}

TEST_F(SdlInputTest, FocusLossReleasesEverythingHeld) {
    Send(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    Send(Key(SDL_KEYDOWN, SDLK_w));
    Step();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Send(focus);
    // The touch ends as Canceled and not Ended, so a game can tell an interruption from a lift;
    // keys come up in the ordinary way.
    EXPECT_EQ(Describe(Frame()), "0:Canceled ");
    EXPECT_TRUE(Input::GetKeyUp("w"));
    EXPECT_TRUE(Frame().empty());
    EXPECT_FALSE(Input::GetKey("w"));

    // Presses that arrived just before the focus went are released as well, after their press.
    Send(Finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f));
    Send(Key(SDL_KEYDOWN, SDLK_a));
    Send(focus);
    // The focus loss is queued behind the presses, so they get their first frame before the cancel
    // and the key release follow.
    EXPECT_EQ(Describe(Frame()), "0:Began ");
    EXPECT_TRUE(Input::GetKeyDown("a"));
    EXPECT_EQ(Describe(Frame()), "0:Canceled ");
    EXPECT_TRUE(Input::GetKeyUp("a"));
    EXPECT_TRUE(Frame().empty());
}

}  // namespace
