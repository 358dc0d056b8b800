#include "app/screen_objects.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace runner {

namespace {
constexpr std::int64_t kLookAgainFrames = 60;  // a second before a missing object is sought again
}

eng::GameObject* ScreenObjects::at(std::string_view path) {
    const std::int64_t frame = engine_.time().frameCount();
    for (Seen& s : seen_)
        if (s.path == path) {
            if (eng::GameObject* o = s.object.get()) return o;
            // Not in this scene (a match's panels in a mission): looked for again only now and then.
            if (frame - s.lookedAt < kLookAgainFrames) return nullptr;
            s.object = engine_.find(path, true);
            s.lookedAt = frame;
            return s.object.get();
        }
    seen_.push_back({path, engine_.find(path, true), frame});
    return seen_.back().object.get();
}

eng::GameObject* ScreenObjects::shownAt(std::string_view path) {
    eng::GameObject* o = at(path);
    return o && o->activeInHierarchy() ? o : nullptr;
}

}  // namespace runner
