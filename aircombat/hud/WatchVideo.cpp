/*
 * Runs a timed offer to continue: update fills an image, counts down beside it and opens the
 * game-over object when the image is full. ForContinueGame only asks for the video; the flight
 * resumes in afterWatchedVideo, which is registered by name as a separate operation.
 */
#include "aircombat/hud/WatchVideo.h"

#include "aircombat/ZorvEvents.h"
#include "aircombat/hud/Zorv_InGameUiController.h"
#include "platform/engine/anim/blur.h"
#include "platform/engine/anim/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/text.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

void WatchVideo::awake() {
    operation("ForContinueGame", [this] { ForContinueGame(); });
    operation("afterWatchedVideo", [this] { afterWatchedVideo(); });
}

void WatchVideo::onEnable() {
    if (fillmage) fillmage->setFillAmount(0.0f);
    if (eng::Camera* cam = eng::Camera::main(engine()))
        blurScript = cam->gameObject().getComponent<eng::BlurEffect>();
    ZorvEvents::playloopsounds.emit("HeartBeat");
}

void WatchVideo::onDisable() { ZorvEvents::stoploopsounds.emit("HeartBeat"); }

void WatchVideo::update() {
    if (!fillmage) return;
    // A tenth of the bar per second, so the offer lasts 10 s whatever fromCounter is.
    fillmage->setFillAmount(fillmage->fillAmount() + engine().time().deltaTime() * 0.1f);
    const float fill = fillmage->fillAmount();
    // 0..1 onto fromCounter..0.
    const float left = fill * (0.0f - static_cast<float>(fromCounter)) + static_cast<float>(fromCounter);
    // With fromCounter at 20, a fill of 0.25 gives 15, so the number drops by two each second.
    if (counter) counter->setText(std::to_string(static_cast<long long>(eng::roundHalfEven(left))));
    // The exact comparison relies on the image holding its fill at 1.
    if (fill == 1.0f) {
        if (gameEnd) gameEnd->setActive(true);
        if (Watchvediomenu) Watchvediomenu->setActive(false);
    }
}

void WatchVideo::ForContinueGame() {
    ZorvEvents::playSingleshotsounds.emit("Click");
    ZorvEvents::showVideo.emit();
}

void WatchVideo::afterWatchedVideo() {
    ZorvEvents::OnPlayerRespawn.emit();
    if (Zorv_InGameUiController::Static) {
        // The count goes in before MissileLoad is emitted, because that handler rewrites the
        // missile text from it.
        Zorv_InGameUiController::Static->NumberOfMissiles = 20;
        ZorvEvents::MissileLoad.emit(0.01f);
    }
    if (HUD) HUD->setActive(true);
    if (blurScript) blurScript->setEnabled(false);
    gameObject().setActive(false);
}
