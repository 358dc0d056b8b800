#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng {
class Particles;
}

enum class ParticleState : std::int32_t { System = 0, Emmiter = 1 };

// A pooled effect that plays for a while, then stops and hides until handed out again.
class ParticlePlay : public eng::Component {
public:
    std::vector<eng::Ref<eng::Particles>> systems;
    eng::Ref<eng::Particles> emitter;
    ParticleState PresentState = ParticleState::System;
    float invoketime = 2.0f;

    void Particle_Play();
    void Particle_Stop();

protected:
    void awake() override;
    void onEnable() override;
};
