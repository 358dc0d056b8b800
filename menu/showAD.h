#pragma once
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace eng::ui {
class Slider;
class Text;
}  // namespace eng::ui

// The menu's loading screen and the gameplay scenes' ad-break overlay. Its animation moves the
// slider and ends it by calling loadScene or setFalse; an overlay without an animation ends by
// itself after autoEndSeconds of real time.
class showAD : public eng::Component {
public:
    eng::Ref<eng::ui::Text> loadingText;
    eng::Ref<eng::ui::Slider> loadingSlider;
    static inline eng::Ref<showAD> instance;

    float autoEndSeconds = 2.0f;              // 0 or less: only the animation ends it
    std::string autoEndOperation = "setFalse";  // or "loadScene" on the menu's loading screen

    // The scene of the chosen mode, at once; a mode outside 0..7 loads nothing.
    void loadScene();
    // End of the ad break: goes where the pending flags say, then hides the overlay.
    void setFalse();
    void showAdHere() {}
    void showAdOnNext() {}

    static void reset() { instance.reset(); }

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    eng::Routine endByItself();
};
