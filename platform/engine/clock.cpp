/*
 * Takes the system time and the local zone's offset from UTC, cut to whole minutes; the offset
 * stays 0 when localtime_r fails.
 */
#include "platform/engine/clock.h"

#include <ctime>

namespace eng {

WallClock WallClock::system() {
    WallClock clock;
    clock.now_ = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(clock.now_);
    std::tm local{};
    if (localtime_r(&seconds, &local) != nullptr)
        clock.offset_ = std::chrono::duration_cast<std::chrono::minutes>(
            std::chrono::seconds{local.tm_gmtoff});
    return clock;
}

}  // namespace eng
