#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/nav/mesh_builder.h"
#include "platform/engine/nav/nav_types.h"

// Meshes baked when the game is built, one file a map, found by the hash of what they were
// baked from. Inside the navigation module only, and for the bake tool.
namespace eng::nav {

inline constexpr const char* kBakedExtension = ".navmesh";

// Every input the bake reads: the boxes in order, the settings that shape the mesh, and the
// versions of our file and of Detour's data. Equal inputs give equal hashes on every run.
std::uint64_t bakeHash(const std::vector<NavBox>& boxes, const NavSettings& settings);

// The file's bytes for a mesh baked from inputs with that hash.
std::vector<unsigned char> encodeBaked(std::uint64_t hash, const DataPtr& data);
// Bakes and writes the file whole or not at all; false with the reason when it cannot.
bool writeBaked(const std::filesystem::path& file, const std::vector<NavBox>& boxes,
                const NavSettings& settings, std::string* reason);

// The Detour data in a file's bytes when they hold a sound mesh baked from inputs with that
// hash; otherwise empty, with the reason ("truncated", "checksum", ...).
DataPtr decodeBaked(const unsigned char* bytes, std::size_t size, std::uint64_t hash,
                    std::string* reason);

// Looks through the folder for the file baked from inputs with that hash and loads it. Null
// with the reason to log when there is none or every match is damaged.
DataPtr findBaked(const std::filesystem::path& folder, std::uint64_t hash, std::string* reason);

}  // namespace eng::nav
