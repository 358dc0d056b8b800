#include "app/autoplayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/session.h"
#include "mission/InGameUIManager.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics/physics.h"
#include "platform/engine/text.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/tap.h"
#include "platform/engine/ui/text.h"
#include "platform/kits/fps/player_weapons.h"
#include "platform/kits/fps/weapon_behavior.h"
#include "platform/kits/fps/fps_look.h"
#include "platform/kits/fps/weapon_behavior.h"
#include "platform/kits/hud/hud_marker.h"
#include "platform/kits/hud/hud_radar.h"
#include "platform/kits/soldier/soldier_health.h"
#include "scenes/mission_ui.h"

namespace runner {

namespace {

constexpr float kChest = 1.2f;            // a soldier's body stands this high over its marker
constexpr float kEngageRange = 22.0f;     // closer than this it stops walking and shoots
constexpr int kReadFrames = 45;           // a person takes in a panel before pressing on
constexpr float kLowHealth = 45.0f;
constexpr std::string_view kWeaponChange = "Canvas/Controls/WeaponBar/Change";

float wrapDegrees(float a) {
    while (a > 180.0f) a -= 360.0f;
    while (a < -180.0f) a += 360.0f;
    return a;
}

}  // namespace

AutoPlayer::AutoPlayer(Session& session, double skill, int sessions)
    : session_(session), engine_(session.engine()), skill_(skill), sessions_(sessions),
      rng_(session.options().seed * 7919u + 17u) {}

bool AutoPlayer::shown(const eng::Engine& engine, std::string_view path) {
    const eng::GameObject* o = engine.find(path, true);
    return o && o->activeInHierarchy();
}

eng::GameObject* AutoPlayer::at(std::string_view path) {
    for (auto& [p, ref] : seen_)
        if (p == path) {
            if (eng::GameObject* o = ref.get()) return o;
            ref = engine_.find(path, true);
            return ref.get();
        }
    seen_.emplace_back(path, engine_.find(path, true));
    return seen_.back().second.get();
}

eng::GameObject* AutoPlayer::tagged(eng::Ref<eng::GameObject>& kept, std::string_view tag) {
    if (eng::GameObject* o = kept.get(); o && o->tag() == tag && o->activeInHierarchy()) return o;
    kept = engine_.findWithTag(tag);
    return kept.get();
}

eng::GameObject* AutoPlayer::shownAt(std::string_view path) {
    eng::GameObject* o = at(path);
    return o && o->activeInHierarchy() ? o : nullptr;
}

void AutoPlayer::tap(std::string_view path) {
    eng::ui::tap(engine_, path);
    lastTapFrame_ = engine_.time().frameCount();
}

void AutoPlayer::release() {
    auto& in = engine_.input();
    for (const char* axis : {"Mouse X", "Mouse Y", "Horizontal", "Vertical"}) in.setAxis(axis, 0.0f);
    in.setButton("Fire", false);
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
        seen_.clear();
        player_.reset();
        camera_.reset();
    }
    const std::int64_t frame = engine_.time().frameCount();
    const bool canTap = frame - lastTapFrame_ > kReadFrames;
    namespace ui = scenes::ui;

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
            finished_ = true;
            return;
        }
        tap(victory ? ui::NextLevel : ui::Retry);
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
        // A person who plays at all takes the free revive; one who stands lets it run out.
        const std::string& revive = session_.options().revive;
        if (!canTap) return;
        if (revive == "never") tap(ui::ReviveDecline);
        else if (revive == "always" || skill_ >= 0.5) tap(ui::ReviveAccept);
        return;
    }
    if (panelOpen(ui::Panels[InGameUIManager::HealthKitOfferPanel])) {
        if (canTap) tap(ui::KitOfferAccept);
        return;
    }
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
    const float dt = static_cast<float>(engine_.frameTime());
    const float step = look->sensitivity * kit::FPSLook::kAxisScale * dt;
    // A thumb turns at most a full stick a frame; a less able one turns slower.
    const float reach = static_cast<float>(0.4 + 0.6 * skill_);
    auto& in = engine_.input();
    in.setAxis("Mouse X", std::clamp(yawError / step, -reach, reach));
    in.setAxis("Mouse Y", std::clamp(pitchError / step, -reach, reach));
    const float tolerance = glm::degrees(std::atan2(0.35f, std::max(flat, 1.0f))) + 0.5f;
    aligned = std::abs(yawError) < tolerance && std::abs(pitchError) < tolerance;
}

void AutoPlayer::fight(eng::GameObject& player) {
    auto& in = engine_.input();
    const std::int64_t frame = engine_.time().frameCount();
    const glm::vec3 me = player.transform().position();

    // A gun with nothing left in the clip or in reserve is put away for the next on the bar.
    // (Read from the held gun until the controls show an ammunition count.)
    if (auto* weapons = weapons_.of(player))
        if (const kit::WeaponBehavior* held = weapons->heldWeapon();
            held && !held->melee && held->bulletsLeft <= 0 && held->ammo <= 0 &&
            !held->reloading() && frame - lastTapFrame_ > 30)
            tap(kWeaponChange);

    // A hurt player heals while kits last.
    if (auto* bar = shownAt(scenes::ui::HealthSlider)) {
        auto* slider = bar->getComponent<eng::ui::Slider>();
        auto* label = shownAt(scenes::ui::KitsLabel);
        const auto kits = label && label->getComponent<eng::ui::Text>()
                              ? eng::parseInt(label->getComponent<eng::ui::Text>()->text())
                              : std::nullopt;
        if (slider && slider->value() < kLowHealth && kits.value_or(0) > 0 &&
            frame - lastKitFrame_ > 60) {
            tap(scenes::ui::HealthKitButton);
            lastKitFrame_ = frame;
        }
    }

    // The nearest soldier the radar shows, preferring one in plain sight.
    eng::GameObject* camera = tagged(camera_, "MainCamera");
    const glm::vec3 eye = camera ? camera->transform().position() : me + glm::vec3(0, 1.6f, 0);
    auto& physics = engine_.service<eng::Physics>();
    // Any soldier in sight beats any hidden one, and the nearer wins: look nearest first and
    // stop at the first one in sight.
    blips_.clear();
    for (kit::HudMarker* marker : engine_.service<kit::HudRadar>().markers()) {
        const glm::vec3 chest = marker->worldPosition() + glm::vec3(0.0f, kChest, 0.0f);
        const float distance = glm::length(chest - eye);
        if (distance >= 0.01f) blips_.push_back({chest, distance});
    }
    if (blips_.empty()) {
        seenFrames_ = 0;
        return;
    }
    std::stable_sort(blips_.begin(), blips_.end(),
                     [](const Blip& a, const Blip& b) { return a.distance < b.distance; });
    glm::vec3 best = blips_.front().chest;
    bool bestSeen = false;
    for (const Blip& blip : blips_) {
        const glm::vec3 to = blip.chest - eye;
        if (auto hit = physics.raycast(eye, to / blip.distance, blip.distance + 1.0f,
                                       kit::kPlayerShotMask);
            hit && hit->gameObject && hit->gameObject->getComponentInParent<kit::SoldierHealth>()) {
            best = blip.chest;
            bestSeen = true;
            break;
        }
    }

    // Aim wobbles a little, less for a better player.
    if (frame % 30 == 0) {
        const float wobble = static_cast<float>(3.0 * (1.0 - skill_)) + 0.3f;
        aimNoiseYaw_ = rng_.range(-wobble, wobble);
        aimNoisePitch_ = rng_.range(-wobble, wobble) * 0.5f;
    }
    bool aligned = false;
    aimAt(player, best, aligned);
    seenFrames_ = bestSeen ? seenFrames_ + 1 : 0;
    const int reaction = static_cast<int>(4 + 20 * (1.0 - skill_));
    if (bestSeen && aligned && seenFrames_ > reaction) in.setButton("Fire", true);

    // Walk in until close enough to fight; step sideways out of a corner.
    const float distance = glm::length(best - eye);
    const bool advance = !bestSeen || distance > kEngageRange;
    const float moved = glm::length(me - lastPosition_);
    lastPosition_ = me;
    if (advance && moved < 0.02f) ++stuckFrames_;
    else stuckFrames_ = 0;
    if (stuckFrames_ > 20 && strafeFrames_ == 0) {
        strafeFrames_ = 45;
        strafeSide_ = -strafeSide_;
    }
    if (strafeFrames_ > 0) {
        --strafeFrames_;
        in.setAxis("Horizontal", strafeSide_);
        in.setAxis("Vertical", 0.3f);
    } else if (advance) {
        in.setAxis("Vertical", 1.0f);
    }
}

}  // namespace runner
