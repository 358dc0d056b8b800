/*
 * Listens to the hub's action calls while enabled and counts those whose tag contains HitCount.
 * Each hit restarts one delayed ResetUI, so a streak lasts as long as its hits keep coming.
 */
#include "aircombat/CoinsUiPunch.h"

#include <string>

#include "aircombat/ZorvEvents.h"
#include "aircombat/ZorvTweener.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui/text.h"

// Registered by name because playCoinsCount schedules it by that name.
void CoinsUiPunch::awake() { operation("ResetUI", [this] { ResetUI(); }); }

void CoinsUiPunch::onEnable() {
    call_ = ZorvEvents::ZorvActionCall.connect(*this, [this](const std::string& tag) {
        ZorvActionCall(tag);
    });
    if (!ui) ui = gameObject().getComponent<eng::ui::Text>();
}

void CoinsUiPunch::onDisable() {
    ZorvEvents::ZorvActionCall.disconnect(call_);
    call_ = 0;
}

void CoinsUiPunch::onDestroy() { engine().log().line("Coin punch is destroyed"); }

void CoinsUiPunch::start() {
    tween = gameObject().getComponent<ZorvTweener>();
    if (ui) ui->setText("  ");
}

void CoinsUiPunch::ZorvActionCall(const std::string& tag) {
    if (tag.find("HitCount") != std::string::npos) playCoinsCount();
}

void CoinsUiPunch::playCoinsCount() {
    if (destroyed()) return;
    if (tween) tween->beginTween();
    ++count;
    if (ui) ui->setText("Hit + " + std::to_string(count));
    // Drops the reset the previous hit scheduled; otherwise it would clear a running streak. Hits
    // at 0, 1 and 2 s show 1, 2 and 3, and clear at 3.5 s.
    cancelInvoke();
    invoke("ResetUI", 1.5f);
}

void CoinsUiPunch::ResetUI() {
    count = 0;
    if (ui) ui->setText("");
}
