// Bakes the maps' navigation meshes when the game is built: navbake FOLDER MAPFILE... writes
// FOLDER/NAME.navmesh for each map file. The game finds them by the hash of the boxes and
// settings, so the names are for people.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/engine/nav/baked_mesh.h"
#include "scenes/maps/map_file.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: navbake FOLDER MAPFILE...\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "navbake: cannot create %s: %s\n", folder.c_str(),
                     ec.message().c_str());
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        const std::filesystem::path source = argv[i];
        scenes::MapFile map;
        try {
            map = scenes::loadMap(source);
        } catch (const scenes::MapError& e) {
            std::fprintf(stderr, "navbake: %s\n", e.what());
            return 1;
        }
        const std::filesystem::path file =
            folder / (source.stem().string() + eng::nav::kBakedExtension);
        const auto start = std::chrono::steady_clock::now();
        std::string reason;
        if (!eng::nav::writeBaked(file, map.boxes, map.navigation, &reason)) {
            std::fprintf(stderr, "navbake: %s: %s\n", file.c_str(), reason.c_str());
            return 1;
        }
        const double ms = std::chrono::duration<double, std::milli>(
                              std::chrono::steady_clock::now() - start).count();
        std::printf("navbake: %s: %zu boxes, %.0f ms\n", map.name.c_str(), map.boxes.size(), ms);
    }
    return 0;
}
