/*
 * Runs a state machine that decides which clip drives its object. LoadController fills states,
 * transitions and parameters once, Awake binds the target and OnEnable enters the default state;
 * each Update then advances the time, lets Evaluate switch state and samples the clip. The current
 * state is kept by name and looked up through Find. Float tracks write into the same _params that
 * conditions read, so a clip can itself set off a transition.
 */
#include "engine/ui/Animator.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/assets/AssetFiles.h"

namespace Engine {

SLURP_COMPONENT(Animator, "Animator");

using nlohmann::json;

void Animator::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Field(v, "controller", controller);
    Field(v, "speed", speed);
    Field(v, "unscaledTime", unscaledTime);
}

void Animator::WarnOnce(const std::string& what) const {
    // insert reports true only for new text, so a problem met every frame is logged once per
    // animator.
    if (_warned.insert(what).second) Log::Warning("Animator on \"" + gameObject()->Name() + "\": " + what);
}

// A state with an existing name replaces the old one. The first state added becomes the default
// unless one is already set.
void Animator::AddState(State s) {
    std::erase_if(_states, [&](const State& o) { return o.name == s.name; });
    if (_defaultState.empty()) _defaultState = s.name;
    _states.push_back(std::move(s));
}

void Animator::AddTransition(Transition t) { _transitions.push_back(std::move(t)); }

// The pointer goes into _states, so it must not be held across AddState, which can move or erase
// elements.
const Animator::State* Animator::Find(const std::string& name) const {
    for (const State& s : _states)
        if (s.name == name) return &s;
    return nullptr;
}
bool Animator::HasState(const std::string& name) const { return Find(name) != nullptr; }

void Animator::LoadController() {
    if (_loaded) return;
    // Set before reading, so a failed load is not retried and Play can call this ahead of Awake
    // without loading twice.
    _loaded = true;
    if (controller.empty()) return;
    std::string text;
    if (!AssetFiles::ReadText(controller, text)) return;
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("Animator controller \"" + controller + "\": not a JSON object");
        return;
    }
    for (const json& p : j.value("parameters", json::array())) {
        if (!p.is_object() || !p.contains("name")) continue;
        std::string type = p.value("type", std::string("float"));
        // Triggers live in _triggers, not _params, so they get no entry here. Other defaults
        // become floats: numbers as they are, true as 1, anything else 0. This overwrites a value
        // set before the load.
        if (type != "trigger")
            _params[p["name"]] =
                p.contains("default") && p["default"].is_number()
                    ? p["default"].get<float>()
                    : (p.contains("default") && p["default"].is_boolean() && p["default"].get<bool>() ? 1.0f : 0.0f);
    }
    for (const json& s : j.value("states", json::array())) {
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
            Log::Error("Animator controller \"" + controller + "\": a state without a name");
            continue;
        }
        State st;
        st.name = s["name"];
        st.loop = s.value("loop", true);
        st.speed = s.value("speed", 1.0f);
        // If the clip fails to load, the state stays without one: nothing is sampled and its
        // normalized time remains 0, so an exit time above 0 is not reached.
        if (s.contains("clip") && s["clip"].is_string()) st.clip = AnimationClip::Load(s["clip"]);
        AddState(std::move(st));
    }
    for (const json& t : j.value("transitions", json::array())) {
        if (!t.is_object() || !t.contains("to") || !t["to"].is_string()) {
            Log::Error("Animator controller \"" + controller + "\": a transition without \"to\"");
            continue;
        }
        Transition tr;
        tr.from = t.value("from", std::string("Any"));
        tr.to = t["to"];
        tr.exitTime = t.contains("exitTime") && t["exitTime"].is_number() ? t["exitTime"].get<float>() : -1.0f;
        for (const json& c : t.value("conditions", json::array()))
            if (c.is_object() && c.contains("parameter"))
                tr.conditions.push_back({c["parameter"], c.value("mode", std::string("if")), c.value("threshold", 0.0f)});
        AddTransition(std::move(tr));
    }
    // Comes after the states so that it overrides the default AddState took from the first one.
    if (j.contains("defaultState") && j["defaultState"].is_string()) _defaultState = j["defaultState"].get<std::string>();
}

void Animator::Awake() {
    LoadController();
    _target.transform = transform();
    _target.rect = GetComponent<RectTransform>();
    _target.group = GetComponent<CanvasGroup>();
    _target.setFloat = [this](const std::string& n, float v) { _params[n] = v; };
}

void Animator::OnEnable() {
    // Only an animator with no state yet starts the default; enabling it again resumes the old
    // state and time.
    if (_state.empty() && !_defaultState.empty()) Play(_defaultState);
}

void Animator::Enter(const State& s) {
    _state = s.name;
    _time = 0.0f;
    // Taken afresh on each entry and before Sample moves the object, so position tracks start from
    // where it stands now.
    _target.basePosition = _target.rect ? Vector3(_target.rect->AnchoredPosition(), 0.0f) : transform()->LocalPosition();
    Sample();
}

// Ignores transitions and restarts the state even if it is current. An unknown name leaves the
// current state running.
void Animator::Play(const std::string& state) {
    LoadController();
    if (const State* s = Find(state)) Enter(*s);
    else WarnOnce("no state \"" + state + "\"");
}

float Animator::NormalizedTime() const {
    const State* s = Find(_state);
    if (!s || !s->clip || s->clip->length <= 0) return 0.0f;
    // _time is not wrapped for loops, so the result counts passes: 1.0 s into a 0.4 s clip gives
    // 2.5.
    return _time / s->clip->length;
}

void Animator::SetBool(const std::string& n, bool v) { _params[n] = v ? 1.0f : 0.0f; }
bool Animator::GetBool(const std::string& n) const { return GetFloat(n) != 0.0f; }
void Animator::SetFloat(const std::string& n, float v) { _params[n] = v; }
// An unset parameter reads as 0 and is not created.
float Animator::GetFloat(const std::string& n) const {
    auto it = _params.find(n);
    return it == _params.end() ? 0.0f : it->second;
}
void Animator::SetInteger(const std::string& n, int v) { _params[n] = static_cast<float>(v); }
// The cast drops the fraction, so 2.9 reads as 2.
int Animator::GetInteger(const std::string& n) const { return static_cast<int>(GetFloat(n)); }
void Animator::SetTrigger(const std::string& n) { _triggers.insert(n); }
void Animator::ResetTrigger(const std::string& n) { _triggers.erase(n); }
bool Animator::GetTrigger(const std::string& n) const { return _triggers.count(n) > 0; }

// Every condition must hold, and an empty list passes, which lets exit-time transitions work
// without conditions. "if" accepts a set trigger or a nonzero value; an unknown mode blocks the
// transition.
bool Animator::ConditionsMet(const Transition& t) const {
    for (const Condition& c : t.conditions) {
        bool trig = _triggers.count(c.parameter) > 0;
        float v = GetFloat(c.parameter);
        bool ok = c.mode == "if"         ? (trig || v != 0.0f)
                  : c.mode == "ifNot"    ? (!trig && v == 0.0f)
                  : c.mode == "greater"  ? v > c.threshold
                  : c.mode == "less"     ? v < c.threshold
                  : c.mode == "equals"   ? v == c.threshold
                  : c.mode == "notEqual" ? v != c.threshold
                                         : false;
        if (!ok) return false;
    }
    return true;
}

// List order is priority: the first transition that passes wins.
void Animator::Evaluate() {
    for (const Transition& t : _transitions) {
        if (t.from != "Any" && t.from != _state) continue;
        // Without this, an unconditional "Any" transition could keep re-entering the state it
        // leads to. With conditions, re-entry is allowed and restarts the state.
        if (t.from == "Any" && t.to == _state && t.conditions.empty()) continue;
        // Exit time 1.0 on a 0.5 s clip opens at 0.5 s and stays open while time runs forward, so
        // conditions met later still fire it.
        if (t.exitTime >= 0 && NormalizedTime() < t.exitTime) continue;
        // With neither an exit time nor conditions there is nothing to wait for, so the transition
        // does not fire.
        if (t.exitTime < 0 && t.conditions.empty()) continue;
        if (!ConditionsMet(t)) continue;
        // Clears only triggers; bools and numbers in _params keep their values.
        for (const Condition& c : t.conditions) _triggers.erase(c.parameter);  // consumed
        if (const State* s = Find(t.to)) Enter(*s);
        else WarnOnce("no state \"" + t.to + "\"");
        return;  // one transition per frame
    }
}

void Animator::Sample() {
    const State* s = Find(_state);
    if (!s || !s->clip) return;
    float len = s->clip->length;
    // A loop wraps, so 1.0 s in a 0.4 s clip samples 0.2; otherwise the end is held. The length
    // test avoids fmod by zero, which gives NaN.
    float t = s->loop && len > 0 ? std::fmod(_time, len) : std::min(_time, len);
    s->clip->Apply(t, _target);
}

void Animator::Update() {
    float dt = (unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()) * speed;
    if (const State* s = Find(_state)) _time = _time + dt * s->speed;
    // Must follow the time step so exit times see this frame's time, and precede Sample so a state
    // just entered is the one drawn.
    Evaluate();
    Sample();
}

}  // namespace Engine
