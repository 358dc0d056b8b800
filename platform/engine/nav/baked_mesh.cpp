#include "platform/engine/nav/baked_mesh.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

namespace eng::nav {

namespace {

// The file: a fixed header, then Detour's tile data as dtCreateNavMeshData made it (before a
// mesh links it up). Native byte order: the files are baked on the machine that plays them, and
// a file from the other byte order fails on its magic.
//   magic     8 bytes  tells our baked mesh from any other file in the folder
//   version   u32      this layout; a file of another version is baked again, never guessed at
//   reserved  u32      zero; keeps the 64-bit fields aligned
//   hash      u64      of what the mesh was baked from: the key the game finds it by
//   size      u64      bytes of Detour data that follow: a truncated file fails here
//   checksum  u64      of those bytes: a damaged file fails here instead of inside Detour
constexpr std::array<char, 8> kMagic{'S', 'H', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr std::uint32_t kFormatVersion = 1;
constexpr std::size_t kHeaderSize = 40;
// Far above any map we bake; a bigger file is garbage, not a mesh to read into memory.
constexpr std::uint64_t kMaxData = 256u << 20;

struct Header {
    std::uint32_t version = 0;
    std::uint32_t reserved = 0;
    std::uint64_t hash = 0;
    std::uint64_t size = 0;
    std::uint64_t checksum = 0;
};

template <class T>
void put(unsigned char* at, T value) {
    std::memcpy(at, &value, sizeof value);
}
template <class T>
T get(const unsigned char* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

bool readHeader(const unsigned char* bytes, std::size_t size, Header& h) {
    if (size < kHeaderSize || std::memcmp(bytes, kMagic.data(), kMagic.size()) != 0) return false;
    h.version = get<std::uint32_t>(bytes + 8);
    h.reserved = get<std::uint32_t>(bytes + 12);
    h.hash = get<std::uint64_t>(bytes + 16);
    h.size = get<std::uint64_t>(bytes + 24);
    h.checksum = get<std::uint64_t>(bytes + 32);
    return true;
}

// Word at a time: this runs on every load, and only has to catch damage, not an attacker.
std::uint64_t checksum(const unsigned char* p, std::size_t n) {
    std::uint64_t h = 0x9e3779b97f4a7c15ull ^ n;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8)
        h = std::rotl(h ^ (get<std::uint64_t>(p + i) * 0xff51afd7ed558ccdull), 29) *
            0xc4ceb9fe1a85ec53ull;
    for (; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h ^ (h >> 31);
}

class Fnv {
public:
    void bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h_ = (h_ ^ p[i]) * 0x100000001b3ull;
    }
    void u32(std::uint32_t v) { bytes(&v, sizeof v); }
    // By value, so -0 and +0 (the same geometry) hash alike.
    void f(float v) { u32(std::bit_cast<std::uint32_t>(v == 0.0f ? 0.0f : v)); }
    void v3(glm::vec3 v) {
        f(v.x);
        f(v.y);
        f(v.z);
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 0xcbf29ce484222325ull;
};

std::int64_t align4(std::int64_t n) { return (n + 3) & ~std::int64_t{3}; }

// Detour reads a tile's arrays at offsets it computes from the header's counts and follows the
// indices inside without a check, so a tile is sound only when every count adds up to its size
// and every index lands inside its array.
bool soundTile(const unsigned char* data, std::size_t size, std::string* reason) {
    const auto fail = [&](const char* why) {
        *reason = why;
        return false;
    };
    if (size < sizeof(dtMeshHeader)) return fail("truncated");
    const auto* h = reinterpret_cast<const dtMeshHeader*>(data);
    if (h->magic != DT_NAVMESH_MAGIC || h->version != DT_NAVMESH_VERSION)
        return fail("not Detour data of this version");
    if (h->x != 0 || h->y != 0 || h->layer != 0) return fail("not a single tile");
    const int counts[] = {h->polyCount,       h->vertCount,      h->maxLinkCount,
                          h->detailMeshCount, h->detailVertCount, h->detailTriCount,
                          h->bvNodeCount,     h->offMeshConCount};
    for (int c : counts)
        if (c < 0) return fail("negative count");
    // This game bakes no off-mesh links; ground polygons only.
    if (h->offMeshConCount != 0 || h->offMeshBase != h->polyCount || h->polyCount == 0 ||
        h->detailMeshCount != h->polyCount)
        return fail("unexpected layout");
    const float floats[] = {h->walkableHeight, h->walkableRadius, h->walkableClimb,
                            h->bmin[0], h->bmin[1], h->bmin[2], h->bmax[0], h->bmax[1],
                            h->bmax[2], h->bvQuantFactor};
    for (float v : floats)
        if (!std::isfinite(v)) return fail("not finite");

    const std::int64_t sections[] = {
        align4(sizeof(dtMeshHeader)),
        align4(std::int64_t{sizeof(float)} * 3 * h->vertCount),
        align4(std::int64_t{sizeof(dtPoly)} * h->polyCount),
        align4(std::int64_t{sizeof(dtLink)} * h->maxLinkCount),
        align4(std::int64_t{sizeof(dtPolyDetail)} * h->detailMeshCount),
        align4(std::int64_t{sizeof(float)} * 3 * h->detailVertCount),
        align4(std::int64_t{4} * h->detailTriCount),
        align4(std::int64_t{sizeof(dtBVNode)} * h->bvNodeCount),
        align4(std::int64_t{sizeof(dtOffMeshConnection)} * h->offMeshConCount)};
    std::int64_t total = 0;
    std::array<std::int64_t, 9> at{};
    for (std::size_t i = 0; i < at.size(); ++i) {
        at[i] = total;
        total += sections[i];
    }
    if (total != static_cast<std::int64_t>(size)) return fail("sizes do not add up");

    const auto* polys = reinterpret_cast<const dtPoly*>(data + at[2]);
    const auto* details = reinterpret_cast<const dtPolyDetail*>(data + at[4]);
    const unsigned char* tris = data + at[6];
    const auto* nodes = reinterpret_cast<const dtBVNode*>(data + at[7]);
    for (int i = 0; i < h->polyCount; ++i) {
        const dtPoly& p = polys[i];
        if (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON ||
            p.getType() != DT_POLYTYPE_GROUND)
            return fail("bad polygon");
        for (int j = 0; j < p.vertCount; ++j) {
            if (p.verts[j] >= h->vertCount) return fail("bad polygon");
            const unsigned short n = p.neis[j];
            if (!(n & DT_EXT_LINK) && n > h->polyCount) return fail("bad polygon");
        }
        const dtPolyDetail& d = details[i];
        if (std::int64_t{d.vertBase} + d.vertCount > h->detailVertCount ||
            std::int64_t{d.triBase} + d.triCount > h->detailTriCount)
            return fail("bad detail mesh");
        for (int t = 0; t < d.triCount; ++t)
            for (int k = 0; k < 3; ++k)
                if (tris[(std::size_t{d.triBase} + static_cast<std::size_t>(t)) * 4 +
                         static_cast<std::size_t>(k)] >= p.vertCount + d.vertCount)
                    return fail("bad detail mesh");
    }
    for (int i = 0; i < h->bvNodeCount; ++i) {
        const int n = nodes[i].i;
        if (n >= 0 ? n >= h->polyCount : -std::int64_t{n} > h->bvNodeCount - i)
            return fail("bad bounding volume tree");
    }
    return true;
}

}  // namespace

std::uint64_t bakeHash(const std::vector<NavBox>& boxes, const NavSettings& s) {
    Fnv h;
    h.bytes(kMagic.data(), kMagic.size());
    h.u32(kFormatVersion);
    // Detour's layout: a library built another way reads the same bytes differently.
    h.u32(static_cast<std::uint32_t>(DT_NAVMESH_VERSION));
    h.u32(static_cast<std::uint32_t>(DT_VERTS_PER_POLYGON));
    h.u32(sizeof(dtPolyRef));
    h.u32(sizeof(dtMeshHeader));
    h.u32(sizeof(dtPoly));
    h.u32(sizeof(dtLink));
    // Only what the bake reads: the crowd's size, search extents and snapping are set at load.
    for (float v : {s.agentRadius, s.agentHeight, s.maxClimb, s.maxSlope, s.cellSize,
                    s.cellHeight, s.maxEdgeLength, s.maxSimplificationError, s.minRegionSize,
                    s.mergeRegionSize})
        h.f(v);
    h.u32(static_cast<std::uint32_t>(boxes.size()));
    for (const NavBox& b : boxes) {
        h.v3(b.center);
        h.v3(b.halfExtents);
        for (float v : {b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w}) h.f(v);
    }
    return h.value();
}

std::vector<unsigned char> encodeBaked(std::uint64_t hash, const DataPtr& data) {
    std::vector<unsigned char> out(kHeaderSize + data.size());
    std::memcpy(out.data(), kMagic.data(), kMagic.size());
    put(out.data() + 8, kFormatVersion);
    put(out.data() + 12, std::uint32_t{0});
    put(out.data() + 16, hash);
    put(out.data() + 24, std::uint64_t{data.size()});
    put(out.data() + 32, checksum(data.get(), data.size()));
    if (data.size() > 0) std::memcpy(out.data() + kHeaderSize, data.get(), data.size());
    return out;
}

bool writeBaked(const std::filesystem::path& file, const std::vector<NavBox>& boxes,
                const NavSettings& settings, std::string* reason) {
    const DataPtr data = bakeMeshData(boxes, settings);
    if (!data) {
        *reason = "nothing in the map is walkable";
        return false;
    }
    const auto bytes = encodeBaked(bakeHash(boxes, settings), data);
    // Written aside and renamed over, so an interrupted build never leaves half a file.
    std::filesystem::path temp = file;
    temp += ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            *reason = fmt::format("cannot write {}", temp.string());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        *reason = fmt::format("cannot rename {} to {}: {}", temp.string(), file.string(),
                              ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

DataPtr decodeBaked(const unsigned char* bytes, std::size_t size, std::uint64_t hash,
                    std::string* reason) {
    Header h;
    if (!readHeader(bytes, size, h)) {
        *reason = "not a baked mesh";
        return {};
    }
    if (h.version != kFormatVersion || h.reserved != 0) {
        *reason = fmt::format("format version {}", h.version);
        return {};
    }
    if (h.hash != hash) {
        *reason = "baked from other geometry";
        return {};
    }
    if (h.size > kMaxData || h.size > size - kHeaderSize) {
        *reason = "truncated";
        return {};
    }
    if (h.size < size - kHeaderSize) {
        *reason = "trailing bytes";
        return {};
    }
    const unsigned char* payload = bytes + kHeaderSize;
    if (checksum(payload, h.size) != h.checksum) {
        *reason = "checksum";
        return {};
    }
    // Checked in Detour's own allocation, aligned as Detour will read it.
    DataPtr data = DataPtr::allocate(h.size);
    if (!data) {
        *reason = "out of memory";
        return {};
    }
    std::memcpy(data.get(), payload, h.size);
    if (!soundTile(data.get(), data.size(), reason)) return {};
    return data;
}

DataPtr findBaked(const std::filesystem::path& folder, std::uint64_t hash, std::string* reason) {
    const std::string key = fmt::format("{:016x}", hash);
    *reason = fmt::format("no baked mesh matches this map (geometry {})", key);
    if (folder.empty()) return {};
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::filesystem::path& path = it->path();
        if (path.extension() != kBakedExtension || !it->is_regular_file(ec)) continue;
        std::ifstream in(path, std::ios::binary);
        std::array<unsigned char, kHeaderSize> head{};
        if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) continue;
        Header h;
        if (!readHeader(head.data(), head.size(), h) || h.hash != hash) continue;
        // The map's own file: from here on, anything wrong with it is damage.
        const auto fileSize = std::filesystem::file_size(path, ec);
        std::string why;
        DataPtr data;
        if (ec) {
            why = "unreadable";
        } else if (fileSize > kMaxData + kHeaderSize) {
            why = "too large";
        } else {
            std::vector<unsigned char> bytes(static_cast<std::size_t>(fileSize));
            in.seekg(0);
            if (!in.read(reinterpret_cast<char*>(bytes.data()),
                         static_cast<std::streamsize>(bytes.size())))
                why = "truncated";
            else
                data = decodeBaked(bytes.data(), bytes.size(), hash, &why);
        }
        if (data) return data;
        *reason = fmt::format("baked mesh {} is damaged ({})", path.filename().string(), why);
        ec.clear();
    }
    return {};
}

}  // namespace eng::nav
