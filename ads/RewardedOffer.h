#pragma once
#include <functional>
#include <memory>
#include <utility>

// The delegate a watch-video offer hands to the rewarded video: it pays at most once, however
// often the network repeats its reward. The grant finds its target itself when it runs.
inline std::function<void()> payOnce(std::function<void()> grant) {
    auto paid = std::make_shared<bool>(false);
    return [paid, grant = std::move(grant)] {
        if (*paid) return;
        *paid = true;
        if (grant) grant();
    };
}
