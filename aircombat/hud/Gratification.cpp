/*
 * Shows queued lines one at a time. addText appends and starts ShowText when idle; OnComplete
 * leads to lateCall after 2 s, which drops the finished line and calls ShowText again 1.4 s later.
 * The line on display stays at the front of stringList until then, and onTweening marks that a
 * line is running.
 */
#include "aircombat/hud/Gratification.h"

#include "aircombat/ZorvEvents.h"
#include "aircombat/ZorvHelper.h"
#include "platform/engine/anim/timeline.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/text.h"

void Gratification::awake() {
    operation("OnComplete", [this] { OnComplete(); });
    operation("lateCall", [this] { lateCall(); });
    operation("ShowText", [this] { ShowText(); });
}

void Gratification::onEnable() {
    if (DisplayObject) displayText = DisplayObject->getComponent<eng::ui::Text>();
    hub_ = ZorvEvents::GratificationText.connect(
        *this, [this](const std::string& text) { addText(text); });
    if (displayText) displayText->setText("   ");
}

void Gratification::onDisable() {
    ZorvEvents::GratificationText.disconnect(hub_);
    hub_ = 0;
}

void Gratification::addText(const std::string& text) {
    stringList.push_back(text);
    if (!onTweening) ShowText();
}

void Gratification::ShowText() {
    // The end of the chain: with nothing queued the display is hidden and no further call is
    // scheduled.
    if (stringList.empty()) {
        if (DisplayObject) DisplayObject->setActive(false);
        return;
    }
    if (DisplayObject) DisplayObject->setActive(true);
    // The display is active for 0.15 s before the text arrives. The list is tested again because
    // it may have changed by then.
    startRoutine(ZorvHelper::waitThenCallback(0.15f, [this] {
        if (displayText && !stringList.empty()) displayText->setText(stringList.front());
    }));
    if (displayAnimation) displayAnimation->play("Show");
    onTweening = true;
}

void Gratification::OnComplete() { invoke("lateCall", 2.0f); }

void Gratification::lateCall() {
    if (DisplayObject) DisplayObject->setActive(false);
    onTweening = false;
    if (!stringList.empty()) stringList.erase(stringList.begin());
    if (displayText) displayText->setText("   ");
    invoke("ShowText", 1.4f);
}

// The first line starts the display and sets onTweening, so the other two wait in the queue.
void gratficationTest::start() {
    for (const char* text : {"Awesome", "Excellent", "Superb Playing"})
        ZorvEvents::GratificationText.emit(text);
}
