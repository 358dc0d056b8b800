#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Engine;
}

// The bot and soldier names, read from the comma-separated "bot_names" text on first use.
class NamesManager {
public:
    static inline std::vector<std::string> botnames;
    static inline std::string rawString;
    static inline std::int32_t numberOfNames = 0;

    // The text itself, in place of the shipped file.
    static void setResource(std::string_view text);
    // Where the "bot_names" file is read from; by default the game's assets folder.
    static void setResourceFile(std::filesystem::path file);
    static std::filesystem::path defaultResourceFile();
    // One name drawn from the list; empty when the list has no names at all.
    static std::string getRandomName(eng::Engine& engine);

    static void reset();
    // Reads "bot_names" now unless it was read already (a scene that lists the names itself).
    static void ensureLoaded(eng::Engine& engine) {
        if (!loaded_) load(engine);
    }

private:
    static void load(eng::Engine& engine);
    static inline std::optional<std::string> resource_;    // kept by reset: content, not run state
    static inline std::filesystem::path resourceFile_;     // kept by reset: where the content is
    static inline bool loaded_ = false;
};
