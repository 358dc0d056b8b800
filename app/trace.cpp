#include "app/trace.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "aircombat/flight/PlayerControl.h"
#include "aircombat/health/HealthController.h"
#include "aircombat/mission/GameController.h"
#include "deathmatch/TDMManager.h"
#include "menu/SoundMananger.h"
#include "mission/CountManager.h"
#include "menu/UIManager.h"
#include "mission/InGameUIManager.h"
#include "mission/TDMController.h"
#include "platform/engine/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/store/pref_store.h"
#include "platform/kits/fps/fps_player.h"
#include "platform/kits/fps/player_weapons.h"
#include "platform/kits/fps/weapon_behavior.h"
#include "platform/kits/soldier/soldier_ai.h"
#include "platform/kits/soldier/soldier_health.h"
#include "state/PrefKeys.h"

namespace runner {

// The line is written straight into one reused buffer: building a JSON document per frame
// cost more than the frame it described. Keys stay in the order the document gave them.
namespace {

void put(std::string& out, std::int64_t v) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    out.append(buffer, end);
}

// Shortest text that reads back as the same double, with ".0" on whole numbers; plain
// decimals from 1e-4 to 1e15, exponents outside.
void put(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buffer[40];
    const double magnitude = std::abs(v);
    const auto format = magnitude == 0.0 || (magnitude >= 1e-4 && magnitude < 1e15)
                            ? std::chars_format::fixed
                            : std::chars_format::scientific;
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v, format).ptr;
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    out += text;
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

void put(std::string& out, float v) { put(out, static_cast<double>(v)); }
void put(std::string& out, bool v) { out += v ? "true" : "false"; }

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

void key(std::string& out, std::string_view name) {
    out += '"';
    out += name;
    out += "\":";
}

void putPosition(std::string& out, const eng::GameObject& o) {
    const glm::vec3 p = o.transform().position();
    auto round2 = [](float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; };
    out += '[';
    put(out, round2(p.x));
    out += ',';
    put(out, round2(p.y));
    out += ',';
    put(out, round2(p.z));
    out += ']';
}

}  // namespace

TraceWriter::TraceWriter(const std::string& path, int every) : path_(path), every_(every < 1 ? 1 : every) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) throw std::runtime_error("cannot write the trace file " + path + ": " + std::strerror(errno));
    line_.reserve(4096);
}

TraceWriter::~TraceWriter() {
    if (file_) std::fclose(file_);
}

std::string TraceWriter::reason(int error) const {
    return "cannot write the trace file " + path_ + ": " + (error != 0 ? std::strerror(error) : "write failed");
}

void TraceWriter::failed(int error) {
    std::fclose(std::exchange(file_, nullptr));
    throw std::runtime_error(reason(error));
}

void TraceWriter::close() {
    if (!file_) return;
    errno = 0;
    const bool flushed = std::fflush(file_) == 0 && !std::ferror(file_);
    const int flushError = errno;
    errno = 0;
    const bool closed = std::fclose(std::exchange(file_, nullptr)) == 0;
    if (!flushed || !closed) throw std::runtime_error(reason(flushed ? errno : flushError));
}

void TraceWriter::lookUp(eng::Engine& e) {
    if (sceneLoads_ != e.sceneLoads()) {
        sceneLoads_ = e.sceneLoads();
        playerFound_ = false;
        player_.reset();
        // The level's soldiers are spawned under this object, as the game finds them.
        enemiesParent_ = e.find("Enemies_Parent", true);
    }
    // A scene may bring its player in later; once found, its destruction is final.
    if (!playerFound_) {
        player_ = e.findObjectOfType<kit::FPSPlayer>();
        playerFound_ = static_cast<bool>(player_);
    }
}

void TraceWriter::frame(eng::Engine& e) {
    if (!file_ || e.time().frameCount() % every_ != 0) return;
    lookUp(e);
    std::string& out = line_;
    out.clear();
    out += '{';
    if (writeAir()) out += ',';
    key(out, "audio");
    writeAudio(e);
    out += ',';
    key(out, "cash");
    put(out, std::int64_t{e.prefs().getInt(keys::Cash)});
    out += ',';
    key(out, "crystals");
    put(out, std::int64_t{e.prefs().getInt(keys::Crystals)});
    out += ',';
    key(out, "frame");
    put(out, e.time().frameCount());
    out += ',';
    key(out, "objects");
    put(out, static_cast<std::int64_t>(e.objectCount()));
    out += ',';
    key(out, "panels");
    writePanels(e);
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
    out += "},";
    key(out, "soldiers");
    writeSoldiers(e);
    out += ',';
    key(out, "time");
    put(out, e.time().time());
    out += ',';
    key(out, "timeScale");
    put(out, e.time().timeScale());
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

void TraceWriter::writePanels(eng::Engine& e) {
    std::string& out = line_;
    out += '[';
    bool first = true;
    const auto note = [&](const eng::GameObject& o) {
        if (!first) out += ',';
        first = false;
        putText(out, o.name());
    };
    if (auto* controller = InGameUIManager::instance.get()) {
        // The level's panels and banners, as the player sees them.
        const auto shown = [&](const eng::Ref<eng::GameObject>& ref) {
            if (const eng::GameObject* o = ref.get(); o && o->activeInHierarchy()) note(*o);
        };
        for (const auto& p : controller->panels) shown(p);
        shown(controller->victoryObject);
        shown(controller->defeatObject);
        shown(controller->LoadingScreen);
        // A match's own: match-making, count-in, respawn, banners, results.
        if (const auto* match = TDMManager::Instance.get())
            for (const auto& p : match->Panels) shown(p);
    } else if (auto* menu = UIManager::UIInstance.get()) {
        // The menu's panel table and its two overlays.
        const auto shown = [&](const eng::Ref<eng::GameObject>& ref) {
            if (const eng::GameObject* o = ref.get(); o && o->activeInHierarchy()) note(*o);
        };
        for (const auto& p : menu->panels) shown(p);
        shown(menu->UI_Loading);
        shown(menu->LoadingScreen);
    } else {
        for (eng::GameObject* root : e.roots()) {
            if (root->name() != "Canvas" || !root->activeInHierarchy()) continue;
            for (eng::Transform* child : root->transform().children())
                if (child->gameObject().activeInHierarchy()) note(child->gameObject());
        }
    }
    out += ']';
}

// An air-combat mission's aircraft and what it has destroyed; nothing in the shooter's scenes.
bool TraceWriter::writeAir() {
    const GameController* rules = GameController::Static.get();
    if (!rules) return false;
    std::string& out = line_;
    key(out, "air");
    out += '{';
    key(out, "aircraft");
    const eng::GameObject* plane = rules->playerObj.get();
    if (!plane) {
        out += "null";
    } else {
        out += '{';
        if (const auto* health = plane->getComponent<HealthController>()) {
            key(out, "health");
            put(out, health->health);
            out += ',';
        }
        key(out, "position");
        putPosition(out, *plane);
        if (const auto* control = rules->PlayerScript.get()) {
            out += ',';
            key(out, "state");
            put(out, static_cast<std::int64_t>(control->currenPlayerState));
        }
        out += '}';
    }
    out += ',';
    key(out, "destroyed");
    put(out, std::int64_t{rules->DestroyedTurretCount + rules->DestroyedTowerCount + rules->DestroyedShipCount +
                          rules->DestroyedTankerCount + rules->DestroyedBossCount});
    out += ',';
    key(out, "mission");
    put(out, static_cast<std::int64_t>(rules->PresentMission));
    out += '}';
    return true;
}

void TraceWriter::writePlayer() {
    std::string& out = line_;
    const kit::FPSPlayer* fps = player_.get();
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

void TraceWriter::writeSoldiers(eng::Engine& e) {
    std::string& out = line_;
    out += '[';
    bool first = true;
    const auto write = [&](const kit::SoldierHealth& health) {
        if (!first) out += ',';
        first = false;
        const eng::GameObject& soldier = health.gameObject();
        const auto* ai = soldier.getComponent<kit::SoldierAI>();
        out += '{';
        key(out, "hitPoints");
        put(out, std::max(0.0f, health.hitPoints));
        out += ',';
        key(out, "name");
        putText(out, soldier.name());
        out += ',';
        key(out, "position");
        putPosition(out, soldier);
        out += ',';
        key(out, "state");
        putText(out, ai ? kit::aiStateName(ai->state()) : "none");
        out += '}';
    };
    if (eng::GameObject* parent = enemiesParent_.get()) {
        for (eng::Transform* child : parent->transform().children()) {
            const eng::GameObject& soldier = child->gameObject();
            if (!soldier.activeInHierarchy()) continue;
            if (const auto* health = soldier.getComponent<kit::SoldierHealth>()) write(*health);
        }
    } else {
        // A scene without the soldiers' parent: look for them wherever they are.
        for (const auto* health : e.findObjectsOfType<kit::SoldierHealth>()) write(*health);
    }
    out += ']';
}

}  // namespace runner
