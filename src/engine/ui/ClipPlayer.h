#pragma once
// Plays named clips on its object (a panel's "OpenPopup" / "ClosePopupTwist"). `clips` lists
// clip asset paths; a name not listed is looked up as "UI/Clips/<name>.json". Play(name) starts
// a clip from its beginning; IsPlaying() turns false, and onStopped runs with the clip's name,
// in the frame the clip reaches its end. A clip that cannot be found logs a warning naming it
// and does not play, so a caller waiting for the end is not stuck.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/AnimationClip.h"
#include "engine/ui/Signal.h"

namespace Engine {

class ClipPlayer : public Behaviour {
public:
    std::vector<std::string> clips;  // asset paths ("UI/Clips/OpenPopup.json")
    std::string playOnEnable;        // clip name started whenever the object is enabled; "" none
    bool unscaledTime = false;       // run on real time (plays during a pause)
    void VisitFields(FieldVisitor& v) override;

    Signal<const std::string&> onStopped;

    // False (and a warning) when no clip has that name.
    bool Play(const std::string& name);
    void Stop();
    bool IsPlaying() const { return _playing; }
    // Whether the clip of that name is the one playing (its "state is enabled").
    bool IsPlaying(const std::string& name) const;
    const std::string& CurrentClip() const { return _current; }
    float Time() const { return _time; }
    // The clip of that name (loading it on first use), or null.
    std::shared_ptr<AnimationClip> GetClip(const std::string& name);
    // Clips made in code.
    void AddClip(std::shared_ptr<AnimationClip> clip);

    void OnEnable() override;
    void Update() override;

private:
    std::vector<std::shared_ptr<AnimationClip>> _loaded{};
    bool _listLoaded{};
    std::shared_ptr<AnimationClip> _clip{};
    std::string _current{};
    float _time{};
    bool _playing{};
    ClipTarget _target{};
};

}  // namespace Engine
