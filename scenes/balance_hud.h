#pragma once

namespace eng {
class Engine;
}

namespace scenes {

// The canvas with the cash and crystal labels (tags "coinstext", "crystalstext") and the
// scene's CashManager, which every scene that shows a balance carries.
void addBalanceHud(eng::Engine& engine);

}  // namespace scenes
