/*
 * Keeps an editable UTF-8 string and shows it through a label, with a placeholder while it is
 * empty. Keys read in Update pass through AppendText, which filters them, and then SetText, which
 * refreshes the labels and raises onValueChanged. Focus is kept in step with the EventSystem's
 * selection: activating selects this object, and losing the selection ends the edit and raises
 * onEndEdit.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RichText.h"

namespace Engine {

SLURP_COMPONENT(InputField, "InputField");

namespace {
const char* const ContentNames[] = {"Standard", "IntegerNumber"};
// Paired with ContentNames by index; a new entry must extend both arrays and the count passed in
// Info.
const int ContentValues[] = {0, 1};

size_t CodepointCount(const std::string& s) {
    size_t n = 0;
    // Counts the bytes that start a character, skipping UTF-8 continuation bytes (10xxxxxx): "é"
    // is C3 A9 and counts once.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}
}  // namespace

const EnumInfo* EnumTraits<ContentType>::Info() {
    static const EnumInfo info{ContentNames, ContentValues, 2};
    return &info;
}

void InputField::VisitFields(FieldVisitor& v) {
    Selectable::VisitFields(v);
    Field(v, "text", text);
    Field(v, "textComponent", textComponent);
    Field(v, "placeholder", placeholder);
    Field(v, "characterLimit", characterLimit);
    Field(v, "contentType", contentType);
}

void InputField::Show() {
    // Typed text is shown as written, never as markup.
    if (textComponent) {
        textComponent->richText = false;
        textComponent->SetText(text);
    }
    if (placeholder) placeholder->SetEnabled(text.empty());
}

void InputField::SetText(std::string t) {
    // Unchanged text raises no event, so a handler that sets the same text again does not recurse.
    // The character limit and content type are applied in AppendText, not here.
    if (t == text) return;
    text = std::move(t);
    Show();
    onValueChanged.Invoke(text);
}

void InputField::AppendText(const std::string& typed) {
    std::string next = text;
    for (const RichChar& c : RichText::Parse(typed, Color::White(), false)) {
        if (c.codepoint < 0x20 || c.codepoint == 0x7F) continue;
        // Tested against `next`, not `text`, so a minus passes only as the very first character:
        // "-5" typed into an empty field is kept whole, while a minus after "12" is dropped.
        if (contentType == ContentType::IntegerNumber &&
            !((c.codepoint >= '0' && c.codepoint <= '9') || (c.codepoint == '-' && next.empty())))
            continue;
        // A limit of 0 means none. With limit 5 and "abcd" present, typing "xyz" adds x and stops
        // at y.
        if (characterLimit > 0 && static_cast<int>(CodepointCount(next)) >= characterLimit) break;
        RichText::AppendUtf8(next, c.codepoint);
    }
    SetText(next);
}

void InputField::Backspace() {
    if (text.empty()) return;
    std::string t = text;
    // Steps back over continuation bytes to remove a whole character: in "aé" (61 C3 A9) i goes
    // from 2 to 1, leaving "a".
    size_t i = t.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80) --i;
    t.erase(i);
    SetText(t);
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || _focused) return;
    _focused = true;
    if (auto* es = EventSystem::Current()) es->SetSelected(gameObject());
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    // Cleared before the selection changes, so an OnDeselect arriving from that call returns early
    // and onEndEdit fires once per edit.
    _focused = false;
    if (auto* es = EventSystem::Current(); es && es->Selected() == gameObject()) es->SetSelected(nullptr);
    onEndEdit.Invoke(text);
}

void InputField::OnPointerClick(PointerEventData& e) {
    e.Use();
    ActivateInputField();
}

void InputField::OnDeselect() { DeactivateInputField(); }
void InputField::OnEnable() {
    Selectable::OnEnable();
    Show();
}
void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

// Desktop keyboard: the keys the input system names, read while editing.
void InputField::Update() {
    Selectable::Update();
    if (!_focused) return;
    if (Input::GetKeyDown("return") || Input::GetKeyDown("escape")) {
        // Escape ends the edit just as return does: the typed text stays, and other keys pressed
        // this frame are ignored.
        DeactivateInputField();
        return;
    }
    if (Input::GetKeyDown("backspace")) Backspace();
    // Keys pressed in the same frame are joined in this fixed order, not the order they were
    // struck, and raise one change event together.
    std::string typed;
    for (char c = '0'; c <= '9'; ++c)
        if (Input::GetKeyDown(std::string(1, c))) typed += c;
    for (char c = 'a'; c <= 'z'; ++c)
        if (Input::GetKeyDown(std::string(1, c))) typed += c;
    if (Input::GetKeyDown("space")) typed += ' ';
    if (Input::GetKeyDown("-")) typed += '-';
    if (!typed.empty()) AppendText(typed);
}

}  // namespace Engine
