/*
 * Cuts text to the character limit before storing it, and emits onValueChanged only when the
 * stored text differs.
 */
#include "platform/engine/ui/input_field.h"

#include <algorithm>

namespace eng::ui {

namespace {
// UTF-8 bytes after the first of a character have the form 10xxxxxx.
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

std::string InputField::fit(std::string text) const {
    if (limit_ <= 0) return text;
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (continuation(text[i])) continue;
        // With limit 2, "aéb" is cut at byte 3, before b, keeping é whole.
        if (count == limit_) {
            text.resize(i);
            break;
        }
        ++count;
    }
    return text;
}

void InputField::setText(std::string text) {
    std::string fitted = fit(std::move(text));
    if (fitted == text_) return;
    text_ = std::move(fitted);
    onValueChanged.emit(text_);
}

void InputField::setTextWithoutNotify(std::string text) { text_ = fit(std::move(text)); }

void InputField::setCharacterLimit(int limit) {
    limit_ = std::max(limit, 0);
    setText(text_);
}

}  // namespace eng::ui
