/*
 * Expands a map's JSON into a MapFile and answers geometry questions about the result. parseMap
 * reads the header, turns the shapes into oriented boxes through a Builder, and then reads the
 * points and extras that the map's kind calls for. The first value that breaks a rule throws
 * MapError, so a caller gets a whole map or none. missionMap and deathmatchMap share one cache,
 * filled through loadMap on first use. insideGeometry and segmentBlocked work in each box's own
 * axes and skip box 0, so the ground must stay first in the list.
 */
#include "scenes/maps/map_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "scenes/maps/json_field.h"

namespace scenes {

namespace {

using json = nlohmann::json;

// Far beyond any map, near enough that a bake stays small.
constexpr int kMostSteps = 200;

using mapjson::Field;

// Counterclockwise seen from above: 90 degrees takes local z to world x, and local x to world -z.
glm::quat yawRotation(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

// A box whose local x runs along `along` (horizontal), y up.
glm::quat alongRotation(glm::vec2 along) {
    // A turn by t about y takes local x to (cos t, -sin t) in x and z, hence the minus sign. For a
    // direction of (0, 1), along world z, this gives -90 degrees.
    return yawRotation(glm::degrees(std::atan2(-along.y, along.x)));
}

// Gathers the boxes of one shape. A shape may give many boxes, and each gets its own copy of the
// material, so boxes and materials stay the same length and share indices.
struct Builder {
    MapFile& map;
    std::string material;

    void add(glm::vec3 center, glm::vec3 half, glm::quat rotation) {
        map.boxes.push_back({center, half, rotation});
        map.materials.push_back(material);
    }
};

void readBox(const Field& f, Builder& b) {
    const auto s = f["size"].sizes<3>();
    const glm::vec3 size{s[0], s[1], s[2]};
    const float yaw = f.has("yaw") ? f["yaw"].number() : 0.0f;
    // The file gives full edge lengths, while boxes store half extents.
    b.add(f["center"].vec3(), size * 0.5f, yawRotation(yaw));
}

void readFloor(const Field& f, Builder& b) {
    const glm::vec3 top = f["top"].vec3();
    const auto s = f["size"].sizes<2>();
    const glm::vec2 size{s[0], s[1]};
    const float thickness = f.has("thickness") ? f["thickness"].positive() : 0.3f;
    const float yaw = f.has("yaw") ? f["yaw"].number() : 0.0f;
    // The given point is the middle of the walkable face, so the box hangs below it: a top at y 3
    // with thickness 0.3 puts the centre at 2.85.
    b.add(top - glm::vec3(0.0f, thickness * 0.5f, 0.0f),
          glm::vec3(size.x * 0.5f, thickness * 0.5f, size.y * 0.5f), yawRotation(yaw));
    // Every floor is noted here, low ones too; parseMap drops those near ground level after all
    // shapes are read.
    b.map.raised.push_back({top});
}

// A wall from one end to the other, cut by its doorways: the pieces beside each doorway run
// full height, a lintel spans the doorway above its opening.
void readWall(const Field& f, Builder& b) {
    const glm::vec2 from = f["from"].vec2();
    const glm::vec2 to = f["to"].vec2();
    const float length = glm::distance(from, to);
    // The direction below divides by this length, so the ends may not coincide.
    if (length < 0.01f) f["to"].fail("must lie away from \"from\"");
    const float height = f["height"].positive();
    const float thickness = f.has("thickness") ? f["thickness"].positive() : 0.3f;
    const float base = f.has("base") ? f["base"].number() : 0.0f;
    const glm::vec2 along = (to - from) / length;
    const glm::quat rotation = alongRotation(along);

    struct Opening {
        float start, end, height;
    };
    std::vector<Opening> openings;
    if (auto doors = f.optional("doorways")) {
        for (const Field& d : doors->items()) {
            const float at = d["at"].number();
            const float width = d["width"].positive();
            // Without a height, a doorway is 2.2 high, or as high as the wall if that is lower.
            const float h = d.has("height") ? d["height"].positive() : std::min(height, 2.2f);
            // The position is the doorway's middle, measured from the wall's start. On a wall 10
            // long, a width of 1.2 at 0.5 would begin at -0.1 and is refused.
            if (at - width * 0.5f < 0.0f || at + width * 0.5f > length)
                d["at"].fail("doorway runs past the wall's ends (wall " + std::to_string(length) + " long)");
            // Capping the opening at the wall's height keeps the lintel from getting a negative
            // height.
            openings.push_back({at - width * 0.5f, at + width * 0.5f, std::min(h, height)});
        }
    }
    // Both the overlap test, which compares neighbours only, and the sweep below rely on openings
    // in order along the wall. Doorways that just touch are allowed.
    std::sort(openings.begin(), openings.end(),
              [](const Opening& x, const Opening& y) { return x.start < y.start; });
    for (std::size_t i = 1; i < openings.size(); ++i)
        if (openings[i].start < openings[i - 1].end)
            f["doorways"].fail("doorways overlap");

    // Adds the part of the wall between s0 and s1 along its length and y0 and y1 above its base.
    // Parts under a centimetre either way are left out, which also drops the lintel of a
    // full-height doorway and the empty piece between touching doorways.
    const auto piece = [&](float s0, float s1, float y0, float y1) {
        if (s1 - s0 < 0.01f || y1 - y0 < 0.01f) return;
        const glm::vec2 mid = from + along * ((s0 + s1) * 0.5f);
        b.add({mid.x, base + (y0 + y1) * 0.5f, mid.y},
              {(s1 - s0) * 0.5f, (y1 - y0) * 0.5f, thickness * 0.5f}, rotation);
    };
    // The cursor marks where the last opening ended. A wall 10 long and 3 high with a default
    // doorway 1 wide at 4 gives a full piece over 0..3.5, a lintel over 3.5..4.5 from 2.2 up to 3,
    // and a full piece over 4.5..10.
    float cursor = 0.0f;
    for (const Opening& o : openings) {
        piece(cursor, o.start, 0.0f, height);
        piece(o.start, o.end, o.height, height);
        cursor = o.end;
    }
    piece(cursor, length, 0.0f, height);
}

// A slab whose top runs from one end's centre to the other's; it reaches a little past both so
// that it meets the ground and the deck it leads to without a gap.
void readRamp(const Field& f, Builder& b, float maxSlope) {
    const glm::vec3 from = f["from"].vec3();
    const glm::vec3 to = f["to"].vec3();
    const float width = f["width"].positive();
    const float thickness = f.has("thickness") ? f["thickness"].positive() : 0.3f;
    const glm::vec3 run = to - from;
    const float flat = std::hypot(run.x, run.z);
    // A vertical run would make the cross product with the up axis zero, and normalizing that
    // gives no usable direction.
    if (flat < 0.1f) f["to"].fail("must lie away from \"from\" across the ground");
    // The absolute rise holds ramps going down to the same limit. A climb of 1 across 2 comes to
    // about 26.6 degrees.
    const float slope = glm::degrees(std::atan2(std::abs(run.y), flat));
    if (slope > maxSlope)
        f["to"].fail("ramp climbs " + std::to_string(slope) + " degrees, above the " +
                     std::to_string(maxSlope) + " a soldier walks");
    // Builds a right-handed frame, x across the ramp, y out of its surface and z along it, as
    // quat_cast needs a pure rotation. The normal points upwards even when the ramp descends, so
    // the slab lies beneath its line.
    const glm::vec3 forward = glm::normalize(run);
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), forward));
    const glm::vec3 normal = glm::cross(forward, right);
    const glm::quat rotation = glm::quat_cast(glm::mat3(right, normal, forward));
    constexpr float kOverlap = 0.3f;
    // The centre moves down along the normal, not straight down, so that the top face holds the
    // line between the two ends. The overlap is added to the half length and so reaches 0.3 past
    // each end.
    b.add((from + to) * 0.5f - normal * (thickness * 0.5f),
          {width * 0.5f, thickness * 0.5f, glm::length(run) * 0.5f + kOverlap}, rotation);
}

// Solid steps from the bottom edge to the top, each standing on the stairs' base.
void readStairs(const Field& f, Builder& b, float maxClimb) {
    const glm::vec3 from = f["from"].vec3();
    const glm::vec3 to = f["to"].vec3();
    const float width = f["width"].positive();
    const int steps = f["steps"].integer(1, kMostSteps);
    const float rise = to.y - from.y;
    // Stairs are described from the bottom up; a level or descending pair is refused.
    if (rise <= 0.0f) f["to"].fail("must stand above \"from\"");
    // A step sits between one lower and one higher: the bake walks it only while those two
    // differ by no more than a climb, so a step rises half a climb at most.
    const float most = maxClimb * 0.5f + 1e-4f;
    // The small allowance in the limit keeps float rounding from refusing steps that rise exactly
    // half a climb.
    if (rise / static_cast<float>(steps) > most)
        f["steps"].fail("each step rises " + std::to_string(rise / static_cast<float>(steps)) +
                        ", above the " + std::to_string(maxClimb * 0.5f) + " a soldier climbs");
    const glm::vec2 flat{to.x - from.x, to.z - from.z};
    const float run = glm::length(flat);
    if (run < 0.1f) f["to"].fail("must lie away from \"from\" across the ground");
    const glm::vec2 along = flat / run;
    const glm::quat rotation = alongRotation(along);
    const float depth = run / static_cast<float>(steps);
    // Each box starts at the bottom height and grows to its own tread. A rise of 0.6 in 3 steps
    // gives tops at 0.2, 0.4 and 0.6, so the last tread is level with the upper end and its far
    // edge meets it.
    for (int i = 0; i < steps; ++i) {
        const float top = from.y + rise * static_cast<float>(i + 1) / static_cast<float>(steps);
        const glm::vec2 mid = glm::vec2(from.x, from.z) + along * (depth * (static_cast<float>(i) + 0.5f));
        b.add({mid.x, (from.y + top) * 0.5f, mid.y}, {depth * 0.5f, (top - from.y) * 0.5f, width * 0.5f},
              rotation);
    }
}

// An empty array gives an empty list; whether that is allowed is for the caller to decide.
std::vector<SpawnPoint> readPoints(const Field& f) {
    std::vector<SpawnPoint> out;
    for (const Field& p : f.items())
        out.push_back({p["position"].vec3(), p.has("yaw") ? p["yaw"].number() : 0.0f});
    return out;
}

// Names match exactly, capitals included.
PickupKind pickupKind(const Field& f) {
    static const std::map<std::string, PickupKind> kinds = {
        {"cash", PickupKind::Cash}, {"healthKit", PickupKind::HealthKit}, {"coin", PickupKind::Coin},
        {"ak47Box", PickupKind::AK47Box}, {"smgBox", PickupKind::SMGBox}};
    const auto it = kinds.find(f.text());
    if (it == kinds.end()) f.fail("unknown pickup \"" + f.text() + "\"");
    return it->second;
}

// The kind is checked first because it decides which other fields are required. Fields a kind has
// no use for are not read, so they raise no error and leave the defaults in place.
SceneryPiece readScenery(const Field& f) {
    static const std::set<std::string> kinds = {"helicopter", "ship", "lightning", "water", "billboard",
                                                "sign",       "swing", "squad",    "sentries"};
    SceneryPiece s;
    s.kind = f["kind"].text();
    if (!kinds.contains(s.kind)) f["kind"].fail("unknown scenery \"" + s.kind + "\"");
    s.name = f["name"].text();
    if (s.name.empty()) f["name"].fail("must not be empty");
    s.position = f["position"].vec3();
    if (f.has("yaw")) s.yawDegrees = f["yaw"].number();
    if (s.kind == "helicopter" || s.kind == "ship") s.target = f["target"].vec3();
    if (s.kind == "helicopter" || s.kind == "squad" || s.kind == "sentries")
        s.radius = f["radius"].positive();
    if (s.kind == "water") {
        const auto a = f["size"].sizes<2>();
        s.size = {a[0], a[1]};
    } else if ((s.kind == "billboard" || s.kind == "sign") && f.has("size")) {
        const auto a = f["size"].sizes<2>();
        s.size = {a[0], a[1]};
    }
    if (s.kind == "squad" || s.kind == "sentries") s.count = f["count"].integer(1, 20);
    return s;
}

void requirePoints(const Field& root, const char* group, const std::vector<SpawnPoint>& points) {
    // Looks the group up again only to name it in the message, such as "spawns.player".
    if (points.empty()) root["spawns"][group].fail("needs at least one point");
}

}  // namespace

MapFile parseMap(std::string_view text, const std::string& file) {
    const json doc = mapjson::parseDocument(text, file);
    // Every Field below refers into doc, which therefore has to live until parsing ends.
    const Field root(doc, "", file);
    MapFile map;
    map.name = root["name"].text();
    map.buildIndex = root["buildIndex"].integer(0, 1000);
    const std::string kind = root["kind"].text();
    if (kind == "mission") map.kind = MapKind::Mission;
    else if (kind == "deathmatch") map.kind = MapKind::Deathmatch;
    else root["kind"].fail("must be \"mission\" or \"deathmatch\"");
    if (auto c = root.optional("character")) map.character = c->text();
    map.bounds = {root["bounds"]["min"].vec3(), root["bounds"]["max"].vec3()};
    // Strictly below, so bounds that are flat on an axis are refused.
    if (!glm::all(glm::lessThan(map.bounds.min, map.bounds.max)))
        root["bounds"].fail("min must lie below max on every axis");

    const std::vector<Field> shapes = root["geometry"].items();
    if (shapes.empty()) root["geometry"].fail("needs the ground first");
    for (const Field& s : shapes) {
        // A fresh Builder per shape keeps one shape's material from carrying over to the next.
        Builder b{map, s.has("material") ? s["material"].text() : "stone"};
        const std::string type = s["type"].text();
        if (type == "box") readBox(s, b);
        else if (type == "floor") readFloor(s, b);
        else if (type == "wall") readWall(s, b);
        else if (type == "ramp") readRamp(s, b, map.navigation.maxSlope);
        else if (type == "stairs") readStairs(s, b, map.navigation.maxClimb);
        else s["type"].fail("unknown shape \"" + type + "\"");
    }
    // The first shape is the ground; a raised area is a floor a step or more above it.
    const float ground = map.boxes.front().center.y + map.boxes.front().halfExtents.y;
    // With the ground at 0, a floor topped at 0.4 is dropped and one at 0.5 stays. Only the raised
    // list shrinks; the boxes remain.
    std::erase_if(map.raised, [ground](const RaisedArea& r) { return r.top.y < ground + 0.5f; });

    for (const Field& c : root["cover"].items()) {
        const glm::vec2 d = c["covers"].vec2();
        // A zero direction cannot be normalized. The two numbers are x and z, which is why the
        // second goes into z below.
        if (glm::length(d) < 1e-3f) c["covers"].fail("must be a direction, not zero");
        const glm::vec2 unit = glm::normalize(d);
        map.cover.push_back({c["position"].vec3(), {unit.x, 0.0f, unit.y}});
    }

    const Field spawns = root["spawns"];
    // Only the groups of the map's own kind are read; spawns for the other kind are ignored.
    if (map.kind == MapKind::Mission) {
        map.playerSpawns = readPoints(spawns["player"]);
        map.enemySpawns = readPoints(spawns["enemy"]);
        requirePoints(root, "player", map.playerSpawns);
        requirePoints(root, "enemy", map.enemySpawns);
    } else {
        map.teamA = readPoints(spawns["teamA"]);
        map.teamB = readPoints(spawns["teamB"]);
        requirePoints(root, "teamA", map.teamA);
        requirePoints(root, "teamB", map.teamB);
    }

    if (auto w = root.optional("weather"))
        for (const Field& o : w->items()) {
            const std::string k = o["kind"].text();
            if (k != "rain" && k != "fog") o["kind"].fail("must be \"rain\" or \"fog\"");
            map.weather.push_back({k, o["position"].vec3()});
        }

    if (auto scenery = root.optional("scenery")) {
        std::set<std::string> names;
        for (const Field& s : scenery->items()) {
            map.scenery.push_back(readScenery(s));
            // Names must differ across the whole list, even between pieces of different kinds.
            if (!names.insert(map.scenery.back().name).second)
                s["name"].fail("another piece has the name \"" + map.scenery.back().name + "\"");
        }
        // The pools are class-wide: one squad of each a scene.
        for (const char* pool : {"squad", "sentries"})
            if (std::count_if(map.scenery.begin(), map.scenery.end(),
                              [pool](const SceneryPiece& p) { return p.kind == pool; }) > 1)
                root["scenery"].fail(std::string("more than one ") + pool);
    }

    // Missions must have pickups, airDrop and intro. The pickups array may be empty; the others
    // have minimum counts. In a deathmatch file these fields are ignored.
    if (map.kind == MapKind::Mission) {
        for (const Field& p : root["pickups"].items())
            map.pickups.push_back({pickupKind(p["kind"]), p["position"].vec3()});
        map.airDrop = readPoints(root["airDrop"]);
        if (map.airDrop.empty()) root["airDrop"].fail("needs at least one way in");
        const Field intro = root["intro"];
        for (const Field& p : intro["path"].items()) map.introPath.push_back(p.vec3());
        if (map.introPath.size() < 2) intro["path"].fail("needs at least two points");
        map.introLookAt = intro["lookAt"].vec3();
    }
    return map;
}

MapFile loadMap(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw MapError(file.string() + ": cannot be read");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw MapError(file.string() + ": cannot be read");
    // The path as given becomes the file name in the parser's messages.
    return parseMap(text, file.string());
}

std::filesystem::path mapsFolder() {
    // A variable that is set but empty counts as unset. It is looked up on every call, yet a
    // change does not affect maps already cached.
    if (const char* own = std::getenv("SHOOTER_MAPS_DIR"); own && *own) return own;
#ifdef SHOOTER_MAPS_SOURCE_DIR
    return SHOOTER_MAPS_SOURCE_DIR;
#else
    // Relative, so this depends on the directory the process runs in.
    return "assets/maps";
#endif
}

std::filesystem::path mapPath(const std::string& name) { return mapsFolder() / (name + ".json"); }

namespace {
// Parsed maps are content, kept for the process: a level's restart reads no file.
const MapFile& cached(const std::string& name) {
    static std::mutex guard;
    static std::map<std::string, MapFile> maps;
    // Held during the load as well, so two threads asking for the same map read it once, while
    // requests for other maps wait.
    const std::lock_guard lock(guard);
    auto it = maps.find(name);
    // If the load throws, nothing is stored and the next request tries again. Map nodes do not
    // move when others are added, so references handed out earlier stay valid.
    if (it == maps.end()) it = maps.emplace(name, loadMap(mapPath(name))).first;
    return it->second;
}
}  // namespace

const MapFile& missionMap(int map) {
    // Numbers start at 1 and go straight into the file name: 3 reads Mission3.json.
    if (map < 1 || map > 4) throw MapError("no mission map " + std::to_string(map));
    return cached("Mission" + std::to_string(map));
}

const MapFile& deathmatchMap(int map) {
    if (map < 1 || map > 4) throw MapError("no deathmatch map " + std::to_string(map));
    return cached("Deathmatch" + std::to_string(map));
}

namespace {
glm::vec3 toLocal(const eng::NavBox& b, glm::vec3 p) {
    // Undoes the box's placement: first its centre, then its rotation. In the result the box is
    // centred on zero and aligned to the axes, so comparing with the half extents is enough.
    return glm::inverse(glm::normalize(b.rotation)) * (p - b.center);
}
}  // namespace

bool insideGeometry(const MapFile& map, glm::vec3 feet, float margin) {
    // From ankle to head height, so standing on a floor is not being inside it.
    constexpr float kLow = 0.15f, kHigh = 1.7f;
    // Starts past the ground, which everyone stands on.
    for (std::size_t i = 1; i < map.boxes.size(); ++i) {
        const eng::NavBox& b = map.boxes[i];
        // Samples the body at 0.15, 0.925 and 1.7 above the feet.
        for (const float h : {kLow, (kLow + kHigh) * 0.5f, kHigh}) {
            const glm::vec3 l = toLocal(b, feet + glm::vec3(0.0f, h, 0.0f));
            // The margin widens the box along its own x and z only, keeping the body's distance
            // from walls without raising floors or lowering ceilings.
            const glm::vec3 grown = b.halfExtents + glm::vec3(margin, 0.0f, margin);
            if (glm::all(glm::lessThan(glm::abs(l), grown))) return true;
        }
    }
    return false;
}

// Clips the segment against the box's three pairs of faces. The segment is p + t * d with t from 0
// to 1, and t0..t1 is the stretch still inside all pairs tested so far. An end that lies inside a
// box counts as blocked, and so does a mere touch.
bool segmentBlocked(const MapFile& map, glm::vec3 a, glm::vec3 b) {
    for (std::size_t i = 1; i < map.boxes.size(); ++i) {
        const eng::NavBox& box = map.boxes[i];
        const glm::vec3 p = toLocal(box, a);
        const glm::vec3 d = toLocal(box, b) - p;
        float t0 = 0.0f, t1 = 1.0f;
        bool hit = true;
        for (int k = 0; k < 3 && hit; ++k) {
            // Running parallel to this pair of faces, the segment is between them for its whole
            // length or not at all, and dividing by d would be meaningless.
            if (std::abs(d[k]) < 1e-6f) {
                hit = std::abs(p[k]) <= box.halfExtents[k];
                continue;
            }
            // Where the line crosses the two faces. With a half extent of 1, p at -3 and d of 4,
            // it enters at 0.5 and leaves at 1.
            float u = (-box.halfExtents[k] - p[k]) / d[k];
            float v = (box.halfExtents[k] - p[k]) / d[k];
            // A segment running in the negative direction meets the far face first, so the two are
            // put in order.
            if (u > v) std::swap(u, v);
            t0 = std::max(t0, u);
            t1 = std::min(t1, v);
            // Once the stretch is empty the box is missed, and the loop stops without testing the
            // remaining axes.
            hit = t0 <= t1;
        }
        if (hit) return true;
    }
    return false;
}

}  // namespace scenes
