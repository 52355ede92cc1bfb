#pragma once
// An animation controller for UI and models: named states (each may play a clip, looping or
// not, at a speed), parameters (bools, floats, ints, triggers) and transitions between states
// on parameter conditions or at a state's exit time. Clips drive the object's transform and
// named float parameters that other components read (GetFloat), e.g. a body's deform amounts.
//
// The controller is JSON under assets/ (`controller`), or built in code with AddState and
// AddTransition:
//   {"defaultState": "Idle",
//    "parameters": [{"name": "Move", "type": "bool"}, {"name": "Win", "type": "trigger"}],
//    "states": [{"name": "Idle", "clip": "Models/Slime/Idle.json", "loop": true, "speed": 1}],
//    "transitions": [{"from": "Any", "to": "Win", "conditions": [{"parameter": "Win", "mode": "if"}]},
//                    {"from": "Win", "to": "Idle", "exitTime": 1.0}]}
// Condition modes: "if", "ifNot" (bools, triggers), "greater", "less", "equals", "notEqual".
// A trigger stays set until a transition consumes it. Unknown states and parameters log a
// warning naming them (once each) and are otherwise ignored.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/AnimationClip.h"

namespace Engine {

class Animator : public Behaviour {
public:
    std::string controller;  // asset path of the controller JSON; "" for one built in code
    float speed = 1.0f;
    bool unscaledTime = false;
    void VisitFields(FieldVisitor& v) override;

    struct State {
        std::string name;
        std::shared_ptr<AnimationClip> clip;  // may be null: a state that only marks a phase
        bool loop = true;
        float speed = 1.0f;
    };
    struct Condition {
        std::string parameter;
        std::string mode;  // see above
        float threshold = 0;
    };
    struct Transition {
        std::string from;  // a state name or "Any"
        std::string to;
        std::vector<Condition> conditions;
        float exitTime = -1;  // normalized time of `from` after which it may fire; < 0: any time
    };

    void AddState(State s);
    void AddTransition(Transition t);
    void SetDefaultState(const std::string& name) { _defaultState = name; }
    bool HasState(const std::string& name) const;

    // Jumps to a state at once (from its start).
    void Play(const std::string& state);
    const std::string& CurrentState() const { return _state; }
    bool IsInState(const std::string& name) const { return _state == name; }
    // Time in the current state divided by its clip's length (0 without a clip).
    float NormalizedTime() const;

    void SetBool(const std::string& name, bool v);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float v);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int v);
    int GetInteger(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetTrigger(const std::string& name) const;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void LoadController();
    const State* Find(const std::string& name) const;
    bool ConditionsMet(const Transition& t) const;
    void Enter(const State& s);
    void Evaluate();
    void Sample();
    void WarnOnce(const std::string& what) const;

    std::vector<State> _states{};
    std::vector<Transition> _transitions{};
    std::string _defaultState{};
    std::string _state{};
    float _time{};
    std::map<std::string, float> _params{};  // bools and ints stored as floats
    std::set<std::string> _triggers{};
    ClipTarget _target{};
    bool _loaded{};
    mutable std::set<std::string> _warned{};
};

}  // namespace Engine
