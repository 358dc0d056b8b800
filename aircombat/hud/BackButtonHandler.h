#pragma once
#include <string>
#include <vector>

#include "menu/ActivateAndDeactivateMenu.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/signal.h"

// The back key (Escape, or a button named with backButtoName) walks one menu back, or quits
// from the quit menu.
class BackButtonHandler : public eng::Component {
public:
    std::vector<ActivateAndDeactivateMenu> MenusCombinations;
    eng::Ref<eng::GameObject> backButton;
    std::string backButtoName = "Back";
    eng::Ref<eng::GameObject> QuitMenu;

    void OnBackButtonPress();

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    eng::ConnectionId buttons_ = 0;
};
