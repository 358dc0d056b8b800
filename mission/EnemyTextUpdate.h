#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng::ui {
class Text;
}

// The live enemy count on the HUD.
class EnemyTextUpdate : public eng::Component {
public:
    eng::Ref<eng::ui::Text> text;

protected:
    void update() override;
};
