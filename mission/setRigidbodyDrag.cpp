/*
 * Sets up an air drop and lets named operations drive it afterwards. While the gift count is at
 * most 3 and the mode has a range, start() draws a placement and the crate's content; it then
 * gives the body its parachute drag. The operations registered in awake() change that drag, put
 * the parachute away, and pause or resume the jet's sound.
 */
#include "mission/setRigidbodyDrag.h"

#include <any>
#include <string>

#include "mission/InGameUIManager.h"
#include "platform/engine/anim/timeline.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/engine/random.h"
#include "state/LevelAndModeHandler.h"

namespace {
constexpr int kLastGiftLevel = 3;
constexpr int kFirstContent = 1;
constexpr int kLastContent = 4;

// Null when there is no jet or it has no audio source, so callers need only one test.
eng::AudioSource* jetSound(const eng::Ref<eng::GameObject>& jet) {
    return jet ? jet->getComponent<eng::AudioSource>() : nullptr;
}
}  // namespace

// The range indexes the position and rotation lists alike: mode 1 or 6 gives 14 to 20. On false
// both outputs are left untouched.
bool setRigidbodyDrag::placementRange(int mode, int& first, int& last) {
    switch (mode) {
        case 0: case 5: first = 8; last = 12; return true;
        case 1: case 6: first = 14; last = 20; return true;
        case 2: case 4: first = 1; last = 5; return true;
        case 7: first = 21; last = 24; return true;
        default: return false;
    }
}

void setRigidbodyDrag::awake() {
    operation("changeDragValue", [this](const std::any& value) {
        // The pointer form of any_cast gives null on a type mismatch, so a value that is not
        // exactly a float is ignored.
        if (const auto* v = std::any_cast<float>(&value)) changeDragValue(*v);
    });
    operation("setActiveObject", [this] { setActiveObject(); });
    operation("pauseJetSound", [this] { pauseJetSound(); });
    operation("resumeJetSound", [this] { resumeJetSound(); });
}

void setRigidbodyDrag::start() {
    int first = 0;
    int last = 0;
    if (InGameUIManager::playedLevelsForGift <= kLastGiftLevel &&
        placementRange(LevelAndModeHandler::currentMode, first, last)) {
        eng::Random& random = engine().random();
        const int index = random.rangeInclusive(first, last);
        const auto i = static_cast<std::size_t>(index);
        // An index past the end of either list leaves the placement alone, but the content is
        // still drawn.
        if (i < airDropPosition.size() && i < airDropRotation.size())
            transform().setPositionAndRotation(airDropPosition[i], airDropRotation[i]);
        engine().log().line("randomPosIndex  " + std::to_string(index));
        InGameUIManager::airDropIndex = random.rangeInclusive(kFirstContent, kLastContent);
    }
    // Applies in every mode, even where nothing was drawn.
    changeDragValue(kParachuteDrag);
}

void setRigidbodyDrag::changeDragValue(float value) {
    if (_rigidbody) _rigidbody->setDrag(value);
}

void setRigidbodyDrag::setActiveObject() {
    if (auto* animation = gameObject().getComponent<eng::Timeline>()) animation->setEnabled(false);
    if (parashote) parashote->setActive(false);
}

void setRigidbodyDrag::pauseJetSound() {
    if (auto* sound = jetSound(AirJet)) sound->pause();
}

void setRigidbodyDrag::resumeJetSound() {
    if (auto* sound = jetSound(AirJet)) sound->unPause();
}
