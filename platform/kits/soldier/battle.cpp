#include "platform/kits/soldier/battle.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace kit {

namespace {
// Soldiers think a few times a second; a shot is kept long enough for each to hear it.
constexpr float kNoiseLife = 1.0f;
}  // namespace

void Battle::shotFired(glm::vec3 position, Team team, eng::Ref<eng::GameObject> source) {
    const float now = engine_.time().time();
    std::erase_if(noises_, [now](const Noise& n) { return now - n.time > kNoiseLife; });
    // A burst from one shooter is one noise, moved to where it is now.
    for (Noise& n : noises_)
        if (n.team == team && n.source == source) {
            n.position = position;
            n.time = now;
            return;
        }
    noises_.push_back({position, team, std::move(source), now});
}

void Battle::join(SoldierAI& soldier) {
    if (std::find(soldiers_.begin(), soldiers_.end(), &soldier) == soldiers_.end())
        soldiers_.push_back(&soldier);
}

void Battle::leave(SoldierAI& soldier) { std::erase(soldiers_, &soldier); }

void Battle::sceneUnloading() {
    noises_.clear();
    soldiers_.clear();
}

}  // namespace kit
