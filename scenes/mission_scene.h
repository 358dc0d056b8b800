#pragma once

namespace eng {
class Engine;
class GameObject;
}

namespace scenes {

// What a developer may switch on in a level; the game's own build leaves it all off.
struct MissionSceneOptions {
    bool stickDiagnostics = false;  // log the move stick's axes every frame
};

// Mission map 1..4 (build index map + 1): ground, cover and navigation, the player, the
// soldiers' template and wave tables, the controller and every panel of the level.
void buildMissionScene(eng::Engine& engine, int map, const MissionSceneOptions& options = {});

// Deathmatch map 1..4 (build index map + 5): the same player, controls and controller on the
// map, with the match controller, its panels and records and the bots' templates.
void buildDeathmatchScene(eng::Engine& engine, int map);

// The aim-assist points a soldier of the other side carries: the selector's chest point and the
// ray assist's bound with its aim point.
void addAimAssist(eng::Engine& engine, eng::GameObject& soldier);

}  // namespace scenes
