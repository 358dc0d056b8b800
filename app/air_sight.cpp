#include "app/air_sight.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "aircombat/enemies/RadarDisplayer.h"
#include "periphery/Follow3DObjectIn2D.h"
#include "platform/engine/anim/camera.h"
#include "platform/engine/anim/renderer.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/physics.h"
#include "platform/engine/transform.h"
#include "scenes/aircombat/mission_ui.h"
#include "scenes/aircombat/units.h"
#include "scenes/maps/air_map_file.h"

namespace runner {

namespace {

constexpr std::uint32_t kGround = (1u << scenes::kAirTerrainLayer) | (1u << scenes::kAirWaterLayer);

AirSight::Look lookOf(const eng::Renderer& body) {
    namespace looks = scenes::aircombat::looks;
    if (body.materials().empty()) return AirSight::Look::Unknown;
    const std::string& m = body.materials().front().name;
    if (m == looks::Turret) return AirSight::Look::Turret;
    if (m == looks::WatchTower) return AirSight::Look::WatchTower;
    if (m == looks::Ship) return AirSight::Look::Ship;
    if (m == looks::Tanker) return AirSight::Look::Tanker;
    if (m == looks::Boss) return AirSight::Look::Boss;
    if (m == looks::Aircraft) return AirSight::Look::Aircraft;
    if (m == looks::DetectionZone) return AirSight::Look::Area;
    if (m == looks::HealthPickup) return AirSight::Look::Pickup;
    return AirSight::Look::Unknown;
}

}  // namespace

void AirSight::forget() {
    candidates_.clear();
    recounted_ = -1000;
    looks_.clear();
    contacts_.clear();
    blips_.clear();
    radarRead_ = -1000;
    camera_.reset();
    radar_.reset();
    ground_.reset();
    sea_.reset();
    groundSought_ = false;
}

// What may come into view: the enemy units and what the HUD marks. Only the drawn bodies
// among them that the view shows are ever seen.
void AirSight::recount() {
    candidates_.clear();
    const auto add = [this](eng::Renderer* body) {
        if (!body) return;
        const Look look = lookOf(*body);
        if (look == Look::Unknown) return;
        for (const Candidate& c : candidates_)
            if (c.body.get() == body) return;
        candidates_.push_back({eng::Ref<eng::Renderer>(*body), look});
    };
    for (eng::GameObject* unit : engine_.findAllWithTag("Enemy")) add(unit->getComponent<eng::Renderer>());
    static const std::string markers = std::string(scenes::aircombat::ui::Hud) + "/Markers";
    if (const eng::GameObject* list = engine_.find(markers, true)) {
        const eng::Transform& under = list->transform();
        for (int i = 0; i < under.childCount(); ++i)
            if (const auto* marker = under.child(i)->gameObject().getComponent<Follow3DObjectIn2D>())
                add(marker->renderer.get());
    }
    if (!groundSought_) {
        groundSought_ = true;
        if (eng::GameObject* land = engine_.findWithTag("Terrain"))
            if (auto* shape = land->getComponent<eng::HeightFieldCollider>()) ground_ = *shape;
        if (eng::GameObject* water = engine_.findWithTag("Water"))
            if (auto* shape = water->getComponent<eng::Collider>()) sea_ = *shape;
    }
    if (!radar_)
        if (RadarDisplayer* radar = engine_.findObjectOfType<RadarDisplayer>()) radar_ = *radar;
}

void AirSight::look(eng::GameObject& camera, const eng::GameObject& aircraft) {
    const std::int64_t frame = engine_.time().frameCount();
    if (frame - recounted_ >= kRecount) {
        recounted_ = frame;
        recount();
    }
    auto* lens = camera.getComponent<eng::Camera>();
    camera_ = lens ? eng::Ref<eng::Camera>(*lens) : eng::Ref<eng::Camera>();
    const glm::vec3 eye = camera.transform().position();
    eye_ = eye;
    inView_.clear();
    contacts_.clear();
    for (const Candidate& c : candidates_) {
        const eng::Renderer* body = c.body.get();
        // The engine decides at each frame's end what the main camera's view holds.
        if (!body || !body->isVisible()) continue;
        glm::vec3 centre;
        float radius = 0.0f;
        body->worldBounds(centre, radius);
        const float distance = std::max(glm::distance(eye, centre), 1.0f);
        if (2.0f * radius / distance < kSmallest) continue;  // a speck nobody would make out
        inView_.push_back({&c, centre, radius, distance});
    }
    std::sort(inView_.begin(), inView_.end(), [](const InView& a, const InView& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.candidate->body->gameObject().id() < b.candidate->body->gameObject().id();
    });
    // A look holds for a few frames, and only so many fresh ones go out a frame, nearest first.
    std::size_t glances = 0;
    for (const InView& v : inView_)
        if (seenNow(v, eye, frame, glances))
            contacts_.push_back({v.candidate->look, v.centre, v.distance, v.candidate->body->gameObject().id()});
    std::erase_if(looks_, [frame](const LookAt& l) { return frame - l.frame > 120; });
    // The radar redraws its blips every tenth of a second; read as often.
    if (frame - radarRead_ >= kRadarEvery) {
        radarRead_ = frame;
        readRadar(aircraft);
    }
    const std::size_t seen = contacts_.size();
    for (const Contact& b : blips_) {
        // What is already seen shows on the radar too.
        const bool known = std::any_of(contacts_.begin(), contacts_.begin() + static_cast<std::ptrdiff_t>(seen),
                                       [&](const Contact& c) {
                                           const glm::vec3 off = c.position - b.position;
                                           return std::hypot(off.x, off.z) < std::max(25.0f, 0.25f * b.distance);
                                       });
        if (!known) contacts_.push_back(b);
    }
}

bool AirSight::seenNow(const InView& v, glm::vec3 eye, std::int64_t frame, std::size_t& glances) {
    const std::uint64_t body = v.candidate->body->gameObject().id();
    auto look = std::find_if(looks_.begin(), looks_.end(), [body](const LookAt& l) { return l.body == body; });
    // What is far off changes little from one look to the next.
    const auto held = kStillSeen + static_cast<std::int64_t>(v.distance / kFartherHeld);
    const bool stayed = look != looks_.end() && glm::distance(look->at, v.centre) < 10.0f;
    if (stayed && frame - look->frame < held) return look->seen;
    if (glances == kGlances) return stayed && look->seen;  // the last look stands
    ++glances;
    // In the open when the ground or the sea hides neither its middle nor its top.
    auto& physics = engine_.service<eng::Physics>();
    const auto open = [&](glm::vec3 at) {
        const glm::vec3 to = at - eye;
        const float reach = glm::length(to) - v.radius * 0.5f;
        return reach <= 0.0f || !physics.raycast(eye, glm::normalize(to), reach, kGround);
    };
    const bool seen = open(v.centre) || open(v.centre + glm::vec3(0.0f, v.radius * 0.6f, 0.0f));
    if (look == looks_.end()) looks_.push_back({body, frame, seen, v.centre});
    else *look = {body, frame, seen, v.centre};
    return seen;
}

// The radar turns with the aircraft: a blip's place in its square is a bearing off the nose
// and, inside the square, a distance. One held to the edge gives nothing to fly to.
void AirSight::readRadar(const eng::GameObject& aircraft) {
    blips_.clear();
    const RadarDisplayer* radar = radar_.get();
    if (!radar || !radar->isActiveAndEnabled() || radar->mapScale <= 0.0f) return;
    const float edge = static_cast<float>(std::max(radar->radarBlipLimit, 0)) - 1e-3f;
    const glm::vec3 from = aircraft.transform().position();
    const float heading = eng::math::eulerDegrees(aircraft.transform().rotation()).y;
    const eng::GameObject* own = radar->indicatorPlayer.get();
    for (const radarElements& element : radar->AllObjects) {
        const eng::GameObject* blip = element.blip.get();
        if (!blip || blip == own || !blip->activeInHierarchy()) continue;
        const eng::Transform& shown = blip->transform();
        if (glm::length(shown.localScale()) < 1e-4f) continue;  // shrunk away: it is gone
        const glm::vec3 p = shown.localPosition();
        if (std::abs(p.x) >= edge || std::abs(p.y) >= edge) continue;
        const float distance = std::hypot(p.x, p.y) / radar->mapScale;
        const float bearing = glm::radians(glm::degrees(std::atan2(-p.y, p.x)) + 270.0f + heading);
        blips_.push_back({Look::Unknown, from - distance * glm::vec3(std::sin(bearing), 0.0f, std::cos(bearing)),
                          distance, 0});
    }
    std::sort(blips_.begin(), blips_.end(),
              [](const Contact& a, const Contact& b) { return a.distance < b.distance; });
}

const AirSight::Contact* AirSight::seenBody(std::uint64_t body) const {
    for (const Contact& c : contacts_)
        if (c.body == body) return &c;
    return nullptr;
}

bool AirSight::missingFrom(std::uint64_t body, glm::vec3 at) const {
    for (const Candidate& c : candidates_)
        if (const eng::Renderer* drawn = c.body.get(); drawn && drawn->gameObject().id() == body)
            if (drawn->isVisible()) return false;  // in the view still, if not looked at yet
    return inTheOpen(at);
}

bool AirSight::inTheOpen(glm::vec3 at) const {
    const eng::Camera* lens = camera_.get();
    if (!lens || !lens->isInView(at)) return false;
    const glm::vec3 to = at - eye_;
    const float reach = glm::length(to) - 3.0f;
    return reach <= 0.0f || !engine_.service<eng::Physics>().raycast(eye_, glm::normalize(to), reach, kGround);
}

// Asked of the ground's and the sea's own colliders, which answer what a ray straight down
// would meet without casting one.
std::optional<float> AirSight::groundBelow(glm::vec3 at) const {
    std::optional<float> top;
    if (const eng::HeightFieldCollider* ground = ground_.get()) top = ground->heightAt(at.x, at.z);
    if (const eng::Collider* sea = sea_.get()) {
        const eng::Bounds b = sea->bounds();
        if (at.x >= b.min.x && at.x <= b.max.x && at.z >= b.min.z && at.z <= b.max.z)
            top = std::max(top.value_or(b.max.y), b.max.y);
    }
    return top;
}

}  // namespace runner
