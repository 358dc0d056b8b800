#include "periphery/Lightning.h"

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"

void Lightning::onEnable() { startRoutine(strikes()); }

eng::Routine Lightning::strikes() {
    eng::Random& random = engine().random();
    for (;;) {
        co_await eng::WaitSeconds{random.range(lightningOffMin, lightningOffMax)};
        if (lightning) lightning->setActive(true);
        co_await eng::WaitSeconds{random.range(soundDelayMin, soundDelayMax)};
        // A storm without clips stays silent.
        auto* source = gameObject().getComponent<eng::AudioSource>();
        if (source && !Thunder.empty())
            source->playOneShot(Thunder[static_cast<std::size_t>(
                random.range(0, static_cast<int>(Thunder.size())))]);
        co_await eng::WaitSeconds{random.range(lightningOnMin, lightningOnMax)};
        if (lightning) lightning->setActive(false);
    }
}
