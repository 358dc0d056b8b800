#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/nav/navigation.h"
#include "scenes/maps/map_file.h"

namespace {

using scenes::MapFile;

constexpr float kOnMesh = 0.6f;       // a point this near the mesh stands on it
constexpr float kClear = 0.3f;        // a soldier's body clear of every solid box
constexpr float kEye = 1.6f;
constexpr float kCoverReach = 2.0f;   // the piece a cover point hides behind is this near
constexpr float kCoverHeight = 0.8f;  // crouched
constexpr float kBlock = 5.0f;        // half the side of the block laid across a route

std::vector<std::string> mapNames() {
    std::vector<std::string> names;
    for (int i = 1; i <= 4; ++i) names.push_back("Mission" + std::to_string(i));
    for (int i = 1; i <= 4; ++i) names.push_back("Deathmatch" + std::to_string(i));
    return names;
}

// One spawn area: the points of one rule.
struct Area {
    std::string name;
    std::vector<scenes::SpawnPoint> points;
};

std::vector<Area> spawnAreas(const MapFile& m) {
    if (m.kind == scenes::MapKind::Deathmatch) return {{"teamA", m.teamA}, {"teamB", m.teamB}};
    // The soldiers' points cover the map; the corners of their spread stand for them.
    Area player{"player", m.playerSpawns};
    std::vector<Area> areas{player};
    const auto farthest = [&](glm::vec2 way) {
        const scenes::SpawnPoint* best = &m.enemySpawns.front();
        for (const auto& p : m.enemySpawns)
            if (glm::dot(glm::vec2(p.position.x, p.position.z), way) >
                glm::dot(glm::vec2(best->position.x, best->position.z), way))
                best = &p;
        return *best;
    };
    int k = 0;
    for (const glm::vec2 way : {glm::vec2(1, 1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(-1, -1)})
        areas.push_back({"enemy corner " + std::to_string(k++), {farthest(way)}});
    return areas;
}

std::vector<glm::vec3> everyPoint(const MapFile& m) {
    std::vector<glm::vec3> out;
    for (const auto* group : {&m.playerSpawns, &m.enemySpawns, &m.teamA, &m.teamB})
        for (const auto& p : *group) out.push_back(p.position);
    for (const auto& c : m.cover) out.push_back(c.position);
    return out;
}

class MapCheck : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        map_ = scenes::loadMap(scenes::mapPath(GetParam()));
        ASSERT_TRUE(nav().build(map_.boxes, map_.navigation));
    }
    eng::Navigation& nav() { return engine_.service<eng::Navigation>(); }
    bool onMesh(glm::vec3 p) {
        const auto at = nav().samplePosition(p, kOnMesh * 2.0f);
        return at && glm::distance(*at, p) <= kOnMesh;
    }
    std::string where(glm::vec3 p) const {
        return GetParam() + " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
               std::to_string(p.z) + ")";
    }

    eng::Engine engine_;
    MapFile map_;
};

TEST_P(MapCheck, EveryPointStandsOnTheMeshInsideTheBoundsAndOutsideGeometry) {
    for (const glm::vec3 p : everyPoint(map_)) {
        EXPECT_TRUE(map_.bounds.contains(p)) << where(p) << " outside the bounds";
        EXPECT_FALSE(scenes::insideGeometry(map_, p, kClear)) << where(p) << " inside geometry";
        EXPECT_TRUE(onMesh(p)) << where(p) << " off the navigation mesh";
    }
}

TEST_P(MapCheck, CoverIsPlentifulAndEachPointHasAPieceBetweenItAndItsThreat) {
    EXPECT_GE(map_.cover.size(), 60u) << GetParam();
    for (const auto& c : map_.cover) {
        const glm::vec3 low = c.position + glm::vec3(0.0f, kCoverHeight, 0.0f);
        EXPECT_TRUE(scenes::segmentBlocked(map_, low, low + c.direction * kCoverReach))
            << where(c.position) << " covers nothing";
    }
}

// Every area reaches every other, and by two routes: the first route's middle blocked, a path
// still gets through. The block is wider than any lane, so a second path is a second way.
TEST_P(MapCheck, EverySpawnAreaReachesEveryOtherByTwoRoutes) {
    const std::vector<Area> areas = spawnAreas(map_);
    for (std::size_t i = 0; i < areas.size(); ++i)
        for (std::size_t j = i + 1; j < areas.size(); ++j) {
            const glm::vec3 a = areas[i].points.front().position;
            const glm::vec3 b = areas[j].points.front().position;
            const std::string pair = GetParam() + ": " + areas[i].name + " to " + areas[j].name;
            const eng::NavPath first = nav().findPath(a, b);
            ASSERT_TRUE(first.complete) << pair;
            ASSERT_LT(glm::distance(first.corners.back(), b), kOnMesh) << pair;
            // The corner nearest the middle of the walk.
            float walked = 0.0f, half = first.length() * 0.5f;
            glm::vec3 middle = first.corners.front();
            for (std::size_t k = 1; k < first.corners.size(); ++k) {
                const float leg = glm::distance(first.corners[k - 1], first.corners[k]);
                if (walked + leg >= half) {
                    middle = glm::mix(first.corners[k - 1], first.corners[k], (half - walked) / leg);
                    break;
                }
                walked += leg;
            }
            const eng::NavPath second =
                nav().findPathAround(a, b, middle, glm::vec3(kBlock, 3.0f, kBlock));
            EXPECT_TRUE(second.complete) << pair << ": one route only, through " << where(middle);
        }
    // Every spawn point, not only the first of each area, joins them: a soldier spawned in a
    // closed room would never reach the fight.
    const glm::vec3 from = areas.front().points.front().position;
    for (const auto* group : {&map_.playerSpawns, &map_.enemySpawns, &map_.teamA, &map_.teamB})
        for (const auto& p : *group)
            EXPECT_TRUE(nav().findPath(from, p.position).complete) << where(p.position) << " cut off";
}

TEST_P(MapCheck, ARaisedAreaIsReachedOnFoot) {
    ASSERT_FALSE(map_.raised.empty()) << GetParam() << " is flat";
    const glm::vec3 from = spawnAreas(map_).front().points.front().position;
    int reached = 0;
    for (const auto& r : map_.raised) {
        const auto top = nav().samplePosition(r.top, 1.0f);
        if (top && top->y > 0.5f && nav().findPath(from, *top).complete) ++reached;
    }
    EXPECT_GE(reached, 1) << GetParam();
}

// Team spawns out of each other's sight, at eye height.
TEST_P(MapCheck, TeamSpawnsCannotSeeEachOther) {
    for (const auto& a : map_.teamA)
        for (const auto& b : map_.teamB) {
            const glm::vec3 up(0.0f, kEye, 0.0f);
            EXPECT_TRUE(scenes::segmentBlocked(map_, a.position + up, b.position + up))
                << where(a.position) << " sees " << where(b.position);
        }
}

INSTANTIATE_TEST_SUITE_P(EveryMap, MapCheck, testing::ValuesIn(mapNames()),
                         [](const auto& param) { return param.param; });

// A bad file fails with the file and the field in the message, never a crash.
TEST(MapFile, ABadFileNamesTheFileAndTheField) {
    const std::string good = R"({"name": "T", "buildIndex": 6, "kind": "deathmatch",
        "bounds": {"min": [-10, -1, -10], "max": [10, 5, 10]},
        "geometry": [GEOMETRY], "cover": [COVER],
        "spawns": {"teamA": [{"position": [-5, 0, 0]}], "teamB": [{"position": [5, 0, 0]}]}})";
    const auto with = [&](const std::string& geometry, const std::string& cover = "") {
        std::string t = good;
        t.replace(t.find("GEOMETRY"), 8, geometry);
        t.replace(t.find("COVER"), 5, cover);
        return t;
    };
    const std::string ground = R"({"type": "floor", "top": [0, 0, 0], "size": [20, 20]})";
    EXPECT_NO_THROW(scenes::parseMap(with(ground), "t.json"));
    const struct {
        std::string text, message;
    } cases[] = {
        {"{", "t.json: not JSON"},
        {with(""), "t.json: geometry: needs the ground first"},
        {with(R"({"type": "dome"})"), "t.json: geometry[0].type: unknown shape \"dome\""},
        {with(R"({"type": "box", "center": [0, 0], "size": [1, 1, 1]})"),
         "t.json: geometry[0].center: must be an array of 3 numbers"},
        {with(ground + R"(, {"type": "box", "center": [0, 1, 0], "size": [1, -1, 1]})"),
         "t.json: geometry[1].size: every entry must be above 0"},
        {with(ground + R"(, {"type": "box", "center": [0, 1e300, 0], "size": [1, 1, 1]})"),
         "t.json: geometry[1].center[1]: must lie within"},
        {with(ground + R"(, {"type": "wall", "from": [0, 0], "to": [4, 0], "height": 3,
              "doorways": [{"at": 3.5, "width": 2}]})"),
         "t.json: geometry[1].doorways[0].at: doorway runs past the wall's ends"},
        {with(ground + R"(, {"type": "wall", "from": [0, 0], "to": [9, 0], "height": 3,
              "doorways": [{"at": 3, "width": 2}, {"at": 4, "width": 2}]})"),
         "t.json: geometry[1].doorways: doorways overlap"},
        {with(ground + R"(, {"type": "stairs", "from": [0, 0, 0], "to": [4, 3, 0], "width": 2,
              "steps": 3})"),
         "t.json: geometry[1].steps: each step rises"},
        {with(ground + R"(, {"type": "ramp", "from": [0, 0, 0], "to": [1, 3, 0], "width": 2})"),
         "t.json: geometry[1].to: ramp climbs"},
        {with(ground, R"({"position": [0, 0, 0], "covers": [0, 0]})"),
         "t.json: cover[0].covers: must be a direction"},
        {with(ground, R"({"position": [0, 0, 0]})"), "t.json: cover[0].covers: missing"},
    };
    for (const auto& c : cases) {
        try {
            scenes::parseMap(c.text, "t.json");
            ADD_FAILURE() << "accepted, expected " << c.message;
        } catch (const scenes::MapError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
    EXPECT_THROW(scenes::loadMap("/nonexistent/map.json"), scenes::MapError);
}

// The shapes expand into the boxes the colliders and the bake take: a doorway leaves a gap
// with a lintel over it, stairs climb in steps a soldier can take.
TEST(MapFile, ShapesExpandIntoSolidBoxes) {
    const std::string text = R"({"name": "T", "buildIndex": 6, "kind": "deathmatch",
        "bounds": {"min": [-10, -1, -10], "max": [10, 5, 10]},
        "geometry": [{"type": "floor", "top": [0, 0, 0], "size": [20, 20]},
                     {"type": "wall", "from": [-4, 0], "to": [4, 0], "height": 3,
                      "doorways": [{"at": 4, "width": 2, "height": 2}]},
                     {"type": "stairs", "from": [0, 0, 2], "to": [0, 0.8, 6], "width": 2, "steps": 4}],
        "cover": [], "spawns": {"teamA": [{"position": [-5, 0, 0]}], "teamB": [{"position": [5, 0, 0]}]}})";
    const MapFile m = scenes::parseMap(text, "t.json");
    ASSERT_EQ(m.boxes.size(), 1u + 3u + 4u);
    // Through the doorway at walking height, not beside it, and not over the lintel's line.
    EXPECT_FALSE(scenes::segmentBlocked(m, {0, 1, -1}, {0, 1, 1}));
    EXPECT_TRUE(scenes::segmentBlocked(m, {-2, 1, -1}, {-2, 1, 1}));
    EXPECT_TRUE(scenes::segmentBlocked(m, {0, 2.5f, -1}, {0, 2.5f, 1}));
    float last = 0.0f;
    for (std::size_t i = 4; i < m.boxes.size(); ++i) {
        const float top = m.boxes[i].center.y + m.boxes[i].halfExtents.y;
        EXPECT_NEAR(top - last, 0.2f, 1e-4f);
        last = top;
    }
}

}  // namespace
