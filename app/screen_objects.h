#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/ref.h"

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace runner {

// The on-screen objects a player looks at every frame, found by path once and kept: a path
// search walks the scene, and the players read a dozen paths a frame. A path not in the scene
// is sought again only now and then. Paths are the screens' constants and must outlive this.
class ScreenObjects {
public:
    explicit ScreenObjects(eng::Engine& engine) : engine_(engine) {}

    eng::GameObject* at(std::string_view path);
    // The object at the path when it is on screen (active in the hierarchy), else null.
    eng::GameObject* shownAt(std::string_view path);
    bool shown(std::string_view path) { return shownAt(path) != nullptr; }
    // A new scene: every path is sought afresh.
    void forget() { seen_.clear(); }

private:
    struct Seen {
        std::string_view path;
        eng::Ref<eng::GameObject> object;
        std::int64_t lookedAt = 0;
    };
    eng::Engine& engine_;
    std::vector<Seen> seen_;
};

}  // namespace runner
