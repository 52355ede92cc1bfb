/*
 * Sends a preset pulse to the backend kept by the current Runtime; without a Runtime nothing
 * plays. HapticsState makes a DesktopHaptics when none is set. That backend starts SDL's
 * controller subsystem on its first pulse, finds a pad, keeps it open between pulses and rumbles
 * it.
 */
#include "engine/services/HapticsService.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Runtime.h"
#include "engine/core/System.h"

namespace Engine {

namespace {
class HapticsState final : public System {
public:
    std::unique_ptr<HapticsBackend> backend;
    HapticsBackend& Backend() {
        if (!backend) backend = std::make_unique<DesktopHaptics>();
        return *backend;
    }
};

struct Pulse {
    Uint16 strength;  // 0..0xFFFF
    Uint32 ms;
};
// Strength is a share of 65535: 52000 is about 79 %, 20000 about 31 %.
Pulse PulseOf(HapticPreset p) { return p == HapticPreset::HeavyImpact ? Pulse{52000, 80} : Pulse{20000, 40}; }
}  // namespace

const char* ToString(HapticPreset preset) { return preset == HapticPreset::HeavyImpact ? "HeavyImpact" : "LightImpact"; }

DesktopHaptics::DesktopHaptics() = default;

DesktopHaptics::~DesktopHaptics() {
    // The pad must be closed before its subsystem quits, and the subsystem is quit only if this
    // object started it.
    if (_controller) SDL_GameControllerClose(static_cast<SDL_GameController*>(_controller));
    if (_subsystemStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void DesktopHaptics::Play(HapticPreset preset) {
    // Headless runs never touch SDL: no controller belongs to them.
    if (Runtime* rt = Runtime::Current(); !rt || rt->Settings().headless) return;
#ifdef __EMSCRIPTEN__
    // A phone's browser buzzes through the Vibration API where it has one (not iOS Safari).
    // Browsers refuse (and complain) before the player has touched the page.
    EM_ASM({
        if (navigator.vibrate && (!navigator.userActivation || navigator.userActivation.hasBeenActive)) navigator.vibrate($0);
    }, static_cast<int>(PulseOf(preset).ms));
#endif
    // Starting is tried once per backend. After a failure the check below still lets pulses
    // through if other code starts the subsystem.
    if (!_triedSubsystem) {
        _triedSubsystem = true;
        if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) _subsystemStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    }
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    auto* pad = static_cast<SDL_GameController*>(_controller);
    // An unplugged pad leaves a stale handle; closing it lets the loop below open the first
    // controller now present.
    if (pad && !SDL_GameControllerGetAttached(pad)) {
        SDL_GameControllerClose(pad);
        pad = nullptr;
    }
    for (int i = 0; !pad && i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) pad = SDL_GameControllerOpen(i);
    // Stored even when null, so the closed handle is not used again and the next pulse searches
    // anew.
    _controller = pad;
    if (!pad) return;
    Pulse p = PulseOf(preset);
    SDL_GameControllerRumble(pad, p.strength, p.strength, p.ms);
}

void HapticsService::Play(HapticPreset preset) {
    if (Runtime* rt = Runtime::Current()) rt->GetSystem<HapticsState>().Backend().Play(preset);
}

void HapticsService::SetBackend(std::unique_ptr<HapticsBackend> backend) {
    if (Runtime* rt = Runtime::Current()) rt->GetSystem<HapticsState>().backend = std::move(backend);
}

MemoryHaptics& HapticsService::UseMemoryBackend() {
    auto memory = std::make_unique<MemoryHaptics>();
    MemoryHaptics& ref = *memory;
    SetBackend(std::move(memory));
    return ref;
}

}  // namespace Engine
