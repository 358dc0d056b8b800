#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "app/air_sight.h"
#include "app/screen_objects.h"
#include "platform/engine/random.h"
#include "platform/engine/ref.h"

namespace eng {
class Engine;
class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace eng
class JoystickMobile;

namespace runner {

class Session;

// Flies an air-combat mission as a person holding the phone would, knowing only what the
// screen shows (AirSight: the view, the radar, the ground in view; the HUD's labels, bars and
// cross-hair): picks the tilt mode and starts, reads the tutorial card, waits out the
// count-down, then flies with the on-screen stick and the tilt, looks round for what the
// objective wants, lines the cross-hair up, fires the gun and the missiles through their
// buttons, pulls up over high ground, turns back when the out-of-area warning shows, and goes
// on through the result screens. Skill 0 hovers and never fires.
// Drags the mission's stick as a thumb does, `direction` right and up on the screen, each -1..1.
void throwStick(JoystickMobile& stick, glm::vec2 direction);

class AirPilot {
public:
    AirPilot(Session& session, double skill, int missions);

    // Reads the screen and sets this frame's input; call before every frame.
    void think();
    bool finished() const { return finished_; }
    // After the last result, go home to the menu rather than stop there.
    void leaveForMenuAtEnd() { leaveForMenu_ = true; }
    // What the pilot knows of the field, as of its last look.
    const AirSight& sight() const { return sight_; }
    // Takes its thumbs off the stick and the fire buttons.
    void release();

private:
    using Look = AirSight::Look;

    // What it is flying at: a body it has seen, where it saw it last.
    struct Target {
        std::uint64_t body = 0;
        Look look = Look::Unknown;
        glm::vec3 position{0.0f};
        std::int64_t seenAt = 0;
        bool missilesOnly() const { return look == Look::Turret || look == Look::Ship; }
    };

    void newMission();
    void results(std::int64_t frame);
    void fly(eng::GameObject& aircraft, eng::GameObject& camera);
    // The looks the HUD's target counters still ask for, one bit a look.
    unsigned wantedLooks();
    // What was seen is kept in mind a while, where it was last seen: a target out of view can
    // be flown back to, and the hover posts keep out of the guns' reach.
    void remember(std::int64_t frame);
    void forget(std::uint64_t body);
    std::optional<Target> pickTarget(glm::vec3 from, glm::vec3 forward, unsigned wanted) const;
    // Keeps the target in mind while it is out of sight a moment; a fresh look now and then.
    std::optional<Target> currentTarget(glm::vec3 from, glm::vec3 forward, unsigned wanted, std::int64_t frame);
    // The target is gone: shot down, as far as the view or the counters tell.
    void dropTarget();
    // Whether what is kept in mind is still to be reckoned with: seen now (its place updated),
    // or out of sight no longer than forgetAfter and not missing from a place in plain view.
    bool stillThere(Target& kept, std::int64_t frame, std::int64_t forgetAfter);
    std::optional<Target> nearestKept(Look look, glm::vec3 me, float within) const;
    // Nothing to fly at: look round, then on to the next part of the field. Sets the turn.
    glm::vec3 search(glm::vec3 me, glm::vec3 forward, std::int64_t frame, float& tiltX, float& throttle);
    void steer(float tiltX, float tiltY, glm::vec2 stick);
    void holdFire(std::string_view button, bool held);
    bool shown(std::string_view path);
    void tap(std::string_view path);
    std::string textAt(std::string_view path);
    // A gauge read every frame, found on the screen once a mission.
    template <class T>
    const T* gauge(eng::Ref<T>& kept, std::string_view path);
    float groundBelow(glm::vec3 at) const;
    int missilesInFlight();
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
    std::int64_t shownSince_ = -1;  // when the tutorial card now up was first seen
    bool gunHeld_ = false;
    bool missileHeld_ = false;
    float pitchInput_ = 0.0f;  // the tilt's pitch, held between frames as a hand holds it
    float aimTrim_ = 0.0f;     // what the hand has learnt to add to line the shot up
    std::optional<glm::vec3> post_;  // the hover post of the target at postFor_
    glm::vec3 postFor_{0.0f};
    bool atPost_ = false;
    std::int64_t postFrame_ = -1000;
    float drift_ = 0.5f;  // the hover's sideways stick
    std::int64_t nextDrift_ = 0;
    std::int64_t nextLook_ = 0;  // when the view is searched again for a better target
    ScreenObjects screen_;
    struct Gauges {
        eng::Ref<eng::ui::Image> health, crosshair, missileBar;
        eng::Ref<eng::ui::Text> hits, missiles, destroyed, destroyed2;
    } gauges_;
    AirSight sight_;
    eng::Ref<eng::GameObject> aircraft_;
    std::optional<glm::vec3> middle_;  // where the fight lies, as the start faces
    std::optional<Target> target_;
    std::optional<Target> goTo_;       // an area or a pickup on the way to
    std::vector<Target> kept_;         // what has been seen, kept in mind
    std::uint64_t lastTarget_ = 0;  // the body last aimed at, to tell a fresh target
    std::int64_t targetSince_ = 0;
    std::int64_t idleSince_ = -1;     // nothing to fly at since then
    float lookRound_ = 0.0f;          // degrees of the look round still to turn
    std::int64_t lookedRound_ = -1000;
    glm::vec3 lastForward_{0.0f, 0.0f, 1.0f};
    int searchLeg_ = 0;
    float groundHere_ = 0.0f, groundAhead_ = 0.0f;  // cast again every few frames
    std::int64_t groundFrame_ = -1000;
    eng::Random random_;
    float aimNoise_ = 0.0f;
    std::deque<double> fired_;  // when the missiles not yet seen to land were let go
    int hitsShown_ = 0;         // what the hit counter said last
    int missilesShown_ = -1;    // and the missile stock (-1: not read yet)
    float missileFill_ = 1.0f;  // the missile bar last frame: rising while it refills
    int destroyedShown_ = 0;    // what the target counters said last, summed
    unsigned wanted_ = 0;       // and what they still ask for
    bool lookAfterKill_ = false;  // one is down: look round before flying far for the next
    std::int64_t blipSince_ = -1;  // turning to look at a blip since
    std::int64_t blipsAgain_ = 0;  // not minding blips until
    std::int64_t nextRead_ = 0;
};

}  // namespace runner
