#pragma once
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

// Shows as many of its stars as the level's stored star count says.
class starDisplayer : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> stars;
    std::string levelName;

protected:
    void start() override;
};
