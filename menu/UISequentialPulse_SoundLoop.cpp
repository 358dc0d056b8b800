/*
 * Lays the button pulses end to end on one looping tween sequence. Enabling the component builds
 * and plays it, disabling it kills it and restores the scales. The sequence id is the shared
 * state: it is 0 when nothing plays, and building again kills the old sequence first so that two
 * never scale the same buttons.
 */
#include "menu/UISequentialPulse_SoundLoop.h"

#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"

void UISequentialPulse_SoundLoop::awake() {
    operation("CreateSequence", [this] { CreateSequence(); });
    operation("StopPulse", [this] { StopPulse(); });
}

// Built again each time it comes up, so a menu shown again pulses again.
void UISequentialPulse_SoundLoop::onEnable() { CreateSequence(); }

void UISequentialPulse_SoundLoop::onDisable() { StopPulse(); }

void UISequentialPulse_SoundLoop::CreateSequence() {
    auto& tweens = engine().service<kit::Tweens>();
    tweens.kill(sequence);
    sequence = 0;
    kit::TweenSequence s;
    float t = 0.0f;
    for (const auto& button : buttons) {
        // An empty entry takes no time, so it leaves no gap in the rhythm.
        if (!button) continue;
        button->transform().setLocalScale(glm::vec3(scaleDown));
        if (audioSource && !pulseClip.empty())
            s.insertCallback(t, [source = audioSource, clip = pulseClip] {
                if (source) source->playOneShot(clip);
            });
        s.insertScale(t, *button, glm::vec3(scaleUp), duration, kit::TweenEase::SineInOut);
        s.insertScale(t + duration, *button, glm::vec3(scaleDown), duration,
                      kit::TweenEase::SineInOut);
        // Up, down and pause: with the default values a slot lasts 0.85 seconds, so the buttons
        // start at 0, 0.85 and 1.7.
        t += 2.0f * duration + delayBetweenButtons;
    }
    if (s.empty()) return;
    s.setLoops(-1);
    sequence = tweens.play(std::move(s));
}

void UISequentialPulse_SoundLoop::StopPulse() {
    engine().service<kit::Tweens>().kill(sequence);
    sequence = 0;
    for (const auto& button : buttons)
        if (button) button->transform().setLocalScale(glm::vec3(scaleDown));
}
