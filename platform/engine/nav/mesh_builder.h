#pragma once
#include <memory>
#include <vector>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/engine/nav/nav_types.h"

// Inside the navigation module only: game code sees no Recast or Detour type.
namespace eng::nav {

struct DetourFree {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};
using MeshPtr = std::unique_ptr<dtNavMesh, DetourFree>;
using QueryPtr = std::unique_ptr<dtNavMeshQuery, DetourFree>;
using CrowdPtr = std::unique_ptr<dtCrowd, DetourFree>;

inline constexpr unsigned short kWalkFlag = 1;

// Bakes the boxes into a single-tile mesh; null when nothing is walkable.
MeshPtr buildMesh(const std::vector<NavBox>& boxes, const NavSettings& settings);

}  // namespace eng::nav
