/*
 * Swaps the arms between normal and invincible materials. The player's flag is read on enabling
 * and whenever checkAndSetInvincible() is called, not every frame, so whoever changes the flag
 * must call it. The enabled arms register themselves in armsInvincibleState to be found for that.
 */
#include "deathmatch/setArmsInvincibleState.h"

#include "platform/engine/engine.h"
#include "platform/kits/fps/fps_player.h"

namespace {
void firstMaterial(const eng::Ref<eng::Renderer>& renderer, const eng::Material& material) {
    if (renderer) renderer->material() = material;
}
}  // namespace

void setArmsInvincibleState::onEnable() {
    armsInvincibleState = *this;
    checkAndSetInvincible();
}

void setArmsInvincibleState::onDisable() {
    // Puts the normal look back whatever the flag says; onEnable() reads the flag afresh.
    apply(false);
    engine().log().line("Disabled");
    // Only this one's own registration goes, so arms enabled in its place keep theirs, and
    // the component stays to take its look again when shown.
    if (armsInvincibleState == this) armsInvincibleState.reset();
}

void setArmsInvincibleState::checkAndSetInvincible() {
    // Without a player the arms count as normal.
    apply(fPSPlayer && fPSPlayer->invulnerable);
}

void setArmsInvincibleState::apply(bool invincible) {
    if (isAK47) ak47ArmsInvincible(invincible);
    else ArmsInvincibleState(invincible);
}

void setArmsInvincibleState::ArmsInvincibleState(bool status) {
    engine().log().line(status ? "Arms invincible" : "Arms normal");
    // Only the first mesh is changed; further entries keep their material.
    if (!skinnedMesh.empty()) firstMaterial(skinnedMesh[0], status ? invincibleMaterial : normalMaterial);
}

void setArmsInvincibleState::ak47ArmsInvincible(bool status) {
    engine().log().line(status ? "AK47 Arms invincible" : "AK47 Arms normal");
    // Two is the fixed size of both AK47 arrays, which are walked together.
    for (std::size_t i = 0; i < 2; ++i) {
        firstMaterial(AK47skinnedMesh[i], status ? invincibleHands : normalHands);
        firstMaterial(AK47armsMeshRenderer[i], status ? invincibleSleeve : normalSleeve);
    }
}

void setArmsInvincibleState::reset() { armsInvincibleState.reset(); }
