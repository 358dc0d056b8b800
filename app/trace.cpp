/*
 * Records a running game as a text file with one JSON object per line. On each call of frame, the
 * writer renews its scene look-ups, collects events by callbacks and by comparing with the frame
 * before, and on every n-th frame writes the current state. Events and shots gather in a shared
 * Heard record between lines, and the line that takes them empties it. A change of scene resets
 * what was remembered about the old one. At the end, finish adds a last line if the current frame
 * has none yet and closes the file, reporting write errors by exception.
 */
#include "app/trace.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "platform/services/ad_engine.h"
#include "aircombat/enemies/EnemyMissileController.h"
#include "aircombat/flight/PlayerControl.h"
#include "aircombat/health/HealthController.h"
#include "aircombat/hud/Zorv_InGameUiController.h"
#include "aircombat/mission/GameController.h"
#include "aircombat/weapons/BulletController.h"
#include "aircombat/weapons/MissileController.h"
#include "aircombat/weapons/PlayerBullet.h"
#include "aircombat/weapons/PlayerMissileController.h"
#include "ads/Ads_Manager.h"
#include "aircombat/AirKeys.h"
#include "deathmatch/TDMManager.h"
#include "deathmatch/TDMPlayerInfo.h"
#include "deathmatch/TdmInfoContainer.h"
#include "menu/SoundMananger.h"
#include "mission/CountManager.h"
#include "mission/PickupTrigger.h"
#include "menu/UIManager.h"
#include "mission/InGameUIManager.h"
#include "mission/TDMController.h"
#include "platform/engine/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/store/pref_store.h"
#include "platform/kits/fps/fps_player.h"
#include "platform/kits/fps/player_weapons.h"
#include "platform/kits/fps/weapon_behavior.h"
#include "platform/kits/soldier/battle.h"
#include "platform/kits/soldier/soldier_ai.h"
#include "platform/kits/soldier/soldier_health.h"
#include "scenes/maps/air_map_file.h"
#include "scenes/maps/map_file.h"
#include "state/PrefKeys.h"

namespace runner {

// The line is written straight into one reused buffer: building a JSON document per frame
// cost more than the frame it described. Keys stay in the order the document gave them.
namespace {

// The longest 64-bit value, with its sign, takes 20 characters, so the buffer cannot run out and
// the error code is not checked. to_chars adds no terminator, hence the append by range.
void put(std::string& out, std::int64_t v) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    out.append(buffer, end);
}

// Shortest text that reads back as the same double, with ".0" on whole numbers; plain
// decimals from 1e-4 to 1e15, exponents outside.
void put(std::string& out, double v) {
    // JSON has no NaN or infinity, so both become null and the line stays readable.
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buffer[40];
    const double magnitude = std::abs(v);
    // Zero is named separately as it lies below 1e-4 and would otherwise be written with an
    // exponent. So 0.25 gives "0.25", while 0.00005 gives "5e-05".
    const auto format = magnitude == 0.0 || (magnitude >= 1e-4 && magnitude < 1e15)
                            ? std::chars_format::fixed
                            : std::chars_format::scientific;
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v, format).ptr;
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    out += text;
    // A whole number such as 3 comes out of to_chars as "3" and gets ".0", which lets readers tell
    // a double field from an integer one. Text with an exponent is left alone.
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

// Widening shows the float's true value, so an unrounded 0.1f is written as 0.10000000149011612.
// Values meant to be short are rounded as doubles first.
void put(std::string& out, float v) { put(out, static_cast<double>(v)); }
// A string literal passed to put would convert to bool and land here, writing true. Text has to go
// through putText.
void put(std::string& out, bool v) { out += v ? "true" : "false"; }

// Writes a quoted JSON string, escaping quotes, backslashes and control characters.
void putText(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "\\u00";
                    out += kHex[(c >> 4) & 0xf];
                    out += kHex[c & 0xf];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

// The name is not escaped, so it must be plain text without quotes or backslashes. Commas between
// fields are the caller's job.
void key(std::string& out, std::string_view name) {
    out += '"';
    out += name;
    out += "\":";
}

// Works and returns in double, so 12.3456 becomes 12.35 and put writes just "12.35". Going back to
// float would bring the long tail back.
double round2(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }

void putPoint(std::string& out, glm::vec3 p) {
    out += '[';
    put(out, round2(p.x));
    out += ',';
    put(out, round2(p.y));
    out += ',';
    put(out, round2(p.z));
    out += ']';
}

// A field written only when true, as readers take it to be false when absent.
void flag(std::string& out, std::string_view name, bool on) {
    // The comma is written here, in front, so a flag can never be the first field of its object.
    if (!on) return;
    out += ',';
    key(out, name);
    put(out, true);
}

void putPosition(std::string& out, const eng::GameObject& o) { putPoint(out, o.transform().position()); }

// Heading in whole degrees about +y, 0 facing +z, 90 facing +x (the map files' yaw).
void putYaw(std::string& out, const eng::GameObject& o) {
    const glm::vec3 f = o.transform().forward();
    // atan2 takes x before z, which puts 0 on +z: a forward of +x gives 90, and -x gives -90,
    // moved to 270 below. A heading of -0.3 rounds to minus zero, which is not below zero and ends
    // up as 0.
    double yaw = std::round(std::atan2(static_cast<double>(f.x), static_cast<double>(f.z)) * 180.0 / 3.14159265358979);
    if (yaw < 0.0) yaw += 360.0;
    put(out, static_cast<std::int64_t>(yaw) % 360);
}

// Any team other than Player is reported as "enemy".
const char* teamName(kit::Team team) { return team == kit::Team::Player ? "player" : "enemy"; }

// Reduces a unit's health state to the short kind used in the trace. A state not listed falls back
// to "unit", so a new one does not break the line but stays unspecific until it is added here.
const char* airKind(HealthStates state) {
    switch (state) {
        case HealthStates::Turret: return "turret";
        case HealthStates::WatchTowers: return "tower";
        case HealthStates::Ships: return "ship";
        // Shares the kind of a turret, so readers cannot tell the two apart by kind.
        case HealthStates::terrorist: return "turret";
        case HealthStates::Tanker: return "tanker";
        case HealthStates::Boss: return "boss";
        default: return "unit";
    }
}

// The panels a level ends on, whichever game shows them.
bool resultPanel(std::string_view name) {
    // Names are compared whole and with case. A result panel missing from this list raises no
    // "result" event, and its opening would let a closed Revive panel count as a revive.
    for (const std::string_view r : {"LevelComplete", "LevelFailed", "Victory", "Defeat", "Won", "Lost",
                                     "MissionComplete", "LevelFinish", "GameOver"})
        if (name == r) return true;
    return false;
}

// The name the game shows for a fighter: the mission's soldier name, a bot's scoreboard name.
std::string_view fighterName(const eng::GameObject& o) {
    // The tag is tested first, so the player is "player" even with a scoreboard name. Then come
    // the scoreboard name, the soldier's display name and finally the object's own name, with
    // empty names passed over. The result is a view into strings owned elsewhere, so callers copy
    // it at once by writing it out.
    if (o.tag() == "Player") return "player";
    if (const auto* link = o.getComponent<TdmInfoContainer>())
        if (const TDMPlayerInfo* info = link->tpi.get(); info && !info->myName.empty()) return info->myName;
    if (const auto* health = o.getComponent<kit::SoldierHealth>(); health && !health->displayName.empty())
        return health->displayName;
    return o.name();
}

// The map file a scene is built from, when it has one.
std::string mapOf(const std::string& sceneName) {
    // The error code versions do not throw for a failed file query, so an unreadable path counts
    // as no map. The shooter's map is tried before the air map, and an empty string means neither
    // exists.
    std::error_code ec;
    for (const auto& path : {scenes::mapPath(sceneName), scenes::airMapPath(sceneName)})
        if (std::filesystem::is_regular_file(path, ec)) return std::filesystem::absolute(path, ec).string();
    return {};
}

}  // namespace

// Collects what callbacks report between two lines. The callbacks own it jointly with the writer,
// so one that fires after the writer's end still finds valid memory, sees the null engine and
// returns.
struct TraceWriter::Heard {
    eng::Engine* engine = nullptr;  // null once the writer is gone
    std::string shots;   // comma-separated objects, written with the next line
    std::string events;
    std::int64_t kills = 0;
    // The last death this frame, so the shot that dealt it is marked.
    std::uint64_t killed = 0;
    // A value of -1 means no death has been noted yet, so no shot can match it.
    std::int64_t killedFrame = -1;
    bool killedByHead = false;

    // Needs a non-null engine, which is why the callbacks test it before calling into this struct.
    std::int64_t frame() const { return engine->time().frameCount(); }

    // Opens an event object with its kind, frame and time; the caller adds fields and the '}'.
    std::string& event(std::string_view kind) {
        // The separator goes in front, so the text can be put between brackets as it stands. All
        // events share one string, so an object must be closed before the next one is opened.
        if (!events.empty()) events += ',';
        events += '{';
        key(events, "kind");
        putText(events, kind);
        events += ',';
        key(events, "frame");
        put(events, frame());
        events += ',';
        key(events, "time");
        put(events, round2(engine->time().time()));
        return events;
    }

    void shot(std::string_view by, kit::Team team, glm::vec3 from, glm::vec3 to, bool hit,
              const eng::GameObject* target) {
        // A shot counts as a kill when its target belongs to the fighter whose death was noted in
        // this same frame. That works if the death is reported before the shot, since died fills
        // in the fields compared here.
        bool kill = false, head = false;
        if (target && killedFrame == frame()) {
            // The object hit may sit anywhere below the fighter, so the walk goes up through its
            // parents until the fighter's id is met.
            for (const eng::Transform* t = &target->transform(); t; t = t->parent())
                if (t->gameObject().id() == killed) {
                    kill = true;
                    head = killedByHead;
                    break;
                }
        }
        // For a hit that did not kill, the target's own record of its latest hit tells whether it
        // was to the head. A target without SoldierHealth gets no "head" flag this way.
        if (!head && hit && target)
            if (const auto* health = target->getComponentInParent<kit::SoldierHealth>())
                head = health->lastHitWasHeadShot;
        if (!shots.empty()) shots += ',';
        shots += '{';
        key(shots, "by");
        putText(shots, by);
        shots += ',';
        key(shots, "team");
        putText(shots, teamName(team));
        shots += ',';
        key(shots, "frame");
        put(shots, frame());
        shots += ',';
        key(shots, "from");
        putPoint(shots, from);
        shots += ',';
        key(shots, "to");
        putPoint(shots, to);
        shots += ',';
        key(shots, "hit");
        put(shots, hit);
        flag(shots, "kill", kill);
        flag(shots, "head", head);
        shots += '}';
    }

    void died(const eng::GameObject& victim, kit::Team team, const kit::Damage& damage, bool head) {
        // Remembered for shot(), which compares ids, not pointers, so nothing here depends on the
        // victim still existing. A second death in the same frame replaces the first.
        killed = victim.id();
        killedFrame = frame();
        killedByHead = head;
        ++kills;
        std::string& out = event("kill");
        out += ',';
        key(out, "victim");
        putText(out, fighterName(victim));
        out += ',';
        key(out, "team");
        putText(out, teamName(team));
        // A death without a living source object, such as one reported with no details, is written
        // without "by".
        if (const eng::GameObject* by = damage.source.get()) {
            out += ',';
            key(out, "by");
            putText(out, fighterName(*by));
        }
        out += ',';
        key(out, "position");
        putPosition(out, victim);
        flag(out, "head", head);
        flag(out, "grenade", damage.grenade);
        out += '}';
    }
};

// An interval below 1 is raised to 1, because frame() divides by it. Opening empties an existing
// file, and a failure to open throws at once.
TraceWriter::TraceWriter(const std::string& path, int every)
    : path_(path), every_(every < 1 ? 1 : every), heard_(std::make_shared<Heard>()) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) throw std::runtime_error("cannot write the trace file " + path + ": " + std::strerror(errno));
    // The buffer is cleared for each line but keeps its memory, so later lines seldom allocate.
    line_.reserve(4096);
}

// Silences the callbacks still connected to game objects, then closes the file without reporting
// errors, as a destructor should not throw. Callers who need to know that the trace is complete
// have to call finish or close first.
TraceWriter::~TraceWriter() {
    heard_->engine = nullptr;
    if (file_) std::fclose(file_);
}

// An error of 0 means the stream failed without leaving a cause, and gets a general wording.
std::string TraceWriter::reason(int error) const {
    return "cannot write the trace file " + path_ + ": " + (error != 0 ? std::strerror(error) : "write failed");
}

// The file pointer is emptied before the throw, so a later frame, close or the destructor neither
// writes to nor closes it again. The error comes in by value since fclose may change errno.
void TraceWriter::failed(int error) {
    std::fclose(std::exchange(file_, nullptr));
    throw std::runtime_error(reason(error));
}

// Does nothing on a second call. Buffered data may reach the disk only here, so a full disk can
// show up at this point even though each fwrite succeeded.
void TraceWriter::close() {
    if (!file_) return;
    // Cleared so that a value left by some unrelated call is not given as the cause.
    errno = 0;
    // The ferror test catches a write that failed earlier, even if this flush succeeds.
    const bool flushed = std::fflush(file_) == 0 && !std::ferror(file_);
    const int flushError = errno;
    errno = 0;
    // Closes the file even after a failed flush, so it is not left open. The flush error was saved
    // above and takes precedence in the message, being the first failure.
    const bool closed = std::fclose(std::exchange(file_, nullptr)) == 0;
    if (!flushed || !closed) throw std::runtime_error(reason(flushed ? errno : flushError));
}

// Makes sure the trace ends on the last frame: with an interval of 10 and a stop at frame 47, the
// last line was for 40 and one more is written for 47. It does not call listen, so it writes the
// events already gathered and the panels of the latest look.
void TraceWriter::finish(eng::Engine& e) {
    if (file_ && lastWritten_ != e.time().frameCount()) {
        heard_->engine = &e;
        lookUp(e);
        write(e);
    }
    close();
}

void TraceWriter::lookUp(eng::Engine& e) {
    // Compares the count of loads, not the scene's name, so loading the same scene again also
    // resets everything.
    if (sceneLoads_ != e.sceneLoads()) {
        sceneLoads_ = e.sceneLoads();
        playerFound_ = false;
        player_.reset();
        soldiers_.clear();
        heardFrom_.clear();
        pickups_.clear();
        // A negative value makes listen search for pickups at once instead of waiting for the
        // interval.
        pickupsSeen_ = -1;
        // The list is at least "[]" and never equals an empty string, so the first line of a scene
        // always carries "pickups".
        pickupsLine_.clear();
        // Both lists are emptied, so panels of the old scene do not appear to have closed, which
        // could be taken for a revive.
        panels_.clear();
        panelsBefore_.clear();
        airDropShown_ = false;
        airUnits_.clear();
        map_ = mapOf(e.activeSceneName());
        mapWritten_ = false;
        // Takes the air mission's units once per load, from the direct children of the enemies'
        // parent that have health. Name, kind and position are copied, so a unit can still be
        // described after its object is gone.
        if (const GameController* rules = GameController::Static.get())
            if (eng::GameObject* parent = rules->EnemyParents.get())
                for (eng::Transform* child : parent->transform().children()) {
                    eng::GameObject& unit = child->gameObject();
                    if (const auto* health = unit.getComponent<HealthController>())
                        airUnits_.push_back({eng::Ref<eng::GameObject>(unit), unit.name(),
                                             airKind(health->presentState), unit.transform().position()});
                }
    }
    // A scene may bring its player in later; once found, its destruction is final.
    if (!playerFound_) {
        player_ = e.findObjectOfType<kit::FPSPlayer>();
        // Kept apart from player_, which turns null when the player is destroyed. Without it the
        // search would start again and could connect to another player.
        playerFound_ = static_cast<bool>(player_);
        if (kit::FPSPlayer* fps = player_.get()) {
            auto heard = heard_;
            // The raw pointer is usable because the signal belongs to that same player, so it
            // fires while the player exists. The death is passed on with an empty Damage, and no
            // head shot is claimed.
            fps->onDeath.connect([heard, fps] {
                if (!heard->engine) return;
                heard->died(fps->gameObject(), kit::Team::Player, {}, false);
            });
            // Connects each weapon in the player's slots, not just the one in hand, so a later
            // switch needs no new connection. Empty slots are passed over.
            if (auto* weapons = fps->gameObject().getComponentInChildren<kit::PlayerWeapons>(true))
                for (int i = 0; i < weapons->weaponCount(); ++i)
                    if (kit::WeaponBehavior* weapon = weapons->weapon(i))
                        weapon->onFired.connect([heard](kit::WeaponBehavior&, const kit::GunShot& shot) {
                            // A report in which nothing was fired is dropped. The "hit" field
                            // takes shot.damaged, so it says that the shot did damage, not merely
                            // that it struck something.
                            if (!heard->engine || !shot.fired) return;
                            heard->shot("player", kit::Team::Player, shot.origin, shot.end, shot.damaged,
                                        shot.hit.get());
                        });
        }
    }
}

// Runs every frame, whether or not a line follows, so short changes are not lost between lines. It
// connects to new soldiers and compares panels, ads, pickups, units and the air drop with their
// last known state.
void TraceWriter::listen(eng::Engine& e) {
    heard_->engine = &e;
    const std::int64_t killsBefore = heard_->kills;
    // Soldiers and bots join the battle when they come on; the fallen stay listed.
    for (kit::SoldierAI* ai : e.service<kit::Battle>().soldiers()) {
        eng::GameObject& soldier = ai->gameObject();
        // The set of ids lets each soldier through once per scene. A second connection would write
        // each of his shots and his death twice.
        if (!heardFrom_.insert(soldier.id()).second) continue;
        soldiers_.emplace_back(soldier);
        auto heard = heard_;
        // Shots fired before this first look are not recorded, as the connection starts here.
        ai->onShot.connect([heard](kit::SoldierAI& by, const kit::Shot& shot) {
            if (!heard->engine) return;
            heard->shot(fighterName(by.gameObject()), by.team(), shot.origin, shot.end, shot.damaged, shot.hit);
        });
        if (auto* health = soldier.getComponent<kit::SoldierHealth>())
            health->onKilled.connect([heard](kit::SoldierHealth& h, const kit::Damage& damage) {
                if (!heard->engine) return;
                heard->died(h.gameObject(), h.team, damage, h.lastHitWasHeadShot);
            });
    }
    notePanels(e);
    // One event per full-screen ad that came on screen: what it was, whose, and when on the
    // real clock the ads are paced on.
    const auto& displays = e.service<svc::AdEngine>().fullScreenDisplays();
    // adsSeen_ is the index of the first display not yet reported, and lookUp leaves it alone, so
    // the count runs on across scenes. "shown" is that index plus one: the first ad of the session
    // is 1.
    for (; adsSeen_ < displays.size(); ++adsSeen_) {
        const svc::AdEngine::Display& d = displays[adsSeen_];
        std::string& out = heard_->event("ad");
        out += ',';
        key(out, "shown");
        put(out, static_cast<std::int64_t>(adsSeen_ + 1));
        out += ',';
        key(out, "format");
        putText(out, svc::formatName(d.format));
        out += ',';
        key(out, "network");
        putText(out, d.network);
        out += ',';
        key(out, "real");
        put(out, std::round(d.at * 100.0) / 100.0);
        out += '}';
    }
    if (PickupTrigger::takenCount != pickupsTaken_) {
        // A taken pickup may be gone already: it is named from the last look.
        bool named = false;
        // Goes through the list from the last search. An entry counts as taken when its object is
        // gone, has lost its trigger or says so itself, and several entries may give an event
        // each.
        for (const Pickup& p : pickups_) {
            const eng::GameObject* o = p.object.get();
            const auto* trigger = o ? o->getComponent<PickupTrigger>() : nullptr;
            if (trigger && !trigger->taken()) continue;
            std::string& out = heard_->event("pickup");
            out += ',';
            key(out, "name");
            putText(out, p.name);
            out += ',';
            key(out, "position");
            putPoint(out, p.position);
            out += '}';
            named = true;
        }
        // A pickup that appeared and was taken between two searches is in no list, so it still
        // gets an event, but without name or position.
        if (!named) heard_->event("pickup") += '}';
        pickupsTaken_ = PickupTrigger::takenCount;
        pickupsSeen_ = -1;  // found again below, without the taken ones
    }
    // Pickups are found again now and then (soldiers drop them), and after a kill.
    const std::int64_t frameNow = e.time().frameCount();
    // Apart from the forced cases, a list made at frame 120 is renewed when frame 180 comes. Up to
    // then it may hold pickups already taken, so writePickups tests them again.
    if (pickupsSeen_ < 0 || heard_->kills != killsBefore || frameNow - pickupsSeen_ >= 60) {
        pickupsSeen_ = frameNow;
        pickups_.clear();
        for (const PickupTrigger* p : e.findObjectsOfType<PickupTrigger>())
            if (!p->taken())
                pickups_.push_back({eng::Ref<eng::GameObject>(p->gameObject()), p->gameObject().name(),
                                    p->gameObject().transform().position()});
    }
    for (AirUnit& u : airUnits_) {
        // The mark is never taken back within a scene, so a unit gives one "destroyed" event at
        // most.
        if (u.destroyed) continue;
        const eng::GameObject* o = u.object.get();
        const auto* health = o ? o->getComponent<HealthController>() : nullptr;
        // A missing object or health component counts as destroyed, the same as health of zero or
        // below.
        if (health && health->health > 0.0f) continue;
        u.destroyed = true;
        std::string& out = heard_->event("destroyed");
        out += ',';
        key(out, "name");
        putText(out, u.name);
        out += ',';
        key(out, "unit");
        putText(out, u.kind);
        out += ',';
        key(out, "position");
        // If the object is gone, the place comes from the copy that writeAir renews while the unit
        // lives. That copy is as old as the last written line, or the position at load if none was
        // written.
        putPoint(out, o ? o->transform().position() : u.last);
        out += '}';
    }
    if (const auto* controller = InGameUIManager::instance.get()) {
        const eng::GameObject* drop = controller->AirDropObject.get();
        const bool shown = drop && drop->activeInHierarchy();
        // Just the change from hidden to shown gives an event. While the drop stays on screen,
        // writeAirDrop describes it on each line.
        if (shown && !airDropShown_) heard_->event("airDrop") += '}';
        airDropShown_ = shown;
    }
}

// The open panels, in the order the game lists them; the newly opened are events.
void TraceWriter::notePanels(eng::Engine& e) {
    // Swapping keeps the previous frame's list for comparison and reuses the memory of both.
    std::swap(panelsBefore_, panels_);
    panels_.clear();
    const auto shown = [this](const eng::Ref<eng::GameObject>& ref) {
        if (const eng::GameObject* o = ref.get(); o && o->activeInHierarchy()) panels_.push_back(ref);
    };
    // The first controller found decides which panels are looked at, and the others are not asked.
    // Hidden or destroyed panels are left out by the lambda above, so panels_ holds what is open
    // now.
    if (auto* controller = InGameUIManager::instance.get()) {
        // The level's panels and banners, as the player sees them.
        for (const auto& p : controller->panels) shown(p);
        shown(controller->victoryObject);
        shown(controller->defeatObject);
        shown(controller->LoadingScreen);
        // A match's own: match-making, count-in, respawn, banners, results.
        if (const auto* match = TDMManager::Instance.get())
            for (const auto& p : match->Panels) shown(p);
    } else if (auto* menu = UIManager::UIInstance.get()) {
        // The menu's panel table and its two overlays.
        for (const auto& p : menu->panels) shown(p);
        shown(menu->UI_Loading);
        shown(menu->LoadingScreen);
    } else if (auto* hud = Zorv_InGameUiController::Static.get()) {
        // An air-combat mission's HUD, pause, offers and score cards.
        for (const auto* p : {&hud->HudMenu, &hud->OutOfMissionAreaDisplay, &hud->HealthPickUpMenu, &hud->ResumeMenu,
                              &hud->PreMissionComplete, &hud->LevelFinishMenu, &hud->GameEndMenu, &hud->watchvedio,
                              &hud->LoadingMenu})
            shown(*p);
    } else {
        // Without a known controller, the active children directly below an active root named
        // "Canvas" count as panels.
        for (eng::GameObject* root : e.roots()) {
            if (root->name() != "Canvas" || !root->activeInHierarchy()) continue;
            for (eng::Transform* child : root->transform().children())
                if (child->gameObject().activeInHierarchy()) panels_.emplace_back(child->gameObject());
        }
    }
    // A down is its offer or countdown; it ends in a revive unless a result follows it.
    const auto open = [this](const eng::GameObject* p) {
        return std::any_of(panels_.begin(), panels_.end(), [p](const auto& r) { return r.get() == p; });
    };
    // Has to be known before the loop below, because a down that ends in a result is not a revive.
    // If Respawn closes while Defeat opens, the trace gets a "result" event alone.
    const bool ended = std::any_of(panels_.begin(), panels_.end(), [](const auto& r) {
        const eng::GameObject* p = r.get();
        return p && resultPanel(p->name());
    });
    for (const auto& before : panelsBefore_) {
        const eng::GameObject* p = before.get();
        // Gives a revive only for a Revive or Respawn panel that was open a frame ago, still
        // exists and is now closed.
        if (!p || ended || open(p) || (p->name() != "Revive" && p->name() != "Respawn")) continue;
        std::string& out = heard_->event("revive");
        out += ',';
        key(out, "panel");
        putText(out, p->name());
        out += '}';
    }
    for (const auto& now : panels_) {
        const eng::GameObject* p = now.get();
        // Panels are matched by object, not by name, so two panels with the same name are told
        // apart. One that stays open gives no further event.
        if (!p || std::any_of(panelsBefore_.begin(), panelsBefore_.end(), [p](const auto& r) { return r.get() == p; }))
            continue;
        const bool result = resultPanel(p->name());
        const bool down = p->name() == "Revive" || p->name() == "Respawn";
        // Other panels raise no event when they open. They can still be seen in the "panels" list
        // of each line.
        if (!result && !down && p->name() != "AdBreak") continue;
        std::string& out = heard_->event(result ? "result" : down ? "down" : "adBreak");
        out += ',';
        key(out, "panel");
        putText(out, p->name());
        out += '}';
    }
}

// Once the file is closed this does nothing. With an interval of 5 the lines fall on frames 0, 5,
// 10 and so on, while looking up and listening go on in the frames between.
void TraceWriter::frame(eng::Engine& e) {
    if (!file_) return;
    lookUp(e);
    listen(e);
    if (e.time().frameCount() % every_ != 0) return;
    write(e);
}

// Builds the line in order and writes it in one go. Parts that may be missing bring their own
// comma, and fixed ones such as "audio" and "time" ensure that the object never ends on a stray
// comma.
void TraceWriter::write(eng::Engine& e) {
    lastWritten_ = e.time().frameCount();
    std::string& out = line_;
    out.clear();
    out += '{';
    // writeAir adds no comma of its own, so its return value tells whether one is needed here.
    if (writeAir(e)) out += ',';
    if (!heard_->events.empty()) {
        key(out, "events");
        out += '[';
        out += heard_->events;
        out += "],";
        // Emptied once copied into the line, so an event appears on one line only. Its own frame
        // and time tell when it happened, which may be some frames before the line's.
        heard_->events.clear();
    }
    if (!mapWritten_ && !map_.empty()) {
        key(out, "map");
        putText(out, map_);
        out += ',';
    }
    // Set even when the scene has no map file. lookUp clears it at the next load, so the path
    // stands on the first line of each scene that has one.
    mapWritten_ = true;
    writeAirDrop();
    key(out, "audio");
    writeAudio(e);
    out += ',';
    key(out, "cash");
    // The explicit 64-bit type is needed: a plain int converts equally well to several overloads
    // of put, and the call would not compile.
    put(out, std::int64_t{e.prefs().getInt(keys::Cash)});
    out += ',';
    key(out, "crystals");
    put(out, std::int64_t{e.prefs().getInt(keys::Crystals)});
    out += ',';
    // Written when the key has been stored, so a missing "coins" differs from a wallet of 0.
    if (e.prefs().hasKey(airkeys::TotalCurrency)) {
        key(out, "coins");
        put(out, std::int64_t{e.prefs().getInt(airkeys::TotalCurrency, 0)});
        out += ',';
    }
    key(out, "frame");
    put(out, e.time().frameCount());
    out += ',';
    key(out, "objects");
    put(out, static_cast<std::int64_t>(e.objectCount()));
    out += ',';
    key(out, "panels");
    writePanels();
    // Puts its comma in front, if it writes at all, which is why none is added before the call.
    writePickups(e);
    out += ',';
    key(out, "player");
    writePlayer();
    out += ',';
    key(out, "realtime");
    put(out, e.time().realtimeSinceStartup());
    out += ',';
    key(out, "scene");
    put(out, std::int64_t{e.activeSceneIndex()});
    out += ',';
    key(out, "sceneName");
    putText(out, e.activeSceneName());
    out += ',';
    key(out, "scores");
    out += '{';
    key(out, "enemiesLeft");
    put(out, std::int64_t{CountManager::currentEnemies});
    out += ',';
    key(out, "headShots");
    put(out, std::int64_t{TDMController::headShots});
    out += ',';
    key(out, "kills");
    put(out, std::int64_t{TDMController::currentKills});
    out += ',';
    key(out, "requiredKills");
    put(out, std::int64_t{TDMController::requiredKills});
    // The team score exists in a match alone, so its keys are absent elsewhere.
    if (const TDMManager* match = TDMManager::Instance.get()) {
        out += ',';
        key(out, "teamKills");
        put(out, std::int64_t{match->PlayerTeamKills});
        out += ',';
        key(out, "enemyTeamKills");
        put(out, std::int64_t{match->EnemyTeamKills});
    }
    out += "},";
    if (!heard_->shots.empty()) {
        key(out, "shots");
        out += '[';
        out += heard_->shots;
        out += "],";
        heard_->shots.clear();
    }
    key(out, "soldiers");
    writeSoldiers();
    out += ',';
    key(out, "time");
    put(out, e.time().time());
    out += ',';
    key(out, "timeScale");
    put(out, e.time().timeScale());
    // The newline ends the record. Since putText escapes line breaks within strings, one line of
    // the file is always one whole object.
    out += "}\n";
    // The buffer's own writes fail here, once it fills; the last of it fails at close.
    if (std::fwrite(out.data(), 1, out.size(), file_) != out.size()) failed(errno);
}

// What the listener hears: its volume and pause, and the music and effects switches as the
// mixer has them (a parameter never set is at 0 dB, on).
void TraceWriter::writeAudio(eng::Engine& e) {
    std::string& out = line_;
    const auto& audio = e.service<eng::Audio>();
    const auto on = [&audio](std::string_view parameter) {
        // A level at or below MixerOffDb reads as off, and anything above it as on.
        return audio.mixerFloat(parameter).value_or(0.0f) > SoundMananger::MixerOffDb;
    };
    out += '{';
    key(out, "effects");
    put(out, on(SoundMananger::EffectsMixerParameter));
    out += ',';
    key(out, "music");
    put(out, on(SoundMananger::MusicMixerParameter));
    out += ',';
    key(out, "paused");
    put(out, audio.paused());
    out += ',';
    key(out, "volume");
    put(out, audio.volume());
    out += '}';
}

void TraceWriter::writePanels() {
    std::string& out = line_;
    out += '[';
    bool first = true;
    for (const auto& ref : panels_) {
        const eng::GameObject* p = ref.get();
        // A panel may have been destroyed since it was listed, so its reference is tested again.
        // The comma depends on what was written, not on the position in the list.
        if (!p) continue;
        if (!first) out += ',';
        first = false;
        putText(out, p->name());
    }
    out += ']';
}

// Only when the list changed since the last line: pickups stand still until taken.
void TraceWriter::writePickups(eng::Engine& e) {
    // Builds the list apart from the line so it can be compared with the one last written.
    std::string& now = pickupsNow_;
    now.clear();
    now += '[';
    bool first = true;
    const auto note = [&](const eng::GameObject& o) {
        if (!first) now += ',';
        first = false;
        now += '{';
        key(now, "name");
        putText(now, o.name());
        now += ',';
        key(now, "position");
        putPosition(now, o);
        now += '}';
    };
    // The list can be some frames old, so hidden and taken pickups are filtered out again here.
    for (const Pickup& p : pickups_)
        if (const eng::GameObject* o = p.object.get(); o && o->activeInHierarchy())
            if (const auto* t = o->getComponent<PickupTrigger>(); t && !t->taken()) note(*o);
    // In an air mission, health pickups are recognised by the start of their name among the
    // scene's root objects, and are searched for anew on each line.
    if (GameController::Static)
        for (eng::GameObject* root : e.roots())
            if (root->activeInHierarchy() && root->name().starts_with("HealthPickUp")) note(*root);
    now += ']';
    // A line without "pickups" means no change, not an empty list, so readers must carry the last
    // one forward. When the last pickup goes, "[]" is written once.
    if (now == pickupsLine_) return;
    pickupsLine_ = now;
    line_ += ',';
    key(line_, "pickups");
    line_ += now;
}

void TraceWriter::writeAirDrop() {
    const auto* controller = InGameUIManager::instance.get();
    const eng::GameObject* drop = controller ? controller->AirDropObject.get() : nullptr;
    // Without a visible drop the key is left out, comma included.
    if (!drop || !drop->activeInHierarchy()) return;
    std::string& out = line_;
    key(out, "airDrop");
    out += '{';
    bool first = true;
    for (const eng::Transform* child : drop->transform().children()) {
        const eng::GameObject& part = child->gameObject();
        // Looks at direct children by exact name. A part that is hidden has no key, so the object
        // may hold the jet, the crate, both or neither.
        if (!part.activeInHierarchy() || (part.name() != "AirJet" && part.name() != "Crate")) continue;
        if (!first) out += ',';
        first = false;
        key(out, part.name() == "Crate" ? "crate" : "jet");
        putPosition(out, part);
    }
    out += "},";
}

// An air-combat mission's aircraft, its units, what flies and what it has destroyed; nothing
// in the shooter's scenes.
bool TraceWriter::writeAir(eng::Engine& e) {
    const GameController* rules = GameController::Static.get();
    // Without a mission's controller nothing is added to the line, and the caller must not add a
    // comma.
    if (!rules) return false;
    std::string& out = line_;
    key(out, "air");
    out += '{';
    key(out, "aircraft");
    const eng::GameObject* plane = rules->playerObj.get();
    // A lost aircraft is written as null, and the rest of the mission's state still follows.
    if (!plane) {
        out += "null";
    } else {
        out += '{';
        if (const auto* health = plane->getComponent<HealthController>()) {
            key(out, "health");
            put(out, health->health);
            out += ',';
        }
        key(out, "heading");
        putYaw(out, *plane);
        out += ',';
        key(out, "position");
        putPosition(out, *plane);
        if (const auto* control = rules->PlayerScript.get()) {
            out += ',';
            key(out, "state");
            // Written as the number of the enumerator, like "mission" below, so reordering either
            // enum changes what the trace's numbers mean.
            put(out, static_cast<std::int64_t>(control->currenPlayerState));
        }
        out += '}';
    }
    out += ',';
    key(out, "destroyed");
    // One total over five counters. The "units" list tells which ones were destroyed.
    put(out, std::int64_t{rules->DestroyedTurretCount + rules->DestroyedTowerCount + rules->DestroyedShipCount +
                          rules->DestroyedTankerCount + rules->DestroyedBossCount});
    out += ',';
    key(out, "mission");
    put(out, static_cast<std::int64_t>(rules->PresentMission));
    // What flies: each as [kind, x, y, z].
    out += ',';
    key(out, "projectiles");
    out += '[';
    bool first = true;
    const auto flying = [&](std::string_view kind, const eng::GameObject& o) {
        if (!first) out += ',';
        first = false;
        out += '[';
        putText(out, kind);
        const glm::vec3 p = o.transform().position();
        // One decimal is kept here, against two for other positions: 12.34 becomes 12.3.
        for (const float v : {p.x, p.y, p.z}) {
            out += ',';
            put(out, std::round(static_cast<double>(v) * 10.0) / 10.0);
        }
        out += ']';
    };
    // Rounds that are neither starting nor moving are left out, so a spent one no longer shows.
    for (const BulletController* b : e.findObjectsOfType<BulletController>())
        if (b->currentBulletState == BulletStates::movement || b->currentBulletState == BulletStates::start)
            flying(b->isPlayer ? "playerRound" : "enemyRound", b->gameObject());
    for (const MissileController* m : e.findObjectsOfType<MissileController>())
        if (m->currentBulletState == BulletStates::movement || m->currentBulletState == BulletStates::start)
            flying(m->isPlayer ? "playerMissile" : "enemyMissile", m->gameObject());
    // These have no state test, so each one found counts as in flight.
    for (const EnemyMissileController* m : e.findObjectsOfType<EnemyMissileController>())
        flying("enemyMissile", m->gameObject());
    // The player's own are pooled: out of the pool (active) is in flight.
    for (const PlayerBullet* b : e.findObjectsOfType<PlayerBullet>())
        if (b->canUpdate) flying("playerRound", b->gameObject());
    for (const PlayerMissileController* m : e.findObjectsOfType<PlayerMissileController>())
        flying("playerMissile", m->gameObject());
    out += "],";
    // Every unit of the map: "alive", "waiting" (not yet on: a reinforcement, a hidden area's)
    // or "destroyed" where it was last seen.
    key(out, "units");
    out += '[';
    first = true;
    for (AirUnit& u : airUnits_) {
        const eng::GameObject* o = u.object.get();
        // Stands unless the unit is found with health left, so a vanished object needs no case of
        // its own.
        const char* state = "destroyed";
        const auto* health = o ? o->getComponent<HealthController>() : nullptr;
        if (health && health->health > 0.0f) {
            // Renewed only while the unit lives, which leaves the place of its end in u.last for
            // later lines and for the event in listen.
            u.last = o->transform().position();
            state = o->activeInHierarchy() ? "alive" : "waiting";
        }
        if (!first) out += ',';
        first = false;
        out += '{';
        key(out, "kind");
        putText(out, u.kind);
        out += ',';
        key(out, "name");
        putText(out, u.name);
        out += ',';
        key(out, "position");
        putPoint(out, u.last);
        out += ',';
        key(out, "state");
        putText(out, state);
        out += '}';
    }
    out += "]}";
    return true;
}

void TraceWriter::writePlayer() {
    std::string& out = line_;
    const kit::FPSPlayer* fps = player_.get();
    // No player yet, a destroyed one and a hidden one all give null.
    if (!fps || !fps->gameObject().activeInHierarchy()) {
        out += "null";
        return;
    }
    out += '{';
    key(out, "dead");
    put(out, fps->dead);
    out += ',';
    key(out, "hitPoints");
    put(out, fps->hitPoints);
    out += ',';
    key(out, "position");
    putPosition(out, fps->gameObject());
    out += ',';
    key(out, "yaw");
    putYaw(out, fps->gameObject());
    // The three weapon fields come together or not at all, so empty hands show as missing keys.
    if (const auto* weapons = fps->gameObject().getComponentInChildren<kit::PlayerWeapons>())
        if (const kit::WeaponBehavior* held = weapons->heldWeapon()) {
            out += ',';
            key(out, "weapon");
            putText(out, held->gameObject().name());
            out += ',';
            key(out, "clip");
            put(out, static_cast<std::int64_t>(held->bulletsLeft));
            out += ',';
            key(out, "ammo");
            put(out, static_cast<std::int64_t>(held->ammo));
        }
    out += '}';
}

// Every soldier or bot that came on in this scene and is still shown, the fallen included
// until the game takes them away.
void TraceWriter::writeSoldiers() {
    std::string& out = line_;
    out += '[';
    bool first = true;
    for (const auto& ref : soldiers_) {
        const eng::GameObject* soldier = ref.get();
        // Destroyed and hidden soldiers are skipped but stay in the list, so one who is shown
        // again reappears.
        if (!soldier || !soldier->activeInHierarchy()) continue;
        const auto* health = soldier->getComponent<kit::SoldierHealth>();
        const auto* ai = soldier->getComponent<kit::SoldierAI>();
        if (!ai) continue;
        if (!first) out += ',';
        first = false;
        out += '{';
        key(out, "hitPoints");
        // Damage beyond the last point can leave a negative value, which is raised to 0 before
        // rounding to one decimal: -12.5 gives 0.0 and 37.46 gives 37.5. A soldier without a
        // health component also shows 0.0.
        put(out, health ? std::round(std::max(0.0, static_cast<double>(health->hitPoints)) * 10.0) / 10.0 : 0.0);
        out += ',';
        key(out, "name");
        putText(out, fighterName(*soldier));
        out += ',';
        key(out, "position");
        putPosition(out, *soldier);
        out += ',';
        key(out, "state");
        putText(out, kit::aiStateName(ai->state()));
        out += ',';
        key(out, "team");
        putText(out, teamName(ai->team()));
        out += ',';
        key(out, "yaw");
        putYaw(out, *soldier);
        out += '}';
    }
    out += ']';
}

}  // namespace runner
