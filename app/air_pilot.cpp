#include "app/air_pilot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include <glm/glm.hpp>

#include "aircombat/ZorvButton.h"
#include "app/session.h"
#include "mission/JoystickMobile.h"
#include "platform/engine/anim/camera.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/tap.h"
#include "platform/engine/ui/text.h"
#include "scenes/aircombat/flight_ui.h"
#include "scenes/aircombat/mission_ui.h"

namespace runner {

namespace {

namespace ui = scenes::aircombat::ui;
namespace fui = scenes::aircombat::flight_ui;
using Look = AirSight::Look;

constexpr int kReadFrames = 20;          // a person takes in a screen before pressing on
constexpr float kCruiseHeight = 45.0f;  // over the ground on the way to a target
constexpr float kLowestHeight = 18.0f;  // pull up below this
constexpr float kHighAbove = 100.0f;    // and come down steeply from above this
constexpr float kGunReach = 320.0f;     // the gun is fired from a hover this far out
constexpr float kMissileReach = 85.0f;  // a missile finds what is this close ahead of the nose
constexpr float kSearchAhead = 50.0f;   // the middle of the ball it looks in, ahead of the nose
constexpr float kSearchBall = 42.0f;    // inside the ball's edge, with room for the target to move
constexpr float kViewTilt = 10.0f;      // the chase view's tilt at full pitch, degrees
constexpr float kTurretReach = 270.0f;  // a turret wakes inside this, with a little to spare
constexpr double kMissileFlight = 2.5;  // seconds a missile that has not hit by then has missed
constexpr float kCoverCost = 350.0f;    // metres of detour worth one gun fewer firing back
// Every mission sets the aircraft down at the edge of its field, facing in: the fight lies
// about this far ahead, and the field reaches about this far round it (a mission or two
// teaches a person as much; the out-of-area warning tells the rest).
constexpr float kFieldAhead = 640.0f;
constexpr float kFieldReach = 690.0f;
constexpr float kSearchRing = 420.0f;   // the look-outs round the middle, when it shows nothing
constexpr std::int64_t kLookAgain = 360;   // frames before the same patch is looked round again
constexpr float kLookFirst = 450.0f;      // a target farther than this is worth a look round first
constexpr std::int64_t kBlipLook = 150;   // frames spent turning to look at a radar blip
constexpr std::int64_t kBlipRest = 600;   // and then without minding the blips
// Frames what was seen once is kept in mind: where a gun, a tower, a pickup or an area stands
// for a good while, where a vehicle was for less, as it drives on.
constexpr std::int64_t kMemory = 1800;
constexpr std::int64_t kMoverMemory = 300;
constexpr std::int64_t kForgetInView = 10;  // and where it was in plain view, not there: gone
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

constexpr unsigned bit(Look look) { return 1u << static_cast<unsigned>(look); }
constexpr unsigned kEnemies = bit(Look::Turret) | bit(Look::WatchTower) | bit(Look::Ship) |
                              bit(Look::Tanker) | bit(Look::Boss) | bit(Look::Aircraft);
constexpr unsigned kGuns = bit(Look::Turret) | bit(Look::Boss);
constexpr unsigned kKept = kEnemies | bit(Look::Pickup) | bit(Look::Area);
constexpr unsigned kMovers = bit(Look::Ship) | bit(Look::Tanker) | bit(Look::Boss) | bit(Look::Aircraft);

std::int64_t memoryOf(Look look) { return (bit(look) & kMovers) ? kMoverMemory : kMemory; }

// The looks a target counter's label names.
unsigned looksNamed(const std::string& label) {
    const auto has = [&label](const char* part) { return label.find(part) != std::string::npos; };
    unsigned looks = 0;
    if (has("Enem")) looks |= bit(Look::Turret) | bit(Look::WatchTower) | bit(Look::Ship) | bit(Look::Tanker);
    if (has("Tower")) looks |= bit(Look::WatchTower);
    if (has("Turret")) looks |= bit(Look::Turret);
    if (has("Boss")) looks |= bit(Look::Boss);
    if (has("Ship")) looks |= bit(Look::Ship);
    if (has("Tank")) looks |= bit(Look::Tanker);
    if (has("Area")) looks |= bit(Look::Area);
    return looks;
}

// The number after the last '/' or '+', or the text's own.
int numberIn(const std::string& text) {
    const auto mark = text.find_last_of("/+");
    return std::atoi(text.c_str() + (mark == std::string::npos ? 0 : mark + 1));
}

}  // namespace

AirPilot::AirPilot(Session& session, double skill, int missions)
    : session_(session), engine_(session.engine()), skill_(skill), missions_(missions),
      screen_(session.engine()), sight_(session.engine()), random_(session.options().seed ^ 0xa1u) {}

bool AirPilot::shown(std::string_view path) { return screen_.shown(path); }

void AirPilot::tap(std::string_view path) {
    eng::ui::tap(engine_, path);
    lastTapFrame_ = engine_.time().frameCount();
}

std::string AirPilot::textAt(std::string_view path) {
    const eng::GameObject* o = screen_.at(path);
    const auto* text = o ? o->getComponent<eng::ui::Text>() : nullptr;
    return text ? text->text() : std::string();
}

template <class T>
const T* AirPilot::gauge(eng::Ref<T>& kept, std::string_view path) {
    if (!kept)
        if (eng::GameObject* o = screen_.at(path))
            if (T* found = o->getComponent<T>()) kept = *found;
    return kept.get();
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
    if (joystick) throwStick(*joystick, stick);
}

void throwStick(JoystickMobile& stick, glm::vec2 direction) {
    // Right and up on the screen: the stick reports right as its negative x.
    stick.OnDrag(glm::vec2(stick.m_StartPos) + direction * static_cast<float>(stick.MovementRange));
}

void AirPilot::newMission() {
    sceneLoads_ = engine_.sceneLoads();
    resultSeen_ = false;
    shownSince_ = -1;
    gunHeld_ = missileHeld_ = false;
    pitchInput_ = 0.0f;
    post_.reset();
    postFrame_ = -1000;
    screen_.forget();
    gauges_ = {};
    sight_.forget();
    aircraft_.reset();
    middle_.reset();
    target_.reset();
    goTo_.reset();
    kept_.clear();
    idleSince_ = -1;
    lookRound_ = 0.0f;
    lookedRound_ = -1000;
    searchLeg_ = 0;
    groundFrame_ = -1000;
    fired_.clear();
    hitsShown_ = 0;
    missilesShown_ = -1;
    missileFill_ = 1.0f;
    destroyedShown_ = 0;
    lookAfterKill_ = false;
    blipSince_ = -1;
    blipsAgain_ = 0;
    wanted_ = 0;
    nextRead_ = 0;
}

void AirPilot::think() {
    if (finished_) return;
    if (engine_.activeSceneIndex() < 1) {  // back in the menu: nothing more to fly here
        finished_ = true;
        return;
    }
    if (engine_.sceneLoads() != sceneLoads_) newMission();  // a fresh look at the screen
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
    if (shown(ui::Tutorial)) {
        // Read, then on.
        if (shownSince_ < 0) shownSince_ = frame;
        if (canTap && frame - shownSince_ > kReadFrames) tap(ui::TutorialOk);
        return;
    }
    shownSince_ = -1;
    if (shown(ui::CountDown)) return;  // 3, 2, 1, go
    if (!aircraft_)
        if (eng::GameObject* own = engine_.findWithTag("Player")) aircraft_ = *own;
    eng::GameObject* aircraft = aircraft_.get();
    const eng::Camera* camera = eng::Camera::main(engine_);
    if (!aircraft || !camera || !shown(ui::Hud)) {
        release();
        return;
    }
    if (skill_ <= 0.0) {  // hovers and never fires
        steer(0.0f, tiltForPitch(0.0f), {0.0f, 0.0f});
        return;
    }
    fly(*aircraft, camera->gameObject());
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

unsigned AirPilot::wantedLooks() {
    unsigned wanted = 0;
    const auto counter = [&](std::string_view label, std::string_view destroyed, std::string_view total) {
        if (!shown(label)) return;
        const int of = numberIn(textAt(total));
        if (of > 0 && numberIn(textAt(destroyed)) >= of) return;
        wanted |= looksNamed(textAt(label));
    };
    counter(ui::TargetLabel, ui::TargetDestroyed, ui::TargetTotal);
    counter(ui::SecondTargetLabel, ui::SecondTargetDestroyed, ui::SecondTargetTotal);
    return wanted;
}

void AirPilot::remember(std::int64_t frame) {
    for (const AirSight::Contact& c : sight_.contacts()) {
        if (!c.seen() || !(bit(c.look) & kKept)) continue;
        auto kept = std::find_if(kept_.begin(), kept_.end(), [&c](const Target& k) { return k.body == c.body; });
        if (kept == kept_.end()) kept_.push_back({c.body, c.look, c.position, frame});
        else *kept = {c.body, c.look, c.position, frame};
    }
    // Looked at where it stood and it is not there, or long unseen: out of mind.
    if (frame % 10 != 0) return;
    std::erase_if(kept_, [&](const Target& k) {
        const std::int64_t unseen = frame - k.seenAt;
        return unseen > memoryOf(k.look) || (unseen > 45 && sight_.missingFrom(k.body, k.position));
    });
}

void AirPilot::forget(std::uint64_t body) {
    std::erase_if(kept_, [body](const Target& k) { return k.body == body; });
}

std::optional<AirPilot::Target> AirPilot::pickTarget(glm::vec3 from, glm::vec3 forward, unsigned wanted) const {
    // Of what it has seen, the one the objective wants and the nose is nearest to.
    std::optional<Target> best;
    float bestCost = std::numeric_limits<float>::max();
    const auto consider = [&](const Target& t) {
        const float distance = glm::length(flat(t.position - from));
        const float turn = std::abs(yawBetween(forward, t.position - from));
        // A target under other guns' cover waits until they are taken out.
        int covering = 0;
        for (const Target& gun : kept_)
            if ((bit(gun.look) & kGuns) && gun.body != t.body &&
                glm::length(flat(gun.position - t.position)) < kTurretReach)
                ++covering;
        // Staying on the target already chosen, unless another is much better.
        const float cost = distance + turn * 4.0f + static_cast<float>(covering) * kCoverCost -
                           (target_ && target_->body == t.body ? 150.0f : 0.0f);
        if (cost >= bestCost) return;
        bestCost = cost;
        best = t;
    };
    // What is in view now and what was seen before and is still in mind.
    for (const Target& k : kept_)
        if (bit(k.look) & wanted & kEnemies) consider(k);
    if (target_ && (bit(target_->look) & wanted)) consider(*target_);
    return best;
}

void AirPilot::dropTarget() {
    forget(target_->body);  // gone, and its gun with it
    target_.reset();
}

bool AirPilot::stillThere(Target& kept, std::int64_t frame, std::int64_t forgetAfter) {
    if (const AirSight::Contact* c = sight_.seenBody(kept.body)) {
        kept.position = c->position;
        kept.seenAt = frame;
        return true;
    }
    const std::int64_t unseen = frame - kept.seenAt;
    // Looking where it was, in the open, and it is not there: gone.
    if (unseen > kForgetInView && unseen % 5 == 0 && sight_.missingFrom(kept.body, kept.position)) return false;
    return unseen <= forgetAfter;
}

// A person settles on a target and looks again now and then, not every frame.
std::optional<AirPilot::Target> AirPilot::currentTarget(glm::vec3 from, glm::vec3 forward, unsigned wanted,
                                                        std::int64_t frame) {
    if (target_ && !stillThere(*target_, frame, memoryOf(target_->look))) dropTarget();
    if (target_ && !(bit(target_->look) & wanted)) target_.reset();
    if (target_ && frame < nextLook_) return target_;
    nextLook_ = frame + 10;
    target_ = pickTarget(from, forward, wanted);
    return target_;
}

std::optional<AirPilot::Target> AirPilot::nearestKept(Look look, glm::vec3 me, float within) const {
    std::optional<Target> best;
    float nearest = within;
    for (const Target& k : kept_) {
        if (k.look != look) continue;
        const float d = glm::length(k.position - me);
        if (d < nearest) {
            nearest = d;
            best = k;
        }
    }
    return best;
}

glm::vec3 AirPilot::search(glm::vec3 me, glm::vec3 forward, std::int64_t frame, float& tiltX, float& throttle) {
    const glm::vec3 middle = middle_.value_or(me);
    if (lookRound_ > 0.0f) {
        lookRound_ -= std::abs(yawBetween(lastForward_, forward));
        if (lookRound_ <= 0.0f) lookedRound_ = frame;
        tiltX = 0.8f;
        throttle = 0.15f;
        return me + forward * 100.0f;
    }
    // Something close on the radar that the view does not show: a turn to look at it, for a
    // while; what stays hidden (under the aircraft, behind a ridge) is let be.
    if (frame >= blipsAgain_) {
        for (const AirSight::Contact& c : sight_.contacts()) {
            if (c.seen()) continue;
            if (blipSince_ < 0) blipSince_ = frame;
            if (frame - blipSince_ > kBlipLook) {
                blipSince_ = -1;
                blipsAgain_ = frame + kBlipRest;
                break;
            }
            return c.position;
        }
    }
    // Idle a moment and not looked round here of late: look round once.
    if (frame - idleSince_ > 15 && frame - lookedRound_ > kLookAgain) {
        lookRound_ = 360.0f;
        tiltX = 0.8f;
        throttle = 0.15f;
        return me + forward * 100.0f;
    }
    // Then the middle of the field, and the look-outs round it in turn.
    const auto leg = [&](int k) -> glm::vec3 {
        if (k == 0) return {middle.x, me.y, middle.z};
        const float a = glm::radians(60.0f * static_cast<float>(k - 1));
        const glm::vec3 in = middle_ ? glm::normalize(flat(middle - me) + glm::vec3(0.0f, 0.0f, 1e-4f))
                                     : glm::vec3(0.0f, 0.0f, 1.0f);
        const glm::vec3 dir{in.x * std::cos(a) - in.z * std::sin(a), 0.0f, in.x * std::sin(a) + in.z * std::cos(a)};
        return glm::vec3(middle.x, me.y, middle.z) + dir * kSearchRing;
    };
    glm::vec3 goal = leg(searchLeg_);
    if (glm::length(flat(goal - me)) < 120.0f) {
        searchLeg_ = searchLeg_ % 6 + 1;
        lookedRound_ = -1000;  // a new patch: look round it
        goal = leg(searchLeg_);
    }
    return goal;
}

std::optional<glm::vec3> AirPilot::standOff(glm::vec3 target, glm::vec3 me) {
    const std::int64_t frame = engine_.time().frameCount();
    if (post_ && frame - postFrame_ < 45 && glm::length(flat(postFor_ - target)) < 30.0f) return post_;
    postFrame_ = frame;
    postFor_ = target;
    const glm::vec3 middle = middle_.value_or(target);
    glm::vec3 away = flat(me - target);
    away = glm::length(away) > 1.0f ? glm::normalize(away) : glm::vec3(0.0f, 0.0f, -1.0f);
    const float range = kGunReach * 0.92f;
    const float above = range * std::tan(glm::radians(kViewTilt * 0.6f));
    std::optional<glm::vec3> fallback;
    const auto covered = [&](glm::vec3 p) {
        for (const Target& gun : kept_)
            if ((bit(gun.look) & kGuns) && glm::length(flat(gun.position - target)) > 5.0f &&
                glm::length(flat(gun.position - p)) < kTurretReach)
                return true;
        return false;
    };
    // Already about that far out, in the clear: here will do. A target driving closer would
    // otherwise send the post behind the aircraft, round and round.
    const float out = glm::length(flat(me - target));
    if (out > range * 0.6f && out < range * 1.1f && !covered(me) && groundBelow(me) + 22.0f <= target.y + above) {
        post_ = glm::vec3(me.x, target.y + above, me.z);
        return post_;
    }
    for (const float turn : {0.0f, 40.0f, -40.0f, 80.0f, -80.0f, 120.0f, -120.0f, 180.0f}) {
        const float a = glm::radians(turn);
        const glm::vec3 dir{away.x * std::cos(a) - away.z * std::sin(a), 0.0f,
                            away.x * std::sin(a) + away.z * std::cos(a)};
        glm::vec3 p = target + dir * range;
        p.y = target.y + above;
        // Inside the field, with room to drift.
        if (glm::length(flat(p - middle)) > kFieldReach - 60.0f) continue;
        const float ground = groundBelow(p);
        if (!fallback) fallback = glm::vec3(p.x, std::max(p.y, ground + 25.0f), p.z);
        // Out of every gun's reach but the target's own, as far as the view has shown them.
        if (covered(p)) continue;
        if (ground + 22.0f <= p.y) {
            post_ = p;
            return post_;
        }
    }
    post_ = fallback;
    return post_;
}

// The stock leaves about one miss a target on the hardest missions: no more than two are let
// go before they are seen to hit (the hit counter steps up) or have flown long enough to miss.
int AirPilot::missilesInFlight() {
    const auto* counter = gauge(gauges_.hits, fui::HitCount);
    const std::string words = counter ? counter->text() : std::string();
    const int shown = words.find('+') != std::string::npos ? numberIn(words) : 0;
    int landed = shown >= hitsShown_ ? shown - hitsShown_ : shown;
    hitsShown_ = shown;
    while (landed-- > 0 && !fired_.empty()) fired_.pop_front();
    const double now = engine_.time().time();
    while (!fired_.empty() && now - fired_.front() > kMissileFlight) fired_.pop_front();
    return static_cast<int>(fired_.size());
}

// The ground or the sea under a point, as the view shows it.
float AirPilot::groundBelow(glm::vec3 at) const { return sight_.groundBelow(at).value_or(-1000.0f); }

void AirPilot::fly(eng::GameObject& aircraft, eng::GameObject& camera) {
    const glm::vec3 me = aircraft.transform().position();
    const glm::vec3 forward = aircraft.transform().forward();
    const std::int64_t frame = engine_.time().frameCount();
    if (!middle_) middle_ = me + glm::normalize(flat(forward) + glm::vec3(0.0f, 0.0f, 1e-4f)) * kFieldAhead;
    sight_.look(camera, aircraft);
    remember(frame);
    // The counters are read now and then, as a person glances at them.
    if (frame >= nextRead_) {
        nextRead_ = frame + 10;
        wanted_ = wantedLooks();
    }
    const unsigned wanted = wanted_;
    // A counter stepping up while the target is out of sight: that was it going.
    const auto count = [this](eng::Ref<eng::ui::Text>& kept, std::string_view path) {
        const eng::ui::Text* text = gauge(kept, path);
        return text && text->gameObject().activeInHierarchy() ? numberIn(text->text()) : 0;
    };
    const int destroyed =
        count(gauges_.destroyed, ui::TargetDestroyed) + count(gauges_.destroyed2, ui::SecondTargetDestroyed);
    if (destroyed > destroyedShown_) {
        lookAfterKill_ = true;
        if (target_ && !sight_.seenBody(target_->body)) dropTarget();
        // Or the area flown through: counted, it shows no more.
        if (goTo_ && goTo_->look == Look::Area && !sight_.seenBody(goTo_->body)) {
            forget(goTo_->body);
            goTo_.reset();
        }
    }
    destroyedShown_ = destroyed;
    const bool outOfArea = shown(ui::OutOfArea);
    float tiltOverride = 0.0f;
    float searchThrottle = 1.0f;
    bool searching = false;

    // Where to go: back into the mission area when warned, else a health pickup when hurt,
    // else the chosen target or area, else wherever the field has not been looked over yet.
    glm::vec3 goal{middle_->x, me.y, middle_->z};
    std::optional<Target> target;
    const eng::ui::Image* healthBar = gauge(gauges_.health, ui::HealthMain);
    const bool hurt = healthBar && healthBar->fillAmount() < 0.55f;
    // The pickup notice: the one flown to was taken.
    if (goTo_ && goTo_->look == Look::Pickup && shown(ui::HealthPickup)) forget(goTo_->body);
    if (goTo_ && (!stillThere(*goTo_, frame, memoryOf(goTo_->look)) ||
                  (goTo_->look == Look::Pickup ? !hurt : !(bit(Look::Area) & wanted))))
        goTo_.reset();
    if (goTo_ && std::none_of(kept_.begin(), kept_.end(), [this](const Target& k) { return k.body == goTo_->body; }))
        goTo_.reset();  // out of mind
    if (!goTo_ && hurt) goTo_ = nearestKept(Look::Pickup, me, 700.0f);
    if (!goTo_ && (bit(Look::Area) & wanted)) goTo_ = nearestKept(Look::Area, me, 5000.0f);
    const bool pickup = goTo_ && goTo_->look == Look::Pickup && !outOfArea;
    if (!outOfArea) {
        if (goTo_) {
            goal = goTo_->position;
        } else if ((target = currentTarget(me, forward, wanted, frame))) {
            goal = target->position;
            // One down and the next a long way off: a look round first, for one nearer.
            if (lookAfterKill_ && glm::length(flat(goal - me)) > kLookFirst &&
                (lookRound_ > 0.0f || frame - lookedRound_ > kLookAgain)) {
                if (lookRound_ <= 0.0f) lookRound_ = 360.0f;
                target.reset();
                searching = true;
            } else {
                lookAfterKill_ = false;
            }
        } else {
            searching = true;
        }
    }
    if (searching) {
        if (idleSince_ < 0) idleSince_ = frame;
        goal = search(me, forward, frame, tiltOverride, searchThrottle);
    } else {
        idleSince_ = -1;
        lookRound_ = 0.0f;
    }
    lastForward_ = forward;
    // A fresh target: a less steady hand aims a little off.
    if (target && target->body != lastTarget_) {
        lastTarget_ = target->body;
        targetSince_ = frame;
        aimNoise_ = static_cast<float>((1.0 - skill_) * random_.range(-4.0f, 4.0f));
    }
    if (!target) lastTarget_ = 0;

    // A gun target is shot from a hover post out of its neighbours' reach, where the view
    // can come down onto it and the ground below is clear; the way there comes first.
    std::optional<glm::vec3> post;
    if (target && !target->missilesOnly()) post = standOff(target->position, me);
    // Once there, the hover's drift, or creeping in closer, does not send it round to come back.
    const bool atPost = post && (glm::length(flat(*post - me)) < (atPost_ ? 90.0f : 45.0f) ||
                                 (atPost_ && glm::length(flat(goal - me)) < glm::length(flat(goal - *post)) &&
                                  glm::length(flat(goal - me)) > kGunReach * 0.6f));
    atPost_ = atPost;
    const glm::vec3 to = (post && !atPost ? *post : goal) - me;
    const float distance = post ? glm::length(flat(goal - me)) : glm::length(flat(to));
    const float yawError = yawBetween(forward, to);
    float tiltX = std::clamp((yawError + aimNoise_) / 25.0f, -1.0f, 1.0f);
    if (std::abs(tiltX) < 0.06f) tiltX = 0.0f;

    // Far out: flat out, level at cruise height. In reach: hover and shoot. The gun's
    // cross-hair follows the camera, which tilts with the pitch, so the gun is aimed from a
    // stand-off hover; a missile looks for its target just ahead of the nose, so the armoured
    // are taken from close by with the nose on them.
    if (frame - groundFrame_ >= 6) {
        groundFrame_ = frame;
        groundHere_ = groundBelow(me);
        groundAhead_ = groundBelow(me + flat(forward) * 60.0f);
    }
    const float ground = std::max(groundAhead_, groundHere_);
    const float height = me.y - ground;
    float throttle = std::abs(yawError) > 45.0f ? 0.4f : 1.0f;  // slower makes a tighter turn
    // Well above the fight, down to it nose first: the chase view then looks down on what
    // stands below the way in, as it would not from on high.
    float wantPitch =
        std::clamp((kCruiseHeight - height) / 50.0f, height > kHighAbove ? -0.65f : -0.5f, 0.6f);
    bool aiming = false;
    if (searching && tiltOverride != 0.0f) {
        tiltX = tiltOverride;
        throttle = searchThrottle;
    }
    if (target) {
        // Far enough out that the view can come down onto it: a target deep in a valley is
        // shot from further off, as far as a round flies before it is spent.
        const float reach = target->missilesOnly() ? kMissileReach : kGunReach;
        if (post && !atPost) {
            // On the way to the post: its height, over the ground.
            const float left = glm::length(flat(*post - me));
            throttle = left > 200.0f ? throttle : left > 90.0f ? 0.6f : 0.3f;
            wantPitch = std::clamp((post->y - me.y) / 30.0f, -0.6f, 0.6f);
        } else if (post || distance < reach) {
            aiming = true;
            glm::vec3 from = camera.transform().position();
            glm::vec3 look = camera.transform().forward();
            float settles = kViewTilt;  // degrees the view tilts at full pitch
            if (target->missilesOnly()) {
                from = me;
                look = forward;
                settles = 30.0f;
            }
            const float wantedAngle = elevation(target->position - from);
            // Too steep to bring the view down onto it: creep on nose down, which lowers the
            // angle, or, low already, back away; close in, back off; else hold the hover.
            bool levelOff = false;
            if (wantedAngle < -settles * 0.85f) {
                // Low over high ground already: level out and fly on, where the ground falls
                // away towards the target and the aircraft can come down.
                levelOff = height <= 26.0f;
                throttle = levelOff ? 0.4f : 0.3f;
            } else if (target->missilesOnly()) {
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
            const float error = wantedAngle - elevation(look);
            // Straight to where the view settles for that angle, then a slow trim of what is left.
            aimTrim_ = std::clamp(aimTrim_ + error * 0.0015f, -0.3f, 0.3f);
            wantPitch = levelOff ? 0.0f : wantedAngle / settles + aimTrim_;
        } else {
            throttle = distance < reach + 150.0f ? 0.5f : throttle;
            // The armoured are come at from above: a turret on a ridge stands higher than the
            // ground on the way.
            if (target->missilesOnly() && distance < reach + 250.0f)
                wantPitch = std::max(wantPitch, std::clamp((target->position.y + 40.0f - me.y) / 30.0f, -0.6f, 0.8f));
        }
    }
    if (pickup) {
        const float left = glm::length(flat(goTo_->position - me));
        throttle = left > 150.0f ? throttle : std::max(0.3f, left / 150.0f);
        wantPitch = std::clamp((goTo_->position.y + (left < 80.0f ? 1.0f : 25.0f) - me.y) / 25.0f, -0.8f, 0.8f);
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
    // missiles for the armoured. The cross-hair turns red over an enemy.
    bool onSight = false;
    if (const eng::ui::Image* crosshair = gauge(gauges_.crosshair, ui::Crosshair))
        onSight = crosshair->color().r > 0.5f;
    const bool steady = frame - targetSince_ > static_cast<std::int64_t>(10 + (1.0 - skill_) * 40);
    const bool shoot = onSight && target && steady;
    const bool gun = shoot && !target->missilesOnly();
    // A missile looks for its target in a ball just ahead of the nose once its fuse has run:
    // let go when the target sits well inside it.
    const bool inBall = target && glm::length(target->position - (me + forward * kSearchAhead)) < kSearchBall;
    const int inFlight = missilesInFlight();  // read every frame: the counter blanks 1.5 s after a hit
    // The stock is the bar's count; a bar filling up again lets nothing go.
    const eng::ui::Text* stockLabel = gauge(gauges_.missiles, ui::MissileCount);
    const std::string stockText = stockLabel ? stockLabel->text() : std::string();
    const int stock = stockText.empty() ? 0 : numberIn(stockText);
    const eng::ui::Image* missileBar = gauge(gauges_.missileBar, ui::MissileBar);
    const float bar = missileBar ? missileBar->fillAmount() : 1.0f;
    const bool refilling = bar <= 0.0f || bar > missileFill_ + 1e-6f;
    missileFill_ = bar;
    // At what is in sight, or a gun that stands where it was seen: where it was a moment ago is
    // not where a ship is now.
    const bool inSight = target && (target->seenAt == frame || target->look == Look::Turret);
    const bool missile =
        inSight && steady && target->missilesOnly() && inBall && stock > 0 && !refilling && inFlight < 2;
    holdFire(fui::FireButton, gun);
    // A missile a press: pressed, then let go the next frame.
    const bool press = missile && !missileHeld_;
    holdFire(fui::MissileButton, press);
    // Counted off the stock shown: a press inside the reload lets nothing go.
    if (!stockText.empty()) {
        if (missilesShown_ >= 0 && missilesShown_ - stock <= 2)
            for (int k = stock; k < missilesShown_; ++k) fired_.push_back(engine_.time().time());
        missilesShown_ = stock;
    }
}

}  // namespace runner
