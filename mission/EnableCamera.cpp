/*
 * Runs the scene's opening on timers and hands control to the player. awake schedules fadeOut,
 * which starts the opening routine; that fades, waits, plays the start sound and calls
 * enableCamera. Missions and other modes differ in their delays and in the number of fades.
 * introPathEnded does a similar handover when an intro camera path ends, so some steps appear in
 * both and either may come first.
 */
#include "mission/EnableCamera.h"

#include "menu/SoundMananger.h"
#include "mission/InGameUIManager.h"
#include "platform/engine/anim/camera.h"
#include "platform/engine/engine.h"
#include "platform/kits/camera_path/camera_path.h"
#include "platform/kits/fps/fps_player.h"
#include "platform/kits/fps/screen_fade.h"
#include "state/GameModes.h"
#include "state/LevelAndModeHandler.h"

namespace {
constexpr int kControlsPanel = 3;
constexpr int kIntroPanel = 7;
constexpr float kPathRemoveDelay = 1.0f;

eng::GameObject* panelOf(InGameUIManager& controller, int index) {
    // A scene with fewer panels yields null rather than reading past the end of the list.
    if (index >= static_cast<int>(controller.panels.size())) return nullptr;
    return controller.panels[static_cast<std::size_t>(index)].get();
}
bool missionMode() {
    const int mode = LevelAndModeHandler::currentMode;
    // A negative mode is treated as no mission and does not reach isMission.
    return mode >= 0 && modes::isMission(mode);
}
}  // namespace

bool EnableCamera::mission() const { return missionMode(); }

void EnableCamera::awake() {
    operation("fadeOut", [this] { fadeOut(); });
    // The name must match the operation registered just above. A mission fades at 1 s and gets its
    // controls at 1.15 s; other modes fade at 2.8 s and get them at 14 s.
    invoke("fadeOut", mission() ? kMissionFadeDelay : kMatchFadeDelay);
}

void EnableCamera::fadeOut() { startRoutine(opening()); }

eng::Routine EnableCamera::opening() {
    justFadeOut();
    if (mission()) {
        co_await eng::WaitSeconds{kMissionHold};
    } else {
        co_await eng::WaitSeconds{kMatchHold};
        // Outside missions the screen fades a second time, right as the controls appear.
        justFadeOut();
    }
    if (auto* sound = SoundMananger::instance.get()) sound->LetsGoSound();
    enableCamera();
}

void EnableCamera::justFadeOut() {
    if (!levelLoadFadeRef) return;
    // The image is taken from the player at each fade, before the fade begins; without a player
    // the fade keeps the image it has.
    if (fPSPlayer) levelLoadFadeRef->image = fPSPlayer->fadeImage;
    levelLoadFadeRef->fade(glm::vec4(0.0f, 0.0f, 0.0f, 1.0f), kFadeSeconds);
}

void EnableCamera::enableCamera() {
    if (auto* controller = InGameUIManager::instance.get()) {
        // With or without a fly-through, and after a restart, a mission plays with the
        // stored automatic-fire option.
        if (mission()) controller->applyStoredAutoShoot();
        if (auto* controls = panelOf(*controller, kControlsPanel)) controls->setActive(true);
        if (controller->UI_Camera) controller->UI_Camera->setActive(true);
        // Only missions drop the intro panel here; other modes keep whatever sits at that index.
        if (mission()) engine().destroy(panelOf(*controller, kIntroPanel));
    }
    // Outside the controller check, so the view comes on even in a scene without a controller.
    if (Camera) Camera->setEnabled(true);
}

void introPathEnded(kit::CameraPath& path) {
    if (auto* controller = InGameUIManager::instance.get()) {
        if (missionMode()) controller->applyStoredAutoShoot();
        // Normal speed is restored before the air drop offer goes out to its listeners.
        controller->setTimeScale(1.0f);
        controller->onAirDropOffered.emit();
        // The intro panel has index 7, so it exists only with at least 8 panels.
        if (controller->panels.size() >= 8)
            path.engine().destroy(panelOf(*controller, kIntroPanel));
        if (controller->UI_Camera) controller->UI_Camera->setActive(true);
    }
    // The delay keeps the path object alive past this handler, which runs from the path's own end
    // event.
    path.engine().destroy(&path.gameObject(), kPathRemoveDelay);
}
