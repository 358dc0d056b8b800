/*
 * Both labels are built the same way, tag first and Text second, and get no wording here, since
 * whoever finds them by tag supplies it.
 */
#include "scenes/balance_hud.h"

#include "platform/engine/engine.h"
#include "platform/engine/ui/text.h"

namespace scenes {

void addBalanceLabels(eng::Engine& engine, eng::GameObject& canvas) {
    auto& cash = engine.create("Cash", canvas);
    cash.setTag("coinstext");
    cash.addComponent<eng::ui::Text>();
    auto& crystals = engine.create("Crystals", canvas);
    crystals.setTag("crystalstext");
    crystals.addComponent<eng::ui::Text>();
}

}  // namespace scenes
