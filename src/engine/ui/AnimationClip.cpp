/*
 * Turns JSON text into keyframed clips and writes a clip's values at a given time onto an object.
 * Load hands the file's text to FromJson, which sorts each track's keys and settles the clip's
 * length; Apply then clamps the time, samples the tracks and writes through a ClipTarget. Parsing
 * is all or nothing: one bad track or key makes the whole result null. Apply changes nothing in
 * the clip, so players can share one as long as each brings its own target.
 */
#include "engine/ui/AnimationClip.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/assets/AssetFiles.h"

namespace Engine {

using nlohmann::json;

// Holds the first value before the first key and the last value after the last one. The search
// needs keys sorted by t, which FromJson ensures; tracks built in code must keep that order
// themselves.
Vector3 ClipTrack::Sample(float time) const {
    if (keys.empty()) return Vector3(0);
    if (time <= keys.front().t) return keys.front().v;
    if (time >= keys.back().t) return keys.back().v;
    // The early returns guarantee a key later than `time` and one before it, so `it - 1` is valid.
    // With keys at 0 and 0.3, time 0.15 picks that pair and gives u = 0.5.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const ClipKey& k) { return t < k.t; });
    const ClipKey& b = *it;
    const ClipKey& a = *(it - 1);
    float u = b.t > a.t ? (time - a.t) / (b.t - a.t) : 1.0f;
    // Flattens the speed at both keys: u = 0.25 becomes 0.0625 * 2.5 = 0.156, while 0, 0.5 and 1
    // stay put.
    if (smooth) u = u * u * (3 - 2 * u);
    return a.v + (b.v - a.v) * u;
}

// A lone number fills all axes for scale, z for rotation and x for the rest, which is where Apply
// reads alpha and floats. On false, `out` may be partly written.
static bool ReadValue(const json& j, ClipProperty p, Vector3& out) {
    if (j.is_number()) {
        float f = j.get<float>();
        out = p == ClipProperty::Scale ? Vector3(f) : p == ClipProperty::Rotation ? Vector3(0, 0, f) : Vector3(f, 0, 0);
        return true;
    }
    if (j.is_array() && (j.size() == 2 || j.size() == 3)) {
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return false;
            out[static_cast<int>(i)] = j[i].get<float>();
        }
        // A missing z must be neutral: 1 for a scale factor, 0 for an angle or offset.
        if (j.size() == 2) out.z = p == ClipProperty::Scale ? 1.0f : 0.0f;
        return true;
    }
    return false;
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const std::string& text, const std::string& source) {
    // With exceptions off, bad syntax yields a discarded value, tested below, instead of a throw.
    json j = json::parse(text, nullptr, false);
    auto fail = [&](const std::string& why) {
        Log::Error("Animation clip \"" + source + "\": " + why);
        return std::shared_ptr<AnimationClip>();
    };
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    auto clip = std::make_shared<AnimationClip>();
    clip->SetPath(source);
    clip->name = j.value("name", std::string());
    clip->loop = j.value("loop", false);
    if (!j.contains("tracks") || !j["tracks"].is_array()) return fail("no \"tracks\" list");
    float longest = 0;
    for (const json& tj : j["tracks"]) {
        if (!tj.is_object() || !tj.contains("property") || !tj["property"].is_string())
            return fail("a track without \"property\"");
        ClipTrack t;
        std::string prop = tj["property"];
        if (prop == "scale") t.property = ClipProperty::Scale;
        else if (prop == "rotation") t.property = ClipProperty::Rotation;
        else if (prop == "position") t.property = ClipProperty::Position;
        else if (prop == "alpha") t.property = ClipProperty::Alpha;
        else if (prop.starts_with("float:") && prop.size() > 6) {
            // The size test refuses a bare "float:"; "float:Bend" gives the name "Bend".
            t.property = ClipProperty::Float;
            t.floatName = prop.substr(6);
        } else return fail("unknown property \"" + prop + "\"");
        t.smooth = tj.value("ease", std::string("linear")) == "smooth";
        if (!tj.contains("keys") || !tj["keys"].is_array() || tj["keys"].empty())
            return fail("track \"" + prop + "\" has no keys");
        for (const json& kj : tj["keys"]) {
            ClipKey k;
            if (!kj.is_object() || !kj.contains("t") || !kj["t"].is_number() || !kj.contains("v") ||
                !ReadValue(kj["v"], t.property, k.v))
                return fail("a malformed key in track \"" + prop + "\"");
            k.t = std::max(0.0f, kj["t"].get<float>());
            t.keys.push_back(k);
        }
        // A stable sort keeps file order for keys with equal t, so two keys at one time make a
        // jump from the first value to the second.
        std::stable_sort(t.keys.begin(), t.keys.end(), [](const ClipKey& a, const ClipKey& b) { return a.t < b.t; });
        longest = std::max(longest, t.keys.back().t);
        clip->tracks.push_back(std::move(t));
    }
    // An explicit length wins over the last key. With a last key at 0.3, length 0.5 holds the
    // final value for 0.2 s, and length 0.2 cuts the motion short.
    clip->length = j.contains("length") && j["length"].is_number() ? std::max(0.0f, j["length"].get<float>()) : longest;
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::Load(const std::string& assetPath) {
    std::string text;
    if (!AssetFiles::ReadText(assetPath, text)) return nullptr;
    return FromJson(text, assetPath);
}

bool AnimationClip::Animates(ClipProperty p) const {
    return std::any_of(tracks.begin(), tracks.end(), [p](const ClipTrack& t) { return t.property == p; });
}

void AnimationClip::Apply(float time, ClipTarget& target) const {
    // Looping callers must wrap the time first, because clamping holds the end pose.
    time = Mathf::Clamp(time, 0.0f, length);
    for (const ClipTrack& t : tracks) {
        Vector3 v = t.Sample(time);
        switch (t.property) {
            case ClipProperty::Scale:
                if (target.transform) target.transform->SetLocalScale(v);
                break;
            case ClipProperty::Rotation:
                if (target.transform) target.transform->SetLocalRotation(Quat::Euler(v));
                break;
            case ClipProperty::Position:
                // Adding to the stored base, not the current position, keeps repeated calls from
                // piling up: base 100 and offset 20 give 120 every time.
                if (target.rect) target.rect->SetAnchoredPosition(Vector2(target.basePosition) + Vector2(v));
                else if (target.transform) target.transform->SetLocalPosition(target.basePosition + v);
                break;
            case ClipProperty::Alpha:
                if (target.group) target.group->SetAlpha(v.x);
                break;
            case ClipProperty::Float:
                if (target.setFloat) target.setFloat(t.floatName, v.x);
                break;
        }
    }
}

}  // namespace Engine
