#pragma once

#include <cstddef>
#include <string>

#include "platform/render/color.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/event.h"
#include "platform/ui/ui_pointer_target.h"

namespace bivo {

class Node;

// A one-line text field. A tap on it gives it the keyboard focus (a tap elsewhere or Return
// takes it away and raises onEndEdit); typed text is appended, Backspace removes the last
// character. The text is shown by textNode's text (with a '|' caret while focused), the
// placeholder (in placeholderColor) while it is empty and not focused. IntegerNumber accepts only
// digits and a leading '-'.
class TextInput : public Behaviour, public UiPointerTarget {
public:
    enum class ContentType { Standard, IntegerNumber };

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& GetText() const { return text_; }
    void SetText(std::string text, bool notify = true);

    std::string placeholder;
    ContentType contentType = ContentType::Standard;
    std::size_t characterLimit = 0;  // 0 = no limit
    Node* textNode = nullptr;
    Color textColor = Color::Black();
    Color placeholderColor = Color::FromBytes(128, 128, 128);

    bool IsInteractable() const override { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    bool IsFocused() const { return focused_; }
    void SetFocused(bool focused);

    // Shows the text or the placeholder again (after changing textNode or placeholder).
    void RefreshShownText();

    // Keyboard input for the focused field, from the UI system.
    void ApplyTyping(const std::string& typed, int backspaces, bool submit);

    void OnPointerDown(Vec2 canvasPoint) override;
    void OnPointerDrag(Vec2, bool) override {}
    void OnPointerUp(Vec2, bool) override {}

protected:
    void Awake() override { RefreshShownText(); }
    void OnDisable() override;

private:
    std::string text_;
    bool interactable_ = true;
    bool focused_ = false;
};

}  // namespace bivo
