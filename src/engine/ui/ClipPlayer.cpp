/*
 * Plays one clip at a time, chosen by name, on its own object. Play finds the clip through
 * GetClip, binds the target and writes the first pose; Update advances the time until a clip that
 * doesn't loop ends and onStopped runs. Stop raises no signal itself, so listeners hear only of
 * clips that reached their end.
 */
#include "engine/ui/ClipPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/assets/AssetFiles.h"

namespace Engine {

SLURP_COMPONENT(ClipPlayer, "ClipPlayer");

void ClipPlayer::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Field(v, "clips", clips);
    Field(v, "playOnEnable", playOnEnable);
    Field(v, "unscaledTime", unscaledTime);
    // Makes the next GetClip read the list again, since `clips` may have changed; clips already in
    // _loaded stay.
    _listLoaded = false;
}

void ClipPlayer::AddClip(std::shared_ptr<AnimationClip> clip) {
    if (clip) _loaded.push_back(std::move(clip));
}

std::shared_ptr<AnimationClip> ClipPlayer::GetClip(const std::string& name) {
    if (!_listLoaded) {
        _listLoaded = true;
        for (const std::string& path : clips)
            if (auto c = AnimationClip::Load(path)) {
                // An unnamed clip is found by its full asset path.
                if (c->name.empty()) c->name = path;
                _loaded.push_back(c);
            }
    }
    for (auto& c : _loaded)
        if (c->name == name) return c;
    std::string fallback = "UI/Clips/" + name + ".json";
    if (AssetFiles::Exists(fallback))
        if (auto c = AnimationClip::Load(fallback)) {
            // Takes the requested name, whatever the file says, so the next lookup finds it in
            // _loaded instead of loading again.
            c->name = name;
            _loaded.push_back(c);
            return c;
        }
    return nullptr;
}

bool ClipPlayer::Play(const std::string& name) {
    auto clip = GetClip(name);
    if (!clip) {
        Log::Warning("ClipPlayer on \"" + gameObject()->Name() + "\": no clip named \"" + name + "\"");
        // A failed Play also ends the clip that was running.
        Stop();
        return false;
    }
    ClipTarget& t = _target;
    t.transform = transform();
    t.rect = GetComponent<RectTransform>();
    t.group = GetComponent<CanvasGroup>();
    // Alpha tracks write only through a CanvasGroup, so one is added on demand.
    if (clip->Animates(ClipProperty::Alpha) && !t.group) t.group = gameObject()->AddComponent<CanvasGroup>();
    // Must be read before Apply below moves the object.
    t.basePosition = t.rect ? Vector3(t.rect->AnchoredPosition(), 0.0f) : transform()->LocalPosition();
    _clip = clip;
    _current = name;
    _time = 0.0f;
    _playing = true;
    clip->Apply(0.0f, t);
    return true;
}

// Leaves the pose, _current and _time as they were.
void ClipPlayer::Stop() {
    _playing = false;
    _clip = nullptr;
}

bool ClipPlayer::IsPlaying(const std::string& name) const { return _playing && _current == name; }

void ClipPlayer::OnEnable() {
    if (!playOnEnable.empty()) Play(playOnEnable);
}

void ClipPlayer::Update() {
    if (!_playing || !_clip) return;
    float dt = unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    _time = _time + dt;
    const AnimationClip& c = *_clip;
    if (c.loop && c.length > 0) {
        // Length 0.3 at time 0.75 samples 0.15.
        c.Apply(std::fmod(_time, c.length), _target);
        return;
    }
    // Apply clamps the time, so an overshooting last frame still lands on the end pose.
    c.Apply(_time, _target);
    if (_time >= c.length) {
        // Copied, and stopped before the signal, so a listener can call Play for another clip
        // without changing the name being passed or having its clip stopped.
        std::string name = _current;
        Stop();
        onStopped.Invoke(name);
    }
}

}  // namespace Engine
