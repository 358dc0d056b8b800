#pragma once
#include <array>
#include <vector>

#include "platform/engine/anim/renderer.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace kit {
class FPSPlayer;
}

// The player's arms take the invincible look while the player cannot be hurt.
class setArmsInvincibleState : public eng::Component {
public:
    static inline eng::Ref<setArmsInvincibleState> armsInvincibleState;
    eng::Ref<kit::FPSPlayer> fPSPlayer;
    eng::Material invincibleMaterial;
    eng::Material invincibleHands;
    eng::Material invincibleSleeve;
    eng::Material normalMaterial;
    eng::Material normalHands;
    eng::Material normalSleeve;
    std::vector<eng::Ref<eng::Renderer>> skinnedMesh;
    std::array<eng::Ref<eng::Renderer>, 2> AK47skinnedMesh;
    std::array<eng::Ref<eng::Renderer>, 2> AK47armsMeshRenderer;
    bool isAK47 = false;

    // Applies the look for the player's invulnerability now.
    void checkAndSetInvincible();
    void ArmsInvincibleState(bool status);
    void ak47ArmsInvincible(bool status);

    static void reset();

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void apply(bool invincible);
};
