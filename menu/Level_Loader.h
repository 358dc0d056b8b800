#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace eng::ui {
class Slider;
class Text;
}  // namespace eng::ui

// The intro overlay: stays up 3 s, then hides itself.
class Level_Loader : public eng::Component {
public:
    eng::Ref<eng::ui::Text> LoadingText;
    eng::Ref<eng::ui::Slider> LoadingSlider;

protected:
    void start() override;

private:
    eng::Routine hideLater();
    eng::RoutineHandle routine_;
};
