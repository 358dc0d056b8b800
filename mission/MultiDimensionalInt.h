#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/template.h"

// Soldier counts of a level's waves, side by side: how many, how many at once, the pause
// before each, and what kind.
class MultiDimensionalInt : public eng::Component {
public:
    std::vector<std::int32_t> NpcCounts;
    std::vector<std::int32_t> NpcLoads;
    std::vector<float> NpcDelay;
    std::vector<eng::Template> NpcTypes;
};
