/*
 * Turns an air-combat map's JSON into an AirMapFile and answers queries on the result.
 * airMissionMap picks the file for a level, loadAirMap reads its bytes, and parseAirMap checks the
 * fields while filling the map, with terrain heights computed from noise and shapes rather than
 * read. Units are parsed before the lists that name them, because those names become indices into
 * the units vector. Parsed missions sit in one table behind a mutex, and callers share them by
 * const reference.
 */
#include "scenes/maps/air_map_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <numbers>
#include <set>

#include <nlohmann/json.hpp>

#include "scenes/maps/json_field.h"

namespace scenes {

namespace {

using json = nlohmann::json;

constexpr int kMostPoints = 513;  // along either side of the height grid

using mapjson::Field;

// ------------------------------------------------------------------ terrain expansion
// Kept step for step with scripts/make_air_maps.py, which stands the units on these heights.

std::uint32_t mix(std::uint32_t x) {
    // Unsigned arithmetic wraps modulo 2^32, so the result is the same on every platform. Changing
    // a shift or factor would move all noise-based ground.
    x ^= x >> 15;
    x *= 0x2C1B3C6Du;
    x ^= x >> 12;
    x *= 0x297A2D39u;
    x ^= x >> 15;
    return x;
}

// Gives a grid corner a repeatable value from 0 up to but not including 1, by dividing a 32-bit
// hash by 2^32. Negative corners are fine, as the cast to unsigned wraps them.
double lattice(std::int64_t i, std::int64_t j, std::uint32_t seed) {
    const std::uint32_t h = seed * 0x9E3779B1u + static_cast<std::uint32_t>(i) * 0x85EBCA77u +
                            static_cast<std::uint32_t>(j) * 0xC2B2AE3Du;
    return static_cast<double>(mix(h)) / 4294967296.0;
}

// Blends the values of the four corners around (u, v), first along u, then along v. Neighbouring
// cells share corners, so the surface has no jumps between them.
double valueNoise(double u, double v, std::uint32_t seed) {
    // floor, not a cast, keeps the fraction in 0..1 below zero: u = -0.25 gives corner -1 and
    // fraction 0.75.
    const double fi = std::floor(u);
    const double fj = std::floor(v);
    const auto i0 = static_cast<std::int64_t>(fi);
    const auto j0 = static_cast<std::int64_t>(fj);
    const double fu = u - fi;
    const double fv = v - fj;
    // Smoothstep flattens the slope at both ends of the cell, which hides the grid lines: 0.25
    // becomes 0.15625 and 0.5 stays 0.5.
    const double su = fu * fu * (3 - 2 * fu);
    const double sv = fv * fv * (3 - 2 * fv);
    const double a = lattice(i0, j0, seed), b = lattice(i0 + 1, j0, seed);
    const double c = lattice(i0, j0 + 1, seed), d = lattice(i0 + 1, j0 + 1, seed);
    return (a + (b - a) * su) + ((c + (d - c) * su) - (a + (b - a) * su)) * sv;
}

// A cosine falloff for t from 0 up: 1 at 0, 0.5 at 0.5 and 0 from 1 on, with no crease at either
// end.
double bump(double t) { return t < 1.0 ? 0.5 * (1.0 + std::cos(std::numbers::pi * t)) : 0.0; }

// Projects the point onto the line through a and b and clamps to the ends, so a ridge gets rounded
// tips. The y of a dvec2 holds the map's z here.
double segmentDistance(double px, double pz, glm::dvec2 a, glm::dvec2 b) {
    const double dx = b.x - a.x, dz = b.y - a.y;
    const double ll = dx * dx + dz * dz;
    // When both ends coincide the division would be by zero, so t stays 0 and the result is the
    // distance to that point.
    const double t =
        ll == 0.0 ? 0.0 : std::clamp(((px - a.x) * dx + (pz - a.y) * dz) / ll, 0.0, 1.0);
    return std::hypot(px - (a.x + dx * t), pz - (a.y + dz * t));
}

// One terrain feature of any kind. reach is used as a divisor and must stay above 0, and height is
// an amount added for a hill or ridge but an absolute level for a flat.
struct Shape {
    enum Kind { Hill, Ridge, Flat } kind = Hill;
    glm::dvec2 a{0.0}, b{0.0};  // hill/flat centre; ridge ends
    glm::dvec2 size{0.0};       // flat
    double reach = 1.0;         // radius, width or edge
    double height = 0.0;        // hill/ridge rise; flat level
};

// With the default of 0 octaves the noise loop never runs, so a map without a noise block starts
// from its plain base height.
struct Noise {
    std::uint32_t seed = 0;
    double amplitude = 0.0;
    double scale = 1.0;
    int octaves = 0;
};

// Height at one point: base, then noise, then the shapes in file order. The order matters, since a
// flat levels what came before it while a later hill rises on top of it.
double rawHeight(double base, const Noise& n, const std::vector<Shape>& shapes, double x, double z) {
    double h = base;
    double amp = n.amplitude, scale = n.scale;
    for (int k = 0; k < n.octaves; ++k) {
        // Maps the noise from 0..1 to -1..1 so it both raises and lowers the ground. Each octave
        // has its own seed; amplitude 8 and scale 100 continue as 4 over 50, then 2 over 25.
        h += amp * (2.0 * valueNoise(x / scale, z / scale, n.seed + static_cast<std::uint32_t>(k)) - 1.0);
        amp /= 2.0;
        scale /= 2.0;
    }
    for (const Shape& s : shapes) {
        switch (s.kind) {
            case Shape::Hill:
                h += s.height * bump(std::hypot(x - s.a.x, z - s.a.y) / s.reach);
                break;
            case Shape::Ridge:
                h += s.height * bump(segmentDistance(x, z, s.a, s.b) / s.reach);
                break;
            case Shape::Flat: {
                // Distance outside the rectangle along each axis, 0 within it. Inside, bump is
                // therefore 1 and the ground lies at the flat's level.
                const double ox = std::max(0.0, std::abs(x - s.a.x) - s.size.x / 2);
                const double oz = std::max(0.0, std::abs(z - s.a.y) - s.size.y / 2);
                // Moves the height so far towards the level: ground at 10 and a level of 30 with a
                // bump of 0.5 give 20.
                h += (s.height - h) * bump(std::hypot(ox, oz) / s.reach);
                break;
            }
        }
    }
    return h;
}

// Reads the grid's size and the recipe for its shape, then computes a height for each grid point.
// The limits set on the numbers here are what rawHeight relies on for its divisions.
AirTerrain readTerrain(const Field& f) {
    AirTerrain t;
    t.origin = f["origin"].vec2();
    t.grid.cellSize = f["cellSize"].positive();
    t.grid.columns = f["columns"].integer(2, kMostPoints);
    t.grid.rows = f["rows"].integer(2, kMostPoints);
    const double base = f["base"].real();
    Noise noise;
    if (f.has("noise")) {
        const Field n = f["noise"];
        noise.seed = static_cast<std::uint32_t>(n["seed"].integer(0, 0xFFFFFFFFll));
        noise.amplitude = n["amplitude"].real();
        noise.scale = n["scale"].positive();
        noise.octaves = n.has("octaves") ? n["octaves"].integer(1, 8) : 3;
    }
    std::vector<Shape> shapes;
    for (const Field& s : f.itemsIf("features")) {
        Shape shape;
        const std::string type = s["type"].text();
        if (type == "hill") {
            shape.kind = Shape::Hill;
            shape.a = s["center"].vec2();
            shape.reach = s["radius"].positive();
            shape.height = s["height"].real();
        } else if (type == "ridge") {
            shape.kind = Shape::Ridge;
            shape.a = s["from"].vec2();
            shape.b = s["to"].vec2();
            shape.reach = s["width"].positive();
            shape.height = s["height"].real();
        } else if (type == "flat") {
            shape.kind = Shape::Flat;
            shape.a = s["center"].vec2();
            const auto size = s["size"].reals(2);
            shape.size = {size[0], size[1]};
            // Zero is allowed and turns the flat into a round spot. The negated test would also
            // catch a NaN, which a plain "less than 0" would let through.
            if (!(shape.size.x >= 0.0 && shape.size.y >= 0.0)) s["size"].fail("must not be negative");
            shape.reach = s["edge"].positive();
            shape.height = s["level"].real();
        } else {
            s["type"].fail("must be \"hill\", \"ridge\" or \"flat\"");
        }
        shapes.push_back(shape);
    }
    const double cell = t.grid.cellSize;
    t.grid.heights.reserve(static_cast<std::size_t>(t.grid.columns) * t.grid.rows);
    // Heights are stored row by row with x running fastest, so with 5 columns the point at column
    // 2, row 1 is entry 7. Each position is computed from the origin, which avoids adding up
    // rounding errors.
    for (int j = 0; j < t.grid.rows; ++j)
        for (int i = 0; i < t.grid.columns; ++i)
            t.grid.heights.push_back(static_cast<float>(
                rawHeight(base, noise, shapes, t.origin.x + i * cell, t.origin.y + j * cell)));
    return t;
}

// Requires a real volume: equal corners on even one axis are refused.
AirBox readBox(const Field& f) {
    AirBox b{f["min"].vec3(), f["max"].vec3()};
    if (!glm::all(glm::lessThan(b.min, b.max))) f.fail("min must lie below max on every axis");
    return b;
}

// Converts centre and full size to corners: centre (10, 5, 0) with size (4, 2, 6) spans (8, 4, -3)
// to (12, 6, 3).
AirBox centredBox(const Field& f) {
    const glm::vec3 c = f["center"].vec3();
    const glm::vec3 s = f["size"].vec3();
    if (!glm::all(glm::greaterThan(s, glm::vec3(0.0f)))) f["size"].fail("every entry must be above 0");
    return {c - s * 0.5f, c + s * 0.5f};
}

// The spellings match those airUnitKindName returns, so a new kind has to be added in both. fail
// must not return, as the iterator is dereferenced right after it.
AirUnitKind unitKind(const Field& f) {
    static const std::map<std::string, AirUnitKind> kinds = {
        {"turret", AirUnitKind::Turret}, {"tower", AirUnitKind::WatchTower},
        {"ship", AirUnitKind::Ship},     {"tanker", AirUnitKind::Tanker},
        {"boss", AirUnitKind::Boss},     {"aircraft", AirUnitKind::Aircraft}};
    const auto it = kinds.find(f.text());
    if (it == kinds.end())
        f.fail("must be \"turret\", \"tower\", \"ship\", \"tanker\", \"boss\" or \"aircraft\"");
    return it->second;
}

// Without an "on" field the kind decides: ships go on water, aircraft in the air and the rest,
// bosses included, on the ground. An explicit value overrides this for any kind.
AirSurface surfaceOf(const Field& unit, AirUnitKind kind) {
    if (!unit.has("on"))
        return kind == AirUnitKind::Ship ? AirSurface::Water
               : kind == AirUnitKind::Aircraft ? AirSurface::Air
                                               : AirSurface::Ground;
    const std::string on = unit["on"].text();
    if (on == "ground") return AirSurface::Ground;
    if (on == "water") return AirSurface::Water;
    if (on == "air") return AirSurface::Air;
    unit["on"].fail("must be \"ground\", \"water\" or \"air\"");
}

AirSceneryKind sceneryKind(const Field& f) {
    static const std::map<std::string, AirSceneryKind> kinds = {
        {"helicopter", AirSceneryKind::Helicopter}, {"ship", AirSceneryKind::Ship},
        {"lightning", AirSceneryKind::Lightning},   {"billboard", AirSceneryKind::Billboard},
        {"cloud", AirSceneryKind::Cloud}};
    const auto it = kinds.find(f.text());
    if (it == kinds.end())
        f.fail("must be \"helicopter\", \"ship\", \"lightning\", \"billboard\" or \"cloud\"");
    return it->second;
}

// A case-sensitive search anywhere in the name: "HiddenArea2" matches, "area2" does not.
bool mentionsArea(const std::string& name) { return name.find("Area") != std::string::npos; }

// An object named with "Area" would count as a detection when the aircraft flies through it.
void notAnArea(const Field& f, const std::string& name) {
    if (mentionsArea(name)) f.fail("only detection volumes may have \"Area\" in their names");
}

}  // namespace

// The switch has no default, which lets a compiler warn when a new kind is left out. The last
// return only serves values outside the enumerators.
float airUnitRadius(AirUnitKind kind) {
    switch (kind) {
        case AirUnitKind::Turret: return 6.0f;
        case AirUnitKind::WatchTower: return 5.0f;
        case AirUnitKind::Ship: return 15.0f;
        case AirUnitKind::Tanker: return 6.0f;
        case AirUnitKind::Boss: return 20.0f;
        case AirUnitKind::Aircraft: return 10.0f;
    }
    return 10.0f;
}

const char* airUnitKindName(AirUnitKind kind) {
    switch (kind) {
        case AirUnitKind::Turret: return "turret";
        case AirUnitKind::WatchTower: return "tower";
        case AirUnitKind::Ship: return "ship";
        case AirUnitKind::Tanker: return "tanker";
        case AirUnitKind::Boss: return "boss";
        case AirUnitKind::Aircraft: return "aircraft";
    }
    return "unit";
}

// Works in world coordinates, with origin as the low corner. Points exactly on an edge count as
// covered.
bool AirTerrain::covers(float x, float z) const {
    const glm::vec2 p = glm::vec2(x, z) - origin;
    const glm::vec2 e = extent();
    return p.x >= 0.0f && p.y >= 0.0f && p.x <= e.x && p.y <= e.y;
}

// The grid knows nothing of the world, so the origin is taken off first.
float AirTerrain::heightAt(float x, float z) const {
    return grid.heightAt(x - origin.x, z - origin.y);
}

int AirMapFile::count(AirUnitKind kind) const {
    return static_cast<int>(
        std::count_if(units.begin(), units.end(), [&](const AirUnit& u) { return u.kind == kind; }));
}

// The pointer leads into units and dangles once that vector is changed or destroyed. Names in a
// parsed map are unique, so the first match is the only one.
const AirUnit* AirMapFile::unit(std::string_view unitName) const {
    for (const AirUnit& u : units)
        if (u.name == unitName) return &u;
    return nullptr;
}

// Works out which units are present when the mission begins, in the order of units. With a list of
// units 4, 7, 9 and an activeCount of 1, unit 4 stays active while 7 and 9 wait.
std::vector<bool> AirMapFile::activeAtStart() const {
    std::vector<bool> active(units.size(), true);
    for (const AirReinforcements& r : reinforcements)
        for (std::size_t i = static_cast<std::size_t>(r.activeCount); i < r.units.size(); ++i)
            active[static_cast<std::size_t>(r.units[i])] = false;
    // Only the revealed units are switched off here; the objects that reveal them keep the state
    // they had.
    for (const AirHiddenArea& h : hidden)
        for (const int i : h.reveals) active[static_cast<std::size_t>(i)] = false;
    return active;
}

// Fills the map section by section and returns it only when the whole document has passed.
AirMapFile parseAirMap(std::string_view text, const std::string& file) {
    const json doc = mapjson::parseDocument(text, file);
    const Field root(doc, "", file);
    AirMapFile map;
    map.name = root["name"].text();
    map.buildIndex = root["buildIndex"].integer(0, 1000);
    if (root["kind"].text() != "air") root["kind"].fail("must be \"air\"");
    if (root.has("character")) map.character = root["character"].text();
    map.terrain = readTerrain(root["terrain"]);
    if (root.has("water")) {
        const Field w = root["water"];
        AirWater water{w["level"].number(), w["min"].vec2(), w["max"].vec2()};
        if (!glm::all(glm::lessThan(water.min, water.max)))
            w.fail("min must lie below max on both axes");
        map.water = water;
    }
    map.boundIn = readBox(root["boundIn"]);
    map.boundOut = readBox(root["boundOut"]);
    const auto band = root["altitude"].reals(2);
    map.minAltitude = static_cast<float>(band[0]);
    map.maxAltitude = static_cast<float>(band[1]);
    if (!(map.minAltitude < map.maxAltitude)) root["altitude"].fail("the lower height comes first");
    map.player.position = root["player"]["position"].vec3();
    if (root["player"].has("yaw")) map.player.yawDegrees = root["player"]["yaw"].number();

    // One set serves areas, units, hidden areas, pickups and scenery, so a pickup cannot reuse a
    // unit's name either.
    std::set<std::string> names;
    const auto unique = [&](const Field& f, const std::string& name) {
        if (name.empty()) f.fail("must not be empty");
        if (!names.insert(name).second) f.fail("\"" + name + "\" is named twice");
    };
    for (const Field& a : root.itemsIf("areas")) {
        AirArea area{a["name"].text(), centredBox(a)};
        unique(a["name"], area.name);
        if (!mentionsArea(area.name)) a["name"].fail("must contain \"Area\"");
        map.areas.push_back(area);
    }
    // Holds positions rather than pointers, since units may reallocate as it grows.
    std::map<std::string, int> index;
    for (const Field& u : root.itemsIf("units")) {
        AirUnit unit;
        unit.kind = unitKind(u["kind"]);
        unit.name = u["name"].text();
        unique(u["name"], unit.name);
        notAnArea(u["name"], unit.name);
        unit.position = u["position"].vec3();
        if (u.has("yaw")) unit.yawDegrees = u["yaw"].number();
        unit.on = surfaceOf(u, unit.kind);
        if (u.has("weapon")) {
            if (unit.kind != AirUnitKind::Turret) u["weapon"].fail("only turrets choose a weapon");
            const std::string w = u["weapon"].text();
            if (w != "bullet" && w != "missile") u["weapon"].fail("must be \"bullet\" or \"missile\"");
            unit.missiles = w == "missile";
        }
        for (const Field& p : u.itemsIf("wayPoints")) unit.wayPoints.push_back(p.vec3());
        if (unit.wayPoints.size() == 1) u["wayPoints"].fail("a loop needs two or more points");
        // Has to come before the push: the size is then the new unit's index, and the name has not
        // yet been moved away.
        index[unit.name] = static_cast<int>(map.units.size());
        map.units.push_back(std::move(unit));
    }
    // Each unit waits on one thing at most: a reinforcement list or a hidden area.
    std::set<int> waiting;
    // Turns a list of unit names into indices, keeping their order. waits marks lists whose units
    // may start inactive, and only those claim a unit.
    const auto resolve = [&](const Field& list, bool waits) {
        std::vector<int> out;
        for (const Field& n : list.items()) {
            const std::string name = n.text();
            const auto it = index.find(name);
            if (it == index.end()) n.fail("no unit \"" + name + "\"");
            if (std::find(out.begin(), out.end(), it->second) != out.end())
                n.fail("\"" + name + "\" is listed twice");
            if (waits && !waiting.insert(it->second).second)
                n.fail("\"" + name + "\" already waits in another list or area");
            out.push_back(it->second);
        }
        return out;
    };
    for (const Field& r : root.itemsIf("reinforcements")) {
        AirReinforcements group;
        // The whole list is claimed, so even units that start active cannot wait elsewhere.
        group.units = resolve(r["units"], true);
        // Units are resolved first because their number is the upper limit, which keeps the loop
        // in activeAtStart in range.
        group.activeCount = r["activeCount"].integer(0, static_cast<std::int64_t>(group.units.size()));
        map.reinforcements.push_back(std::move(group));
    }
    for (const Field& h : root.itemsIf("hidden")) {
        AirHiddenArea area;
        area.name = h["name"].text();
        unique(h["name"], area.name);
        notAnArea(h["name"], area.name);
        // These units are not claimed, so the same one may serve several hidden areas or also
        // belong to a reinforcement list.
        area.objects = resolve(h["objects"], false);
        if (area.objects.empty()) h["objects"].fail("must name at least one unit");
        area.reveals = resolve(h["reveals"], true);
        // A unit that waits for itself would never appear, so an overlap of the two lists is
        // refused.
        for (const int r : area.reveals)
            if (std::find(area.objects.begin(), area.objects.end(), r) != area.objects.end())
                h["reveals"].fail("\"" + map.units[static_cast<std::size_t>(r)].name +
                                  "\" cannot reveal itself");
        map.hidden.push_back(std::move(area));
    }
    for (const Field& p : root.itemsIf("pickups")) {
        AirPickup pickup{p["kind"].text(), p["name"].text(), p["position"].vec3()};
        if (pickup.kind != "health") p["kind"].fail("must be \"health\"");
        unique(p["name"], pickup.name);
        if (pickup.name.find("HealthPickUp") == std::string::npos)
            p["name"].fail("must contain \"HealthPickUp\"");
        notAnArea(p["name"], pickup.name);
        map.pickups.push_back(pickup);
    }
    for (const Field& s : root.itemsIf("scenery")) {
        AirScenery item;
        item.kind = sceneryKind(s["kind"]);
        item.name = s["name"].text();
        unique(s["name"], item.name);
        notAnArea(s["name"], item.name);
        item.position = s["position"].vec3();
        if (s.has("yaw")) item.yawDegrees = s["yaw"].number();
        if (s.has("target")) item.target = s["target"].vec3();
        if (s.has("speed")) {
            item.speed = s["speed"].number();
            if (item.speed < 0.0f || item.speed > 50.0f) s["speed"].fail("must be 0..50");
        }
        // Checked after the optional fields are read, since target may be left out for the other
        // kinds.
        if (item.kind == AirSceneryKind::Ship && !item.target) s.fail("a ship needs a target");
        map.scenery.push_back(std::move(item));
    }
    return map;
}

AirMapFile loadAirMap(const std::filesystem::path& file) {
    // Binary mode hands the parser the bytes as stored, without newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw MapError(file.string() + ": cannot be read");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file can open and still fail midway, so the stream is checked again before the text is
    // parsed.
    if (in.bad()) throw MapError(file.string() + ": cannot be read");
    return parseAirMap(text, file.filename().string());
}

std::filesystem::path airMapsFolder() { return mapsFolder() / "aircombat"; }

std::filesystem::path airMapPath(const std::string& name) {
    return airMapsFolder() / (name + ".json");
}

const AirMapFile& airMissionMap(int level) {
    if (level < 1 || level > 15) throw MapError("no air-combat mission " + std::to_string(level));
    // Parsed maps are content, kept for the process: a restart reads no file.
    static std::mutex guard;
    // std::map never moves its elements, so references handed out earlier stay valid as other
    // levels are added.
    static std::map<int, AirMapFile> maps;
    const std::lock_guard lock(guard);
    // The lock is held through loading, so two threads asking for the same level parse it once. If
    // loading throws, nothing is stored and the next call tries again.
    auto it = maps.find(level);
    if (it == maps.end()) {
        // Pads to two digits: level 7 gives "Level07", level 12 "Level12".
        const std::string name = (level < 10 ? "Level0" : "Level") + std::to_string(level);
        it = maps.emplace(level, loadAirMap(airMapPath(name))).first;
    }
    return it->second;
}

}  // namespace scenes
