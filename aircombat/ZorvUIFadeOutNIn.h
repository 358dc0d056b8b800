#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng::ui {
class Text;
}

enum class FadeType : std::int32_t { FadeIn = 0, FadeOut = 1, Fade0To1to0 = 2 };

// Fades every picture and label at and below its object, in real time.
class ZorvUIFadeOutNIn : public eng::Component {
public:
    FadeType fadeType = FadeType::FadeIn;
    float TimeDuration = 4.0f;
    float TimeStayAt1 = 4.0f;
    float Delay = 0.0f;
    bool SetAlphaToZeroOnEnable = true;

    void BeginAlpha();
    void SetAlphaToZero();
    void changeImageNText(float alpha, float duration);

protected:
    void onEnable() override;
    void update() override;

private:
    // Labels have no fade of their own; this one moves their alpha.
    struct LabelFade {
        eng::Ref<eng::ui::Text> label;
        float from = 0.0f;
        float to = 0.0f;
        float duration = 0.0f;
        float elapsed = 0.0f;
    };
    std::vector<LabelFade> labelFades_;
};
