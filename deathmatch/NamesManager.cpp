#include "deathmatch/NamesManager.h"

#include "platform/engine/random.h"

void NamesManager::setResource(std::string_view text) {
    resource_ = std::string(text);
    loaded_ = false;
}

void NamesManager::load() {
    rawString = resource_;
    botnames.clear();
    // Every comma splits, so two in a row give an empty name; nothing is trimmed.
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = rawString.find(',', from);
        botnames.push_back(rawString.substr(from, comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    numberOfNames = static_cast<std::int32_t>(botnames.size());
    loaded_ = true;
}

std::string NamesManager::getRandomName(eng::Random& random) {
    if (!loaded_) load();
    return botnames[static_cast<std::size_t>(random.range(0, numberOfNames))];
}

void NamesManager::reset() {
    botnames.clear();
    rawString.clear();
    numberOfNames = 0;
    // The shipped text is content, not run state: it stays.
    loaded_ = false;
}
