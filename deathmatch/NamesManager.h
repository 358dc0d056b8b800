#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Random;
}

// The bot and soldier names, read from the comma-separated "bot_names" text on first use.
class NamesManager {
public:
    static inline std::vector<std::string> botnames;
    static inline std::string rawString;
    static inline std::int32_t numberOfNames = 0;

    // Where the text comes from; the game's builder hands over the shipped list.
    static void setResource(std::string_view text);
    // One name drawn uniformly from the list.
    static std::string getRandomName(eng::Random& random);

    static void reset();

private:
    static void load();
    static inline std::string resource_;  // kept by reset: the shipped text, not run state
    static inline bool loaded_ = false;
};
