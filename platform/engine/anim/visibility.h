#pragma once
#include <vector>

#include "platform/engine/service.h"

namespace eng {

class Camera;
class Engine;
class Renderer;

// Decides after the late updates, once a frame, which renderers the main camera sees: a renderer
// is seen while it is active and enabled and its bounds (or its object's position) lie inside the
// camera's view out to the far clip. With no main camera nothing changes. A renderer whose
// visibility was set by hand keeps it: the benches and tests that stage a view stay in charge.
class Visibility : public Service {
public:
    explicit Visibility(Engine& engine) : engine_(engine) {}

    void afterLateUpdate() override;

    // The camera that decides this frame: the first made of the active, enabled cameras tagged
    // "MainCamera" (what Camera::main finds, without walking the scene).
    Camera* mainCamera() const;
    std::size_t rendererCount() const { return renderers_.size(); }

private:
    friend class Renderer;
    friend class Camera;
    void add(Renderer& r);
    void remove(Renderer& r);
    void add(Camera& c);
    void remove(Camera& c);

    Engine& engine_;
    std::vector<Renderer*> renderers_;
    std::vector<Camera*> cameras_;
};

}  // namespace eng
