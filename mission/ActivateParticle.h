#pragma once
#include "platform/engine/component.h"

// The piece a head shot throws off: pushed away, with particles on capable phones, gone after
// ten seconds.
class ActivateParticle : public eng::Component {
public:
    static constexpr float kLifetime = 10.0f;

protected:
    void start() override;

private:
    eng::Routine particlesLater();
    eng::Routine agentBlink();
};
