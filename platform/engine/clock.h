#pragma once
#include <chrono>

namespace eng {

// The wall clock (date and time zone) as a service. It moves only when told to: the engine
// advances it by each frame's real time, so runs are repeatable; the runner and tests set it.
class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using Duration = std::chrono::system_clock::duration;

    // 2026-01-01T00:00:00Z.
    WallClock() = default;
    // The machine's time and zone now, frozen until advanced.
    static WallClock system();

    TimePoint now() const { return now_; }
    std::chrono::minutes offset() const { return offset_; }
    void set(TimePoint time) { now_ = time; }
    void setOffset(std::chrono::minutes offset) { offset_ = offset; }
    void advance(Duration by) { now_ += by; }

private:
    TimePoint now_{std::chrono::sys_days{std::chrono::year{2026} / 1 / 1}};
    std::chrono::minutes offset_{0};
};

}  // namespace eng
