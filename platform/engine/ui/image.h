#pragma once
#include <string>

#include <glm/vec4.hpp>

#include "platform/engine/component.h"

namespace eng::ui {

// A picture: a named sprite, how much of it is filled, and its tint. Alpha is the tint's alpha.
class Image : public Component {
public:
    Image() = default;
    explicit Image(std::string sprite) : sprite_(std::move(sprite)) {}

    const std::string& sprite() const { return sprite_; }
    void setSprite(std::string sprite) { sprite_ = std::move(sprite); }

    float fillAmount() const { return fill_; }
    void setFillAmount(float fill);  // clamped to 0..1

    glm::vec4 color() const { return color_; }
    void setColor(glm::vec4 color) { color_ = color; }
    float alpha() const { return color_.a; }
    void setAlpha(float alpha) { color_.a = alpha; }

    // Sizes the image to its sprite; recorded so callers can see which sprite it was sized to.
    void setNativeSize() { nativeSizeOf_ = sprite_; }
    const std::string& nativeSizeSprite() const { return nativeSizeOf_; }
    bool atNativeSize() const { return !sprite_.empty() && nativeSizeOf_ == sprite_; }

    // Moves alpha linearly to target over the given seconds of game time, or of real time when
    // ignoreTimeScale is set (so it proceeds while the game is paused). A new fade replaces the
    // running one; a non-positive duration sets the alpha at once.
    void crossFadeAlpha(float target, float seconds, bool ignoreTimeScale);
    bool fading() const { return fade_.active; }

protected:
    void update() override;

private:
    struct Fade {
        bool active = false;
        bool realTime = false;
        float from = 0.0f;
        float to = 0.0f;
        float duration = 0.0f;
        float elapsed = 0.0f;
    };

    std::string sprite_;
    float fill_ = 1.0f;
    glm::vec4 color_{1.0f};
    std::string nativeSizeOf_;
    Fade fade_;
};

}  // namespace eng::ui
