#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Engine;

// One entry of a game's build list: the builder creates the scene's objects.
struct SceneDef {
    std::string name;
    std::function<void(Engine&)> build;
};

class BuildList {
public:
    BuildList() = default;
    explicit BuildList(std::vector<SceneDef> scenes) : scenes_(std::move(scenes)) {}

    void add(std::string name, std::function<void(Engine&)> build) {
        scenes_.push_back({std::move(name), std::move(build)});
    }
    int size() const { return static_cast<int>(scenes_.size()); }
    bool valid(int index) const { return index >= 0 && index < size(); }
    const SceneDef& at(int index) const { return scenes_.at(static_cast<std::size_t>(index)); }
    int indexOf(std::string_view name) const {
        for (int i = 0; i < size(); ++i)
            if (scenes_[static_cast<std::size_t>(i)].name == name) return i;
        return -1;
    }

private:
    std::vector<SceneDef> scenes_;
};

// A background load: progress climbs to 0.9 while activation is held, then the scene
// activates at the start of a frame once allowed, and the load reads done.
class AsyncLoad {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    int sceneIndex() const { return index_; }

private:
    friend class Engine;
    int index_ = -1;
    float progress_ = 0.0f;
    bool done_ = false;
};

}  // namespace eng
