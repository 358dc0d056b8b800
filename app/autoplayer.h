#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/random.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

namespace eng {
class Engine;
class GameObject;
}  // namespace eng
namespace kit {
class FPSLook;
class PlayerWeapons;
}

namespace runner {

class Session;

// Plays a mission as a person would: looks at the screen (the HUD markers, its own health bar,
// the panels), aims and walks through the touch controls, fires, uses health kits, answers the
// revive offer and presses on through the result panels. Skill 0 stands and never fires.
class AutoPlayer {
public:
    AutoPlayer(Session& session, double skill, int sessions);

    // Reads the screen and sets this frame's input; call before every frame.
    void think();
    // Every level or match asked for has a result, or the game left the gameplay scenes.
    bool finished() const { return finished_; }
    // Lets go of the stick, the look and the fire button.
    void release();
    // The object at that path is on screen (active).
    static bool shown(const eng::Engine& engine, std::string_view path);

private:
    void fight(eng::GameObject& player);
    void aimAt(eng::GameObject& player, glm::vec3 target, bool& aligned);
    bool panelOpen(std::string_view path) { return shownAt(path) != nullptr; }
    eng::GameObject* shownAt(std::string_view path);
    void tap(std::string_view path);
    // What the screen shows at that path, or under that tag: looked up once a scene and
    // again only when what was found is gone (or no longer carries the tag).
    eng::GameObject* at(std::string_view path);
    eng::GameObject* tagged(eng::Ref<eng::GameObject>& kept, std::string_view tag);

    // A soldier the radar shows: where to aim, and how far.
    struct Blip {
        glm::vec3 chest;
        float distance;
    };

    Session& session_;
    eng::Engine& engine_;
    double skill_;
    int sessions_;
    int results_ = 0;
    bool finished_ = false;
    bool resultSeen_ = false;
    std::int64_t lastTapFrame_ = -1000;
    std::int64_t lastKitFrame_ = -1000;
    glm::vec3 lastPosition_{0.0f};
    int stuckFrames_ = 0;
    int strafeFrames_ = 0;
    float strafeSide_ = 1.0f;
    float aimNoiseYaw_ = 0.0f;
    float aimNoisePitch_ = 0.0f;
    int seenFrames_ = 0;
    std::int64_t sceneLoads_ = -1;
    std::int64_t resultFrame_ = -1;
    std::vector<std::pair<std::string_view, eng::Ref<eng::GameObject>>> seen_;
    std::vector<Blip> blips_;  // kept to spare an allocation a frame
    eng::Ref<eng::GameObject> player_;
    eng::Ref<eng::GameObject> camera_;
    eng::KeptComponent<kit::FPSLook> look_;
    eng::KeptComponent<kit::PlayerWeapons> weapons_;
    eng::Random rng_;
};

}  // namespace runner
