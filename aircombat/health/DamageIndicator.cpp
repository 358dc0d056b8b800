/*
 * Shows the damage text and starts the tween on each OnDamageForPlayer event, then blanks the text
 * through a delayed operation.
 */
#include "aircombat/health/DamageIndicator.h"

#include "aircombat/ZorvEvents.h"
#include "aircombat/ZorvTweener.h"
#include "platform/engine/ui/text.h"

void DamageIndicator::awake() {
    operation("DisableText", [this] { DisableText(); });
}

void DamageIndicator::onEnable() {
    if (displayText) displayText->setText("");
    damage_ = ZorvEvents::OnDamageForPlayer.connect(*this, [this] { OnDamageForPlayer(); });
}

void DamageIndicator::onDisable() { ZorvEvents::OnDamageForPlayer.disconnect(damage_); }

void DamageIndicator::OnDamageForPlayer() {
    if (displayText) displayText->setText("DAMAGED");
    if (tweener) tweener->beginTween();
    // Hits at 0 and 1.5 seconds clear the text at 3.5; without the cancel, the first timer would
    // blank it at 2.
    cancelInvoke("DisableText");
    invoke("DisableText", 2.0f);
}

void DamageIndicator::DisableText() {
    if (displayText) displayText->setText("");
}
