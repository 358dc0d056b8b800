#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng {
class GameObject;
class Renderer;
}  // namespace eng

// Spins a propeller with the throttle and swaps the model for a blurred disc when fast.
class PropellerAnimator : public eng::Component {
public:
    eng::Ref<eng::GameObject> m_PropellorModel;
    eng::Ref<eng::GameObject> m_PropellorBlur;
    std::vector<std::string> m_PropellorBlurTextures;
    float m_ThrottleBlurStart = 0.25f;
    float m_ThrottleBlurEnd = 0.5f;
    float m_MaxRpm = 2000.0f;
    std::int32_t m_PropellorBlurState = -1;
    static constexpr float k_RpmToDps = 60.0f;
    eng::Ref<eng::Renderer> m_PropellorModelRenderer;
    eng::Ref<eng::Renderer> m_PropellorBlurRenderer;
    float Throttle = 0.0f;

protected:
    void awake() override;
    void update() override;

private:
    void showModel(bool model);
};
