#pragma once
#include <glm/vec3.hpp>

namespace eng {
class Engine;
class GameObject;
class Renderer;
}  // namespace eng

namespace scenes {

struct MapFile;

// The map's scenery round the fight: circling helicopters, sailing ships, the storm's lightning,
// scrolling water, signs that face the player, swinging lamps, and the drill squads from the
// soldier pool and the pre-built enemy list. None of it collides, shoots or draws from the run's
// generator, so a seed plays the same fight with it or without it. `viewer` is what the signs
// look at.
void buildScenery(eng::Engine& engine, const MapFile& layout, eng::GameObject& viewer);

// A renderer of one named material whose bounds are a box of that size round centre.
eng::Renderer& drawn(eng::GameObject& o, const char* material, glm::vec3 size,
                     glm::vec3 centre = glm::vec3(0.0f));

}  // namespace scenes
