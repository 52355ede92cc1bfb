#pragma once
// A button that steps through a few choices ("Floating" -> "Fixed" -> "Dynamic" -> ...) and
// shows the current one in its label. The choices are string-table keys, or texts of their
// own with a number filled in ("{0}%" with 125). The owner sets the choices and listens.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/text/Strings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace UI {

class ChoiceButton : public Engine::Behaviour {
public:
    struct Choice {
        std::string key;                    // string-table key
        std::vector<Engine::Strings::Arg> args;  // its placeholders
    };

    // Authored.
    Engine::Ref<Engine::Label> valueText;

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // Shows choices[index] (clamped); `changed` hears the new index after every tap.
    void SetChoices(std::vector<Choice> choices, int index, std::function<void(int)> changed);
    int Index() const { return _index; }
    int Count() const { return static_cast<int>(_choices.size()); }
    // A tap: the next choice, wrapping round.
    void Next();

private:
    void Show();

    std::vector<Choice> _choices;
    int _index = 0;
    std::function<void(int)> _changed;
};

}  // namespace UI
