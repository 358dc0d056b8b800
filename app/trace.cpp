#include "app/trace.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/store/pref_store.h"
#include "state/PrefKeys.h"

namespace runner {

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
    for (eng::GameObject* root : e.roots()) {
        if (root->name() != "Canvas" || !root->activeInHierarchy()) continue;
        for (eng::Transform* child : root->transform().children())
            if (child->gameObject().activeInHierarchy()) panels.push_back(child->gameObject().name());
    }
    const nlohmann::json line = {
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
    };
    const std::string text = line.dump();
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fputc('\n', file_);
}

}  // namespace runner
