#pragma once
// A one-line text entry: a click starts editing; typed keys (letters, digits, space,
// backspace) change `text`, shown in `textComponent` (the `placeholder` shows while empty);
// return, escape, or a press elsewhere ends editing and runs `onEndEdit` with the text.
// AppendText/SetText serve an on-screen keyboard or the platform's text input.
#include <string>

#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Signal.h"

namespace Engine {

enum class ContentType { Standard, IntegerNumber };
template <>
struct EnumTraits<ContentType> {
    static const EnumInfo* Info();
};

class InputField : public Selectable, public IPointerClickHandler, public IDeselectHandler {
public:
    InputField() { pressedScale = 1.0f; }

    std::string text;
    Ref<Label> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;  // 0: no limit (code points)
    ContentType contentType = ContentType::Standard;
    void VisitFields(FieldVisitor& v) override;

    Signal<const std::string&> onValueChanged;
    Signal<const std::string&> onEndEdit;

    const std::string& Text() const { return text; }
    void SetText(std::string t);
    bool IsFocused() const { return _focused; }
    void ActivateInputField();
    void DeactivateInputField();
    // Typed text: characters the content type refuses are dropped; the limit applies.
    void AppendText(const std::string& typed);
    void Backspace();

    void OnPointerClick(PointerEventData& e) override;
    void OnDeselect() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Show();
    bool _focused{};
};

}  // namespace Engine
