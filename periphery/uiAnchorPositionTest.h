#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng::ui {
class Rect;
}

// Logs where an interface rectangle sits, every frame.
class uiAnchorPositionTest : public eng::Component {
public:
    eng::Ref<eng::ui::Rect> rect;

protected:
    void update() override;
};
