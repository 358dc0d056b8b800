#include "menu/starDisplayer.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "state/PrefKeys.h"

void starDisplayer::start() {
    // A stored count is outside input: more stars than there are, or fewer than none, is
    // read as all or none.
    const auto count = static_cast<std::int64_t>(stars.size());
    const std::int64_t n =
        std::clamp<std::int64_t>(engine().prefs().getInt(keys::levelStars(levelName)), 0, count);
    for (std::int64_t i = 0; i < n; ++i)
        if (const auto& star = stars[static_cast<std::size_t>(i)]) star->setActive(true);
}
