/*
 * Keeps the stored text, the focus state and the shown string in step. Typing is applied to a copy
 * and handed to SetText, which stores it and redraws before raising onValueChanged. SetFocused
 * tells the UI system and raises onEndEdit when focus is lost.
 */
#include "platform/ui/text_input.h"

#include <cctype>

#include "platform/scene/node.h"
#include "platform/ui/ui_system.h"

namespace bivo {

namespace {

// Removes the last UTF-8 character.
void PopCharacter(std::string& text) {
    while (!text.empty()) {
        const unsigned char c = static_cast<unsigned char>(text.back());
        text.pop_back();
        // UTF-8 continuation bytes have the form 10xxxxxx; the first other byte from the end
        // starts the character, so a two-byte one takes two pops.
        if ((c & 0xC0) != 0x80) {
            break;
        }
    }
}

}  // namespace

void TextInput::SetText(std::string text, bool notify) {
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    RefreshShownText();
    if (notify) {
        onValueChanged.Raise(text_);
    }
}

void TextInput::SetFocused(bool focused) {
    if (focused_ == focused) {
        return;
    }
    // Set before the UI system is called, so a nested call with the same value returns at once.
    focused_ = focused;
    UiSystem* ui = FindUiSystem(GetNode());
    if (focused_) {
        if (ui != nullptr) {
            ui->SetFocusedInput(this);
        }
    } else {
        // Another field may hold the focus by now, and it must keep it.
        if (ui != nullptr && ui->GetFocusedInput() == this) {
            ui->SetFocusedInput(nullptr);
        }
        onEndEdit.Raise(text_);
    }
    RefreshShownText();
}

void TextInput::ApplyTyping(const std::string& typed, int backspaces, bool submit) {
    std::string next = text_;
    for (int i = 0; i < backspaces; ++i) {
        PopCharacter(next);
    }
    for (const char ch : typed) {
        if (contentType == ContentType::IntegerNumber) {
            const bool digit = std::isdigit(static_cast<unsigned char>(ch)) != 0;
            // A '-' counts only while the result is empty: "-5-3" typed into an empty field gives
            // "-53".
            const bool sign = ch == '-' && next.empty();
            if (!digit && !sign) {
                continue;
            }
        }
        if (characterLimit > 0 && next.size() >= characterLimit) {
            break;
        }
        next += ch;
    }
    SetText(next);
    // Focus ends after the text is stored, so onEndEdit carries what was just typed.
    if (submit) {
        SetFocused(false);
    }
}

void TextInput::OnDisable() {
    SetFocused(false);
    if (UiSystem* ui = FindUiSystem(GetNode())) {
        ui->ForgetTarget(this);
    }
}

void TextInput::OnPointerDown(Vec2) {
    SetFocused(true);
}

void TextInput::RefreshShownText() {
    if (textNode == nullptr) {
        return;
    }
    TextRenderer& t = textNode->GetText() != nullptr ? *textNode->GetText() : textNode->AddText();
    if (text_.empty() && !focused_) {
        t.text = placeholder;
        t.color = placeholderColor;
    } else {
        t.text = focused_ ? text_ + "|" : text_;
        t.color = textColor;
    }
}

}  // namespace bivo
