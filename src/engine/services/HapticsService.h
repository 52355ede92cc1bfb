#pragma once
// The haptics service: preset pulses. On the desktop a connected game controller rumbles
// briefly; with none, nothing happens. Tests install a MemoryHaptics and check what played.
// (The game's cooldown and vibration switch sit above this, in its own Haptics gate.)
#include <memory>
#include <vector>

namespace Engine {

enum class HapticPreset { LightImpact, HeavyImpact };
const char* ToString(HapticPreset preset);

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void Play(HapticPreset preset) = 0;
};

// SDL game-controller rumble: light 40 ms at 30 %, heavy 80 ms at 80 %.
class DesktopHaptics final : public HapticsBackend {
public:
    DesktopHaptics();
    ~DesktopHaptics() override;
    void Play(HapticPreset preset) override;

private:
    void* _controller = nullptr;  // SDL_GameController*, opened on first use
    bool _subsystemStarted = false;
    bool _triedSubsystem = false;
};

class MemoryHaptics final : public HapticsBackend {
public:
    void Play(HapticPreset preset) override { played.push_back(preset); }
    std::vector<HapticPreset> played;
};

class HapticsService {
public:
    static void Play(HapticPreset preset);
    // Replaces this engine run's backend (null: the desktop backend again).
    static void SetBackend(std::unique_ptr<HapticsBackend> backend);
    static MemoryHaptics& UseMemoryBackend();
};

}  // namespace Engine
