#pragma once
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/signal.h"

namespace eng {
class AudioSource;
}

struct SoundsAndName {
    std::string name;
    std::string clip;
    float volume = 0.5f;
};

// The air-combat game's sound player, driven by the hub's sound events: one-shots by name
// (a repeat of the same clip within 0.5 s is dropped), looping sources switched by name, and
// the music switch on the global listener.
class SoundController : public eng::Component {
public:
    // At least two: the second takes a clip while the first is still busy.
    std::vector<eng::Ref<eng::AudioSource>> audioSources;
    // Told apart by their objects' names.
    std::vector<eng::Ref<eng::AudioSource>> loopSounds;
    std::vector<SoundsAndName> SingleShotSounds;
    std::string lastClip;
    float lastPlayTime = 0.0f;

    void StartMusic();
    void StopMusic();
    void playSingleShotSoundFromName(const std::string& name);
    void playLoopSoundFromName(const std::string& name);
    void stopLoopSoundFromName(const std::string& name);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void play(const std::string& clip, float volume);
    void switchLoops(const std::string& name, bool on);

    std::vector<eng::ConnectionId> connections_;
};
