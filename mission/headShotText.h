#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng::ui {
class Text;
}

// The head-shot count on a result panel, with a leading "0" below 10.
class headShotText : public eng::Component {
public:
    eng::Ref<eng::ui::Text> headShotCountText;

protected:
    void start() override;
};
