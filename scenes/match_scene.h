#pragma once
#include <vector>

#include "platform/engine/ref.h"

namespace eng {
class Engine;
class GameObject;
}  // namespace eng
namespace kit {
class FPSPlayer;
}
class SpawnManager;

namespace scenes {

// What a deathmatch scene adds to the shared gameplay scene: the match controller, its panels
// and texts, the eight records, the bots' templates and the bots' spawn points.
struct MatchParts {
    eng::GameObject* controller = nullptr;  // the scene's controller object
    eng::GameObject* canvas = nullptr;
    eng::GameObject* controls = nullptr;    // the in-match controls, switched with the match
    kit::FPSPlayer* player = nullptr;
    SpawnManager* spawner = nullptr;        // its points are the bots' points too
    int map = 1;                            // deathmatch map 1..4
};

void buildMatch(eng::Engine& engine, const MatchParts& parts);

}  // namespace scenes
