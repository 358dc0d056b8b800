#pragma once
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng::ui {
class Button;
class Image;
}  // namespace eng::ui

// A level button that opens only once its stored key reads 1; until then its lock shows and its
// toolkit buttons do nothing.
class LevelUnlocker : public eng::Component {
public:
    eng::Ref<eng::ui::Button> thisButton;
    eng::Ref<eng::ui::Image> thisImage;
    eng::Ref<eng::ui::Image> PlayButtonImage;
    std::string levelName;
    eng::Ref<eng::ui::Image> buttonLock;

protected:
    void onEnable() override;
};
