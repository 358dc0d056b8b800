#include "scenes/scenery.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "periphery/CameraFacing.h"
#include "periphery/EnemySpawner.h"
#include "periphery/HelicopterAI.h"
#include "periphery/Lightning.h"
#include "periphery/LookAtObject.h"
#include "periphery/ObjectPooler.h"
#include "periphery/OnSpawn.h"
#include "periphery/RotateObject.h"
#include "periphery/Ship_Movement.h"
#include "periphery/Soldier_AI.h"
#include "periphery/SquadMuster.h"
#include "periphery/WaterMover.h"
#include "periphery/curveRotation.h"
#include "platform/engine/anim/animator.h"
#include "platform/engine/anim/renderer.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/random.h"
#include "platform/engine/transform.h"
#include "platform/kits/soldier/ai_target.h"
#include "scenes/maps/map_file.h"

namespace scenes {

namespace {

constexpr float kHelicopterSpeed = 12.0f;  // m/s, faster than the point it trails
constexpr float kOrbitSpeed = 8.0f;        // m/s round its circle
constexpr float kPostSpacing = 2.5f;       // m between a squad's posts
constexpr float kRangeDistance = 12.0f;    // m from a squad to the board it aims at

// A stream salt from the piece's name, the same on every compiler (std::hash is not).
std::uint64_t salt(std::string_view name, std::uint64_t n = 0) {
    std::uint64_t h = 1469598103934665603ull;
    for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h ^ (n * 0x9e3779b97f4a7c15ull);
}

glm::quat yaw(float degrees) { return eng::math::angleAxis(degrees, glm::vec3(0, 1, 0)); }

eng::GameObject& placed(eng::Engine& e, const SceneryPiece& p, eng::GameObject& parent) {
    auto& o = e.create(p.name, parent);
    o.transform().setPosition(p.position);
    o.transform().setRotation(yaw(p.yawDegrees));
    return o;
}

// A gunship circling a point: it trails a mark that goes round the circle. Unarmed (no round to
// fire), so it is seen and heard, never fought.
void helicopter(eng::Engine& e, const SceneryPiece& p, eng::GameObject& parent) {
    auto& pivot = e.create(p.name + "Circle", parent);
    pivot.transform().setPosition(p.target);
    pivot.addComponent<RotateObject>().rotationSpeed =
        glm::degrees(kOrbitSpeed / p.radius) / 45.0f;
    auto& mark = e.create(p.name + "Mark", pivot);
    mark.transform().setLocalPosition({p.radius, 0.0f, 0.0f});

    auto& heli = placed(e, p, parent);
    drawn(heli, "helicopter", {4.0f, 4.0f, 14.0f});
    auto& ai = heli.addComponent<HelicopterAI>();
    ai.player = mark;
    ai.moveSpeed = kHelicopterSpeed;
    ai.distanceToStop = 4.0f;
    ai.firePoint = e.create("FirePoint", heli);
}

void ship(eng::Engine& e, const SceneryPiece& p, eng::GameObject& parent) {
    auto& mooring = e.create(p.name + "Mooring", parent);
    mooring.transform().setPosition(p.target);
    auto& hull = placed(e, p, parent);
    drawn(hull, "ship", {14.0f, 12.0f, 60.0f}, {0.0f, 4.0f, 0.0f});
    hull.addComponent<Ship_Movement>().target = mooring;
}

void lightning(eng::Engine& e, const SceneryPiece& p, eng::GameObject& parent) {
    auto& storm = placed(e, p, parent);
    storm.addComponent<eng::AudioSource>();
    auto& flash = e.create("Flash", storm);
    drawn(flash, "lightning", {300.0f, 1.0f, 300.0f});
    flash.setActive(false);
    auto& bolt = storm.addComponent<Lightning>();
    bolt.lightning = flash;
    bolt.Thunder = {"thunder1", "thunder2", "thunder3"};
    bolt.random = e.random().fork(salt(p.name));
}

void water(eng::Engine& e, const SceneryPiece& p, eng::GameObject& parent) {
    auto& sea = placed(e, p, parent);
    drawn(sea, "water", {p.size.x, 0.1f, p.size.y});
    sea.addComponent<WaterMover>().uvAnimationRate = {0.02f, 0.01f};
}

void billboard(eng::Engine& e, const SceneryPiece& p, eng::GameObject& parent,
               eng::GameObject& viewer) {
    auto& board = placed(e, p, parent);
    const glm::vec2 face = p.size.x > 0.0f ? p.size : glm::vec2(3.0f, 2.0f);
    drawn(board, p.kind == "sign" ? "sign" : "billboard", {face.x, face.y, 0.2f});
    if (p.kind == "sign") board.addComponent<LookAtObject>().ObjectToLookAt = viewer;
    else board.addComponent<CameraFacing>();
}

// A lamp hung from a bracket, swinging in the wind a full beat every two seconds.
void swing(eng::Engine& e, const SceneryPiece& p, eng::GameObject& parent) {
    auto& lamp = placed(e, p, parent);
    drawn(lamp, "lamp", {0.5f, 0.5f, 1.2f});
    auto& sway = lamp.addComponent<curveRotation>();
    sway.curve = eng::math::Curve({{0.0f, -15.0f, 0.0f, 0.0f}, {0.5f, 15.0f, 0.0f, 0.0f}, {1.0f, -15.0f, 0.0f, 0.0f}});
    sway.speed = 0.5f;
}

// A drill soldier: it wanders round its post and mimes fire at the squad's board. Its marker
// keeps it out of soldiers' sights for its first seconds, though no side counts it a foe.
eng::Template drillSoldier(const SceneryPiece& p, eng::GameObject& board, std::uint64_t base) {
    return eng::Template{
        "DrillSoldier", [p, base, board = eng::Ref<eng::GameObject>(board),
                         made = std::uint64_t{0}](eng::Engine& en) mutable -> eng::GameObject& {
            auto& soldier = en.create(p.name + "Soldier" + std::to_string(made + 1));
            auto& marker = soldier.addComponent<kit::AiTarget>();
            soldier.addComponent<OnSpawn>().targetScript = marker;
            auto& body = en.create("Body", soldier);
            drawn(body, "soldier", {0.6f, 1.8f, 0.4f}, {0.0f, 0.9f, 0.0f});
            auto& ai = soldier.addComponent<Soldier_AI>();
            ai.movementRadius = p.radius;
            ai.runSpeed = ai.walkSpeed;  // a drill walks; it neither sprints nor calls out
            ai.animator = body.addComponent<eng::Animator>();
            ai.aimTarget = board;
            ai.random = en.random().fork(base + made);
            ++made;
            // Made asleep: it wakes at its post, and wanders round that, not round where it
            // was made.
            soldier.setActive(false);
            return soldier;
        }};
}

void squad(eng::Engine& e, const SceneryPiece& p, eng::GameObject& parent) {
    auto& range = placed(e, p, parent);
    const glm::quat facing = yaw(p.yawDegrees);
    auto& board = e.create(p.name + "Board", range);
    board.transform().setPosition(p.position + facing * glm::vec3(0.0f, 1.2f, kRangeDistance));
    drawn(board, "target", {1.5f, 1.5f, 0.1f});

    const eng::Template soldier = drillSoldier(p, board, salt(p.name));
    if (p.kind == "squad") {
        auto& pool = range.addComponent<ObjectPooler>();
        pool.objectToBePooled = soldier;
        pool.amountToPool = p.count;
    } else {
        range.addComponent<EnemySpawner>().enemyToBeSpawned = soldier;
    }
    auto& muster = range.addComponent<SquadMuster>();
    muster.fromEnemyList = p.kind == "sentries";
    const glm::vec3 along = facing * glm::vec3(1.0f, 0.0f, 0.0f);
    for (int i = 0; i < p.count; ++i)
        muster.posts.push_back(p.position +
                               along * (kPostSpacing * (static_cast<float>(i) -
                                                        0.5f * static_cast<float>(p.count - 1))));
}

}  // namespace

eng::Renderer& drawn(eng::GameObject& o, const char* material, glm::vec3 size, glm::vec3 centre) {
    auto& r = o.addComponent<eng::Renderer>(std::vector<eng::Material>{eng::Material(material)});
    r.setBounds(centre, size);
    return r;
}

void buildScenery(eng::Engine& e, const MapFile& layout, eng::GameObject& viewer) {
    if (layout.scenery.empty()) return;
    auto& root = e.create("Scenery");
    for (const SceneryPiece& p : layout.scenery) {
        if (p.kind == "helicopter") helicopter(e, p, root);
        else if (p.kind == "ship") ship(e, p, root);
        else if (p.kind == "lightning") lightning(e, p, root);
        else if (p.kind == "water") water(e, p, root);
        else if (p.kind == "billboard" || p.kind == "sign") billboard(e, p, root, viewer);
        else if (p.kind == "swing") swing(e, p, root);
        else squad(e, p, root);
    }
}

}  // namespace scenes
