#pragma once
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/physics/collider.h"
#include "scenes/maps/map_file.h"

namespace scenes {

// Where the air-combat scenes put what a map file holds.
inline constexpr int kAirTerrainLayer = 10;  // tagged "Terrain"
inline constexpr int kAirWaterLayer = 4;     // tagged "Water"
inline constexpr int kAirVolumeLayer = 0;    // the bounds, the "Area" volumes, pickups
inline constexpr float kAirShipDraft = 4.0f; // water under a ship at least this deep

enum class AirUnitKind { Turret, WatchTower, Ship, Tanker, Boss, Aircraft };
inline constexpr int kAirUnitKinds = 6;
enum class AirSurface { Ground, Water, Air };
enum class AirSceneryKind { Helicopter, Ship, Lightning, Billboard, Cloud };

// The room a unit takes on the map: two units stand at least their radii apart.
float airUnitRadius(AirUnitKind kind);
const char* airUnitKindName(AirUnitKind kind);

struct AirBox {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    bool contains(glm::vec3 p) const {
        return glm::all(glm::greaterThanEqual(p, min)) && glm::all(glm::lessThanEqual(p, max));
    }
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
};

// The ground, already expanded from the file's seed and shapes into the collider's heights.
struct AirTerrain {
    glm::vec2 origin{0.0f};  // x, z of the grid's first point; heights are world y
    eng::HeightGrid grid;
    glm::vec2 extent() const { return grid.extent(); }
    bool covers(float x, float z) const;
    // On the collider's triangles; clamped at the grid's edges.
    float heightAt(float x, float z) const;
};

struct AirWater {
    float level = 0.0f;  // the top of the water's collider
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    bool covers(float x, float z) const {
        return x >= min.x && x <= max.x && z >= min.y && z <= max.y;
    }
};

struct AirUnit {
    AirUnitKind kind = AirUnitKind::Turret;
    std::string name;
    glm::vec3 position{0.0f};
    float yawDegrees = 0.0f;
    AirSurface on = AirSurface::Ground;
    bool missiles = false;   // turrets: fires missiles, else bullets
    std::vector<glm::vec3> wayPoints;  // vehicles: the loop it drives, in order
};

// A detection volume (its name contains "Area").
struct AirArea {
    std::string name;
    AirBox box;
};

// Reinforcements: the first activeCount units start active, then one more per destruction.
struct AirReinforcements {
    int activeCount = 0;
    std::vector<int> units;  // indices into AirMapFile::units, in order of appearance
};

// A hidden area: `reveals` stay hidden until every one of `objects` is destroyed.
struct AirHiddenArea {
    std::string name;
    std::vector<int> objects;  // indices into AirMapFile::units
    std::vector<int> reveals;
};

struct AirPickup {
    std::string kind;  // "health"
    std::string name;  // holds "HealthPickUp", the part the health rules look for
    glm::vec3 position{0.0f};
};

struct AirScenery {
    AirSceneryKind kind = AirSceneryKind::Helicopter;
    std::string name;
    glm::vec3 position{0.0f};
    float yawDegrees = 0.0f;
    std::optional<glm::vec3> target;  // ships: where it sails to
    float speed = 0.0f;               // clouds: m/s they drift along their yaw
};

// One air-combat mission map as the scene builder takes it.
struct AirMapFile {
    std::string name;
    int buildIndex = 0;
    std::string character;
    AirTerrain terrain;
    std::optional<AirWater> water;
    AirBox boundIn;   // "MissionBoundIn"
    AirBox boundOut;  // "MissionBoundOut"
    float minAltitude = 0.0f;  // the aircraft's height band
    float maxAltitude = 0.0f;
    SpawnPoint player;  // `PlayerPosition`
    std::vector<AirArea> areas;
    std::vector<AirUnit> units;
    std::vector<AirReinforcements> reinforcements;
    std::vector<AirHiddenArea> hidden;
    std::vector<AirPickup> pickups;
    std::vector<AirScenery> scenery;

    int count(AirUnitKind kind) const;
    const AirUnit* unit(std::string_view unitName) const;
    // Units that stand ready when the mission starts: neither waiting in a reinforcement list
    // past its active count nor hidden in an area.
    std::vector<bool> activeAtStart() const;
};

// Expands a terrain description into heights; `file` is only for the messages.
AirMapFile parseAirMap(std::string_view text, const std::string& file);
AirMapFile loadAirMap(const std::filesystem::path& file);

// assets/maps/aircombat (or SHOOTER_MAPS_DIR's aircombat folder).
std::filesystem::path airMapsFolder();
std::filesystem::path airMapPath(const std::string& name);
// Mission 1..15 ("Level01".."Level15"), each read once per process.
const AirMapFile& airMissionMap(int level);

}  // namespace scenes
