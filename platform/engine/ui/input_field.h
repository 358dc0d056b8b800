#pragma once
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/signal.h"
#include "platform/engine/ui/text.h"

namespace eng::ui {

// An editable line of text. The character limit counts characters, not bytes, so a cut never
// splits one; 0 means no limit.
class InputField : public Component {
public:
    Signal<const std::string&> onValueChanged;
    Signal<const std::string&> onEndEdit;

    // The label shown while the field is empty; the game reads and rewrites its text.
    Ref<Text> placeholder;

    const std::string& text() const { return text_; }
    void setText(std::string text);
    void setTextWithoutNotify(std::string text);

    int characterLimit() const { return limit_; }
    void setCharacterLimit(int limit);

    // What a person does: type a whole new text, then leave the field.
    void type(std::string text) { setText(std::move(text)); }
    void endEdit() { onEndEdit.emit(text_); }

private:
    std::string fit(std::string text) const;

    std::string text_;
    int limit_ = 0;
};

}  // namespace eng::ui
