/*
 * Suspends on the chosen clock, then calls back; the callback is taken by value so it outlasts the
 * wait.
 */
#include "aircombat/ZorvHelper.h"

eng::Routine ZorvHelper::waitThenCallback(float seconds, std::function<void()> callback,
                                          bool realTime) {
    if (realTime)
        co_await eng::WaitRealtime{seconds};
    else
        co_await eng::WaitSeconds{seconds};
    if (callback) callback();
}
