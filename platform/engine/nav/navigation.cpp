/*
 * Builds and keeps a Detour navigation mesh and answers path, ray and nearest-point queries on it.
 * build takes back the mesh set aside by the last clear, loads a baked file or bakes anew, then
 * stores mesh, query and crowd together once all three work. Queries first snap their points to
 * polygons through nearest, then search by polygon reference, and corner positions pass through
 * one shared buffer. clear has to drop the agents, then the crowd and the query, before the mesh
 * they walk on is set aside. After the late updates the crowd is stepped by game time.
 */
#include "platform/engine/nav/navigation.h"

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/nav/baked_mesh.h"
#include "platform/engine/nav/nav_agent.h"
#include "platform/engine/nav/nav_impl.h"

namespace eng {

namespace {
// Nodes one search may open; when they run out, Detour gives back a partial path.
constexpr int kQueryNodes = 4096;
// Polygons one search may return. A longer route is cut here, so its last polygon is not the goal
// and findPath reports it as incomplete.
constexpr int kMaxPath = 256;
constexpr int kMaxCorners = Navigation::Impl::kCornerRoom;

std::filesystem::path defaultBakedFolder() {
    // A variable that is set but empty counts as unset and falls through to the compiled-in
    // folder.
    if (const char* own = std::getenv("SHOOTER_NAV_DIR"); own && *own) return own;
#ifdef SHOOTER_NAV_BUILD_DIR
    return SHOOTER_NAV_BUILD_DIR;
#else
    return {};
#endif
}
}  // namespace

Navigation::Impl::Impl(Engine& e) : engine(e), bakedFolder(defaultBakedFolder()) {
    // Only polygons with this flag pass the filter, which is what lets findPathAround block some
    // by clearing their flags.
    filter.setIncludeFlags(nav::kWalkFlag);
}

nav::MeshPtr Navigation::Impl::loadOrBake(const std::vector<NavBox>& boxes,
                                          const NavSettings& s) {
    std::string reason;
    // The hash covers boxes and settings together, so a change to either looks for a different
    // file.
    if (nav::DataPtr data = nav::findBaked(bakedFolder, nav::bakeHash(boxes, s), &reason)) {
        if (nav::MeshPtr loaded = nav::meshFromData(std::move(data))) return loaded;
        reason = "Detour refused the baked mesh";
    }
    engine.log().line("navigation: " + reason + ", baking at load");
    return nav::buildMesh(boxes, s);
}

std::optional<Navigation::Impl::Spot> Navigation::Impl::nearest(glm::vec3 p,
                                                                glm::vec3 extents) const {
    // findPath and raycast rely on this: once they hold a spot, the query is known to exist.
    if (!query) return std::nullopt;
    Spot spot;
    const dtStatus status = query->findNearestPoly(glm::value_ptr(p), glm::value_ptr(extents),
                                                   &filter, &spot.poly,
                                                   glm::value_ptr(spot.position));
    // Detour also reports success when no polygon lies in the box and leaves the reference at 0,
    // so both are checked.
    if (dtStatusFailed(status) || spot.poly == 0) return std::nullopt;
    return spot;
}

std::optional<Navigation::Impl::Spot> Navigation::Impl::sample(glm::vec3 p,
                                                               float maxDistance) const {
    // Negated so that NaN is refused along with negative distances.
    if (!(maxDistance >= 0.0f)) return std::nullopt;
    const auto spot = nearest(p, glm::vec3(maxDistance));
    // The search box reaches farther at its corners than maxDistance. With a limit of 1, a mesh
    // point offset by (0.9, 0, 0.9) is inside the box but 1.27 away, and is refused here.
    if (!spot || glm::distance(spot->position, p) > maxDistance + 1e-4f) return std::nullopt;
    return spot;
}

std::vector<glm::vec3> Navigation::Impl::corners(glm::vec3 from, glm::vec3 to,
                                                 const dtPolyRef* polys, int count) const {
    std::vector<glm::vec3> out;
    if (!query || count <= 0) return out;
    // Three floats a corner. The next corners or cornerLength call overwrites the buffer, so
    // positions are copied out before returning.
    scratch.resize(kMaxCorners * 3);
    int n = 0;
    const dtStatus status =
        query->findStraightPath(glm::value_ptr(from), glm::value_ptr(to), polys, count,
                                scratch.data(), nullptr, nullptr, &n, kMaxCorners);
    if (dtStatusFailed(status)) return out;
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        out.push_back(glm::make_vec3(&scratch[static_cast<std::size_t>(i) * 3]));
    return out;
}

std::optional<float> Navigation::Impl::cornerLength(glm::vec3 from, glm::vec3 to,
                                                    const dtPolyRef* polys, int count,
                                                    int* cornerCount) const {
    if (!query || count <= 0) return std::nullopt;
    scratch.resize(kMaxCorners * 3);
    int n = 0;
    const dtStatus status =
        query->findStraightPath(glm::value_ptr(from), glm::value_ptr(to), polys, count,
                                scratch.data(), nullptr, nullptr, &n, kMaxCorners);
    if (dtStatusFailed(status) || n <= 0) return std::nullopt;
    if (cornerCount) *cornerCount = n;
    const auto at = [&](int i) { return glm::make_vec3(&scratch[static_cast<std::size_t>(i) * 3]); };
    glm::vec3 last = at(0);
    // Counts the gap from the given point to the first corner too. From (0, 0, 0) with corners (0,
    // 0, 0), (3, 0, 0) and (3, 0, 4) the sum is 0 + 3 + 4 = 7.
    float sum = glm::distance(from, last);
    for (int i = 1; i < n; ++i) {
        const glm::vec3 next = at(i);
        sum += glm::distance(last, next);
        last = next;
    }
    return sum;
}

float Navigation::Impl::length(glm::vec3 from, glm::vec3 to, const dtPolyRef* polys,
                               int count) const {
    // Without a usable corridor this is the straight distance, which can be shorter than the real
    // walk.
    return cornerLength(from, to, polys, count, nullptr).value_or(glm::distance(from, to));
}

// ---------------------------------------------------------------- service

Navigation::Navigation(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}

Navigation::~Navigation() { impl_->release(); }

bool Navigation::build(const std::vector<NavBox>& boxes, NavSettings settings) {
    // Moves the current mesh into baked, so a rebuild from equal boxes and settings can take it
    // back below.
    clear();
    Impl& m = *impl_;
    m.settings = settings;
    nav::MeshPtr mesh;
    // Every setting is compared, so a new maxAgents alone also goes through loadOrBake.
    if (m.baked && m.bakedBoxes == boxes && m.bakedSettings == settings)
        mesh = std::move(m.baked);
    else
        mesh = m.loadOrBake(boxes, settings);
    m.baked.reset();
    // bakedBoxes and bakedSettings keep their old values here; they are ignored while baked is
    // empty.
    if (!mesh) return false;
    m.bakedBoxes = boxes;
    m.bakedSettings = settings;
    // Locals until everything works: an early return destroys the crowd and the query before the
    // mesh, and ready stays false.
    nav::QueryPtr query(dtAllocNavMeshQuery());
    nav::CrowdPtr crowd(dtAllocCrowd());
    if (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes)) || !crowd ||
        !crowd->init(std::max(1, settings.maxAgents), settings.agentRadius, mesh.get()))
        return false;

    dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
    avoid.adaptiveDivs = 5;  // coarser sampling than the library's best: cheap enough for 30
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    crowd->setObstacleAvoidanceParams(0, &avoid);
    // The crowd walks by its own filter, so it needs the same flag as the one used for queries.
    crowd->getEditableFilter(0)->setIncludeFlags(nav::kWalkFlag);

    m.mesh = std::move(mesh);
    m.query = std::move(query);
    m.crowd = std::move(crowd);
    // Agents enabled before the build join only now, when mesh, query and crowd are all in place.
    for (NavAgent* a : m.agents) m.join(*a);
    return true;
}

void Navigation::clear() {
    Impl& m = *impl_;
    for (NavAgent* a : m.agents) m.drop(*a);
    m.crowd.reset();  // before the mesh it walks on
    m.query.reset();
    // Tested so that a second clear, such as the one in build after a scene unload, does not
    // replace the kept mesh with null.
    if (m.mesh) m.baked = std::move(m.mesh);
}

void Navigation::setBakedFolder(std::filesystem::path folder) {
    impl_->bakedFolder = std::move(folder);
}
const std::filesystem::path& Navigation::bakedFolder() const { return impl_->bakedFolder; }

bool Navigation::ready() const { return impl_->mesh != nullptr; }
const NavSettings& Navigation::settings() const { return impl_->settings; }

std::optional<glm::vec3> Navigation::samplePosition(glm::vec3 point, float maxDistance) const {
    const auto spot = impl_->sample(point, maxDistance);
    if (!spot) return std::nullopt;
    return spot->position;
}

NavPath Navigation::findPath(glm::vec3 from, glm::vec3 to) const {
    const Impl& m = *impl_;
    const auto start = m.nearest(from, m.settings.searchExtents);
    const auto goal = m.nearest(to, m.settings.searchExtents);
    if (!start || !goal) return {};
    dtPolyRef polys[kMaxPath];
    int n = 0;
    const dtStatus status =
        m.query->findPath(start->poly, goal->poly, glm::value_ptr(start->position),
                          glm::value_ptr(goal->position), &m.filter, polys, &n, kMaxPath);
    if (dtStatusFailed(status) || n == 0) return {};
    NavPath path;
    // When the goal is out of reach Detour leads to the polygon nearest to it, so the last polygon
    // tells the two cases apart.
    path.complete = polys[n - 1] == goal->poly;
    glm::vec3 end = goal->position;
    // The goal lies outside the corridor, so the end is pulled back onto the last polygon reached.
    if (!path.complete)
        m.query->closestPointOnPoly(polys[n - 1], glm::value_ptr(goal->position),
                                    glm::value_ptr(end), nullptr);
    path.corners = m.corners(start->position, end, polys, n);
    return path;
}

NavPath Navigation::findPathAround(glm::vec3 from, glm::vec3 to, glm::vec3 centre,
                                   glm::vec3 halfExtents) const {
    const Impl& m = *impl_;
    if (!m.query || !m.mesh) return {};
    // Room for the polygons blocked at once; any beyond this number stay walkable.
    constexpr int kMostBlocked = 512;
    dtPolyRef blocked[kMostBlocked];
    int n = 0;
    m.query->queryPolygons(glm::value_ptr(centre), glm::value_ptr(halfExtents), &m.filter, blocked,
                           &n, kMostBlocked);
    // Unwalkable for the one search, then as they were.
    std::vector<unsigned short> flags(static_cast<std::size_t>(n));
    // The flags live in the shared mesh, so each old value is saved before it is zeroed and put
    // back after the search, whether or not a path was found.
    for (int i = 0; i < n; ++i) {
        m.mesh->getPolyFlags(blocked[i], &flags[static_cast<std::size_t>(i)]);
        m.mesh->setPolyFlags(blocked[i], 0);
    }
    // The snapping in findPath uses the same filter, so an end inside the block moves to a polygon
    // outside it or yields an empty path.
    NavPath path = findPath(from, to);
    for (int i = 0; i < n; ++i) m.mesh->setPolyFlags(blocked[i], flags[static_cast<std::size_t>(i)]);
    return path;
}

int Navigation::polygonCount() const {
    const dtNavMesh* mesh = impl_->mesh.get();
    if (!mesh) return 0;
    int polys = 0;
    // getMaxTiles counts slots, and an unused slot has no header.
    for (int i = 0; i < mesh->getMaxTiles(); ++i)
        if (const dtMeshTile* tile = mesh->getTile(i); tile && tile->header)
            polys += tile->header->polyCount;
    return polys;
}

std::optional<NavHit> Navigation::raycast(glm::vec3 from, glm::vec3 to) const {
    const Impl& m = *impl_;
    const auto start = m.nearest(from, m.settings.searchExtents);
    if (!start) return NavHit{from, glm::vec3(0.0f), 0.0f};
    float t = 0.0f;
    glm::vec3 normal(0.0f);
    dtPolyRef visited[kMaxPath];
    int n = 0;
    const dtStatus status =
        m.query->raycast(start->poly, glm::value_ptr(start->position), glm::value_ptr(to),
                         &m.filter, &t, glm::value_ptr(normal), visited, &n, kMaxPath);
    // Detour sets t to FLT_MAX when the end is reached without meeting an edge; otherwise t is the
    // fraction walked.
    if (dtStatusFailed(status) || t == FLT_MAX) return std::nullopt;
    // From x = 0 towards x = 10 with t = 0.4 the hit is at x = 4. Height is interpolated the same
    // way, not read from the mesh.
    const glm::vec3 hit = start->position + (to - start->position) * t;
    return NavHit{hit, normal, glm::distance(start->position, hit)};
}

int Navigation::agentCount() const {
    dtCrowd* crowd = impl_->crowd.get();
    if (!crowd) return 0;
    int n = 0;
    // getAgentCount gives the crowd's slots, used or not, so the active ones are counted.
    for (int i = 0; i < crowd->getAgentCount(); ++i)
        if (crowd->getAgent(i)->active) ++n;
    return n;
}

void Navigation::afterLateUpdate() { impl_->step(impl_->engine.time().deltaTime()); }

}  // namespace eng
