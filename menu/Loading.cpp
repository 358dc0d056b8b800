/*
 * Picks a scene by currentType as soon as the object is enabled and loads it in the background.
 * The routine stores the load in async, and update reads that handle each frame to fill the ball
 * and the percentage. When no scene can be found the handle is not set, and both the routine and
 * update accept a null one.
 */
#include "menu/Loading.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/text.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "state/PrefKeys.h"

namespace {

std::shared_ptr<eng::AsyncLoad> loadFallback(eng::Engine& e) {
    const std::string fallback(keys::defaults::LoadLevel);
    // Checked first so that a missing fallback ends in a logged error and a null result, not
    // another attempt to fall back.
    if (e.buildList().indexOf(fallback) < 0) {
        e.log().error("loading: no scene \"" + fallback + "\" to fall back on");
        return nullptr;
    }
    return e.loadSceneAsync(fallback);
}

}  // namespace

std::shared_ptr<eng::AsyncLoad> Loading::loadNamed(eng::Engine& e, const std::string& text) {
    // "12" is taken as build index 12. "x" is no number and an index outside the build list is not
    // valid, so both load the fallback. A scene whose name has one or two characters cannot be
    // reached by name here.
    if (text.size() < 3) {
        const auto index = eng::parseInt(text);
        if (index && e.buildList().valid(*index)) {
            e.log().line("loading int level" + std::to_string(*index));
            return e.loadSceneAsync(*index);
        }
        e.log().error("loading: \"" + text + "\" is no scene index, loading " +
                      std::string(keys::defaults::LoadLevel));
        return loadFallback(e);
    }
    if (e.buildList().indexOf(text) >= 0) return e.loadSceneAsync(text);
    e.log().error("loading: no scene \"" + text + "\", loading " + std::string(keys::defaults::LoadLevel));
    return loadFallback(e);
}

void Loading::onEnable() {
    startRoutine(loadRoutine());
    if (TotalCoins) TotalCoins->setActive(false);
    if (progressBallImage) progressBallImage->setFillAmount(0.0f);
}

eng::Routine Loading::loadRoutine() {
    eng::Engine& e = engine();
    canUpdate = true;
    switch (currentType) {
    case loadingType::NextLevel: {
        const int next = e.activeSceneIndex() + 1;
        // The last scene in the build list has no successor, so this logs an error and starts
        // nothing.
        if (e.buildList().valid(next))
            async = e.loadSceneAsync(next);
        else
            e.log().error("loading: no scene after " + std::to_string(e.activeSceneIndex()));
        break;
    }
    case loadingType::LoadFromStringValue:
        // A name given directly has no fallback, unlike the stored text handled below.
        if (e.buildList().indexOf(value) >= 0)
            async = e.loadSceneAsync(value);
        else
            e.log().error("loading: no scene \"" + value + "\"");
        break;
    case loadingType::LoadFromPlayerPrefence:
        async = loadNamed(e, e.prefs().getString(value, std::string(keys::defaults::LoadLevel)));
        break;
    }
    // Polled: GCC 12 frees a co_await temporary's captured shared pointer twice when the
    // scene switch stops the routine (see docs/engine.md).
    while (async && !async->isDone()) co_await eng::NextFrame{};
}

void Loading::update() {
    if (loading && !TextArray.empty()) {
        // The index can be set from outside, so it is checked before use.
        if (index < 0 || static_cast<std::size_t>(index) >= TextArray.size()) index = 0;
        loading->setText(TextArray[static_cast<std::size_t>(index)]);
        // Moves on every frame and wraps: three captions run 0, 1, 2, 0.
        index = static_cast<std::size_t>(index) + 1 >= TextArray.size() ? 0 : index + 1;
    }
    if (canUpdate && async && !async->isDone()) {
        // Loading counts as full at 0.9, so a progress of 0.45 fills half the ball. The cap stops
        // 1.0 from giving about 1.11.
        const float fill = std::min(async->progress() / 0.9f, 1.0f);
        if (progressBallImage) progressBallImage->setFillAmount(fill);
        if (loadinTextCount) loadinTextCount->setText(eng::formatLabel(fill * 100.0f) + "%");
    }
}
