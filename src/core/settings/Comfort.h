#pragma once
// The player's language, controls and comfort settings, beside the four of Prefs and stored the
// same way (preference store, flushed at once, announced on PrefsEventBus as OnComfortChanged).
// A stored value outside its choices (a hand-edited or foreign file) is read as the default,
// with one warning naming the key.
//
//   "Language"       string-table code; "" (never chosen): follow the system's locales
//   "JoystickKind"   0 floating (stays where the thumb lands), 1 fixed (one spot on screen), 2 dynamic
//                    (follows the thumb); never set: from "DynamicJoystick"
//   "JoystickSize"   percent of the authored stick: 80, 100, 125
//   "Sensitivity"    percent: 75, 100, 150 (how little travel gives full speed)
//   "LeftHanded"     0/1: the HUD's buttons mirrored to the other side
//   "TextSize"       percent: 100, 125, 150
//   "ReducedMotion"  0/1: no camera shake or bounces, pulses still, fewer confetti and bursts
//   "RelaxedMode"    0/1: ordinary levels have no countdown and cannot be lost
#include <string>
#include <vector>
#include "core/Scripts.h"

namespace CoreTemplate::Scripts::Core {

enum class JoystickKind { Floating = 0, Fixed = 1, Dynamic = 2 };

class Comfort {
public:
    Comfort() = delete;

    static constexpr const char* Language = "Language";
    static constexpr const char* JoystickKindKey = "JoystickKind";
    static constexpr const char* JoystickSize = "JoystickSize";
    static constexpr const char* Sensitivity = "Sensitivity";
    static constexpr const char* LeftHanded = "LeftHanded";
    static constexpr const char* TextSize = "TextSize";
    static constexpr const char* ReducedMotion = "ReducedMotion";
    static constexpr const char* RelaxedMode = "RelaxedMode";

    static const std::vector<int>& JoystickSizes();  // 80, 100, 125
    static const std::vector<int>& Sensitivities();  // 75, 100, 150
    static const std::vector<int>& TextSizes();      // 100, 125, 150

    // The language this run shows: `override` (--lang) when given and known, else the stored
    // choice, else the best match of the system's locales, else English. Loads it.
    static void StartLanguage(const std::string& override, const std::vector<std::string>& systemLocales);
    // The stored choice ("" when the player never chose).
    static std::string GetLanguage();
    // Stores and shows `code` at once (every keyed label follows); an unknown code is refused.
    static bool SetLanguage(const std::string& code);

    static JoystickKind GetJoystickKind();
    static void SetJoystickKind(JoystickKind kind);  // also keeps Prefs' dynamic switch in step
    static int GetJoystickSize();
    static void SetJoystickSize(int percent);
    static int GetSensitivity();
    static void SetSensitivity(int percent);
    static bool IsLeftHanded();
    static void SetLeftHanded(bool on);
    static int GetTextSize();
    static void SetTextSize(int percent);  // Label::SetTextScale follows
    static bool IsReducedMotion();
    static void SetReducedMotion(bool on);
    static bool IsRelaxedMode();
    static void SetRelaxedMode(bool on);

    // Hands the stored values to the engine pieces that hold them for the frame (the text
    // scale, the joystick size and sensitivity). Called at start and after every change.
    static void ApplyToEngine();
};

}  // namespace CoreTemplate::Scripts::Core
