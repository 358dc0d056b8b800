#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace eng {
class AsyncLoad;
class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace eng

enum class loadingType : int { NextLevel = 0, LoadFromStringValue = 1, LoadFromPlayerPrefence = 2 };

// The air-combat game's loading screen: loads the scene it is told (the next one, one by name,
// or one named by a stored text) as soon as it is shown, with a filling ball and a caption.
class Loading : public eng::Component {
public:
    eng::Ref<eng::ui::Image> progressBallImage;
    std::string value;  // a scene name, or the stored key that names the scene
    loadingType currentType = loadingType::NextLevel;
    eng::Ref<eng::ui::Text> loadinTextCount;
    std::shared_ptr<eng::AsyncLoad> async;
    eng::Ref<eng::GameObject> TotalCoins;
    eng::Ref<eng::ui::Text> loading;
    std::vector<std::string> TextArray;
    std::int32_t index = 0;
    bool canUpdate = false;
    bool doOnce = false;

    // What a stored text names: a build index when it is shorter than 3 characters, else a
    // scene name; anything that names no scene falls back to the first level.
    static std::shared_ptr<eng::AsyncLoad> loadNamed(eng::Engine& e, const std::string& text);

protected:
    void onEnable() override;
    void update() override;

private:
    eng::Routine loadRoutine();
};
