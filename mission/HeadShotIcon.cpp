/*
 * Spawns short-lived icons under this object, either the fixed head-shot icon or, on about half of
 * the calls, a sound and a random medal.
 */
#include "mission/HeadShotIcon.h"

#include "menu/SoundMananger.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"

void HeadShotIcon::awake() { instance = *this; }

void HeadShotIcon::show(const eng::Template& t) {
    if (!t) return;
    eng::GameObject& icon = engine().instantiate(t, glm::vec3(0.0f), transform().rotation());
    icon.transform().setParent(&transform());
    engine().destroy(&icon, kShowSeconds);
}

void HeadShotIcon::InstantiateHS() { show(headshotUi); }

void HeadShotIcon::randomTDMHeadshotMedals() {
    if (!engine().random().chance(0.5f)) return;
    if (auto* sound = SoundMananger::instance.get()) sound->playTDMHeadShotSound();
    // The sound has played by now, so an empty list costs only the icon.
    if (medals.empty()) return;
    show(medals[static_cast<std::size_t>(
        engine().random().range(0, static_cast<int>(medals.size())))]);
}
