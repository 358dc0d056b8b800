#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng {
class Camera;
}
namespace kit {
class CameraPath;
class FPSPlayer;
class ScreenFade;
}  // namespace kit

// The scene's opening: a fade from black, a short wait, the start sound, then the controls.
class EnableCamera : public eng::Component {
public:
    // Seconds from creation to the fade, and from the fade to the controls.
    static constexpr float kMissionFadeDelay = 1.0f;
    static constexpr float kMatchFadeDelay = 2.8f;
    static constexpr float kMissionHold = 0.15f;
    static constexpr float kMatchHold = 11.2f;
    static constexpr float kFadeSeconds = 1.5f;

    eng::Ref<eng::Camera> Camera;  // disabled until the opening ends
    eng::Ref<kit::ScreenFade> levelLoadFadeRef;
    eng::Ref<kit::FPSPlayer> fPSPlayer;

    void fadeOut();
    void enableCamera();
    void justFadeOut();

protected:
    void awake() override;

private:
    eng::Routine opening();
    bool mission() const;
};

// Connected to the intro camera path's onPathEnd: hands the scene over from the fly-through.
void introPathEnded(kit::CameraPath& path);
