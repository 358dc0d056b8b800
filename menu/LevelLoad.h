#pragma once
#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace eng {
class AsyncLoad;
namespace ui {
class Slider;
class Text;
}  // namespace ui
}  // namespace eng

// Loads the first gameplay scene again behind a short wait, with the progress on show.
class LevelLoad : public eng::Component {
public:
    eng::Ref<eng::ui::Text> LoadingText;
    eng::Ref<eng::ui::Slider> LoadingSlider;
    eng::RoutineHandle loadScene;

protected:
    void awake() override;
    void start() override;

private:
    eng::Routine loadAgain();
};
