#pragma once
#include <vector>

#include "aircombat/ZorvTweener.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

// Holds the tween players of a late-shown interface for whoever plays them.
class LateUiHandler : public eng::Component {
public:
    std::vector<eng::Ref<ZorvTweener>> tweens;
};
