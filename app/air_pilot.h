#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "app/screen_objects.h"
#include "platform/engine/random.h"
#include "platform/engine/ref.h"

namespace eng {
class Engine;
class GameObject;
}  // namespace eng
class PlayerControl;
namespace eng {
class Camera;
}

namespace runner {

class Session;

// Flies an air-combat mission as a person holding the phone would: picks the tilt mode and
// starts, then flies with the on-screen stick and the tilt, turns to the targets the radar and
// the view show, lines the cross-hair up, fires the gun and the missiles through their buttons,
// pulls up over high ground, turns back when the out-of-area warning shows, and goes on through
// the result screens. Skill 0 hovers and never fires.
class AirPilot {
public:
    AirPilot(Session& session, double skill, int missions);

    // Reads the screen and sets this frame's input; call before every frame.
    void think();
    bool finished() const { return finished_; }
    // After the last result, go home to the menu rather than stop there.
    void leaveForMenuAtEnd() { leaveForMenu_ = true; }

private:
    struct Target {
        eng::GameObject* object = nullptr;
        glm::vec3 position{0.0f};
        bool missilesOnly = false;  // bullets do nothing to it
    };

    void results(std::int64_t frame);
    void fly(eng::GameObject& aircraft);
    static Target targetOf(eng::GameObject& unit);
    // A live turret or boss: what fires back.
    static bool shoots(const eng::GameObject& unit);
    std::optional<Target> pickTarget(glm::vec3 from, glm::vec3 forward);
    std::optional<Target> currentTarget(glm::vec3 from, glm::vec3 forward, std::int64_t frame);
    bool wanted(const eng::GameObject& unit) const;
    void steer(float tiltX, float tiltY, glm::vec2 stick);
    void holdFire(std::string_view button, bool held);
    void release();
    bool shown(std::string_view path);
    void tap(std::string_view path);
    float groundBelow(glm::vec3 at) const;
    int missilesInFlight();
    // The nearest health pickup on the field, if one is near enough to fetch.
    std::optional<glm::vec3> nearestPickup(glm::vec3 me) const;
    // Where to hover to shoot at a gun target from: none when there is nowhere.
    std::optional<glm::vec3> standOff(glm::vec3 target, glm::vec3 me);

    Session& session_;
    eng::Engine& engine_;
    double skill_;
    int missions_;
    int results_ = 0;
    bool finished_ = false;
    bool leaveForMenu_ = false;
    bool resultSeen_ = false;
    std::int64_t resultFrame_ = 0;
    std::int64_t lastTapFrame_ = -1000;
    std::int64_t sceneLoads_ = -1;
    bool gunHeld_ = false;
    bool missileHeld_ = false;
    float pitchInput_ = 0.0f;  // the tilt's pitch, held between frames as a hand holds it
    float aimTrim_ = 0.0f;     // what the hand has learnt to add to line the shot up
    std::optional<glm::vec3> post_;  // the hover post of the target at postFor_
    glm::vec3 postFor_{0.0f};
    std::int64_t postFrame_ = -1000;
    std::vector<glm::vec3> shooters_;  // the guns the post keeps away from
    float drift_ = 0.5f;               // the hover's sideways stick
    std::int64_t nextDrift_ = 0;
    std::int64_t nextLook_ = 0;  // when the radar is read again for a better target
    ScreenObjects screen_;
    eng::Ref<eng::Camera> camera_;
    eng::Ref<eng::GameObject> target_;
    std::int64_t targetSince_ = 0;
    eng::Random random_;
    float aimNoise_ = 0.0f;
    std::deque<double> fired_;  // when the missiles not yet seen to land were let go
    int hitsShown_ = 0;         // what the hit counter said last
    int missilesShown_ = -1;    // and the missile stock (-1: not read yet)
};

}  // namespace runner
