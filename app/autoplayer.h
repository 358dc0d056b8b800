#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "app/screen_objects.h"
#include "app/sight.h"
#include "platform/engine/nav/nav_types.h"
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
    // After the last result, go back to the menu rather than stop there.
    void leaveForMenuAtEnd() { leaveForMenu_ = true; }
    // Lets go of the stick, the look and the fire button.
    void release();
    // The object at that path is on screen (active).
    static bool shown(const eng::Engine& engine, std::string_view path);

private:
    void fight(eng::GameObject& player);
    void changeGun(eng::GameObject& player);
    void heal(std::int64_t frame);
    float health();
    std::optional<glm::vec3> hitFrom(const eng::GameObject& player);
    bool coverFrom(glm::vec3 me, glm::vec3 threat);
    void walkTo(glm::vec3 me, glm::vec3 goal, glm::vec3 eye);
    void lookToward(eng::GameObject& player, glm::vec3 eye, glm::vec3 at);
    glm::vec3 roamGoal(glm::vec3 me);
    bool crosshairOnSoldier(const eng::GameObject& camera);
    eng::GameObject* pickupInView(glm::vec3 eye, std::int64_t frame);
    // The thumbs on the on-screen pieces: false when the piece is not on screen.
    template <class T>
    T* piece(std::string_view path);
    bool drag(glm::vec2 throwBy);
    bool swipe(glm::vec2 travel);
    bool hold(std::string_view path);
    void aimAt(eng::GameObject& player, glm::vec3 target, bool& aligned);
    bool panelOpen(std::string_view path) { return shownAt(path) != nullptr; }
    eng::GameObject* shownAt(std::string_view path);
    void tap(std::string_view path);
    // What the screen shows at that path, or under that tag: looked up once a scene and
    // again only when what was found is gone (or no longer carries the tag).
    eng::GameObject* at(std::string_view path);
    eng::GameObject* tagged(eng::Ref<eng::GameObject>& kept, std::string_view tag);


    Session& session_;
    eng::Engine& engine_;
    double skill_;
    int sessions_;
    int results_ = 0;
    bool finished_ = false;
    bool leaveForMenu_ = false;
    bool kitVideoAsked_ = false;  // this health-kit offer's video was asked for
    bool resultSeen_ = false;
    std::int64_t lastTapFrame_ = -1000;
    std::int64_t lastKitFrame_ = -1000;
    double lastReviveAsk_ = -1e9;  // real seconds of the last tap on the revive's video
    glm::vec3 lastPosition_{0.0f};
    int stuckFrames_ = 0;
    int strafeFrames_ = 0;
    float strafeSide_ = 1.0f;
    float aimNoiseYaw_ = 0.0f;
    float aimNoisePitch_ = 0.0f;
    int seenFrames_ = 0;
    int restFrames_ = 0;
    std::int64_t sceneLoads_ = -1;
    std::int64_t resultFrame_ = -1;
    eng::Ref<eng::GameObject> player_;
    eng::Ref<eng::GameObject> camera_;
    eng::Ref<eng::GameObject> pickup_;
    Sight sight_;
    ScreenObjects screen_;
    glm::vec3 lastSeenAt_{0.0f};
    std::int64_t lastSeenFrame_ = -100000;
    std::optional<glm::vec3> cover_;
    std::optional<glm::vec3> roam_;
    std::int64_t roamFrame_ = 0;
    eng::NavPath path_;
    glm::vec3 pathGoal_{0.0f};
    std::int64_t pathFrame_ = -1000;
    std::int64_t pickupUntil_ = 0;
    eng::KeptComponent<kit::FPSLook> look_;
    eng::KeptComponent<kit::PlayerWeapons> weapons_;
    eng::Random rng_;
};

}  // namespace runner
