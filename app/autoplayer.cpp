#include "app/autoplayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/session.h"
#include "deathmatch/TDMManager.h"
#include "mission/InGameUIManager.h"
#include "platform/engine/engine.h"
#include "platform/engine/nav/navigation.h"
#include "platform/engine/physics/physics.h"
#include "platform/engine/text.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/tap.h"
#include "platform/engine/ui/text.h"
#include "mission/PickupTrigger.h"
#include "mission/SpawnManager.h"
#include "platform/kits/fps/fps_look.h"
#include "platform/kits/fps/player_weapons.h"
#include "platform/kits/fps/weapon_behavior.h"
#include "platform/kits/hud/hud_marker.h"
#include "platform/kits/hud/hud_radar.h"
#include "platform/kits/soldier/cover_points.h"
#include "platform/kits/soldier/soldier_health.h"
#include "platform/kits/soldier/soldier_template.h"
#include "platform/kits/touch/touch_pieces.h"
#include "scenes/match_ui.h"
#include "scenes/mission_ui.h"

namespace runner {

namespace {

constexpr float kEngageRange = 22.0f;     // closer than this it stops walking and shoots
constexpr int kReadFrames = 45;           // a person takes in a panel before pressing on
constexpr float kLowHealth = 45.0f;
constexpr double kVideoRetrySeconds = 3.0;  // a video that did not come is asked for again
constexpr int kKitOfferFrames = 30 * 60;    // with no kit left, a video for one at most this often
constexpr float kMeleeRange = 2.5f;       // close enough to take out the knife
constexpr float kPickupSight = 30.0f;     // pickups farther off are not noticed
constexpr float kViewHalfAngle = 50.0f;   // degrees either side of the view's heading
// The thumb learned its swipe on the first-run sensitivity; a higher one overshoots.
constexpr float kHandSensitivity = 1.5f;
constexpr float kSwipeGain = 0.25f;       // of the error left, each frame
constexpr float kLongestSwipe = 3.0f;     // a frame's travel at full skill
constexpr int kRestFrames = 20;           // resting on target before checking the crosshair
constexpr std::int64_t kMemoryFrames = 8 * 60;  // where a soldier was seen is worth a look this long
constexpr float kCoverReach = 15.0f;      // cover farther off than this is not run for
// Walls and crates: what shields, neither the player nor a soldier.
constexpr std::uint32_t kSolidMask = ~((1u << kit::kPlayerLayer) | (1u << kit::kSoldierLayer));

float wrapDegrees(float a) {
    while (a > 180.0f) a -= 360.0f;
    while (a < -180.0f) a += 360.0f;
    return a;
}

}  // namespace

AutoPlayer::AutoPlayer(Session& session, double skill, int sessions)
    : session_(session), engine_(session.engine()), skill_(skill), sessions_(sessions),
      sight_(session.engine()), screen_(session.engine()), rng_(session.options().seed * 7919u + 17u) {}

bool AutoPlayer::shown(const eng::Engine& engine, std::string_view path) {
    const eng::GameObject* o = engine.find(path, true);
    return o && o->activeInHierarchy();
}

eng::GameObject* AutoPlayer::at(std::string_view path) { return screen_.at(path); }

eng::GameObject* AutoPlayer::tagged(eng::Ref<eng::GameObject>& kept, std::string_view tag) {
    if (eng::GameObject* o = kept.get(); o && o->tag() == tag && o->activeInHierarchy()) return o;
    kept = engine_.findWithTag(tag);
    return kept.get();
}

eng::GameObject* AutoPlayer::shownAt(std::string_view path) { return screen_.shownAt(path); }
void AutoPlayer::tap(std::string_view path) {
    eng::ui::tap(engine_, path);
    lastTapFrame_ = engine_.time().frameCount();
}

void AutoPlayer::release() {
    auto& in = engine_.input();
    for (const char* axis : {"Mouse X", "Mouse Y", "Joystick Move X", "Joystick Move Y"})
        in.setAxis(axis, 0.0f);
    in.setButton("Fire", false);
}

template <class T>
T* AutoPlayer::piece(std::string_view path) {
    eng::GameObject* o = shownAt(path);
    return o ? o->getComponent<T>() : nullptr;
}

bool AutoPlayer::drag(glm::vec2 throwBy) {
    auto* stick = piece<kit::TouchStick>(scenes::ui::MoveStick);
    return stick && stick->drag(throwBy);
}

bool AutoPlayer::swipe(glm::vec2 travel) {
    auto* area = piece<kit::TouchArea>(scenes::ui::LookArea);
    return area && area->swipe(travel);
}

bool AutoPlayer::hold(std::string_view path) {
    auto* button = piece<kit::TouchButton>(path);
    return button && button->hold(true);
}

void AutoPlayer::think() {
    release();
    if (finished_) return;
    if (engine_.activeSceneIndex() < 2) {  // back in the menu: nothing more to play here
        finished_ = true;
        return;
    }
    if (engine_.sceneLoads() != sceneLoads_) {  // a new level: a fresh look at the screen
        sceneLoads_ = engine_.sceneLoads();
        resultSeen_ = false;
        resultFrame_ = -1;
        screen_.forget();
        player_.reset();
        camera_.reset();
        pickup_.reset();
    }
    // A full-screen ad is up: nothing to press until it closes.
    if (!engine_.focused()) return;
    const std::int64_t frame = engine_.time().frameCount();
    const bool canTap = frame - lastTapFrame_ > kReadFrames;
    namespace ui = scenes::ui;

    // A match's results: read, then on to the next match or done.
    for (const int results : {TDMManager::VictoryResults, TDMManager::DefeatResults}) {
        const std::string_view path = ui::MatchPanels[static_cast<std::size_t>(results)];
        if (!panelOpen(path)) continue;
        if (!resultSeen_) {
            resultSeen_ = true;
            resultFrame_ = frame;
            ++results_;
        }
        if (frame - resultFrame_ < kReadFrames || !canTap) return;
        if (results_ >= sessions_) {
            if (leaveForMenu_)
                tap(std::string(path) + "/" + std::string(ui::MatchContinue));
            else
                finished_ = true;
            return;
        }
        // A rematch plays the next match here (a random or timed pick on another map); continue
        // would go back to the menu.
        tap(std::string(path) + "/" + std::string(ui::MatchRematch));
        return;
    }
    if (panelOpen(ui::Panels[InGameUIManager::LevelCompletePanel]) ||
        panelOpen(ui::Panels[InGameUIManager::LevelFailedPanel])) {
        const bool victory = panelOpen(ui::Panels[InGameUIManager::LevelCompletePanel]);
        if (!resultSeen_) {
            resultSeen_ = true;
            resultFrame_ = frame;
            ++results_;
        }
        if (frame - resultFrame_ < kReadFrames || !canTap) return;
        if (results_ >= sessions_) {
            if (leaveForMenu_)
                tap(victory ? ui::WinToMenu : ui::FailToMenu);
            else
                finished_ = true;
            return;
        }
        // The last level has no next one: back to the menu.
        tap(victory ? (shownAt(ui::NextLevel) ? ui::NextLevel : ui::WinToMenu) : ui::Retry);
        return;
    }
    if (panelOpen(ui::Panels[InGameUIManager::GiftProgressPanel])) {
        if (canTap && shownAt(ui::GiftClaim)) tap(ui::GiftClaim);
        return;
    }
    if (panelOpen(ui::Panels[InGameUIManager::RatePanel])) {
        if (canTap) tap(ui::RateLater);
        return;
    }
    if (panelOpen(ui::Panels[InGameUIManager::PausePanel])) {
        if (canTap) tap(ui::ResumeButton);
        return;
    }
    if (panelOpen(ui::Panels[InGameUIManager::RevivePanel])) {
        // A person who plays at all watches the revive's video, and asks again when none came;
        // one who stands lets the offer run out.
        const std::string& revive = session_.options().revive;
        if (!canTap) return;
        if (revive == "never") {
            tap(ui::ReviveDecline);
        } else if (revive == "always" || skill_ >= 0.5) {
            const double now = engine_.time().exactRealtime();
            if (now - lastReviveAsk_ >= kVideoRetrySeconds) {
                lastReviveAsk_ = now;
                tap(ui::ReviveAccept);
            }
        }
        return;
    }
    if (panelOpen(ui::Panels[InGameUIManager::HealthKitOfferPanel])) {
        // A person watches for the kit once; when no video comes, the offer is closed.
        if (!canTap || !engine_.focused()) return;
        if (!kitVideoAsked_) {
            kitVideoAsked_ = true;
            tap(ui::KitOfferAccept);
        } else {
            tap(ui::KitOfferClose);
        }
        return;
    }
    kitVideoAsked_ = false;
    if (!panelOpen(ui::Panels[InGameUIManager::ControlsPanel]) ||
        engine_.time().timeScale() <= 0.0f)
        return;
    if (skill_ <= 0.0) return;  // stands and never fires

    if (eng::GameObject* player = tagged(player_, "Player")) fight(*player);
}

void AutoPlayer::aimAt(eng::GameObject& player, glm::vec3 target, bool& aligned) {
    auto* look = look_.of(player);
    eng::GameObject* camera = tagged(camera_, "MainCamera");
    if (!look || !camera) return;
    const glm::vec3 eye = camera->transform().position();
    const glm::vec3 to = target - eye;
    const float flat = std::sqrt(to.x * to.x + to.z * to.z);
    const float wantYaw = glm::degrees(std::atan2(to.x, to.z)) + aimNoiseYaw_;
    const float wantPitch = glm::degrees(std::atan2(to.y, flat)) + aimNoisePitch_;
    const float yawError = wrapDegrees(wantYaw - look->yaw());
    const float pitchError = wantPitch - look->pitch();
    const float tolerance = glm::degrees(std::atan2(0.15f, std::max(flat, 1.0f))) + 0.5f;
    aligned = std::abs(yawError) < tolerance && std::abs(pitchError) < tolerance;
    // On target the thumb rests, which is when aim assist may take the view; a crosshair that
    // stays off the body is put right.
    restFrames_ = aligned ? restFrames_ + 1 : 0;
    if (aligned && (restFrames_ < kRestFrames || crosshairOnSoldier(*camera))) return;
    // A less able thumb swipes shorter.
    const float reach = static_cast<float>(0.4 + 0.6 * skill_) * kLongestSwipe;
    const auto travel = [reach](float error) {
        return std::clamp(kSwipeGain * error / kHandSensitivity, -reach, reach);
    };
    swipe({travel(yawError), travel(pitchError)});
}

void AutoPlayer::fight(eng::GameObject& player) {
    const std::int64_t frame = engine_.time().frameCount();
    const glm::vec3 me = player.transform().position();
    namespace ui = scenes::ui;

    changeGun(player);
    heal(frame);

    eng::GameObject* camera = tagged(camera_, "MainCamera");
    if (!camera) return;
    const glm::vec3 eye = camera->transform().position();
    sight_.look(*camera);
    const Sight::Contact* seen = sight_.nearestSeen();
    const Sight::Contact* blip = sight_.nearestBlip();
    seenFrames_ = seen ? seenFrames_ + 1 : 0;
    if (seen) {
        lastSeenAt_ = seen->chest;
        lastSeenFrame_ = frame;
    }

    // Aim wobbles a little, less for a better player.
    if (frame % 30 == 0) {
        const float wobble = static_cast<float>(3.0 * (1.0 - skill_)) + 0.3f;
        aimNoiseYaw_ = rng_.range(-wobble, wobble);
        aimNoisePitch_ = rng_.range(-wobble, wobble) * 0.5f;
    }

    const auto* weapons = weapons_.of(player);
    const kit::WeaponBehavior* held = weapons ? weapons->heldWeapon() : nullptr;
    const bool melee = held && held->melee;
    const bool able = skill_ >= 0.5;  // takes cover and strafes

    if (seen) {
        const float distance = seen->distance;
        bool aligned = false;
        aimAt(player, seen->chest, aligned);
        // Up close the knife, and back to the gun once nobody is.
        if (frame - lastTapFrame_ > 30) {
            if (!melee && distance < kMeleeRange && shownAt(ui::KnifeButton)) tap(ui::KnifeButton);
            else if (melee && distance > 2.0f * kMeleeRange) tap(ui::WeaponChange);
        }
        // The fire button; hidden while automatic fire is on, which then fires by itself. A gun
        // that fires once a press, and the knife, take repeated taps.
        // A person needs a quarter of a second to take in a soldier and press, a weaker one longer.
    const int reaction = static_cast<int>(15 + 25 * (1.0 - skill_));
        const bool tapping = held && (melee || !held->automatic);
        if (aligned && seenFrames_ > reaction && (!tapping || frame % 8 < 4))
            hold(melee ? ui::MeleeStrike : ui::FireButton);

        // Reloading or hurt: into cover from this soldier; else in, or side to side.
        const bool exposedBadly = (held && held->reloading()) || health() < kLowHealth;
        if (able && exposedBadly && coverFrom(me, seen->chest)) {
            walkTo(me, *cover_, eye);
        } else if (distance > (melee ? 1.0f : kEngageRange)) {
            walkTo(me, seen->chest, eye);
        } else if (able && !melee) {
            if (--strafeFrames_ <= 0) {
                strafeFrames_ = 40 + static_cast<int>(rng_.range(0.0f, 50.0f));
                strafeSide_ = -strafeSide_;
            }
            drag({strafeSide_, 0.0f});
        }
        return;
    }
    cover_.reset();

    // Shot from somewhere unseen: the damage indicator says which way to turn.
    if (const auto turn = hitFrom(player)) {
        lookToward(player, eye, eye + *turn * 10.0f);
        return;
    }
    // Between fights: a dry magazine is topped up.
    if (held && !melee && !held->reloading() && held->bulletsLeft * 2 < held->bulletsPerClip &&
        held->ammo > 0)
        hold(ui::ReloadButton);

    // With nobody in sight, a pickup in view is worth the walk.
    if (eng::GameObject* pickup = pickupInView(eye, frame)) {
        walkTo(me, pickup->transform().position(), eye);
        return;
    }
    // A blip on the radar, or where a soldier was last seen, or where they come from.
    glm::vec3 goal;
    if (blip) goal = blip->chest;
    else if (frame - lastSeenFrame_ < kMemoryFrames) goal = lastSeenAt_;
    else goal = roamGoal(me);
    walkTo(me, goal, eye);
}

void AutoPlayer::heal(std::int64_t frame) {
    namespace ui = scenes::ui;
    auto* label = shownAt(ui::KitsLabel);
    const auto kits = label && label->getComponent<eng::ui::Text>()
                          ? eng::parseInt(label->getComponent<eng::ui::Text>()->text())
                          : std::nullopt;
    if (health() >= kLowHealth || !kits) return;
    // None left: the button offers one for a video, worth a look now and then.
    if (frame - lastKitFrame_ > (*kits > 0 ? 60 : kKitOfferFrames)) {
        tap(ui::HealthKitButton);
        lastKitFrame_ = frame;
    }
}

float AutoPlayer::health() {
    auto* bar = shownAt(scenes::ui::HealthSlider);
    auto* slider = bar ? bar->getComponent<eng::ui::Slider>() : nullptr;
    return slider ? slider->value() : 100.0f;
}

// The damage indicator's arrow, while it shows: the flat direction the last hit came from.
std::optional<glm::vec3> AutoPlayer::hitFrom(const eng::GameObject& player) {
    eng::GameObject* arrow = shownAt(scenes::ui::DamageArrow);
    if (!arrow) return std::nullopt;
    const glm::quat q = arrow->transform().localRotation();
    const float degrees = -glm::degrees(2.0f * std::atan2(q.z, q.w));  // turned by minus the angle
    glm::vec3 ahead = player.transform().forward();
    ahead.y = 0.0f;
    if (glm::length(ahead) < 1e-4f) return std::nullopt;
    const float a = glm::radians(degrees);
    ahead = glm::normalize(ahead);
    const glm::vec3 right(ahead.z, 0.0f, -ahead.x);
    return ahead * std::cos(a) + right * std::sin(a);
}

// A cover point near by that puts solid between the player and the soldier.
bool AutoPlayer::coverFrom(glm::vec3 me, glm::vec3 threat) {
    if (cover_ && glm::distance(*cover_, me) > 0.75f) return true;  // still on the way
    auto& covers = engine_.service<kit::CoverPoints>();
    auto& physics = engine_.service<eng::Physics>();
    float best = kCoverReach;
    cover_.reset();
    for (std::size_t i = 0; i < covers.size(); ++i) {
        const glm::vec3 p = covers.at(static_cast<int>(i)).position;
        const float d = glm::distance(p, me);
        if (d >= best || !covers.facesTowards(static_cast<int>(i), threat)) continue;
        const glm::vec3 chest = p + glm::vec3(0.0f, 0.9f, 0.0f);
        const glm::vec3 to = threat - chest;
        const float length = glm::length(to);
        if (length < 0.01f || !physics.raycast(chest, to / length, length, kSolidMask)) continue;
        best = d;
        cover_ = p;
    }
    return cover_.has_value();
}

// Along the navigation mesh, looking where it goes.
void AutoPlayer::walkTo(glm::vec3 me, glm::vec3 goal, glm::vec3 eye) {
    auto& nav = engine_.service<eng::Navigation>();
    const std::int64_t frame = engine_.time().frameCount();
    if (path_.corners.empty() || frame - pathFrame_ > 30 || glm::distance(goal, pathGoal_) > 2.0f) {
        path_ = nav.findPath(me, goal);
        pathGoal_ = goal;
        pathFrame_ = frame;
    }
    glm::vec3 next = goal;
    for (const glm::vec3& corner : path_.corners)
        if (glm::distance(glm::vec2(corner.x, corner.z), glm::vec2(me.x, me.z)) > 0.75f) {
            next = corner;
            break;
        }
    glm::vec3 to = next - me;
    to.y = 0.0f;
    if (glm::length(to) < 0.3f) return;
    to = glm::normalize(to);
    if (eng::GameObject* player = player_.get()) {
        if (eng::GameObject* camera = camera_.get(); camera && !sight_.nearestSeen())
            lookToward(*player, eye, eye + to * 10.0f);
        glm::vec3 ahead = camera_ ? camera_->transform().forward() : player->transform().forward();
        ahead.y = 0.0f;
        if (glm::length(ahead) < 1e-4f) return;
        ahead = glm::normalize(ahead);
        const glm::vec3 right(ahead.z, 0.0f, -ahead.x);
        const glm::vec2 stick(glm::dot(to, right), glm::dot(to, ahead));
        // Out of a corner it cannot pass: a step aside.
        const float moved = glm::length(me - lastPosition_);
        lastPosition_ = me;
        stuckFrames_ = moved < 0.02f ? stuckFrames_ + 1 : 0;
        if (stuckFrames_ > 20 && strafeFrames_ <= 0) {
            strafeFrames_ = 45;
            strafeSide_ = -strafeSide_;
            path_.corners.clear();
            pickup_.reset();  // a pickup it cannot reach is given up
        }
        if (strafeFrames_ > 0 && stuckFrames_ > 0) {
            --strafeFrames_;
            drag({strafeSide_, 0.3f});
            return;
        }
        drag(stick);
    }
}

void AutoPlayer::lookToward(eng::GameObject& player, glm::vec3 eye, glm::vec3 at) {
    bool aligned = false;
    const float noiseYaw = aimNoiseYaw_, noisePitch = aimNoisePitch_;
    aimNoiseYaw_ = aimNoisePitch_ = 0.0f;
    aimAt(player, glm::vec3(at.x, eye.y, at.z), aligned);
    aimNoiseYaw_ = noiseYaw;
    aimNoisePitch_ = noisePitch;
}

// Where soldiers come from, one after another, when nothing is known.
glm::vec3 AutoPlayer::roamGoal(glm::vec3 me) {
    SpawnManager* spawner = SpawnManager::sharedInstance.get();
    const auto& points = spawner ? spawner->spawnPoints : std::vector<eng::Ref<eng::GameObject>>{};
    if (points.empty()) return me;
    if (!roam_ || glm::distance(*roam_, me) < 3.0f ||
        engine_.time().frameCount() - roamFrame_ > 20 * 60) {
        const auto& pick = points[static_cast<std::size_t>(rng_.range(0.0f, static_cast<float>(points.size()) - 0.01f))];
        roam_ = pick ? pick->transform().position() : me;
        roamFrame_ = engine_.time().frameCount();
    }
    return *roam_;
}

bool AutoPlayer::crosshairOnSoldier(const eng::GameObject& camera) {
    // With automatic fire on, the gun's own view ray already tells (the crosshair shows it).
    if (eng::GameObject* player = player_.get())
        if (const auto* weapons = weapons_.of(*player); weapons && weapons->autoFireOn())
            return weapons->aimingAtEnemy();
    const eng::Transform& view = camera.transform();
    auto hit = engine_.service<eng::Physics>().raycast(view.position(), view.forward(), 150.0f,
                                                       kit::kPlayerShotMask);
    return hit && hit->gameObject && hit->gameObject->getComponentInParent<kit::SoldierHealth>();
}

// An empty gun goes for the next on the bar, and so does the pistol once a loaded gun is owned.
void AutoPlayer::changeGun(eng::GameObject& player) {
    const std::int64_t frame = engine_.time().frameCount();
    auto* weapons = weapons_.of(player);
    const kit::WeaponBehavior* held = weapons ? weapons->heldWeapon() : nullptr;
    if (!held || held->melee || held->reloading() || frame - lastTapFrame_ <= 30) return;
    const auto loaded = [](const kit::WeaponBehavior& w) { return w.bulletsLeft > 0 || w.ammo > 0; };
    bool change = !loaded(*held);
    if (!change && weapons->currentWeapon == InGameUIManager::PistolWeapon)
        for (int i = 0; i < weapons->weaponCount() && !change; ++i) {
            const kit::WeaponBehavior* w = weapons->weapon(i);
            change = w && w != held && w->haveWeapon && !w->melee && loaded(*w);
        }
    if (change) tap(scenes::ui::WeaponChange);
}

// The nearest pickup inside the view and in the open, looked for a few times a second.
eng::GameObject* AutoPlayer::pickupInView(glm::vec3 eye, std::int64_t frame) {
    if (auto* kept = pickup_.get()) {
        auto* trigger = kept->getComponent<PickupTrigger>();
        if (trigger && !trigger->taken() && kept->activeInHierarchy() && frame < pickupUntil_) return kept;
        pickup_.reset();
    }
    if (frame % 15 != 0) return nullptr;
    eng::GameObject* camera = camera_.get();
    if (!camera) return nullptr;
    glm::vec3 forward = camera->transform().forward();
    forward.y = 0.0f;
    if (glm::length(forward) < 1e-4f) return nullptr;
    forward = glm::normalize(forward);
    const float cosHalf = std::cos(glm::radians(kViewHalfAngle));
    auto& physics = engine_.service<eng::Physics>();
    float nearest = kPickupSight;
    for (PickupTrigger* trigger : engine_.findObjectsOfType<PickupTrigger>()) {
        if (trigger->taken()) continue;
        const glm::vec3 at = trigger->transform().position() + glm::vec3(0.0f, 0.5f, 0.0f);
        glm::vec3 to = at - eye;
        const float d = glm::length(to);
        if (d >= nearest || d < 0.01f) continue;
        to /= d;
        if (glm::dot(glm::normalize(glm::vec3(to.x, 0.0f, to.z)), forward) < cosHalf) continue;
        if (physics.raycast(eye, to, d, kit::kPlayerShotMask)) continue;  // behind something
        nearest = d;
        pickup_ = eng::Ref<eng::GameObject>(trigger->gameObject());
    }
    if (pickup_) pickupUntil_ = frame + 8 * 60;
    return pickup_.get();
}

}  // namespace runner
