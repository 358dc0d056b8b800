#pragma once
#include <optional>

#include <glm/glm.hpp>

#include "platform/engine/component.h"

namespace eng {

class Engine;

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

// A perspective camera looking along its object's forward (+Z). Screen points are pixels from
// the bottom-left corner; viewport points run 0..1 across the screen, with z the distance
// along the view.
class Camera : public Component {
public:
    // The first active, enabled camera tagged "MainCamera"; null when there is none.
    static Camera* main(Engine& engine);

    float fieldOfView() const { return fov_; }  // vertical, degrees
    void setFieldOfView(float degrees) { fov_ = degrees; }
    float nearClip() const { return near_; }
    void setNearClip(float d) { near_ = d; }
    float farClip() const { return far_; }
    void setFarClip(float d) { far_ = d; }

    // Width over height of the device's screen unless set.
    float aspect() const;
    void setAspect(float aspect) { aspect_ = aspect; }
    void resetAspect() { aspect_.reset(); }

    // Built from the settings unless one was set (a projection blend sets its own).
    glm::mat4 projectionMatrix() const;
    void setProjectionMatrix(const glm::mat4& m) { projection_ = m; }
    void resetProjectionMatrix() { projection_.reset(); }

    // Headless there is nothing to cull; the switch is kept so scenes can set it.
    bool useOcclusionCulling() const { return occlusionCulling_; }
    void setUseOcclusionCulling(bool on) { occlusionCulling_ = on; }

    // The ray from the near plane through that pixel.
    Ray screenPointToRay(glm::vec2 screen) const;
    Ray viewportPointToRay(glm::vec2 viewport) const;
    glm::vec3 worldToViewportPoint(glm::vec3 world) const;
    glm::vec3 worldToScreenPoint(glm::vec3 world) const;
    // In front of the camera, between the clip planes and inside the screen.
    bool isInView(glm::vec3 world) const;

protected:
    void awake() override;
    void onDestroy() override;

private:
    glm::vec2 screenSize() const;

    float fov_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    std::optional<float> aspect_;
    std::optional<glm::mat4> projection_;
    bool occlusionCulling_ = true;
    bool registered_ = false;
};

}  // namespace eng
