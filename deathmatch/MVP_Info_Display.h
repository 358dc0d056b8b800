#pragma once
#include <array>
#include <functional>

#include "deathmatch/TDMStanding.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng::ui {
class Image;
class Text;
}  // namespace eng::ui

// The most valuable player view: the player's team in ranking order, the first one's kills.
class MVP_Info_Display : public eng::Component {
public:
    std::array<eng::Ref<eng::ui::Text>, 4> MVP_Team_Names;
    eng::Ref<eng::ui::Text> MVP_Kills;
    std::array<eng::Ref<eng::ui::Image>, 3> teammatesImgs;

    // Where the decided match is read from; the scene wires it to the match controller.
    std::function<TDMStanding()> standing;

    // Called by the panel's animation.
    void playTramsitionSound();

protected:
    void awake() override;
};
