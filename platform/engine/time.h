/*
 * Accumulates frame time in doubles and hands it out as floats. Only Engine, as a friend, can call
 * beginFrame, and between two such calls the clock readings stay the same.
 */
#pragma once
#include <cstdint>

namespace eng {

// Frame clock. Real time is simulated: it advances with frames, so runs are repeatable.
class Time {
public:
    float time() const { return static_cast<float>(time_); }
    float deltaTime() const { return static_cast<float>(delta_); }
    float smoothDeltaTime() const { return static_cast<float>(smoothDelta_); }
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    float unscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
    float realtimeSinceStartup() const { return static_cast<float>(realtime_); }
    float timeSinceLevelLoad() const { return static_cast<float>(sinceLevelLoad_); }
    float fixedDeltaTime() const { return static_cast<float>(fixedDelta_); }
    std::int64_t frameCount() const { return frameCount_; }
    float timeScale() const { return timeScale_; }
    // Takes effect at the next beginFrame, since the current delta is already worked out.
    void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

    // For sums over long runs: past 16384 seconds neighbouring floats are about 2 ms apart.
    double exactTime() const { return time_; }
    double exactRealtime() const { return realtime_; }

private:
    friend class Engine;
    void beginFrame(double unscaledDelta) {
        ++frameCount_;
        unscaledDelta_ = unscaledDelta;
        unscaledTime_ += unscaledDelta;
        realtime_ += unscaledDelta;
        // A scale of 0 freezes time_ and sinceLevelLoad_ while the unscaled and real clocks go on.
        delta_ = unscaledDelta * timeScale_;
        time_ += delta_;
        sinceLevelLoad_ += delta_;
        // The first frame seeds the average; later ones move it a fifth of the way, so 0.010
        // followed by a delta of 0.020 gives 0.012.
        smoothDelta_ = frameCount_ == 1 ? delta_ : smoothDelta_ + (delta_ - smoothDelta_) * 0.2;
    }

    double time_ = 0.0;
    double delta_ = 0.0;
    double smoothDelta_ = 0.0;
    double unscaledTime_ = 0.0;
    double unscaledDelta_ = 0.0;
    double realtime_ = 0.0;
    double sinceLevelLoad_ = 0.0;
    double fixedDelta_ = 0.02;
    std::int64_t frameCount_ = 0;
    float timeScale_ = 1.0f;
};

}  // namespace eng
