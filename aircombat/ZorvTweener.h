#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "aircombat/Equations.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/signal.h"

namespace eng {
class Transform;
namespace ui {
class Rect;
}
}  // namespace eng

enum class TweenerType : std::int32_t { Position = 0, Scale = 1, UIPosition = 2 };

// Plays one tween of its object (world position, anchored position of a screen element, or
// local scale) from tweenBegin to tweenFinish, started on start, by beginTween, or by its tag
// on the hub's ZorvTweenCall. It keeps its clock in real time, so the pause panel's tweens play
// while the game stands still; at time scale 1 that is the game clock.
class ZorvTweener : public eng::Component {
public:
    TweenerType selectedType = TweenerType::Position;
    std::string ScriptName = "ScriptName";
    // Start on start; afterwards, whether it plays.
    bool PlayTweenOnStart = true;
    glm::vec3 tweenBegin{0.0f};
    glm::vec3 tweenFinish{0.0f};
    float startTime = 0.0f;
    float timetoFinishTween = 1.0f;
    float delayTime = 0.0f;
    Ease ease = Ease::EaseOutBounce;
    eng::Transform* thisTransfrom = nullptr;
    std::int32_t enabledCount = 0;
    bool UseSlidersForPosition = true;
    float OutX = 1.0f;
    float OutY = 1.0f;
    bool useScaleAmount = true;
    float ScaleAmount = 1.0f;
    bool loopTween = false;
    std::int32_t tweenRepeatCount = 0;
    std::int32_t tweenRepeat = 0;
    bool canDisableScript = false;
    bool canSendMessageOnComplete = false;
    // Run once per completed play.
    std::vector<std::function<void()>> CompletionActions;
    eng::Ref<eng::ui::Rect> rect;
    float ZeroX = 0.0f;
    float ZeroY = 0.0f;
    float lastTime = 0.0f;
    float TweenRepeatDelay = 0.1f;

    // Starts (or restarts) the play, unless the last accepted start is less than
    // TweenRepeatDelay ago.
    void beginTween();
    // The hub's handler: starts when the tag is exactly ScriptName.
    void PlayTween(const std::string& tag);
    // Takes begin and finish from the object as it is set up; the scene builder calls it again
    // after changing the configuration.
    void derive();

protected:
    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    void onDisable() override;

private:
    void startSetUp();
    void apply(glm::vec3 value);
    void complete();
    float clock() const;

    bool everStarted_ = false;
    eng::ConnectionId tweenCall_ = 0;
};
