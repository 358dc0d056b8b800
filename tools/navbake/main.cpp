// Bakes the mission maps' navigation meshes when the game is built: navbake FOLDER MAP...
// writes FOLDER/MissionMAP.navmesh for each map. The game finds them by the hash of the boxes
// and settings, so the names are for people.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "platform/engine/nav/baked_mesh.h"
#include "scenes/mission_geometry.h"
#include "scenes/tables/mission_maps.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: navbake FOLDER MAP...\n");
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
        const std::string arg = argv[i];
        scenes::MapGeometry geometry;
        try {
            std::size_t used = 0;
            const int map = std::stoi(arg, &used);
            if (used != arg.size()) throw std::invalid_argument(arg);
            geometry = scenes::missionGeometry(scenes::missionMap(map));
        } catch (const std::exception&) {
            std::fprintf(stderr, "navbake: no mission map %s\n", arg.c_str());
            return 2;
        }
        const std::filesystem::path file = folder / ("Mission" + arg + eng::nav::kBakedExtension);
        std::string reason;
        if (!eng::nav::writeBaked(file, geometry.boxes, geometry.settings, &reason)) {
            std::fprintf(stderr, "navbake: %s: %s\n", file.c_str(), reason.c_str());
            return 1;
        }
    }
    return 0;
}
