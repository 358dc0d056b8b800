/*
 * Steps an enemy towards the player each frame, eases its rotation about z to face the player, and
 * spawns a bullet whenever the clock reaches nextFireTime. Without a playerTransform it logs one
 * error at start and then stays idle.
 */
#include "aircombat/flight/AirCraft.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/transform.h"

bool AirCraft::CanFire() const { return engine().time().time() >= nextFireTime; }

void AirCraft::start() {
    if (!playerTransform) engine().log().error("Player transform is not assigned!");
}

void AirCraft::update() {
    // Nothing to chase: it waits rather than fault every frame.
    if (!playerTransform) return;
    eng::Transform& self = transform();
    const float dt = engine().time().deltaTime();
    const glm::vec3 to = playerTransform->transform().position() - self.position();
    if (glm::length(to) >= 0.00001f)
        self.setPosition(eng::math::moveTowards(self.position(),
                                                playerTransform->transform().position(),
                                                moveSpeed * dt));
    // Only x and y count here: an offset of (1, 1) gives 45 degrees whatever its z.
    const float degrees = glm::degrees(std::atan2(to.y, to.x));
    self.setRotation(eng::math::slerp(self.rotation(),
                                      eng::math::angleAxis(degrees, {0.0f, 0.0f, 1.0f}),
                                      rotationSpeed * dt));
    if (CanFire()) {
        if (bulletTemplate && bulletSpawnPoint) {
            const eng::Transform& at = bulletSpawnPoint->transform();
            eng::GameObject& bullet = engine().instantiate(bulletTemplate, at.position(), at.rotation());
            engine().destroy(&bullet, 3.0f);
        }
        // Timed from this shot, even if the template or spawn point is unset and nothing was
        // spawned. A fireRate of 2 gives half a second between shots.
        nextFireTime = engine().time().time() + 1.0f / fireRate;
    }
}
