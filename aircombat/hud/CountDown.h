#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng {
class GameObject;
namespace ui {
class Rect;
class Text;
}  // namespace ui
}  // namespace eng

// "3", "2", "1", "GO", then the mission starts; its animation calls CounterChange each step.
class CountDown : public eng::Component {
public:
    eng::Ref<eng::ui::Text> CountDowntext;
    eng::Ref<eng::GameObject> Hud;
    eng::Ref<eng::GameObject> CountDownparent;
    eng::Ref<eng::ui::Rect> counterTransform;
    int Count = 0;
    float DisplayTime = 0.0f;

    void CounterChange();

protected:
    void awake() override;
    void onEnable() override;
};
