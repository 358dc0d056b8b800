#pragma once

namespace eng {

// An engine-wide subsystem (physics, audio, tweens, ...). Created on first use, kept across
// scene loads; the hooks let it take part in the frame without the engine knowing it.
class Service {
public:
    virtual ~Service() = default;
    virtual void physicsStep(float /*dt*/) {}
    virtual void afterLateUpdate() {}
    virtual void sceneUnloading() {}
    virtual void sceneLoaded() {}
    virtual void frameEnd() {}
};

}  // namespace eng
