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

class splashPanelSet;

// Keeps the screen awake and loads the menu behind the splash, letting it in 4 s after it is
// ready, and not before the consent panel has been answered on a device that can run the game.
class SplashManager : public eng::Component {
public:
    eng::Ref<eng::ui::Text> LoadingText;
    eng::Ref<eng::ui::Slider> LoadingSlider;
    // The consent and device gate; without one the menu comes in on the timer alone.
    eng::Ref<splashPanelSet> panels;

    // The menu's load, for whoever watches the splash.
    const eng::AsyncLoad* menuLoad() const { return load_.get(); }

protected:
    void awake() override;
    void start() override;

private:
    eng::Routine loadMenu();

    std::shared_ptr<eng::AsyncLoad> load_;
};
