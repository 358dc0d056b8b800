#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/nav/nav_types.h"

namespace scenes {

// A map file that cannot be used: the message names the file and the field.
class MapError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class MapKind { Mission, Deathmatch };
enum class PickupKind { Cash, HealthKit, Coin, AK47Box, SMGBox };

struct SpawnPoint {
    glm::vec3 position{0.0f};
    float yawDegrees = 0.0f;
};

// Where a soldier shelters, and the way it looks out: the piece stands between the two.
struct CoverPoint {
    glm::vec3 position{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // horizontal, unit
};

struct PickupPlace {
    PickupKind kind;
    glm::vec3 position;
};

struct WeatherObject {
    std::string kind;  // "rain" or "fog"
    glm::vec3 position{0.0f};
};

// A piece of scenery the scene places round the fight: it moves, flashes or faces the view, and
// takes no part in the fight (no collider, no gun, no draw from the run's generator).
struct SceneryPiece {
    std::string kind;  // helicopter, ship, lightning, water, billboard, sign, squad, sentries
    std::string name;
    glm::vec3 position{0.0f};
    float yawDegrees = 0.0f;
    glm::vec3 target{0.0f};  // ship: where it sails; helicopter: the middle it circles
    glm::vec2 size{0.0f};    // water: the surface; billboard and sign: the face
    float radius = 0.0f;     // helicopter: its circle; squad and sentries: how far each wanders
    int count = 0;           // squad and sentries: soldiers brought out
};

struct MapBounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    bool contains(glm::vec3 p) const {
        return glm::all(glm::greaterThanEqual(p, min)) && glm::all(glm::lessThanEqual(p, max));
    }
};

// The walkable top of a floor raised above the ground, for whoever must reach it.
struct RaisedArea {
    glm::vec3 top{0.0f};  // the centre of its top face
};

// One map as the game uses it: the file's shapes already expanded into solid boxes, which the
// colliders and the navigation bake both take, in file order (the ground first).
struct MapFile {
    std::string name;
    int buildIndex = 0;
    MapKind kind = MapKind::Mission;
    std::string character;
    MapBounds bounds;
    std::vector<eng::NavBox> boxes;
    std::vector<std::string> materials;  // one per box
    std::vector<RaisedArea> raised;
    std::vector<CoverPoint> cover;
    std::vector<SpawnPoint> playerSpawns;  // missions: the rotating player points
    std::vector<SpawnPoint> enemySpawns;   // missions: the soldiers' points
    std::vector<SpawnPoint> teamA;         // deathmatch
    std::vector<SpawnPoint> teamB;
    std::vector<WeatherObject> weather;
    std::vector<SceneryPiece> scenery;
    std::vector<PickupPlace> pickups;
    std::vector<SpawnPoint> airDrop;  // the aircraft's ways in
    std::vector<glm::vec3> introPath;
    glm::vec3 introLookAt{0.0f, 1.5f, 0.0f};
    eng::NavSettings navigation;
};

// Reads a map from its text; `file` is only for the messages.
MapFile parseMap(std::string_view text, const std::string& file);
MapFile loadMap(const std::filesystem::path& file);

// The folder of map files: SHOOTER_MAPS_DIR, else the source tree's assets/maps.
std::filesystem::path mapsFolder();
std::filesystem::path mapPath(const std::string& name);

// Mission map 1..4 (modes 0..3) and deathmatch map 1..4, each read once per process.
const MapFile& missionMap(int map);
const MapFile& deathmatchMap(int map);

// The heights a soldier stands at over a map point, inside no solid box: what "inside geometry"
// means to the map check and the generator.
bool insideGeometry(const MapFile& map, glm::vec3 feet, float margin);
// Whether the segment from a to b passes through any box but the ground.
bool segmentBlocked(const MapFile& map, glm::vec3 a, glm::vec3 b);

}  // namespace scenes
