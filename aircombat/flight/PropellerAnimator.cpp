/*
 * Turns the propeller model in proportion to Throttle and picks what to show: the solid model at
 * low throttle, or a disc with a blur texture chosen by speed. m_PropellorBlurState remembers the
 * current choice, so renderers and material are touched only when it changes.
 */
#include "aircombat/flight/PropellerAnimator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/anim/renderer.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/transform.h"

void PropellerAnimator::awake() {
    if (m_PropellorModel) m_PropellorModelRenderer = m_PropellorModel->getComponent<eng::Renderer>();
    if (m_PropellorBlur) {
        m_PropellorBlurRenderer = m_PropellorBlur->getComponent<eng::Renderer>();
        // Parented to the model, the disc turns along with it.
        if (m_PropellorModel) m_PropellorBlur->transform().setParent(&m_PropellorModel->transform());
    }
}

void PropellerAnimator::showModel(bool model) {
    if (m_PropellorModelRenderer) m_PropellorModelRenderer->setEnabled(model);
    if (m_PropellorBlurRenderer) m_PropellorBlurRenderer->setEnabled(!model);
}

void PropellerAnimator::update() {
    const float dt = engine().time().deltaTime();
    if (m_PropellorModel)
        m_PropellorModel->transform().rotate(
            eng::math::angleAxis(m_MaxRpm * Throttle * dt * k_RpmToDps, {0.0f, 1.0f, 0.0f}));
    // Without blur textures there is no blurred disc to show: the model stays.
    const int textures = static_cast<int>(m_PropellorBlurTextures.size());
    if (Throttle > m_ThrottleBlurStart && textures > 0) {
        // With the default range, a throttle of 0.375 gives f = 0.5; with four textures that is
        // floor(0.5 * 3) = 1. The last texture needs f = 1, a throttle of 0.5 or more. The end
        // must lie above the start, as their difference is the divisor.
        const float f = std::clamp(
            (Throttle - m_ThrottleBlurStart) / (m_ThrottleBlurEnd - m_ThrottleBlurStart), 0.0f, 1.0f);
        const int state = static_cast<int>(std::floor(f * static_cast<float>(textures - 1)));
        if (state != m_PropellorBlurState) {
            m_PropellorBlurState = state;
            // State 0 keeps the solid model, so the first texture in the list is not applied.
            if (state == 0) {
                showModel(true);
            } else {
                showModel(false);
                if (m_PropellorBlurRenderer)
                    m_PropellorBlurRenderer->material().texture =
                        m_PropellorBlurTextures[static_cast<std::size_t>(state)];
            }
        }
    } else if (Throttle <= m_ThrottleBlurStart && m_PropellorBlurState != 0) {
        // The state starts at -1, so a first update at low throttle passes through here too.
        m_PropellorBlurState = 0;
        if (m_PropellorModelRenderer) m_PropellorModelRenderer->setEnabled(true);
    }
}
