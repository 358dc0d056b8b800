/*
 * Plays the last-kill camera as a small state machine stepped by update(). awake() puts the camera
 * at startPoint and takes its target, and start() measures the distance between the two, which
 * decides whether there is a flight. flyIn() then runs frame by frame until turnBackLater() swaps
 * the zoom flags and flyBack() takes over. missionComplete() is reached as the way back begins, or
 * without a flight when the distance is short.
 */
#include "mission/moveToEnemy.h"

#include "menu/SoundMananger.h"
#include "mission/InGameUIManager.h"
#include "mission/SpawnController.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/engine/ui/image.h"

void moveToEnemy::awake() {
    if (startPoint)
        transform().setPositionAndRotation(startPoint->transform().position(),
                                           startPoint->transform().rotation());
    if (auto* controller = InGameUIManager::instance.get())
        LookAt = controller->actionCamTargetObject;
}

void moveToEnemy::start() {
    missionCompleted = false;
    isZoomingIn = true;
    isZoomingOut = false;
    if (auto* controller = InGameUIManager::instance.get()) controller->disableGameplay(false);
    if (eng::Transform* frame = transform().child(0))
        if (eng::Transform* mask = frame->child(0))
            blackMask = mask->gameObject().getComponent<eng::ui::Image>();
    // With either end missing, enemyDistance keeps its default of 0, which counts as too short for
    // a flight.
    if (startPoint && LookAt)
        enemyDistance =
            glm::distance(startPoint->transform().position(), LookAt->transform().position());
}

void moveToEnemy::update() {
    if (auto* controller = InGameUIManager::instance.get()) controller->checkLevelCompleteStatus();
    distance = glm::distance(startPos, endPos);
    if (enemyDistance > kNoFlightDistance && !SpawnController::lastKillByGrenade) {
        if (isZoomingIn && !isZoomingOut) {
            flyIn();
        } else if (isZoomingOut) {
            flyBack();
            // Called on every frame of the way back, but only the first call passes its guard. The
            // victory therefore starts while the camera is still flying.
            missionComplete();
        }
    } else if (enemyDistance <= kNoFlightDistance && !missionCompleted) {
        engine().time().setTimeScale(1.0f);
        missionComplete();
    }
}

void moveToEnemy::face(glm::vec3 target) {
    const glm::vec3 to = target - transform().position();
    transform().setRotation(eng::math::lookRotation(to));
}

// One step a frame: a loop here would never see `distance` change.
void moveToEnemy::flyIn() {
    eng::Time& time = engine().time();
    if (!flightStarted_) {
        flightStarted_ = true;
        // Slow motion once, when the flight starts; a pause reached meanwhile stays a pause.
        if (time.timeScale() != 0.0f) time.setTimeScale(kSlowMotion);
    }
    Alpha = 0.8f;
    if (blackMask) blackMask->setAlpha(Alpha);
    if (!LookAt) return;
    // Both ends are read anew each frame, so a step is a share of what is left: at speed 1 and a
    // frame of 0.02 s it covers 2% of the remaining way, and the camera slows as it nears.
    startPos = transform().position();
    endPos = LookAt->transform().position();
    distance = glm::distance(startPos, endPos);
    face(endPos);
    if (distance >= distanceToStop)
        transform().setPosition(startPos + (endPos - startPos) * (speed * time.deltaTime()));
    // With distanceToStop at 2 the turn is due once less than 5 remains. The flag keeps the
    // following frames from starting more routines.
    if (distance - distanceToStop < kTurnBackWithin && !turnBackPending_) {
        turnBackPending_ = true;
        startRoutine(turnBackLater());
    }
}

eng::Routine moveToEnemy::turnBackLater() {
    // Real time, because at the slow-motion scale of about 0.36 half a second of game time would
    // last about 1.4 s.
    co_await eng::WaitRealtime{kTurnBackDelay};
    isZoomingIn = false;
    isZoomingOut = true;
}

void moveToEnemy::flyBack() {
    eng::Time& time = engine().time();
    if (!backStarted_) {
        backStarted_ = true;
        if (time.timeScale() != 0.0f) time.setTimeScale(1.0f);
    }
    Alpha = 0.6f;
    if (blackMask) blackMask->setAlpha(Alpha);
    if (!startPoint) return;
    startPos = transform().position();
    endPos = startPoint->transform().position();
    distance = glm::distance(startPos, endPos);
    // Looks at the kill rather than at startPoint, so the camera backs away from it.
    if (LookAt) face(LookAt->transform().position());
    if (distance >= kBackStop)
        transform().setPosition(startPos + (endPos - startPos) * (kBackSpeed * time.deltaTime()));
}

void moveToEnemy::missionComplete() {
    if (missionCompleted) return;
    missionCompleted = true;
    if (auto* sound = SoundMananger::instance.get()) {
        if (sound->musicSource) sound->musicSource->stop();
        if (sound->birdsAudioSource) sound->birdsAudioSource->stop();
    }
    auto* controller = InGameUIManager::instance.get();
    // gameEnded is shared with the controller: if the level has already ended, no second victory
    // starts, though the music and birds are stopped by then.
    if (!controller || controller->gameEnded) return;
    controller->gameEnded = true;
    controller->waitAfterObjectiveCompleted();
}
