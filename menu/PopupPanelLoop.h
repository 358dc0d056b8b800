#pragma once
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng {
class AudioSource;
namespace ui {
class Image;
}
}  // namespace eng

// An attention loop on a pop-up: its item pictures pop in one after another, then the close
// cross pops in, stays and goes, and it all starts again, for as long as it is enabled.
class PopupPanelLoop : public eng::Component {
public:
    eng::Ref<eng::GameObject> panel;
    std::vector<eng::Ref<eng::ui::Image>> itemImages;
    eng::Ref<eng::ui::Image> crossImage;
    float itemScaleDuration = 0.4f;
    float delayBetweenItems = 0.25f;
    float crossScaleDuration = 0.4f;
    float crossStayTime = 1.0f;
    eng::Ref<eng::AudioSource> play;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    eng::Routine loop();
    void popTo(eng::ui::Image& image, float scale, float seconds);
    eng::RoutineHandle running_;
};
