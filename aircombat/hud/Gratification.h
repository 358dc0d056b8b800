#pragma once
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/signal.h"

namespace eng {
class GameObject;
class Timeline;
namespace ui {
class Text;
}
}  // namespace eng

// Praise lines ("Awesome") shown one after another, each for its animation and 2 s more.
class Gratification : public eng::Component {
public:
    eng::Ref<eng::GameObject> DisplayObject;
    std::vector<std::string> stringList;
    eng::Ref<eng::ui::Text> displayText;
    bool onTweening = false;
    // Played as each line shows; its end calls OnComplete. Without one, OnComplete is the caller's.
    eng::Ref<eng::Timeline> displayAnimation;

    void addText(const std::string& text);
    void ShowText();
    // The display animation has ended.
    void OnComplete();
    void lateCall();

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    eng::ConnectionId hub_ = 0;
};

// Raises three praise lines when it starts, to see the queue at work.
class gratficationTest : public eng::Component {
protected:
    void start() override;
};
