#pragma once
// Keyframed animation as data (JSON under assets/), shared by the named-clip player and the
// animator. A clip has tracks; each track animates one property through keys {t, v}:
//   "scale"      number (uniform) or [x, y, z]: the local scale
//   "rotation"   number (degrees about z) or [x, y, z] Euler degrees: the local rotation
//   "position"   [x, y] or [x, y, z]: an offset from where the object was when play began
//                (the anchored position for UI objects, else the local position)
//   "alpha"      number: the CanvasGroup alpha on the object
//   "float:NAME" number: a named float parameter (Animator::GetFloat("NAME"))
// Keys interpolate linearly, or with "ease": "smooth" (ease in and out) per track.
//
//   {"name": "OpenPopup", "length": 0.3, "loop": false,
//    "tracks": [{"property": "scale", "keys": [{"t": 0, "v": 0.6}, {"t": 0.3, "v": 1}]}]}
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"

namespace Engine {

class Transform;
class RectTransform;
class CanvasGroup;

enum class ClipProperty { Scale, Rotation, Position, Alpha, Float };

struct ClipKey {
    float t = 0;
    Vector3 v{0.0f};
};

struct ClipTrack {
    ClipProperty property = ClipProperty::Scale;
    std::string floatName;  // for Float tracks
    bool smooth = false;
    std::vector<ClipKey> keys;  // sorted by t
    Vector3 Sample(float time) const;
};

// What a clip writes to when sampled.
struct ClipTarget {
    Transform* transform = nullptr;
    RectTransform* rect = nullptr;  // position tracks move its anchored position when set
    CanvasGroup* group = nullptr;
    Vector3 basePosition{0.0f};  // position tracks are offsets from this
    std::function<void(const std::string&, float)> setFloat;
};

class AnimationClip : public Asset {
public:
    std::string name;
    float length = 0;  // seconds
    bool loop = false;
    std::vector<ClipTrack> tracks;

    // Parses a clip; false with an error naming `source` (a path) when malformed.
    static std::shared_ptr<AnimationClip> FromJson(const std::string& jsonText, const std::string& source);
    // Loads "UI/Clips/OpenPopup.json" from the assets folder; null with an error when missing.
    static std::shared_ptr<AnimationClip> Load(const std::string& assetPath);

    // Writes every track's value at `time` seconds (clamped to the clip).
    void Apply(float time, ClipTarget& target) const;
    bool Animates(ClipProperty p) const;
};

}  // namespace Engine
