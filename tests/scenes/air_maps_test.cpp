/*
 * Checks the fifteen air mission maps for playability, then checks the parser on small maps
 * written inline. The parameterised fixture takes one mission's map and offers plan-view helpers
 * that ask whether a unit stands dry, floats, lies inside the inner bound or can be seen, and the
 * mission tests are built on these. One of them plays out the destruction order to show that the
 * objective can be met, and another rebuilds the ground as a physics collider and compares heights
 * by ray cast. The format tests share a helper that wraps a terrain and optional extra fields into
 * a whole map, so each case spells out just the part it is about.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/physics/physics.h"
#include "scenes/maps/air_map_file.h"

namespace {

using scenes::AirMapFile;
using scenes::AirSurface;
using scenes::AirUnit;
using scenes::AirUnitKind;

constexpr float kOnSurface = 0.25f;  // a unit this near the ground or the water stands on it
constexpr float kFlyOver = 50.0f;    // the height band's top above the highest ground
// The least clearance for whatever flies: air units, the player's start, and helicopters,
// lightning and clouds among the scenery.
constexpr float kAboveGround = 30.0f;

// What each mission's objective needs destroyed (or detected), at the least.
struct Needs {
    // A field left at zero asks for nothing, since the later checks read "reached at least this
    // many" and zero always satisfies them. That lets a mission name just the kinds it cares
    // about.
    int turrets = 0, towers = 0, ships = 0, tankers = 0, bosses = 0, areas = 0;
    int anyOfFour = 0;  // turrets + towers + ships + tankers, together
};

// The order is the mission order: mission n reads entry n - 1, so mission 4 reads {.bosses = 2}.
// An entry put in the middle would shift the demands of the missions after it.
const std::array<Needs, 15> kNeeds = {{
    {.anyOfFour = 6},
    {.towers = 6},
    {.turrets = 6},
    {.bosses = 2},
    {.ships = 2},
    {.areas = 2},
    {.tankers = 6},
    {.turrets = 8},
    {.tankers = 10},
    {.turrets = 3, .tankers = 3},
    {.ships = 4, .tankers = 3},
    {.turrets = 5, .ships = 5},
    {.ships = 5, .bosses = 3},
    {.tankers = 10, .bosses = 4},
    {.turrets = 10, .bosses = 5},
}};

// Chooses the targets whose lines of approach are tested. Bosses go through the same test, but the
// caller adds them by itself.
bool missileOnly(AirUnitKind k) { return k == AirUnitKind::Turret || k == AirUnitKind::Ship; }

// The points a unit's footprint rests on.
std::vector<glm::vec2> footprint(glm::vec2 c, float r) {
    // Five points stand for the whole disc: the centre and the four ends of its axes. For c = (10,
    // 20) and r = 3 they are (10, 20), (13, 20), (7, 20), (10, 23) and (10, 17).
    return {c, c + glm::vec2(r, 0), c - glm::vec2(r, 0), c + glm::vec2(0, r), c - glm::vec2(0, r)};
}

// Drops the height. From here on the second component, written .y on a vec2, holds the world's z,
// which is why the helpers below pass p.y where a z is wanted.
glm::vec2 plan(glm::vec3 p) { return {p.x, p.z}; }

class AirMapTest : public ::testing::TestWithParam<int> {
protected:
    // Bound while the fixture is being constructed, when GetParam already holds the mission
    // number, so each test body can use it straight away.
    const AirMapFile& map = scenes::airMissionMap(GetParam());

    float ground(glm::vec2 p) const { return map.terrain.heightAt(p.x, p.y); }
    // Holds if, at each footprint point, there is water and the ground lies at least the ship
    // draft below its level. A map with no water gives false, and ground exactly at the draft
    // still passes.
    bool wet(glm::vec2 c, float r) const {
        if (!map.water) return false;
        for (const glm::vec2 p : footprint(c, r))
            if (!map.water->covers(p.x, p.y) || ground(p) > map.water->level - scenes::kAirShipDraft)
                return false;
        return true;
    }
    // Not the opposite of wet: a shore can fail both. The ground must rise at least 1 above the
    // water level at each footprint point, so with the level at 0 a height of 1.0 passes and 0.9
    // fails. The level alone counts here, not whether the water reaches that point. Without water
    // the answer is true.
    bool dry(glm::vec2 c, float r) const {
        for (const glm::vec2 p : footprint(c, r))
            if (map.water && ground(p) < map.water->level + 1.0f) return false;
        return true;
    }
    // Tests the square around the disc in plan, with touching the edge allowed. Height plays no
    // part, so callers that care about it also ask boundIn.contains.
    bool insideIn(glm::vec2 c, float r) const {
        return c.x - r >= map.boundIn.min.x && c.x + r <= map.boundIn.max.x &&
               c.y - r >= map.boundIn.min.z && c.y + r <= map.boundIn.max.z;
    }
    // Stands on what it should at p, as the unit's surface asks.
    void standsOn(const AirUnit& u, glm::vec3 p, const std::string& what) const {
        const float r = scenes::airUnitRadius(u.kind);
        switch (u.on) {
            case AirSurface::Ground:
                EXPECT_NEAR(p.y, ground(plan(p)), kOnSurface) << what << " is not on the ground";
                EXPECT_TRUE(dry(plan(p), r)) << what << " stands in the water";
                break;
            case AirSurface::Water:
                // A failed assertion leaves this helper before the next line reads the water's
                // level. It does not end the calling test, which goes on to its next check.
                ASSERT_TRUE(map.water) << what << " floats on a map with no water";
                EXPECT_NEAR(p.y, map.water->level, kOnSurface) << what << " is not on the water";
                EXPECT_TRUE(wet(plan(p), r)) << what << " runs aground";
                break;
            case AirSurface::Air:
                // Measured from the ground under the centre alone; the footprint radius matters
                // just to the two standing surfaces.
                EXPECT_GE(p.y, ground(plan(p)) + kAboveGround) << what << " flies too low";
                EXPECT_LE(p.y, map.maxAltitude) << what << " flies too high";
                break;
        }
    }
    // Clear of the ground along a - b, sampled every few metres.
    bool sightLine(glm::vec3 a, glm::vec3 b) const {
        // The ends are left out, as the target itself sits at the ground, and at least two steps
        // guarantee one sample in between. The approach line used below is about 169 long (150
        // across, 78 down), which gives 33 steps and 32 samples a little over 5 apart.
        const int steps = std::max(2, static_cast<int>(glm::length(b - a) / 5.0f));
        for (int i = 1; i < steps; ++i) {
            const glm::vec3 p = a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps));
            if (p.y < ground(plan(p))) return false;
        }
        return true;
    }
};

TEST_P(AirMapTest, BoundsStartAndBandFitTheGround) {
    // Pads the number to two digits: mission 7 must be called "Level07" and mission 12 "Level12".
    const std::string name = (GetParam() < 10 ? "Level0" : "Level") + std::to_string(GetParam());
    EXPECT_EQ(map.name, name);
    EXPECT_EQ(map.buildIndex, GetParam());
    EXPECT_FALSE(map.character.empty());

    // Both boxes are aligned to the axes, so holding the two opposite corners of the inner one
    // means holding the whole of it.
    EXPECT_TRUE(map.boundOut.contains(map.boundIn.min) && map.boundOut.contains(map.boundIn.max));
    for (const glm::vec3 corner : {map.boundOut.min, map.boundOut.max}) {
        EXPECT_TRUE(map.terrain.covers(corner.x, corner.z)) << "the ground ends inside the bounds";
        if (map.water) {
            EXPECT_TRUE(map.water->covers(corner.x, corner.z)) << "the sea ends inside";
        }
    }
    const glm::vec3 start = map.player.position;
    EXPECT_TRUE(map.boundIn.contains(start));
    EXPECT_TRUE(map.boundOut.contains(start));
    EXPECT_GE(start.y, ground(plan(start)) + kAboveGround);
    EXPECT_GE(start.y, map.minAltitude);
    EXPECT_LE(start.y, map.maxAltitude);

    // Starting values beyond any real height, so the first grid point inside the bound replaces
    // both.
    float peak = -1e9f;
    float lowest = 1e9f;
    const auto& g = map.terrain.grid;
    for (int j = 0; j < g.rows; ++j)
        for (int i = 0; i < g.columns; ++i) {
            // The terrain's origin is a plan position, so its y is the world's z. Columns run
            // along x and rows along z.
            const glm::vec3 p(map.terrain.origin.x + g.cellSize * i, g.at(i, j),
                              map.terrain.origin.y + g.cellSize * j);
            // The probe takes the bound's own lowest height, which makes this a test in plan only.
            // With the real height, a hill poking out above the bound would be skipped and the
            // peak would come out too low.
            if (!map.boundIn.contains({p.x, map.boundIn.min.y, p.z})) continue;
            peak = std::max(peak, p.y);
            lowest = std::min(lowest, p.y);
        }
    // A peak of 120 inside the bound, for example, calls for a ceiling of at least 170.
    EXPECT_GE(map.maxAltitude, peak + kFlyOver) << "the aircraft cannot clear the highest ground";
    EXPECT_LE(map.maxAltitude, map.boundIn.max.y);
    // Skimming the lowest ground or the sea stays inside the bound.
    EXPECT_LT(map.boundIn.min.y, std::min(lowest, map.water ? map.water->level : lowest));
}

TEST_P(AirMapTest, UnitsStandApartOnTheirSurfaceInsideTheInnerBound) {
    // Without this a map with no units would pass, because the loop below would have nothing to
    // check.
    ASSERT_FALSE(map.units.empty());
    for (std::size_t i = 0; i < map.units.size(); ++i) {
        const AirUnit& u = map.units[i];
        const float r = scenes::airUnitRadius(u.kind);
        // This one allows for the unit's width but not its height; the next one checks the height
        // but just the centre point.
        EXPECT_TRUE(insideIn(plan(u.position), r)) << u.name << " stands outside the inner bound";
        EXPECT_TRUE(map.boundIn.contains(u.position)) << u.name;
        standsOn(u, u.position, u.name);
        // Starting at i + 1 looks at each pair once. The distance is taken in plan, so a flyer may
        // not hover over a ground unit either, while two footprints that just touch are accepted.
        for (std::size_t j = i + 1; j < map.units.size(); ++j) {
            const AirUnit& o = map.units[j];
            EXPECT_GE(glm::distance(plan(u.position), plan(o.position)),
                      r + scenes::airUnitRadius(o.kind))
                << u.name << " overlaps " << o.name;
        }
        // The loop and every stretch of it between its points.
        for (std::size_t k = 0; k < u.wayPoints.size(); ++k) {
            const glm::vec3 a = u.wayPoints[k];
            // The remainder closes the loop: with four way points, the stretch from point 3 leads
            // back to point 0.
            const glm::vec3 b = u.wayPoints[(k + 1) % u.wayPoints.size()];
            standsOn(u, a, u.name + " way point " + std::to_string(k));
            // Seven inner points divide the stretch into eighths, so an 80 long stretch is looked
            // at every 10. The ends are left to standsOn, which sees each way point in its turn.
            for (int s = 1; s < 8; ++s) {
                const glm::vec2 p = glm::mix(plan(a), plan(b), static_cast<float>(s) / 8.0f);
                EXPECT_TRUE(insideIn(p, r)) << u.name << " drives out of the inner bound";
                if (u.on == AirSurface::Water) {
                    EXPECT_TRUE(wet(p, r)) << u.name << " sails aground";
                } else if (u.on == AirSurface::Ground) {
                    // Half the radius is enough between way points, so a route may pass closer to
                    // the water than a stopping point may. A unit of radius 4 needs 2 of dry
                    // ground to each side here.
                    EXPECT_TRUE(dry(p, r * 0.5f)) << u.name << " drives into the water";
                }
            }
        }
    }
}

TEST_P(AirMapTest, EveryTargetTheObjectiveNeedsCanBeReachedAndHit) {
    const Needs& need = kNeeds[static_cast<std::size_t>(GetParam() - 1)];
    // Destroy whatever stands ready, in file order, until nothing more appears: each
    // destruction (and each detected area) brings on the next reinforcement of every list,
    // and a hidden area's units appear once all its objects are gone.
    std::vector<bool> ready = map.activeAtStart();
    // Both flag lists are indexed by position in map.units, as are the numbers held in the
    // reinforcement and hidden lists.
    std::vector<bool> gone(map.units.size(), false);
    std::vector<std::size_t> next;
    // The first activeCount units of a list stand from the beginning, so the count doubles as the
    // index of the first one still waiting.
    for (const auto& r : map.reinforcements) next.push_back(static_cast<std::size_t>(r.activeCount));
    // One call is one event: each list with units left brings up exactly one, and then the hidden
    // areas are looked at again. Setting a flag that is already set does no harm, so nothing
    // records which areas have opened. An area without objects opens at the first call, because
    // all_of is true for an empty range.
    const auto destroyed = [&] {
        for (std::size_t g = 0; g < map.reinforcements.size(); ++g)
            if (next[g] < map.reinforcements[g].units.size())
                ready[static_cast<std::size_t>(map.reinforcements[g].units[next[g]++])] = true;
        for (const auto& h : map.hidden)
            if (std::all_of(h.objects.begin(), h.objects.end(),
                            [&](int o) { return gone[static_cast<std::size_t>(o)]; }))
                for (const int r : h.reveals) ready[static_cast<std::size_t>(r)] = true;
    };
    // Areas are credited before anything is shot, one event each. A map with two areas thus moves
    // each list on by up to two units before the sweep starts.
    for (std::size_t a = 0; a < map.areas.size(); ++a) destroyed();
    // One pass is not enough, because a destruction late in the list can bring up a unit that
    // stands earlier in it. The loop ends because a pass that asks for another has marked at least
    // one more unit as gone, and no mark is ever taken back.
    for (bool more = true; more;) {
        more = false;
        for (std::size_t i = 0; i < map.units.size(); ++i)
            if (ready[i] && !gone[i]) {
                // Must be set before destroyed() runs, or a hidden area would not see its last
                // guard as gone.
                gone[i] = true;
                more = true;
                destroyed();
            }
    }
    // Indexed by the numeric value of the kind, so kAirUnitKinds has to stay above the largest of
    // them.
    std::array<int, scenes::kAirUnitKinds> reached{};
    for (std::size_t i = 0; i < map.units.size(); ++i) {
        // A unit the sweep never reached is one that no order of play brings up, for instance one
        // whose hidden area is guarded by units that themselves never appear.
        EXPECT_TRUE(gone[i]) << map.units[i].name << " never appears";
        if (gone[i]) ++reached[static_cast<std::size_t>(map.units[i].kind)];
    }
    const auto of = [&](AirUnitKind k) { return reached[static_cast<std::size_t>(k)]; };
    EXPECT_GE(of(AirUnitKind::Turret), need.turrets);
    EXPECT_GE(of(AirUnitKind::WatchTower), need.towers);
    EXPECT_GE(of(AirUnitKind::Ship), need.ships);
    EXPECT_GE(of(AirUnitKind::Tanker), need.tankers);
    EXPECT_GE(of(AirUnitKind::Boss), need.bosses);
    // Areas are not units, so the sweep does not count them and the map's own list is used.
    EXPECT_GE(static_cast<int>(map.areas.size()), need.areas);
    EXPECT_GE(of(AirUnitKind::Turret) + of(AirUnitKind::WatchTower) + of(AirUnitKind::Ship) +
                  of(AirUnitKind::Tanker),
              need.anyOfFour);
    // Where the objective takes missiles, a margin over what it asks, where the stock allows.
    if (need.turrets > 0) {
        // Strictly more than asked: mission 8 needs 8 turrets, so at least 9 must be reachable.
        EXPECT_GT(of(AirUnitKind::Turret), need.turrets);
    }
    if (need.ships > 0) {
        EXPECT_GT(of(AirUnitKind::Ship), need.ships);
    }

    // A missile-only target is in sight from most of the ways an aircraft comes at it.
    for (const AirUnit& u : map.units) {
        if (!missileOnly(u.kind) && u.kind != AirUnitKind::Boss) continue;
        int open = 0;
        for (int k = 0; k < 8; ++k) {
            // The factor is an eighth of a full turn in radians, giving eight headings 45 degrees
            // apart. For k = 2 the aircraft comes from about (0, 80, 150) relative to the target.
            const float a = static_cast<float>(k) * 0.785398f;
            const glm::vec3 from = u.position + glm::vec3(150.0f * std::cos(a), 80.0f, 150.0f * std::sin(a));
            // Aims 2 above the unit's position. Since that position lies at the surface, a line
            // drawn to it would skim the ground over its last samples.
            open += sightLine(from, u.position + glm::vec3(0, 2, 0)) ? 1 : 0;
        }
        // Two of the eight headings may be blocked by hills.
        EXPECT_GE(open, 6) << u.name << " hides from most approaches";
    }
}

TEST_P(AirMapTest, AreasPickupsAndSceneryFitTheMap) {
    for (const auto& a : map.areas) {
        const glm::vec3 c = a.box.center();
        EXPECT_TRUE(insideIn(plan(c), a.box.size().x * 0.5f)) << a.name;
        // The aircraft can fly into it within its band.
        EXPECT_GT(a.box.max.y, std::max(ground(plan(c)), map.minAltitude) + 20.0f) << a.name;
        // A volume beginning at or above the ceiling could not be entered by an aircraft kept
        // below it.
        EXPECT_LT(a.box.min.y, map.maxAltitude) << a.name;
    }
    for (const auto& p : map.pickups) {
        EXPECT_TRUE(map.boundIn.contains(p.position)) << p.name;
        EXPECT_GE(p.position.y, ground(plan(p.position)) + 10.0f) << p.name;
        EXPECT_GE(p.position.y, map.minAltitude) << p.name;
        EXPECT_LE(p.position.y, map.maxAltitude) << p.name;
    }
    for (const auto& s : map.scenery) {
        EXPECT_TRUE(map.boundOut.contains(s.position)) << s.name;
        // Just the kinds that rest on a surface must keep clear of the units; a cloud, helicopter
        // or lightning may be placed over one.
        const bool standing =
            s.kind == scenes::AirSceneryKind::Billboard || s.kind == scenes::AirSceneryKind::Ship;
        for (const AirUnit& u : map.units) {
            if (!standing) continue;
            EXPECT_GE(glm::distance(plan(s.position), plan(u.position)),
                      scenes::airUnitRadius(u.kind) + 5.0f)
                << s.name << " stands in " << u.name;
        }
        switch (s.kind) {
            case scenes::AirSceneryKind::Ship: {
                // Here the assertion ends the test itself, which protects the reads of the water
                // level and the target that follow.
                ASSERT_TRUE(map.water && s.target) << s.name;
                EXPECT_NEAR(s.position.y, map.water->level, kOnSurface) << s.name;
                // Eleven points, both ends included, cover the straight course, each with a
                // footprint of radius 10.
                for (int k = 0; k <= 10; ++k)
                    EXPECT_TRUE(wet(glm::mix(plan(s.position), plan(*s.target), k / 10.0f), 10.0f))
                        << s.name << " sails aground";
                break;
            }
            case scenes::AirSceneryKind::Billboard:
                EXPECT_NEAR(s.position.y, ground(plan(s.position)), kOnSurface) << s.name;
                EXPECT_TRUE(dry(plan(s.position), 2.0f)) << s.name;
                break;
            case scenes::AirSceneryKind::Helicopter:
            case scenes::AirSceneryKind::Lightning:
            case scenes::AirSceneryKind::Cloud:
                EXPECT_GE(s.position.y, ground(plan(s.position)) + kAboveGround) << s.name;
                break;
        }
    }
}

// The collider built from the file's heights meets every unit where the map stands it.
TEST_P(AirMapTest, TheTerrainColliderCarriesTheUnitsWhereTheMapSays) {
    // A bare engine holding nothing but the terrain, so whatever the ray hits is the ground.
    eng::Engine e;
    eng::Physics& physics = e.service<eng::Physics>();
    eng::GameObject& ground = e.create("Terrain");
    ground.setLayer(scenes::kAirTerrainLayer);
    // The grid starts at the origin corner, so the object is moved there in plan. Its height stays
    // 0, because the stored heights are already world heights and would otherwise be shifted
    // twice.
    ground.transform().setPosition({map.terrain.origin.x, 0.0f, map.terrain.origin.y});
    ground.addComponent<eng::HeightFieldCollider>(map.terrain.grid);
    for (const AirUnit& u : map.units) {
        if (u.on != AirSurface::Ground) continue;
        // The ray starts 500 above the unit and reaches 2000 down, so it finds ground that is off
        // in either direction and the error shows as a distance, not as a miss. The mask is the
        // single bit of the terrain layer.
        const auto hit = physics.raycast(u.position + glm::vec3(0, 500, 0), {0, -1, 0}, 2000.0f,
                                         1u << scenes::kAirTerrainLayer);
        ASSERT_TRUE(hit) << u.name;
        EXPECT_NEAR(hit->point.y, u.position.y, kOnSurface) << u.name;
    }
}

// The range excludes its end, so this runs missions 1 to 15, one for each entry of kNeeds. The
// test names are not padded: mission 7 is "Level7" here.
INSTANTIATE_TEST_SUITE_P(Missions, AirMapTest, ::testing::Range(1, 16),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return "Level" + std::to_string(p.param);
                         });

// ------------------------------------------------------------------ the format itself

std::string withTerrain(const std::string& terrain, const std::string& rest = "") {
    return R"({"name": "T", "buildIndex": 1, "kind": "air", "terrain": )" + terrain +
           R"(, "boundIn": {"min": [-50, -10, -50], "max": [50, 100, 50]},
              "boundOut": {"min": [-60, -10, -60], "max": [60, 120, 60]},
              "altitude": [5, 90], "player": {"position": [0, 50, -40]})" + rest + "}";
}

// Flat ground at height 5. Twenty-one points 10 apart run from -100 to 100, which covers the outer
// bound of withTerrain.
const std::string kPlain =
    R"({"origin": [-100, -100], "cellSize": 10, "columns": 21, "rows": 21, "base": 5})";

TEST(AirMapFormat, TerrainShapesExpandAsDescribed) {
    const auto m = scenes::parseAirMap(
        withTerrain(R"({"origin": [-100, -100], "cellSize": 10, "columns": 21, "rows": 21,
                        "base": 5, "features": [
                          {"type": "hill", "center": [-50, -50], "radius": 40, "height": 30},
                          {"type": "ridge", "from": [50, -80], "to": [50, 80], "width": 20, "height": -10},
                          {"type": "flat", "center": [-50, 50], "size": [20, 20], "level": 12, "edge": 10}]})"),
        "T.json");
    const auto& t = m.terrain;
    EXPECT_EQ(t.grid.heights.size(), 21u * 21u);
    EXPECT_FLOAT_EQ(t.heightAt(-50, -50), 35.0f);            // the hill's top
    EXPECT_FLOAT_EQ(t.heightAt(-50, -30), 5.0f + 15.0f);     // half way down: half its rise
    EXPECT_FLOAT_EQ(t.heightAt(50, 0), -5.0f);               // along the ridge's line
    // The width is the reach to each side: 10 away from the line of a ridge of width 20, half of
    // the -10 is left, and 5 - 5 = 0.
    EXPECT_FLOAT_EQ(t.heightAt(60, 0), 0.0f);                // half its width off it
    EXPECT_FLOAT_EQ(t.heightAt(-50, 50), 12.0f);             // on the flat
    // The flat's size is its full extent, so it ends at z = 60 and its edge runs on to 70. At 65
    // the height is midway between 12 and 5, that is 8.5.
    EXPECT_FLOAT_EQ(t.heightAt(-50, 65), 5.0f + 7.0f * 0.5f);  // half way down its edge
    EXPECT_FLOAT_EQ(t.heightAt(0, 0), 5.0f);
    // The last grid point still counts as covered; half a unit beyond it does not.
    EXPECT_TRUE(t.covers(100, 100));
    EXPECT_FALSE(t.covers(100.5f, 0));

    // Noise is the seed's own: the same seed gives the same ground, another seed another.
    const auto noisy = [](int seed) {
        // The heights are returned by value, as the parsed map is a temporary that is gone once
        // the statement ends.
        return scenes::parseAirMap(
                   withTerrain(R"({"origin": [-100, -100], "cellSize": 10, "columns": 21, "rows": 21,
                                   "base": 5, "noise": {"seed": )" + std::to_string(seed) +
                               R"(, "amplitude": 4, "scale": 50}})"),
                   "T.json")
            .terrain.grid.heights;
    };
    const auto a = noisy(7);
    EXPECT_EQ(a, noisy(7));
    EXPECT_NE(a, noisy(8));
    const auto [lo, hi] = std::minmax_element(a.begin(), a.end());
    EXPECT_GE(*lo, 5.0f - 7.0f);  // the octaves add up to under 1.75 x amplitude
    EXPECT_LE(*hi, 5.0f + 7.0f);
    // Guards against noise that varies with the seed but is too faint to shape the ground.
    EXPECT_GT(*hi - *lo, 1.0f);
}

TEST(AirMapFormat, ReinforcementsAndHiddenUnitsWaitAtTheStart) {
    const auto m = scenes::parseAirMap(withTerrain(kPlain, R"(,
        "units": [{"kind": "tanker", "name": "A", "position": [0, 5, 0]},
                  {"kind": "tanker", "name": "B", "position": [20, 5, 0]},
                  {"kind": "tanker", "name": "C", "position": [40, 5, 0]},
                  {"kind": "turret", "name": "D", "position": [0, 5, 20], "weapon": "missile"}],
        "reinforcements": [{"activeCount": 1, "units": ["B", "C"]}],
        "hidden": [{"name": "Depot", "objects": ["A"], "reveals": ["D"]}])"),
                                       "T.json");
    // A is in no waiting list and B falls within the activeCount of 1, so both stand. C is next in
    // the reinforcement list and D is hidden until A is gone.
    EXPECT_EQ(m.activeAtStart(), (std::vector<bool>{true, true, false, false}));
    // Names in the file become indices into units, in file order: B is 1 and C is 2.
    EXPECT_EQ(m.reinforcements[0].units, (std::vector<int>{1, 2}));
    EXPECT_EQ(m.hidden[0].reveals, (std::vector<int>{3}));
    EXPECT_TRUE(m.units[3].missiles);
    // The unit's entry gives no surface, so this also pins the ground as the tanker's default.
    EXPECT_EQ(m.units[0].on, AirSurface::Ground);
    EXPECT_EQ(m.count(AirUnitKind::Tanker), 3);
    EXPECT_EQ(m.unit("C"), &m.units[2]);
    EXPECT_EQ(m.unit("Z"), nullptr);
}

TEST(AirMapFormat, BrokenFilesNameTheFieldAtFault) {
    const std::string unit = R"({"kind": "tower", "name": "T1", "position": [0, 5, 0]})";
    // Each text breaks one rule, and its message is the part of the error that has to appear.
    // Matching a fragment leaves the parser free to word the rest, while still pinning the path to
    // the field, down to the index in its list.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"{", "T.json: not JSON"},
        {withTerrain(R"({"origin": [0, 0], "cellSize": 10, "columns": 1, "rows": 5, "base": 0})"),
         "terrain.columns: must lie within 2..513"},
        {withTerrain(R"({"origin": [0, 0], "cellSize": 10, "columns": 3, "rows": 3, "base": 0,
                         "features": [{"type": "crater"}]})"),
         "terrain.features[0].type: must be \"hill\", \"ridge\" or \"flat\""},
        {withTerrain(kPlain, R"(, "units": [{"kind": "tank", "name": "X", "position": [0, 0, 0]}])"),
         "units[0].kind: must be"},
        {withTerrain(kPlain, R"(, "units": [)" + unit + "," + unit + "]"),
         "units[1].name: \"T1\" is named twice"},
        {withTerrain(kPlain, R"(, "units": [{"kind": "tower", "name": "AreaGuard", "position": [0, 5, 0]}])"),
         "units[0].name: only detection volumes may have \"Area\""},
        {withTerrain(kPlain, R"(, "areas": [{"name": "Zone", "center": [0, 50, 0], "size": [9, 9, 9]}])"),
         "areas[0].name: must contain \"Area\""},
        {withTerrain(kPlain, R"(, "units": [)" + unit + R"(], "reinforcements": [{"activeCount": 2, "units": ["T1"]}])"),
         "reinforcements[0].activeCount: must lie within 0..1"},
        {withTerrain(kPlain, R"(, "units": [)" + unit + R"(], "hidden": [{"name": "H", "objects": ["T2"], "reveals": []}])"),
         "hidden[0].objects[0]: no unit \"T2\""},
        {withTerrain(kPlain, R"(, "units": [)" + unit + R"(], "reinforcements": [{"activeCount": 0, "units": ["T1"]}],
                      "hidden": [{"name": "H", "objects": ["T1"], "reveals": ["T1"]}])"),
         "hidden[0].reveals[0]: \"T1\" already waits"},
        {withTerrain(kPlain, R"(, "units": [{"kind": "tower", "name": "W", "position": [0, 5, 0], "weapon": "missile"}])"),
         "units[0].weapon: only turrets choose a weapon"},
        {withTerrain(kPlain, R"(, "scenery": [{"kind": "ship", "name": "S", "position": [0, 0, 0]}])"),
         "scenery[0]: a ship needs a target"},
        {withTerrain(kPlain, R"(, "pickups": [{"kind": "health", "name": "Medkit", "position": [0, 20, 0]}])"),
         "pickups[0].name: must contain \"HealthPickUp\""},
    };
    for (const auto& c : cases) {
        try {
            scenes::parseAirMap(c.text, "T.json");
            // Reached just when the parser accepts the text. An exception of another type is not
            // caught below and fails the test as well.
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const scenes::MapError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // One past the last mission.
    EXPECT_THROW(scenes::airMissionMap(16), scenes::MapError);
}

}  // namespace
