#pragma once
// Shows one value in a text label: Show(v) activates the object and writes the value's plain
// text (integers in decimal, no grouping); Hide() deactivates it.
#include <sstream>
#include <string>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"

namespace Common {

template <class T>
class ValueView : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Engine::Label> text;

    void VisitFields(Engine::FieldVisitor& v) override {
        Behaviour::VisitFields(v);
        Engine::Field(v, "text", text);
    }

    void Show(const T& value) {
        gameObject()->SetActive(true);
        if (text) text->SetText(ToText(value));
    }
    void Hide() { gameObject()->SetActive(false); }

    static std::string ToText(const T& value) {
        if constexpr (std::is_integral_v<T>) return std::to_string(value);
        else if constexpr (std::is_convertible_v<T, std::string>) return std::string(value);
        else {
            std::ostringstream out;
            out << value;
            return out.str();
        }
    }
};

// Prices in the shop's item views.
class IntValueView : public ValueView<int> {};

}  // namespace Common
