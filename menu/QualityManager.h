#pragma once
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

// The effect layers follow the engine's quality level: the lowest level goes without them, and
// without the trees and clouds.
class QualityManager : public eng::Component {
public:
    std::vector<eng::Ref<eng::Component>> Effects;

protected:
    void start() override;
};
