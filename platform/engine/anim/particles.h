#pragma once
#include <cstdint>

#include <glm/vec4.hpp>

#include "platform/engine/component.h"

namespace eng {

// A particle effect as state: whether it runs, and how many particles it has put out.
class Particles : public Component {
public:
    void play() {
        playing_ = true;
        paused_ = false;
    }
    void stop() {
        playing_ = false;
        paused_ = false;
    }
    void pause() {
        if (playing_) paused_ = true;
    }
    void clear() { alive_ = 0; }
    void emit(int count) {
        if (count <= 0) return;
        emitted_ += count;
        alive_ += count;
    }

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    std::int64_t emittedCount() const { return emitted_; }
    // Particles not cleared since they were emitted.
    std::int64_t particleCount() const { return alive_; }

    // A shown effect runs unless the scene says otherwise.
    bool playOnEnable = true;
    // What each new particle starts with.
    float startSize = 1.0f;
    glm::vec4 startColor{1.0f};
    float gravityModifier = 0.0f;

protected:
    void onEnable() override {
        if (playOnEnable) play();
    }
    void onDisable() override { stop(); }

private:
    bool playing_ = false;
    bool paused_ = false;
    std::int64_t emitted_ = 0;
    std::int64_t alive_ = 0;
};

}  // namespace eng
