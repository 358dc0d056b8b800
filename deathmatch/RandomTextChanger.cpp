/*
 * Polls the slider once per pass of a routine started on enable and shows the caption of the
 * highest threshold reached; below str1Value the text stays as it was.
 */
#include "deathmatch/RandomTextChanger.h"

#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"

void RandomTextChanger::onEnable() {
    temp = false;
    TextChangeRoutine = startRoutine(changeText());
}

eng::Routine RandomTextChanger::changeText() {
    while (!temp) {
        if (loadingSlider) showFor(loadingSlider->value());
        co_await eng::WaitRealtime{0.0};
    }
}

void RandomTextChanger::showFor(float v) {
    if (!targetText) return;
    if (v >= str4Value) targetText->setText(str4);
    else if (v >= str3Value) targetText->setText(str3);
    else if (v >= str2Value) targetText->setText(str2);
    else if (v >= str1Value) targetText->setText(str1);
}
