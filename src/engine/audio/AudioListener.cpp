/*
 * Passes the listener's volume and pause on to AudioSystem, which holds them. Reads never create
 * that system and report volume 1 and unpaused without it; writes create it, and do nothing
 * without a runtime.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace Engine {

float AudioListener::Volume() {
    AudioSystem* s = AudioSystem::Existing();
    return s ? s->ListenerVolume() : 1.0f;
}

void AudioListener::SetVolume(float volume) {
    if (AudioSystem* s = AudioSystem::Current()) s->SetListenerVolume(volume);
}

bool AudioListener::Pause() {
    AudioSystem* s = AudioSystem::Existing();
    return s && s->ListenerPaused();
}

void AudioListener::SetPause(bool paused) {
    if (AudioSystem* s = AudioSystem::Current()) s->SetListenerPaused(paused);
}

}  // namespace Engine
