#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng {
class BlurEffect;
class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace eng

// The continue-by-video offer after a loss: 10 s to take it, then the game-over panel.
class WatchVideo : public eng::Component {
public:
    eng::Ref<eng::ui::Image> fillmage;
    eng::Ref<eng::ui::Text> counter;
    eng::Ref<eng::GameObject> gameEnd;
    eng::Ref<eng::GameObject> Watchvediomenu;
    eng::Ref<eng::GameObject> HUD;
    int fromCounter = 20;
    eng::Ref<eng::BlurEffect> blurScript;

    void ForContinueGame();
    // The video paid: fly on with a fresh rack of missiles.
    void afterWatchedVideo();

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
};
