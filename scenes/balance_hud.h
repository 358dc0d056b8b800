#pragma once

namespace eng {
class Engine;
class GameObject;
}

namespace scenes {

// The two balance labels (tags "coinstext", "crystalstext") that the scene's CashManager fills,
// under the scene's canvas.
void addBalanceLabels(eng::Engine& engine, eng::GameObject& canvas);

}  // namespace scenes
