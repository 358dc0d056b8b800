#pragma once
#include <glm/vec4.hpp>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/image.h"

namespace kit {

// A full-screen fade on an image: the colour at full alpha, then alpha 1 -> 0 in real time.
// Uses the image on its own object unless `image` is set.
class ScreenFade : public eng::Component {
public:
    eng::Ref<eng::ui::Image> image;

    void fade(glm::vec4 colour, float seconds);
    bool fading() const;

private:
    eng::ui::Image* target() const;
};

// The same fade on any image; nothing for a missing image.
void fadeOverlay(eng::ui::Image* image, glm::vec4 colour, float seconds);

}  // namespace kit
