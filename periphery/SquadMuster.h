#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/component.h"

// Brings soldiers out of the scene's stock when the scene starts, one to each post: from the
// shared soldier pool, or from the pre-built enemy list. Whatever the stock cannot give stays
// unmanned.
class SquadMuster : public eng::Component {
public:
    bool fromEnemyList = false;
    std::vector<glm::vec3> posts;
    int mustered = 0;

protected:
    void start() override;
};
