#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng::ui {
class Text;
}

// The live ally count on the HUD.
class AlliesTextUpdate : public eng::Component {
public:
    eng::Ref<eng::ui::Text> text;

protected:
    void update() override;
};
