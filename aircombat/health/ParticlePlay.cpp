/*
 * Runs one effect object through a play and stop cycle. onEnable gathers the particle systems,
 * Particle_Play starts them and schedules Particle_Stop by name, which works through the operation
 * registered in awake.
 */
#include "aircombat/health/ParticlePlay.h"

#include "platform/engine/anim/particles.h"
#include "platform/engine/game_object.h"

void ParticlePlay::awake() {
    operation("Particle_Stop", [this] { Particle_Stop(); });
}

void ParticlePlay::onEnable() {
    // Cleared first, since each enable gathers again and would otherwise list the systems twice.
    systems.clear();
    for (eng::Particles* p : gameObject().getComponentsInChildren<eng::Particles>(true))
        systems.emplace_back(*p);
    emitter = gameObject().getComponent<eng::Particles>();
}

void ParticlePlay::Particle_Play() {
    if (PresentState == ParticleState::Emmiter) {
        if (emitter) emitter->play();
    } else {
        for (const auto& s : systems)
            if (s) s->play();
    }
    gameObject().setActive(true);
    // A replay restarts the wait: played at 0 s and again at 1.5 s with invoketime 2, it stops at
    // 3.5 s.
    cancelInvoke("Particle_Stop");
    invoke("Particle_Stop", invoketime);
}

void ParticlePlay::Particle_Stop() {
    if (PresentState == ParticleState::Emmiter) {
        if (emitter) emitter->stop();
    } else {
        for (const auto& s : systems) {
            if (!s) continue;
            s->clear();
            s->stop();
        }
    }
    gameObject().setActive(false);
}
