#include "app/air_pilot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include <glm/glm.hpp>

#include "aircombat/ZorvButton.h"
#include "aircombat/flight/PlayerControl.h"
#include "aircombat/health/HealthController.h"
#include "aircombat/hud/Zorv_InGameUiController.h"
#include "aircombat/mission/GameController.h"
#include "app/session.h"
#include "mission/JoystickMobile.h"
#include "platform/engine/anim/camera.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/physics.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/tap.h"
#include "platform/engine/ui/text.h"
#include "scenes/aircombat/flight_ui.h"
#include "scenes/aircombat/mission_ui.h"
#include "scenes/maps/air_map_file.h"

namespace runner {

namespace {

namespace ui = scenes::aircombat::ui;
namespace fui = scenes::aircombat::flight_ui;

constexpr int kReadFrames = 20;          // a person takes in a screen before pressing on
constexpr float kCruiseHeight = 45.0f;  // over the ground on the way to a target
constexpr float kLowestHeight = 18.0f;  // pull up below this
constexpr float kGunReach = 320.0f;     // the gun is fired from a hover this far out
constexpr float kMissileReach = 85.0f;  // a missile finds what is this close ahead of the nose
constexpr float kSearchAhead = 50.0f;   // the middle of the ball it looks in, ahead of the nose
constexpr float kSearchBall = 42.0f;    // inside the ball's edge, with room for the target to move
constexpr float kViewTilt = 10.0f;      // the chase view's tilt at full pitch, degrees
constexpr float kTurretReach = 270.0f;  // a turret wakes inside this, with a little to spare
constexpr double kMissileFlight = 2.5;  // seconds a missile that has not hit by then has missed
constexpr float kCoverCost = 350.0f;    // metres of detour worth one gun fewer firing back
// The tilt of mode 70: pitch input v is held at this forward-back acceleration.
float tiltForPitch(float v) { return -0.75f + 0.15f * std::clamp(v, -1.0f, 1.0f); }

glm::vec3 flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

// Degrees to turn `from` into `to` about the up axis, positive counter-clockwise from above.
float yawBetween(glm::vec3 from, glm::vec3 to) {
    from = flat(from);
    to = flat(to);
    if (glm::length(from) < 1e-4f || glm::length(to) < 1e-4f) return 0.0f;
    return glm::degrees(std::atan2(glm::cross(from, to).y, glm::dot(from, to)));
}

float elevation(glm::vec3 v) {
    return glm::degrees(std::atan2(v.y, std::max(1e-3f, glm::length(flat(v)))));
}

bool startsWith(const std::string& s, std::string_view prefix) { return s.starts_with(prefix); }

}  // namespace

AirPilot::AirPilot(Session& session, double skill, int missions)
    : session_(session), engine_(session.engine()), skill_(skill), missions_(missions),
      screen_(session.engine()), random_(session.options().seed ^ 0xa1u) {}

bool AirPilot::shown(std::string_view path) { return screen_.shown(path); }

void AirPilot::tap(std::string_view path) {
    eng::ui::tap(engine_, path);
    lastTapFrame_ = engine_.time().frameCount();
}

void AirPilot::holdFire(std::string_view path, bool held) {
    bool& state = path == fui::FireButton ? gunHeld_ : missileHeld_;
    if (state == held) return;
    eng::GameObject* o = screen_.at(path);
    auto* button = o ? o->getComponent<ZorvButton>() : nullptr;
    if (!button) return;
    state = held;
    if (held) button->pointerDown();
    else button->pointerUp();
}

void AirPilot::release() {
    holdFire(fui::FireButton, false);
    holdFire(fui::MissileButton, false);
    if (eng::GameObject* o = screen_.at(fui::Stick))
        if (auto* stick = o->getComponent<JoystickMobile>()) stick->OnPointerUp();
}

void AirPilot::steer(float tiltX, float tiltY, glm::vec2 stick) {
    engine_.service<eng::Device>().setAcceleration({tiltX, tiltY, 0.0f});
    eng::GameObject* o = screen_.at(fui::Stick);
    auto* joystick = o ? o->getComponent<JoystickMobile>() : nullptr;
    if (!joystick) return;
    const float range = static_cast<float>(joystick->MovementRange);
    // Right and up on the screen: the stick reports right as its negative x.
    joystick->OnDrag(glm::vec2(joystick->m_StartPos) + stick * range);
}

void AirPilot::think() {
    if (finished_) return;
    if (engine_.activeSceneIndex() < 1) {  // back in the menu: nothing more to fly here
        finished_ = true;
        return;
    }
    if (engine_.sceneLoads() != sceneLoads_) {  // a new mission: a fresh look at the screen
        sceneLoads_ = engine_.sceneLoads();
        resultSeen_ = false;
        gunHeld_ = missileHeld_ = false;
        pitchInput_ = 0.0f;
        target_.reset();
        screen_.forget();
        fired_.clear();
        hitsShown_ = 0;
        missilesShown_ = -1;
    }
    if (!engine_.focused()) return;
    const std::int64_t frame = engine_.time().frameCount();
    const bool canTap = frame - lastTapFrame_ > kReadFrames;

    if (shown(ui::ScoreCard) || shown(ui::GameOver) || shown(ui::MissionComplete)) {
        release();
        results(frame);
        return;
    }
    if (shown(ui::Pause)) {
        if (canTap) tap(ui::ResumeButton);
        return;
    }
    if (shown(fui::Mode70)) {
        // Held upright, as most people hold a phone to play.
        if (!canTap) return;
        if (frame % 2 == 0) tap(fui::Mode70);
        else tap(fui::Start);
        return;
    }
    const GameController* rules = GameController::Static.get();
    eng::GameObject* aircraft = rules ? rules->playerObj.get() : nullptr;
    PlayerControl* control = rules ? rules->PlayerScript.get() : nullptr;
    if (!aircraft || !control || control->currenPlayerState != playerStates::alive || !shown(ui::Hud)) {
        release();
        return;
    }
    if (skill_ <= 0.0) {  // hovers and never fires
        steer(0.0f, tiltForPitch(0.0f), {0.0f, 0.0f});
        return;
    }
    fly(*aircraft);
}

void AirPilot::results(std::int64_t frame) {
    if (shown(ui::MissionComplete) && !shown(ui::ScoreCard)) {
        if (frame - lastTapFrame_ > kReadFrames) tap(ui::TapToContinue);
        return;
    }
    const bool won = shown(ui::ScoreCard);
    // The score card counts its numbers up before its buttons show.
    if (won && !shown(ui::CardButtons)) return;
    if (!resultSeen_) {
        resultSeen_ = true;
        resultFrame_ = frame;
        ++results_;
    }
    if (frame - resultFrame_ < kReadFrames || frame - lastTapFrame_ <= kReadFrames) return;
    const int mission = engine_.activeSceneIndex();
    if (results_ >= missions_) {
        if (leaveForMenu_) tap(won ? ui::CardHome : ui::GameOverHome);
        else finished_ = true;
        return;
    }
    // On to the next mission after a win (the last one has none: home), again after a loss.
    if (won) tap(mission < 15 ? ui::CardNext : ui::CardHome);
    else tap(ui::GameOverRetry);
}

bool AirPilot::wanted(const eng::GameObject& unit) const {
    const GameController* rules = GameController::Static.get();
    if (!rules) return true;
    const std::string& n = unit.name();
    const bool turret = startsWith(n, "Turret"), tower = startsWith(n, "WatchTower"),
               ship = startsWith(n, "Ship"), tanker = startsWith(n, "Tanker"),
               boss = startsWith(n, "Boss");
    switch (rules->PresentMission) {
        case Missions::Destroy_6_Enemies: return turret || tower || ship || tanker;
        case Missions::Destroy_6_Towers: return tower;
        case Missions::Destroy_6_Turrets:
        case Missions::Destroy_8_Turrets: return turret;
        case Missions::Destroy_2_Boss: return boss;
        case Missions::Destroy_2_Ships: return ship;
        case Missions::Detect_2_Areas: return false;
        case Missions::Destroy_6_Tanker:
        case Missions::Destroy_10_Tanker: return tanker;
        case Missions::Destroy_3_Tankers_And_Destroy_3_Turrets:
            return (tanker && rules->DestroyedTankerCount < 3) || (turret && rules->DestroyedTurretCount < 3);
        case Missions::Destroy_3_Tankers_And_Destroy_4_Ships:
            return (tanker && rules->DestroyedTankerCount < 3) || (ship && rules->DestroyedShipCount < 4);
        case Missions::Destroy_5_Turrets_And_Destroy_5_Ships:
            return (turret && rules->DestroyedTurretCount < 5) || (ship && rules->DestroyedShipCount < 5);
        case Missions::Destroy_5_Ships_And_Destroy_3_Boss:
            return (ship && rules->DestroyedShipCount < 5) || (boss && rules->DestroyedBossCount < 3);
        case Missions::Destroy_10_Tanker_And_Destroy_4_Boss:
            return (tanker && rules->DestroyedTankerCount < 10) || (boss && rules->DestroyedBossCount < 4);
        case Missions::Destroy_10_Turrets_And_Destroy_5_Boss:
            return (turret && rules->DestroyedTurretCount < 10) || (boss && rules->DestroyedBossCount < 5);
        case Missions::Ended: return false;
    }
    return false;
}

bool AirPilot::shoots(const eng::GameObject& unit) {
    const auto* health = unit.getComponent<HealthController>();
    return health && health->health > 0.0f && (startsWith(unit.name(), "Turret") || startsWith(unit.name(), "Boss"));
}

// A unit as the pilot aims at it: the middle of what is seen of it, not its foot on the
// ground; bullets do nothing to turrets and ships.
AirPilot::Target AirPilot::targetOf(eng::GameObject& unit) {
    const auto* shape = unit.getComponent<eng::Collider>();
    const std::string& n = unit.name();
    return Target{&unit, shape ? shape->bounds().center() : unit.transform().position(),
                  startsWith(n, "Turret") || startsWith(n, "Ship")};
}

std::optional<AirPilot::Target> AirPilot::pickTarget(glm::vec3 from, glm::vec3 forward) {
    // The radar shows every enemy unit; the one the objective wants and the nose is nearest to.
    std::optional<Target> best;
    float bestCost = std::numeric_limits<float>::max();
    const std::vector<eng::GameObject*> enemies = engine_.findAllWithTag("Enemy");
    // The guns on the radar: a target under other guns' cover waits until they are taken out.
    std::vector<std::pair<std::uint64_t, glm::vec3>> guns;
    for (eng::GameObject* o : enemies)
        if (o->activeInHierarchy() && shoots(*o)) guns.emplace_back(o->id(), o->transform().position());
    const auto consider = [&](eng::GameObject& o) {
        const auto* health = o.getComponent<HealthController>();
        if (!health || health->health <= 0.0f) return;
        const Target t = targetOf(o);
        const float distance = glm::length(flat(t.position - from));
        const float turn = std::abs(yawBetween(forward, t.position - from));
        int covering = 0;
        for (const auto& [id, gun] : guns)
            if (id != o.id() && glm::length(flat(gun - t.position)) < kTurretReach) ++covering;
        // Staying on the target already chosen, unless another is much better.
        const float cost = distance + turn * 4.0f + static_cast<float>(covering) * kCoverCost -
                           (o.id() == (target_ ? target_->id() : 0) ? 150.0f : 0.0f);
        if (cost >= bestCost) return;
        bestCost = cost;
        best = t;
    };
    for (eng::GameObject* o : enemies)
        if (o->activeInHierarchy() && wanted(*o)) consider(*o);
    if (!best) {  // nothing the objective counts in sight: anything that shoots back
        for (eng::GameObject* o : enemies)
            if (o->activeInHierarchy()) consider(*o);
    }
    return best;
}

std::optional<glm::vec3> AirPilot::standOff(glm::vec3 target, glm::vec3 me) {
    const std::int64_t frame = engine_.time().frameCount();
    if (post_ && frame - postFrame_ < 45 && glm::length(flat(postFor_ - target)) < 30.0f) return post_;
    postFrame_ = frame;
    postFor_ = target;
    shooters_.clear();
    for (eng::GameObject* o : engine_.findAllWithTag("Enemy"))
        if (o->activeInHierarchy() && shoots(*o)) shooters_.push_back(o->transform().position());
    const scenes::AirMapFile& map = scenes::airMissionMap(engine_.activeSceneIndex());
    glm::vec3 away = flat(me - target);
    away = glm::length(away) > 1.0f ? glm::normalize(away) : glm::vec3(0.0f, 0.0f, -1.0f);
    const float range = kGunReach * 0.92f;
    const float above = range * std::tan(glm::radians(kViewTilt * 0.6f));
    std::optional<glm::vec3> fallback;
    for (const float turn : {0.0f, 40.0f, -40.0f, 80.0f, -80.0f, 120.0f, -120.0f, 180.0f}) {
        const float a = glm::radians(turn);
        const glm::vec3 dir{away.x * std::cos(a) - away.z * std::sin(a), 0.0f,
                            away.x * std::sin(a) + away.z * std::cos(a)};
        glm::vec3 p = target + dir * range;
        p.y = target.y + above;
        const glm::vec3 margin{60.0f, 0.0f, 60.0f};
        if (!map.boundIn.contains(glm::vec3(p.x, map.boundIn.center().y, p.z) + margin) ||
            !map.boundIn.contains(glm::vec3(p.x, map.boundIn.center().y, p.z) - margin))
            continue;
        const float ground = groundBelow(p);
        if (!fallback) fallback = glm::vec3(p.x, std::max(p.y, ground + 25.0f), p.z);
        // Out of every gun's reach but the target's own, as far as the radar shows them.
        bool covered = false;
        for (const glm::vec3& gun : shooters_)
            if (glm::length(flat(gun - target)) > 5.0f && glm::length(flat(gun - p)) < kTurretReach) covered = true;
        if (covered) continue;
        if (ground + 22.0f <= p.y) {
            post_ = p;
            return post_;
        }
    }
    post_ = fallback;
    return post_;
}

// A person settles on a target and looks again now and then, not every frame.
std::optional<AirPilot::Target> AirPilot::currentTarget(glm::vec3 from, glm::vec3 forward, std::int64_t frame) {
    eng::GameObject* kept = target_.get();
    const auto* health = kept ? kept->getComponent<HealthController>() : nullptr;
    if (kept && health && health->health > 0.0f && kept->activeInHierarchy() && frame < nextLook_)
        return targetOf(*kept);
    nextLook_ = frame + 10;
    return pickTarget(from, forward);
}

std::optional<glm::vec3> AirPilot::nearestPickup(glm::vec3 me) const {
    std::optional<glm::vec3> best;
    float nearest = 700.0f;
    for (eng::GameObject* root : engine_.roots()) {
        const auto visit = [&](eng::GameObject& o) {
            if (!o.activeInHierarchy() || o.name().find("HealthPickUp") == std::string::npos) return;
            const float d = glm::length(o.transform().position() - me);
            if (d < nearest) {
                nearest = d;
                best = o.transform().position();
            }
        };
        visit(*root);
    }
    return best;
}

// The stock leaves about one miss a target on the hardest missions: no more than two are let
// go before they are seen to hit (the hit counter steps up) or have flown long enough to miss.
int AirPilot::missilesInFlight() {
    int shown = 0;
    if (const eng::GameObject* o = screen_.at(fui::HitCount))
        if (const auto* text = o->getComponent<eng::ui::Text>()) {
            const std::string& words = text->text();
            if (const auto plus = words.rfind('+'); plus != std::string::npos)
                shown = std::atoi(words.c_str() + plus + 1);
        }
    int landed = shown >= hitsShown_ ? shown - hitsShown_ : shown;
    hitsShown_ = shown;
    while (landed-- > 0 && !fired_.empty()) fired_.pop_front();
    const double now = engine_.time().time();
    while (!fired_.empty() && now - fired_.front() > kMissileFlight) fired_.pop_front();
    return static_cast<int>(fired_.size());
}

// The ground or the sea under a point, as the mission's map lays them out: what the pilot
// sees below, read off the map rather than cast for every frame.
float AirPilot::groundBelow(glm::vec3 at) const {
    const scenes::AirMapFile& map = scenes::airMissionMap(engine_.activeSceneIndex());
    float top = map.terrain.covers(at.x, at.z) ? map.terrain.heightAt(at.x, at.z) : -1000.0f;
    if (map.water && map.water->covers(at.x, at.z)) top = std::max(top, map.water->level);
    return top;
}

void AirPilot::fly(eng::GameObject& aircraft) {
    const glm::vec3 me = aircraft.transform().position();
    const glm::vec3 forward = aircraft.transform().forward();
    const std::int64_t frame = engine_.time().frameCount();

    // Where to go: back into the mission area when warned, else the chosen target, else
    // the unexplored middle of the area, where the objective's areas and units lie.
    glm::vec3 goal{0.0f, me.y, 0.0f};
    std::optional<Target> target;
    // Hurt: a health pickup in sight is worth the detour, down to where it lies.
    const auto* ownHealth = aircraft.getComponent<HealthController>();
    std::optional<glm::vec3> pickup;
    if (ownHealth && ownHealth->health < 0.55f) pickup = nearestPickup(me);
    if (pickup && !shown(ui::OutOfArea)) {
        goal = *pickup;
    } else if (!shown(ui::OutOfArea)) {
        if (GameController::Static && GameController::Static->PresentMission == Missions::Detect_2_Areas) {
            float nearest = std::numeric_limits<float>::max();
            for (const auto& area : scenes::airMissionMap(engine_.activeSceneIndex()).areas) {
                eng::GameObject* o = engine_.find(area.name);
                if (!o || !o->activeInHierarchy()) continue;
                const float d = glm::length(flat(area.box.center() - me));
                if (d < nearest) {
                    nearest = d;
                    goal = area.box.center();
                }
            }
        } else if ((target = currentTarget(me, forward, frame))) {
            goal = target->position;
            if (!target_ || target_->id() != target->object->id()) {
                target_ = *target->object;
                targetSince_ = frame;
                // A fresh target: a less steady hand aims a little off.
                aimNoise_ = static_cast<float>((1.0 - skill_) * random_.range(-4.0f, 4.0f));
            }
        }
    }
    // A gun target is shot from a hover post out of its neighbours' reach, where the view
    // can come down onto it and the ground below is clear; the way there comes first.
    std::optional<glm::vec3> post;
    if (target && !target->missilesOnly) post = standOff(target->position, me);
    const bool atPost = post && glm::length(flat(*post - me)) < 45.0f;
    const glm::vec3 to = (post && !atPost ? *post : goal) - me;
    const float distance = post ? glm::length(flat(goal - me)) : glm::length(flat(to));
    const float yawError = yawBetween(forward, to);
    float tiltX = std::clamp((yawError + aimNoise_) / 25.0f, -1.0f, 1.0f);
    if (std::abs(tiltX) < 0.06f) tiltX = 0.0f;

    // Far out: flat out, level at cruise height. In reach: hover and shoot. The gun's
    // cross-hair follows the camera, which tilts with the pitch, so the gun is aimed from a
    // stand-off hover; a missile looks for its target just ahead of the nose, so the armoured
    // are taken from close by with the nose on them.
    const float ground = std::max(groundBelow(me + flat(forward) * 60.0f), groundBelow(me));
    const float height = me.y - ground;
    if (!camera_ || !camera_->gameObject().activeInHierarchy()) {
        eng::Camera* main = eng::Camera::main(engine_);
        camera_ = main ? eng::Ref<eng::Camera>(*main) : eng::Ref<eng::Camera>();
    }
    const eng::Camera* camera = camera_.get();
    float throttle = std::abs(yawError) > 45.0f ? 0.4f : 1.0f;  // slower makes a tighter turn
    float wantPitch = std::clamp((kCruiseHeight - height) / 50.0f, -0.5f, 0.6f);
    bool aiming = false;
    if (target && camera) {
        // Far enough out that the view can come down onto it: a target deep in a valley is
        // shot from further off, as far as a round flies before it is spent.
        const float reach = target->missilesOnly ? kMissileReach : kGunReach;
        if (post && !atPost) {
            // On the way to the post: its height, over the ground.
            const float left = glm::length(flat(*post - me));
            throttle = left > 200.0f ? throttle : left > 90.0f ? 0.6f : 0.3f;
            wantPitch = std::clamp((post->y - me.y) / 30.0f, -0.6f, 0.6f);
        } else if (post || distance < reach) {
            aiming = true;
            glm::vec3 from = camera->gameObject().transform().position();
            glm::vec3 look = camera->gameObject().transform().forward();
            float settles = kViewTilt;  // degrees the view tilts at full pitch
            if (target->missilesOnly) {
                from = me;
                look = forward;
                settles = 30.0f;
            }
            const float wanted = elevation(target->position - from);
            // Too steep to bring the view down onto it: creep on nose down, which lowers the
            // angle, or, low already, back away; close in, back off; else hold the hover.
            bool levelOff = false;
            if (wanted < -settles * 0.85f) {
                // Low over high ground already: level out and fly on, where the ground falls
                // away towards the target and the aircraft can come down.
                levelOff = height <= 26.0f;
                throttle = levelOff ? 0.4f : 0.3f;
            } else if (target->missilesOnly) {
                // Where the missile's ball lies: over it, back off; short of it, creep in.
                throttle = distance < kSearchAhead * 0.8f ? -0.3f : distance > kSearchAhead * 1.3f ? 0.3f : 0.0f;
            } else if (!post && distance < reach * 0.85f) {
                throttle = -0.3f;
            } else {
                throttle = 0.0f;
            }
            // The last degrees by what the cross-hair sees: the view turns after the nose.
            const float seen = yawBetween(look, target->position - from);
            if (std::abs(seen) < 12.0f) {
                tiltX = std::abs(seen) < 0.25f ? 0.0f
                                               : std::copysign(std::max(0.06f, std::abs(seen) / 25.0f), seen);
                tiltX = std::clamp(tiltX + aimNoise_ / 100.0f, -1.0f, 1.0f);
            }
            const float error = wanted - elevation(look);
            // Straight to where the view settles for that angle, then a slow trim of what is left.
            aimTrim_ = std::clamp(aimTrim_ + error * 0.0015f, -0.3f, 0.3f);
            wantPitch = levelOff ? 0.0f : wanted / settles + aimTrim_;
        } else {
            throttle = distance < reach + 150.0f ? 0.5f : throttle;
            // The armoured are come at from above: a turret on a ridge stands higher than the
            // ground on the way.
            if (target->missilesOnly && distance < reach + 250.0f)
                wantPitch = std::max(wantPitch, std::clamp((target->position.y + 40.0f - me.y) / 30.0f, -0.6f, 0.8f));
        }
    }
    if (pickup && !shown(ui::OutOfArea)) {
        const float left = glm::length(flat(*pickup - me));
        throttle = left > 150.0f ? throttle : std::max(0.3f, left / 150.0f);
        wantPitch = std::clamp((pickup->y + (left < 80.0f ? 1.0f : 25.0f) - me.y) / 25.0f, -0.8f, 0.8f);
        aiming = false;
    } else if (height < kLowestHeight) {
        wantPitch = std::max(wantPitch, aiming ? wantPitch : 0.8f);
        if (aiming) throttle = -0.4f;  // nose down, backing off climbs away from the ground
    }
    pitchInput_ = std::clamp(wantPitch, -1.0f, 1.0f);
    // Rounds come at where the aircraft was: a hover never holds still, drifting to one side
    // and then the other at a pace of its own.
    if (frame >= nextDrift_) {
        const float pick = random_.range(0.35f, 0.7f);
        drift_ = drift_ > 0.0f ? -pick : pick;
        nextDrift_ = frame + random_.range(40, 100);
    }
    const float weave = aiming ? drift_ : 0.0f;
    steer(tiltX, tiltForPitch(pitchInput_), {weave, throttle});
    // Fire when the cross-hair says an enemy is under it: the gun for what bullets hurt,
    // missiles for the armoured.
    const auto* hud = Zorv_InGameUiController::Static.get();
    bool onSight = false;
    if (hud && hud->TargetImage) onSight = hud->TargetImage->color().r > 0.5f;
    const bool steady = frame - targetSince_ > static_cast<std::int64_t>(10 + (1.0 - skill_) * 40);
    const bool shoot = onSight && target && steady;
    const bool gun = shoot && !target->missilesOnly;
    // A missile looks for its target in a ball just ahead of the nose once its fuse has run:
    // let go when the target sits well inside it.
    const bool inBall = target && glm::length(target->position - (me + forward * kSearchAhead)) < kSearchBall;
    const int inFlight = missilesInFlight();  // read every frame: the counter blanks 1.5 s after a hit
    const bool missile = target && steady && target->missilesOnly && inBall && hud && hud->NumberOfMissiles > 0 &&
                         !Zorv_InGameUiController::isMissileLoaded && inFlight < 2;
    holdFire(fui::FireButton, gun);
    // A missile a press: pressed, then let go the next frame.
    const bool press = missile && !missileHeld_;
    holdFire(fui::MissileButton, press);
    // Counted off the HUD's stock: a press inside the reload lets nothing go.
    if (hud) {
        if (missilesShown_ >= 0 && missilesShown_ - hud->NumberOfMissiles <= 2)
            for (int k = hud->NumberOfMissiles; k < missilesShown_; ++k) fired_.push_back(engine_.time().time());
        missilesShown_ = hud->NumberOfMissiles;
    }
}

}  // namespace runner
