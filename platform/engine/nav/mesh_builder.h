#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include <DetourAlloc.h>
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

// A single tile's Detour data, in Detour's own allocation so a mesh can take it over.
class DataPtr {
public:
    DataPtr() = default;
    DataPtr(unsigned char* data, std::size_t size) : data_(data), size_(data ? size : 0) {}
    static DataPtr allocate(std::size_t size) {
        return DataPtr(static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM)), size);
    }
    DataPtr(DataPtr&& o) noexcept : data_(o.data_.release()), size_(o.size_) { o.size_ = 0; }
    DataPtr& operator=(DataPtr&& o) noexcept {
        data_.reset(o.data_.release());
        size_ = o.size_;
        o.size_ = 0;
        return *this;
    }

    unsigned char* get() const { return data_.get(); }
    std::size_t size() const { return size_; }
    explicit operator bool() const { return data_ != nullptr; }
    unsigned char* release() {
        size_ = 0;
        return data_.release();
    }

private:
    struct Free {
        void operator()(unsigned char* p) const { dtFree(p); }
    };
    std::unique_ptr<unsigned char, Free> data_;
    std::size_t size_ = 0;
};

inline constexpr unsigned short kWalkFlag = 1;

// Bakes the boxes into a single tile's data; empty when nothing is walkable.
DataPtr bakeMeshData(const std::vector<NavBox>& boxes, const NavSettings& settings);
// A mesh over the data, which it then owns; null when Detour refuses it.
MeshPtr meshFromData(DataPtr data);
// Bakes the boxes into a single-tile mesh; null when nothing is walkable.
MeshPtr buildMesh(const std::vector<NavBox>& boxes, const NavSettings& settings);

}  // namespace eng::nav
