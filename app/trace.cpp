#include "app/trace.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "mission/CountManager.h"
#include "mission/InGameUIManager.h"
#include "mission/TDMController.h"
#include "platform/engine/engine.h"
#include "platform/engine/store/pref_store.h"
#include "platform/kits/fps/fps_player.h"
#include "platform/kits/soldier/soldier_ai.h"
#include "platform/kits/soldier/soldier_health.h"
#include "state/PrefKeys.h"

namespace runner {

namespace {
nlohmann::json position(const eng::GameObject& o) {
    const glm::vec3 p = o.transform().position();
    auto round2 = [](float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; };
    return {round2(p.x), round2(p.y), round2(p.z)};
}

const char* stateName(kit::AiState s) {
    switch (s) {
        case kit::AiState::Idle: return "idle";
        case kit::AiState::Chase: return "chase";
        case kit::AiState::Attack: return "attack";
        case kit::AiState::Dead: return "dead";
    }
    return "?";
}
}  // namespace

TraceWriter::TraceWriter(const std::string& path, int every) : every_(every < 1 ? 1 : every) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) throw std::runtime_error("cannot write the trace file " + path);
}

TraceWriter::~TraceWriter() {
    if (file_) std::fclose(file_);
}

void TraceWriter::frame(eng::Engine& e) {
    if (e.time().frameCount() % every_ != 0) return;
    nlohmann::json panels = nlohmann::json::array();
    if (auto* controller = InGameUIManager::instance.get()) {
        // The level's panels and banners, as the player sees them.
        auto note = [&panels](const eng::Ref<eng::GameObject>& o) {
            if (o && o->activeInHierarchy()) panels.push_back(o->name());
        };
        for (const auto& p : controller->panels) note(p);
        note(controller->victoryObject);
        note(controller->defeatObject);
        note(controller->LoadingScreen);
    } else {
        for (eng::GameObject* root : e.roots()) {
            if (root->name() != "Canvas" || !root->activeInHierarchy()) continue;
            for (eng::Transform* child : root->transform().children())
                if (child->gameObject().activeInHierarchy())
                    panels.push_back(child->gameObject().name());
        }
    }
    nlohmann::json player = nullptr;
    if (auto* fps = e.findObjectOfType<kit::FPSPlayer>())
        player = {{"position", position(fps->gameObject())},
                  {"hitPoints", fps->hitPoints},
                  {"dead", fps->dead}};
    nlohmann::json soldiers = nlohmann::json::array();
    for (auto* health : e.findObjectsOfType<kit::SoldierHealth>()) {
        auto* ai = health->gameObject().getComponent<kit::SoldierAI>();
        soldiers.push_back({{"name", health->gameObject().name()},
                            {"position", position(health->gameObject())},
                            {"hitPoints", std::max(0.0f, health->hitPoints)},
                            {"state", ai ? stateName(ai->state()) : "none"}});
    }
    nlohmann::json line = {
        {"frame", e.time().frameCount()},
        {"scene", e.activeSceneIndex()},
        {"sceneName", e.activeSceneName()},
        {"time", e.time().time()},
        {"realtime", e.time().realtimeSinceStartup()},
        {"timeScale", e.time().timeScale()},
        {"objects", e.objectCount()},
        {"panels", std::move(panels)},
        {"cash", e.prefs().getInt(keys::Cash)},
        {"crystals", e.prefs().getInt(keys::Crystals)},
        {"player", std::move(player)},
        {"soldiers", std::move(soldiers)},
        {"scores", {{"kills", TDMController::currentKills},
                    {"requiredKills", TDMController::requiredKills},
                    {"headShots", TDMController::headShots},
                    {"enemiesLeft", CountManager::currentEnemies}}},
    };
    const std::string text = line.dump();
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fputc('\n', file_);
}

}  // namespace runner
