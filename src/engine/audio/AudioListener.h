#pragma once
// The ear of the game: one for the whole engine. Its volume scales every sound; pausing it
// holds every sound where it is (a pause menu, the app going to the background).
namespace Engine {

class AudioListener {
public:
    static float Volume();                // 0..1, default 1
    static void SetVolume(float volume);  // clamped to 0..1
    static bool Pause();
    static void SetPause(bool paused);
};

}  // namespace Engine
