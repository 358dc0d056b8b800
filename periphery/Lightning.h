#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/random.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace eng {
class GameObject;
}

// Flashes the sky now and then, with a clap of thunder a moment after the flash.
class Lightning : public eng::Component {
public:
    float lightningOffMin = 5.0f;
    float lightningOffMax = 30.0f;
    float lightningOnMin = 0.05f;
    float lightningOnMax = 0.1f;
    float soundDelayMin = 0.25f;
    float soundDelayMax = 2.0f;
    eng::Ref<eng::GameObject> lightning;  // the flash
    std::vector<std::string> Thunder;     // played on this object's audio source
    // A stream of its own keeps a storm from moving the run's draws; the run's when unset.
    std::optional<eng::Random> random;

protected:
    void onEnable() override;

private:
    eng::Routine strikes();
};
