/*
 * Repeats one cycle for as long as its routine runs: dark wait, flash on, delay, thunder, short
 * hold, flash off.
 */
#include "periphery/Lightning.h"

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"

void Lightning::onEnable() { startRoutine(strikes()); }

eng::Routine Lightning::strikes() {
    // Held by reference, so each draw advances the chosen stream itself.
    eng::Random& draw = random ? *random : engine().random();
    for (;;) {
        co_await eng::WaitSeconds{draw.range(lightningOffMin, lightningOffMax)};
        if (lightning) lightning->setActive(true);
        co_await eng::WaitSeconds{draw.range(soundDelayMin, soundDelayMax)};
        // A storm without clips stays silent.
        auto* source = gameObject().getComponent<eng::AudioSource>();
        if (source && !Thunder.empty())
            source->playOneShot(Thunder[static_cast<std::size_t>(
                draw.range(0, static_cast<int>(Thunder.size())))]);
        // The flash is already lit during the sound delay, so by default it lasts 0.3 to 2.1 s.
        co_await eng::WaitSeconds{draw.range(lightningOnMin, lightningOnMax)};
        if (lightning) lightning->setActive(false);
    }
}
