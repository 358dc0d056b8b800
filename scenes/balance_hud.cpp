#include "scenes/balance_hud.h"

#include "platform/engine/engine.h"
#include "platform/engine/ui/text.h"
#include "state/CashManager.h"

namespace scenes {

void addBalanceHud(eng::Engine& engine) {
    auto& canvas = engine.create("Canvas");
    auto& cash = engine.create("Cash", canvas);
    cash.setTag("coinstext");
    cash.addComponent<eng::ui::Text>();
    auto& crystals = engine.create("Crystals", canvas);
    crystals.setTag("crystalstext");
    crystals.addComponent<eng::ui::Text>();
    engine.create("CashManager").addComponent<CashManager>();
}

}  // namespace scenes
