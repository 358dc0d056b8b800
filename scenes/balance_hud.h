#pragma once

namespace eng {
class Engine;
class GameObject;
}

namespace scenes {

// The canvas with the cash and crystal labels (tags "coinstext", "crystalstext") and the
// scene's CashManager, which every scene that shows a balance carries.
void addBalanceHud(eng::Engine& engine);
// Just the two tagged balance labels, under a canvas the scene already has.
void addBalanceLabels(eng::Engine& engine, eng::GameObject& canvas);

}  // namespace scenes
