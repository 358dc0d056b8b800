#pragma once
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng::ui {
class Slider;
class Text;
}  // namespace eng::ui

// A loading bar's caption that changes as the bar fills past each threshold.
class RandomTextChanger : public eng::Component {
public:
    eng::Ref<eng::ui::Text> targetText;
    std::string str1;
    std::string str2;
    std::string str3;
    std::string str4;
    float str1Value = 0.0f;
    float str2Value = 0.0f;
    float str3Value = 0.0f;
    float str4Value = 0.0f;
    eng::Ref<eng::ui::Slider> loadingSlider;
    bool temp = false;  // set to stop the captions
    eng::RoutineHandle TextChangeRoutine;

protected:
    void onEnable() override;

private:
    eng::Routine changeText();
    void showFor(float value);
};
