/*
 * Ties the player's damage event to a text label and a tween for as long as the component is
 * enabled.
 */
#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/signal.h"

namespace eng::ui {
class Text;
}
class ZorvTweener;

// Flashes "DAMAGED" for two seconds whenever the aircraft's health changes.
class DamageIndicator : public eng::Component {
public:
    // Both references are optional; the handlers skip whichever is unset.
    eng::Ref<ZorvTweener> tweener;
    eng::Ref<eng::ui::Text> displayText;
    float lastHealth = 1.0f;

    void OnDamageForPlayer();
    void DisableText();

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    // Kept from onEnable() so that onDisable() can disconnect it.
    eng::ConnectionId damage_ = 0;
};
