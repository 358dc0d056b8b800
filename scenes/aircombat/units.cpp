/*
 * Turns the map's lists of units, areas, reinforcements, hidden groups, pickups and scenery into
 * live objects. buildUnits first makes the enemy pools, then one object per unit in map order,
 * because the later lists refer to units by index. unitObject gives each unit its body and health,
 * adds guns through arm for turrets and bosses, and movement through drive where there are way
 * points. Wrecks and dropped crates are stored as templates and built when needed. Bosses,
 * detection areas and laid-out crates are returned, and markOnScreen gives them markers once the
 * HUD exists.
 */
#include "scenes/aircombat/units.h"

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "aircombat/ZorvEvents.h"
#include "aircombat/enemies/AreaActivator.h"
#include "aircombat/enemies/EnemiesEnable.h"
#include "aircombat/enemies/EnemyMissileController.h"
#include "aircombat/enemies/EnemyMover.h"
#include "aircombat/enemies/Gameplay_Manager.h"
#include "aircombat/enemies/RadarDisplayer.h"
#include "aircombat/enemies/TurretController.h"
#include "aircombat/enemies/TurretTrigger.h"
#include "aircombat/health/HealthController.h"
#include "aircombat/mission/GameController.h"
#include "aircombat/weapons/BulletController.h"
#include "aircombat/weapons/GunController.h"
#include "aircombat/weapons/PoolManager.h"
#include "periphery/CameraFacing.h"
#include "periphery/Destroyer.h"
#include "periphery/Follow3DObjectIn2D.h"
#include "periphery/MarkerLife.h"
#include "periphery/HelicopterAI.h"
#include "periphery/Lightning.h"
#include "periphery/LookTowardsPlayer.h"
#include "periphery/Movement.h"
#include "periphery/Ship_Movement.h"
#include "periphery/Waypoint.h"
#include "periphery/brokenChuncksDrag.h"
#include "platform/engine/anim/renderer.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect.h"
#include "scenes/aircombat/aircraft.h"
#include "scenes/aircombat/mission_ui.h"
#include "scenes/maps/air_map_file.h"
#include "scenes/scenery.h"

namespace scenes::aircombat {

namespace {

constexpr float kAttackRadius = 250.0f;  // turrets wake when the aircraft comes this near
// buildPools makes one pool of each sort per mission, so these are totals for the whole level and
// not counts per turret.
constexpr int kBulletPoolSize = 40;
constexpr int kMissilePoolSize = 12;

glm::quat yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

// The switch has no default, so a compiler can warn when a new kind is added without a look. The
// last return serves values outside the enum.
const char* material(AirUnitKind kind) {
    switch (kind) {
        case AirUnitKind::Turret: return looks::Turret;
        case AirUnitKind::WatchTower: return looks::WatchTower;
        case AirUnitKind::Ship: return looks::Ship;
        case AirUnitKind::Tanker: return looks::Tanker;
        case AirUnitKind::Boss: return looks::Boss;
        case AirUnitKind::Aircraft: return looks::Aircraft;
    }
    return "unit";
}

// The solid body each kind shows the guns and missiles, standing on its origin.
glm::vec3 bodySize(AirUnitKind kind) {
    // Width, height and length. The same figures size the collider, the drawn body and the wreck,
    // and the height also places the gun head, so a change here moves all of them. A turret is 6
    // high, which puts its box centre at 3 and its head at 4.8.
    switch (kind) {
        case AirUnitKind::Turret: return {6.0f, 6.0f, 6.0f};
        case AirUnitKind::WatchTower: return {5.0f, 16.0f, 5.0f};
        case AirUnitKind::Ship: return {12.0f, 10.0f, 30.0f};
        case AirUnitKind::Tanker: return {5.0f, 4.0f, 10.0f};
        case AirUnitKind::Boss: return {30.0f, 14.0f, 30.0f};
        case AirUnitKind::Aircraft: return {14.0f, 4.0f, 12.0f};
    }
    return glm::vec3(4.0f);
}

// A unit of the Turret kind is split by its name: "terrorist_2" counts as terrorist, while
// "Terrorist_2" counts as Turret, since the search minds the case. The other kinds ignore the
// name.
HealthStates healthKind(const AirUnit& u) {
    switch (u.kind) {
        case AirUnitKind::Turret:
            return u.name.find("terrorist") != std::string::npos ? HealthStates::terrorist
                                                                  : HealthStates::Turret;
        case AirUnitKind::WatchTower: return HealthStates::WatchTowers;
        case AirUnitKind::Ship: return HealthStates::Ships;
        case AirUnitKind::Tanker: return HealthStates::Tanker;
        case AirUnitKind::Boss: return HealthStates::Boss;
        // No objective counts enemy aircraft; they take damage as the other vehicles do.
        case AirUnitKind::Aircraft: return HealthStates::Tanker;
    }
    return HealthStates::Turret;
}

// Named for what it marks, though never "Area": that part of a name makes a detection area.
std::string markerName(const std::string& marked) {
    // "Area_1" becomes "Marker_Zone_1". The search resumes where the last replacement was made,
    // and it moves on because "Zone" does not contain "Area".
    std::string name = "Marker_" + marked;
    for (std::size_t at = name.find("Area"); at != std::string::npos; at = name.find("Area", at))
        name.replace(at, 4, "Zone");
    return name;
}

// Makes one marker under markers and ties it to the unit. The renderer is looked up once, here, so
// the unit must have its body before it is marked; healthPickup calls drawn() first for that
// reason.
void mark(eng::Engine& e, eng::GameObject& markers, eng::GameObject& unit, const char* sprite) {
    auto& o = e.create(markerName(unit.name()), markers);
    o.addComponent<eng::ui::Rect>();
    auto& image = o.addComponent<eng::ui::Image>(sprite);
    image.setEnabled(false);  // until the unit is first seen
    auto& marker = o.addComponent<Follow3DObjectIn2D>();
    marker.target = unit;
    marker.renderer = unit.getComponent<eng::Renderer>();
    marker.image = image;
    marker.offset = {0.0f, 48.0f};
    o.addComponent<MarkerLife>().marked = unit;
}

// The sprite is chosen by name, and the order of the tests decides: a crate called
// "HealthPickUp_Area1" gets the pickup sprite, not the zone one. Bosses fall through to the target
// sprite unless their name holds one of the two words.
const char* markerSprite(const eng::GameObject& unit) {
    if (unit.name().find("HealthPickUp") != std::string::npos) return "PickupMarker";
    if (unit.name().find("Area") != std::string::npos) return "ZoneMarker";
    return "TargetMarker";
}

// The last part must stay equal to the name markOnScreen gives its object, or crates dropped in
// play would find no parent for their marker.
std::string markersPath() { return std::string(ui::Hud) + "/Markers"; }

// A floating health crate, marked on screen like the bosses. Those the map lays out are made
// before the HUD and marked with the bosses; a drop in play marks itself.
eng::Template healthPickup(const std::string& name) {
    // Nothing is created until the template is instantiated, perhaps long after this call, so the
    // name is captured by value.
    return {name, [name](eng::Engine& e) -> eng::GameObject& {
                auto& o = e.create(name);
                o.setLayer(kAirVolumeLayer);
                o.addComponent<eng::SphereCollider>(5.0f).setTrigger(true);
                drawn(o, looks::HealthPickup, glm::vec3(7.0f));
                // While the markers object does not exist the lookup gives null and the crate is
                // left unmarked; that is the case for the crates buildUnits lays out.
                if (eng::GameObject* markers = e.find(markersPath(), true))
                    mark(e, *markers, o, "PickupMarker");
                return o;
            }};
}

// The burnt-out hull, and three broken chunks thrown clear of it that fly on until no camera
// sees them, then go.
eng::Template wreckage(const std::string& unit, glm::vec3 size) {
    // The name and size are copied into the template, because the wreck is built later, when the
    // unit itself may be gone.
    const std::string name = unit + "_Destroyed";
    return {name, [name, size](eng::Engine& e) -> eng::GameObject& {
                auto& o = e.create(name);
                o.setLayer(kEffectsLayer);
                // The hull keeps the unit's footprint at 40 percent of its height. Its centre sits
                // at 20 percent, so it rests on the origin: a ship 10 high leaves a hull from 0 to
                // 4.
                const glm::vec3 hull = size * glm::vec3(1.0f, 0.4f, 1.0f);
                o.addComponent<eng::BoxCollider>(hull, glm::vec3(0.0f, size.y * 0.2f, 0.0f));
                drawn(o, "wreckage", hull, glm::vec3(0.0f, size.y * 0.2f, 0.0f));
                // Three directions 120 degrees apart, each about 9 outwards and 12 upwards; -4.5
                // and 7.8 also make a length of 9. The sideways parts cancel out, so the debris
                // spreads evenly round the hull.
                const glm::vec3 thrown[] = {{9.0f, 12.0f, 0.0f}, {-4.5f, 12.0f, 7.8f}, {-4.5f, 12.0f, -7.8f}};
                for (int i = 0; i < 3; ++i) {
                    auto& chunk = e.create("Chunk_" + std::to_string(i + 1), o);
                    chunk.transform().setLocalPosition({0.0f, size.y * 0.5f, 0.0f});
                    chunk.addComponent<Movement>().movementVector = thrown[i];
                    chunk.addComponent<brokenChuncksDrag>();
                    // The chunk carries the motion and the piece below it carries the body.
                    // Destroyer sits on the piece because that is the object a camera can see.
                    auto& piece = e.create("Piece", chunk);
                    drawn(piece, "debris", glm::vec3(size.x * 0.2f));
                    piece.addComponent<Destroyer>();
                }
                return o;
            }};
}

// Both pools carry a tag equal to their object's name, so code elsewhere can look them up without
// a reference from here. They are made once, before the units.
void buildPools(eng::Engine& e) {
    auto& bullets = e.create("EnemyBulletPool");
    bullets.setTag("EnemyBulletPool");
    auto& bulletPool = bullets.addComponent<PoolManager>();
    bulletPool.NoOfObjectsToBeCreated = kBulletPoolSize;
    bulletPool.NameToAppend = "EnemyBullet";
    bulletPool.PoolTemplate = {"EnemyBullet", [](eng::Engine& en) -> eng::GameObject& {
                                   auto& o = en.create("EnemyBullet");
                                   o.setLayer(kEnemyProjectileLayer);
                                   o.addComponent<eng::SphereCollider>(0.5f);
                                   // Dynamic, or it would meet nothing: the aircraft's
                                   // controller is kinematic too.
                                   o.addComponent<eng::Rigidbody>().setUseGravity(false);
                                   o.addComponent<BulletController>();
                                   return o;
                               }};

    auto& missiles = e.create("EnemyMissilePool");
    missiles.setTag("EnemyMissilePool");
    auto& missilePool = missiles.addComponent<PoolManager>();
    missilePool.NoOfObjectsToBeCreated = kMissilePoolSize;
    // The digit is the missile's damage to the aircraft, in fiftieths of its health.
    missilePool.NameToAppend = "EnemyMissile5";
    missilePool.PoolTemplate = {"EnemyMissile", [](eng::Engine& en) -> eng::GameObject& {
                                    // The object's own name carries the same digit as NameToAppend
                                    // above, so the two must be changed together.
                                    auto& o = en.create("EnemyMissile5");
                                    o.setLayer(kEnemyProjectileLayer);
                                    o.addComponent<eng::CapsuleCollider>(0.4f, 2.0f);
                                    auto& body = o.addComponent<eng::Rigidbody>();
                                    body.setUseGravity(false);
                                    body.setKinematic(true);
                                    auto& m = o.addComponent<EnemyMissileController>();
                                    m.homingMissile = body;
                                    m.fuseDelay = 0.3f;
                                    m.missileVelocity = 60.0f;
                                    m.turn = 2.0f;
                                    en.create("Flame", o);
                                    return o;
                                }};
}

// A turning head with four barrels and the trigger volume that wakes it.
void arm(eng::Engine& e, eng::GameObject& unit, const AirUnit& u, float headHeight) {
    // The head is a child of the unit and the barrels are children of the head, so turning the
    // head swings the muzzles while the body keeps its heading.
    auto& head = e.create(u.name + "_Head", unit);
    head.setLayer(kEnemyLayer);
    head.transform().setLocalPosition({0.0f, headHeight, 0.0f});
    auto& gun = unit.addComponent<GunController>();
    std::vector<eng::Ref<eng::GameObject>> barrels;
    for (int i = 0; i < 4; ++i) {
        auto& barrel = e.create("Barrel_" + std::to_string(i + 1), head);
        // The barrels form a two by two block in front of the head: 0 and 1 are the lower left and
        // right at x -0.6 and 0.6, and 2 and 3 sit 0.8 above them.
        barrel.transform().setLocalPosition({(i % 2 == 0 ? -0.6f : 0.6f), (i < 2 ? 0.0f : 0.8f), 3.5f});
        barrels.emplace_back(barrel);
    }
    // Each set adds the next barrel to the one before it, so the single gun is the lower left
    // barrel and the double is the lower pair.
    gun.singleGunlocation = {barrels[0]};
    gun.DoubleGunlocation = {barrels[0], barrels[1]};
    gun.TripleGunlocation = {barrels[0], barrels[1], barrels[2]};
    gun.QuadrapleGunlocation = barrels;
    // A round every three and a half seconds, a missile every six: five rounds bring an aircraft
    // down, so a turret is a threat to stay out of, not a wall.
    gun.timeBetweenEachFiring = 3.5f;
    gun.timeBetweenEachFiringMissile = 6.0f;

    auto& turret = unit.addComponent<TurretController>();
    turret.RotateObject = head;
    turret.gunScript = gun;
    // True only for a turret whose map entry does not ask for missiles. A boss comes out false
    // whatever its missiles flag says.
    turret.isbullet = u.kind == AirUnitKind::Turret && !u.missiles;

    // The trigger is a child of the unit, so the sphere travels with a boss that moves. It is
    // linked both ways: the trigger knows the turret it wakes, and the turret knows its trigger.
    auto& trigger = e.create("AttackTrigger", unit);
    trigger.setLayer(kEnemyLayer);
    trigger.addComponent<eng::SphereCollider>(kAttackRadius).setTrigger(true);
    trigger.addComponent<TurretTrigger>().turret = turret;
    turret.AttackTrigger = trigger;
}

// The way points hang on parent and not on the unit; as its children they would travel along with
// the vehicle, and it would never get nearer to them.
void drive(eng::Engine& e, eng::GameObject& unit, const AirUnit& u, eng::GameObject& parent) {
    // The loop lies flat at the vehicle's own height: the mover levels its way points.
    auto& loop = e.create(u.name + "_WayPoints", parent);
    loop.transform().setPosition({0.0f, u.position.y, 0.0f});
    auto& mover = unit.addComponent<EnemyMover>();
    // The points are added in map order, which is the order the mover receives them in.
    for (std::size_t i = 0; i < u.wayPoints.size(); ++i) {
        auto& point = e.create("wayPoint_" + std::to_string(i), loop);
        point.transform().setPosition(u.wayPoints[i]);
        drawn(point, "waypoint", glm::vec3(2.0f));  // the editor's marker, hidden in play
        point.addComponent<Waypoint>();
        mover.wayPoints.emplace_back(point);
    }
    // The three named kinds turn more slowly than the rest and get a larger nearDistance to match:
    // a ship has 0.8 and 10, against 2.0 and 4 in the default. The default serves tankers, and
    // also a turret or watch tower that is given way points.
    switch (u.kind) {
        case AirUnitKind::Ship: mover.speed = 8.0f; mover.nearDistance = 10.0f; mover.turningSpeed = 0.8f; break;
        case AirUnitKind::Aircraft: mover.speed = 25.0f; mover.nearDistance = 15.0f; mover.turningSpeed = 1.2f; break;
        case AirUnitKind::Boss: mover.speed = 5.0f; mover.nearDistance = 12.0f; mover.turningSpeed = 0.6f; break;
        default: mover.speed = 6.0f; mover.nearDistance = 4.0f; mover.turningSpeed = 2.0f; break;
    }
}

// Creates one enemy with its origin at the foot of its body, which is why the collider and the
// drawn box are both raised by half the height. The Enemy tag is what the radar is told to track.
eng::GameObject& unitObject(eng::Engine& e, const AirUnit& u, eng::GameObject& parent) {
    auto& unit = e.create(u.name, parent);
    unit.setTag("Enemy");
    unit.setLayer(kEnemyLayer);
    unit.transform().setPositionAndRotation(u.position, yaw(u.yawDegrees));
    const glm::vec3 size = bodySize(u.kind);
    unit.addComponent<eng::BoxCollider>(size, glm::vec3(0.0f, size.y * 0.5f, 0.0f));
    drawn(unit, material(u.kind), size, glm::vec3(0.0f, size.y * 0.5f, 0.0f));
    auto& health = unit.addComponent<HealthController>();
    health.presentState = healthKind(u);
    // Each unit gets its own wreck and crate templates, named after it: "Tank_3" has
    // "Tank_3_Destroyed" and "HealthPickUp_Tank_3". Neither object exists yet.
    health.DestroyedObj = wreckage(u.name, size);
    health.pickUp = healthPickup("HealthPickUp_" + u.name);
    // A turret's head sits at 80 percent of its height, a boss's on the very top at 14. Other
    // kinds get no guns, and a unit without way points gets no mover and stays where it was put.
    if (u.kind == AirUnitKind::Turret) arm(e, unit, u, size.y * 0.8f);
    if (u.kind == AirUnitKind::Boss) arm(e, unit, u, size.y);
    if (!u.wayPoints.empty()) drive(e, unit, u, parent);
    return unit;
}

// Scenery is created outside the enemies parent, so it is present before play begins. The
// helicopters are collected for the caller, because the aircraft they follow is not known yet.
void buildScenery(eng::Engine& e, const AirMapFile& map, std::vector<HelicopterAI*>& helicopters) {
    for (const AirScenery& s : map.scenery) {
        auto& o = e.create(s.name);
        o.transform().setPositionAndRotation(s.position, yaw(s.yawDegrees));
        switch (s.kind) {
            case AirSceneryKind::Helicopter: {
                auto& heli = o.addComponent<HelicopterAI>();
                heli.moveSpeed = 12.0f;
                heli.distanceToStop = 80.0f;
                heli.distanceToFire = 0.0f;  // scenery: it shadows the aircraft, it never fires
                helicopters.push_back(&heli);
                break;
            }
            case AirSceneryKind::Ship: {
                // The goal is an object of its own and not a child of the ship, so it stays put
                // while the ship sails. With no target in the map it lies at the ship's own
                // position.
                auto& goal = e.create(s.name + "_Target");
                goal.transform().setPosition(s.target.value_or(s.position));
                o.addComponent<Ship_Movement>().target = goal;
                break;
            }
            case AirSceneryKind::Lightning: {
                auto& flash = e.create("Flash", o);
                flash.setActive(false);
                o.addComponent<eng::AudioSource>();
                auto& storm = o.addComponent<Lightning>();
                storm.lightning = flash;
                storm.Thunder = {"thunder_1", "thunder_2"};
                break;
            }
            case AirSceneryKind::Billboard: o.addComponent<CameraFacing>(); break;
            case AirSceneryKind::Cloud:
                // A flat bank of cloud that drifts with the wind and reads flat on screen.
                drawn(o, "cloud", {80.0f, 24.0f, 1.0f});
                // The speed is laid along +z and then turned by the cloud's heading: a yaw of 90
                // degrees and a speed of 5 give a drift of (5, 0, 0).
                o.addComponent<Movement>().movementVector =
                    yaw(s.yawDegrees) * glm::vec3(0.0f, 0.0f, s.speed);
                o.addComponent<LookTowardsPlayer>();
                break;
        }
    }
}

void buildRadar(eng::Engine& e, eng::GameObject& enemiesParent) {
    // Enabled with the enemies, so its first rebuild finds them up.
    auto& radar = e.create("Radar", enemiesParent);
    auto& blip = e.create("RadarBlip", radar);
    auto& own = e.create("PlayerBlip", radar);
    // The scale is derived from the display's own limit and reach, so it follows if either
    // changes. With a limit of 100 and a reach of 2000, for instance, it is 0.05, and an enemy
    // 1000 away shows 50 from the centre.
    auto& display = radar.addComponent<RadarDisplayer>();
    display.trackingObjectsTagName = "Enemy";
    display.indicatorDefault = blip;
    display.indicatorPlayer = own;
    // The square spans the radar's reach: a blip inside it reads as a bearing and a distance,
    // one held to its edge is farther off than that.
    display.mapScale = static_cast<float>(display.radarBlipLimit) / display.maxDist;
}

}  // namespace

// Needs the world built first, as it looks up the detection areas by name. The pointers it returns
// are in the order bosses, areas, crates.
std::vector<eng::GameObject*> buildUnits(eng::Engine& e, const AirMapFile& map,
                                         eng::GameObject& enemiesParent) {
    buildPools(e);

    std::vector<eng::GameObject*> units;
    std::vector<eng::GameObject*> marked;
    units.reserve(map.units.size());
    for (const AirUnit& u : map.units) {
        // Each unit is added, whatever its kind, so that a position in units equals its index in
        // map.units; leaving one out would shift the reinforcements and hidden groups onto the
        // wrong units.
        units.push_back(&unitObject(e, u, enemiesParent));
        if (u.kind == AirUnitKind::Boss) marked.push_back(units.back());
    }
    for (const AirArea& a : map.areas)
        if (eng::GameObject* area = e.find(a.name)) marked.push_back(area);
    // With five units, 0 to 4 give a unit, while -1 or 5 gives null, which the loops below pass
    // over.
    const auto unitAt = [&](int i) -> eng::GameObject* {
        return i >= 0 && static_cast<std::size_t>(i) < units.size() ? units[static_cast<std::size_t>(i)]
                                                                    : nullptr;
    };

    for (std::size_t k = 0; k < map.reinforcements.size(); ++k) {
        const AirReinforcements& r = map.reinforcements[k];
        auto& list = e.create("Reinforcements_" + std::to_string(k + 1), enemiesParent);
        auto& enable = list.addComponent<EnemiesEnable>();
        enable.EnemyActiveCount = r.activeCount;
        for (int i : r.units) {
            eng::GameObject* u = unitAt(i);
            if (!u) continue;
            // The unit's own active flag is cleared as well, so switching on the enemies parent at
            // the start of play does not bring the reinforcements up with the rest.
            u->setActive(false);
            enable.enemies.emplace_back(*u);
        }
    }

    // The units in objects are listed on the activator, and those in reveals are moved under an
    // inactive holder. They stay hidden until that holder, kept in Area, is switched on, even
    // though the enemies parent above it is active.
    for (const AirHiddenArea& h : map.hidden) {
        auto& guard = e.create(h.name, enemiesParent);
        auto& area = guard.addComponent<AreaActivator>();
        auto& hidden = e.create(h.name + "_Hidden", enemiesParent);
        hidden.setActive(false);
        area.Area = hidden;
        for (int i : h.objects)
            if (eng::GameObject* u = unitAt(i)) area.Objects.emplace_back(*u);
        for (int i : h.reveals)
            if (eng::GameObject* u = unitAt(i)) u->transform().setParent(&hidden.transform());
    }

    buildRadar(e, enemiesParent);

    for (const AirPickup& p : map.pickups)
        marked.push_back(&e.instantiate(healthPickup(p.name), p.position));

    std::vector<HelicopterAI*> helicopters;
    buildScenery(e, map, helicopters);

    // The aircraft is placed when the scene wakes; the scene holder and the helicopters learn
    // which one once play begins.
    auto& holderObject = e.create("Gameplay_Manager");
    auto& holder = holderObject.addComponent<Gameplay_Manager>();
    // The handler runs well after this function returns, so the raw pointers become Refs, which
    // can be tested then; a helicopter that has gone by that time is skipped.
    std::vector<eng::Ref<HelicopterAI>> shadows(helicopters.begin(), helicopters.end());
    ZorvEvents::OnGameStart.connect(holderObject, [holderRef = eng::Ref<Gameplay_Manager>(holder), shadows] {
        // If there is no controller or no aircraft when play begins, the handler leaves the holder
        // and the helicopters as they are.
        eng::GameObject* plane = GameController::Static ? GameController::Static->playerObj.get() : nullptr;
        if (!plane) return;
        if (holderRef) holderRef->playerObject = plane;
        for (const auto& heli : shadows)
            if (heli) heli->player = plane;
    });
    return marked;
}

// Call this once, after buildUnits, with no null entries in the list. The object's name must match
// the end of markersPath.
void markOnScreen(eng::Engine& e, eng::GameObject& hud, const std::vector<eng::GameObject*>& units) {
    // Made even with nothing to mark yet: the health pickups dropped in play are marked here.
    auto& markers = e.create("Markers", hud);
    for (eng::GameObject* unit : units) mark(e, markers, *unit, markerSprite(*unit));
}

}  // namespace scenes::aircombat
