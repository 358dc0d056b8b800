/*
 * Turns boxes into a navigation mesh in two steps: bakeMeshData runs them through Recast's stages
 * and packs the result as Detour bytes, and meshFromData builds a mesh that takes those bytes
 * over. Inside the bake each stage reads what the one before it made, from triangles to voxels,
 * regions, contours and polygons, so the order is fixed. A stage that fails ends the bake with
 * empty data, and the owning pointers free whatever was built so far.
 */
#include "platform/engine/nav/mesh_builder.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

namespace eng::nav {

namespace {

// Recast objects must go back through the free function of their own type, so one deleter has an
// overload for each and the early returns below leak nothing.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RcPtr = std::unique_ptr<T, RecastFree>;

// Flat arrays as Recast reads them: three floats a vertex, three vertex indices a triangle. The
// indices count vertices, not floats.
struct Soup {
    std::vector<float> verts;
    std::vector<int> tris;
};

// Twelve triangles per box, wound so each normal points out of the box: Recast reads the
// winding to tell floors from ceilings.
void addBox(Soup& soup, const NavBox& box) {
    // A quaternion off unit length would distort the box as well as turn it.
    const glm::quat r = glm::normalize(box.rotation);
    // Indices continue after the boxes already added: with 8 corners each, the second box starts
    // at 8.
    const int base = static_cast<int>(soup.verts.size() / 3);
    std::array<glm::vec3, 8> corner{};
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the side on x, y and z: corner 5, binary 101, is (+, -, +).
        const glm::vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f,
                             (i & 4) ? 1.0f : -1.0f);
        corner[static_cast<std::size_t>(i)] = box.center + r * (sign * box.halfExtents);
    }
    for (const glm::vec3& c : corner) soup.verts.insert(soup.verts.end(), {c.x, c.y, c.z});

    // Faces as corner quads, each with the axis it faces.
    constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                  {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (int f = 0; f < 6; ++f) {
        glm::vec3 faceCenter(0.0f);
        for (int k : kFaces[f]) faceCenter += corner[static_cast<std::size_t>(k)];
        // The mean of the four corners is the face's middle, so this points away from the box at
        // whatever rotation.
        const glm::vec3 outward = faceCenter * 0.25f - box.center;
        for (const auto& t : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
            int a = kFaces[f][t[0]], b = kFaces[f][t[1]], c = kFaces[f][t[2]];
            const glm::vec3 n = glm::cross(corner[static_cast<std::size_t>(b)] -
                                               corner[static_cast<std::size_t>(a)],
                                           corner[static_cast<std::size_t>(c)] -
                                               corner[static_cast<std::size_t>(a)]);
            // The quads are not listed with a consistent winding, so it is settled here. For the
            // -x face of an unrotated unit-half-extent box, corners 0, 2, 6 give the normal (4, 0,
            // 0) against an outward (-1, 0, 0); the dot is -4 and two corners swap.
            if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
            soup.tris.insert(soup.tris.end(), {base + a, base + b, base + c});
        }
    }
}

// Rounds up, so a size of 0.6 in cells of 0.25 takes 3 cells and a clearance is not cut short.
int cells(float size, float cell) { return static_cast<int>(std::ceil(size / cell)); }

}  // namespace

DataPtr bakeMeshData(const std::vector<NavBox>& boxes, const NavSettings& s) {
    // Both cell sizes are divisors below.
    if (boxes.empty() || s.cellSize <= 0.0f || s.cellHeight <= 0.0f) return {};
    Soup soup;
    for (const NavBox& b : boxes) addBox(soup, b);
    const int nv = static_cast<int>(soup.verts.size() / 3);
    const int nt = static_cast<int>(soup.tris.size() / 3);

    rcContext ctx(false);  // no log, no timers
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    cfg.walkableHeight = cells(s.agentHeight, s.cellHeight);
    // Climb rounds down where height and radius round up: 0.5 in layers of 0.2 gives 2, so the
    // voxels do not allow a step higher than asked.
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / s.cellHeight));
    cfg.walkableRadius = cells(s.agentRadius, s.cellSize);
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = s.maxSimplificationError;
    // Region settings are side lengths but Recast compares cell counts, hence the squares: a side
    // of 2 in cells of 0.3 is 7 cells, an area of 49.
    const int minSide = cells(s.minRegionSize, s.cellSize);
    const int mergeSide = cells(s.mergeRegionSize, s.cellSize);
    cfg.minRegionArea = minSide * minSide;
    cfg.mergeRegionArea = mergeSide * mergeSide;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = s.cellSize * 6.0f;
    cfg.detailSampleMaxError = s.cellHeight;
    rcCalcBounds(soup.verts.data(), nv, cfg.bmin, cfg.bmax);
    // Voxel tops round up, so a floor exactly on a layer boundary would float a whole layer
    // high; lining the layers up just under the multiples of the cell height from zero keeps
    // such floors (the ground at 0 above all) where they are.
    cfg.bmin[1] = (std::floor(cfg.bmin[1] / s.cellHeight) - 1.0f + 0.01f) * s.cellHeight;
    cfg.bmax[1] += s.agentHeight;  // room to stand on the highest top
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    RcPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch))
        return {};
    // Marking only sets the triangles that are flat enough; the steep ones keep this zero, which
    // Recast reads as not walkable.
    std::vector<unsigned char> areas(static_cast<std::size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, soup.verts.data(), nv,
                            soup.tris.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, soup.verts.data(), nv, soup.tris.data(), areas.data(), nt,
                              *solid, cfg.walkableClimb))
        return {};
    // This filter can make spans walkable again, so it has to run before the ledge filter, which
    // would otherwise be overridden.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid,
                                           *chf))
        return {};
    // The compact field holds its own copy of the spans, so the voxels can go before the later
    // stages allocate.
    solid.reset();
    // Shrinking the floor by the agent's radius lets paths treat the agent as a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return {};
    // The region builder floods along these distances and needs them first.
    if (!rcBuildDistanceField(&ctx, *chf)) return {};
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return {};

    RcPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen,
                                      *contours, RC_CONTOUR_TESS_WALL_EDGES))
        return {};
    RcPtr<rcPolyMesh> poly(rcAllocPolyMesh());
    if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) return {};
    RcPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    // Heights are sampled from the compact field, so it has to live until here.
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *detail))
        return {};
    // Detour indexes vertices with 16 bits and refuses this many.
    if (poly->npolys == 0 || poly->nverts >= 0xffff) return {};
    // Recast leaves the flags at zero, and Detour's standard filter passes no polygon without a
    // flag.
    for (int i = 0; i < poly->npolys; ++i)
        if (poly->areas[i] == RC_WALKABLE_AREA) poly->flags[i] = kWalkFlag;

    dtNavMeshCreateParams params;
    // Fields not set below stay zero: no off-mesh links, and tile 0, 0.
    std::memset(&params, 0, sizeof(params));
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return {};
    return DataPtr(data, static_cast<std::size_t>(size));
}

MeshPtr meshFromData(DataPtr data) {
    // Detour takes the size as an int, which a larger one would overflow.
    if (!data || data.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return nullptr;
    MeshPtr mesh(dtAllocNavMesh());
    if (!mesh) return nullptr;
    // On success the mesh frees the data; on failure it is still ours.
    if (dtStatusFailed(mesh->init(data.get(), static_cast<int>(data.size()), DT_TILE_FREE_DATA)))
        return nullptr;
    // Without this both the mesh and the pointer would free the bytes.
    data.release();
    return mesh;
}

// An empty bake passes through as a null mesh.
MeshPtr buildMesh(const std::vector<NavBox>& boxes, const NavSettings& settings) {
    return meshFromData(bakeMeshData(boxes, settings));
}

}  // namespace eng::nav
