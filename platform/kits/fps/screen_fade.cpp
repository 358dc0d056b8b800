/*
 * Paints an image in the full colour and at once starts its alpha towards 0; ScreenFade adds only
 * the choice of image, made afresh on each call.
 */
#include "platform/kits/fps/screen_fade.h"

#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"

namespace kit {

void fadeOverlay(eng::ui::Image* image, glm::vec4 colour, float seconds) {
    if (!image) return;
    // The caller's alpha is replaced by 1, so a colour with alpha 0.5 still starts opaque.
    image->setColor({colour.r, colour.g, colour.b, 1.0f});
    image->crossFadeAlpha(0.0f, seconds, true);
}

eng::ui::Image* ScreenFade::target() const {
    if (auto* set = image.get()) return set;
    return gameObject().getComponent<eng::ui::Image>();
}

void ScreenFade::fade(glm::vec4 colour, float seconds) {
    fadeOverlay(target(), colour, seconds);
}

bool ScreenFade::fading() const {
    const auto* img = target();
    return img && img->fading();
}

}  // namespace kit
