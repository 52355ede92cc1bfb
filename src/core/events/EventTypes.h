#pragma once
// The event enumerations of the game. Values are fixed (32-bit); content and saves never store
// them, but the values are part of the buses' contract.
#include <cstdint>
#include <string>

#include "core/Scripts.h"

namespace CoreTemplate::Scripts::Events {

enum class LevelEventType : int32_t {
    LevelStarted = 0,
    TargetsCompleted = 1,
    EnlargeStart = 2,
    MagnetStarted = 3,
    CompassStarted = 4,
    FreezeStarted = 5,
    EnlargeFinished = 6,
    MagnetFinished = 7,
    CompassFinished = 8,
    FreezeFinished = 9,
    // 10 was the booster-stock change, which now travels with its values (BoosterEventType).
    LevelCompleted = 11,
    PauseStarted = 12,
    PauseFinished = 13,
    LevelLost = 14,
};

// Payload: the collected target's name (its entry's scene object name in the target panel).
enum class TargetEventType : int32_t {
    EdibleCollect = 0,
};

// Payload: the balance after the change and the change itself, as applied (a purchase's price
// comes as a negative amount), so a listener needs no read-back from the wallet, whichever
// listener ran before it.
enum class CurrencyEventType : int32_t {
    MoneyOnChange = 0,
    GemsOnChange = 1,
    TicketsOnChange = 2,
};

struct CurrencyChange {
    int32_t balance = 0;
    int32_t amount = 0;
};

// Payload: which booster (its save key, "Enlarge") and the stock now saved under that key, so
// the booster buttons show it without reading the save store back.
enum class BoosterEventType : int32_t {
    BoostersChanged = 0,  // a purchase, a daily gift, the debug panel setting the counts
};

struct BoosterStock {
    std::string key;
    int32_t count = 0;  // never below 0
};

// Payload: volumes already clamped to 0..1; switches 1.0 (on) or 0.0 (off).
enum class PrefsEventType : int32_t {
    OnSoundVolumeChanged = 0,
    OnMusicVolumeChanged = 1,
    OnVibrationChanged = 2,
    OnDynamicJoystickChanged = 3,
    OnBatterySaverChanged = 4,
    // One of the controls and comfort settings changed (Comfort); the payload is its new value.
    OnComfortChanged = 5,
};

// The shop changed the worn skin in the skin record; the slime dresses itself from the record.
enum class SkinEventType : int32_t {
    SkinSelected = 0,
};

// No publisher in the game: any part may request a save through these.
enum class SaveEventType : int32_t {
    Immediately = 0,
    Delayed = 1,
};

}  // namespace CoreTemplate::Scripts::Events
