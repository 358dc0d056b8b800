/*
 * Supplies random bot names from a comma-separated text. The text comes from a string set
 * directly, else from a chosen file, else from the default path, and is parsed on the first
 * request after a change of source or a reset. The pick uses the engine's random generator.
 */
#include "deathmatch/NamesManager.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "deathmatch/RandomNumberController.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace {

std::optional<std::string> readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    // The file's closing line end belongs to the file, not to the last name.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    // Checked after the newline, so a closing CRLF is removed whole; only one line end is taken
    // off.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return text;
}

}  // namespace

std::filesystem::path NamesManager::defaultResourceFile() {
    std::filesystem::path folder;
    if (const char* own = std::getenv("SHOOTER_ASSETS_DIR"); own && *own) {
        folder = own;
    } else {
#ifdef SHOOTER_ASSETS_SOURCE_DIR
        folder = SHOOTER_ASSETS_SOURCE_DIR;
#else
        folder = "assets";
#endif
    }
    return folder / "bot_names.txt";
}

void NamesManager::setResource(std::string_view text) {
    resource_ = std::string(text);
    loaded_ = false;
}

void NamesManager::setResourceFile(std::filesystem::path file) {
    // Load prefers a directly set text, so it has to be dropped for the file to take effect.
    resource_.reset();
    resourceFile_ = std::move(file);
    loaded_ = false;
}

void NamesManager::load(eng::Engine& engine) {
    botnames.clear();
    // Marked before reading, so a failed read is logged once and not tried again for every name.
    loaded_ = true;
    std::optional<std::string> text = resource_;
    if (!text) {
        const std::filesystem::path file = resourceFile_.empty() ? defaultResourceFile() : resourceFile_;
        text = readText(file);
        if (!text) {
            // No names is a poorer game, not a reason to stop it: names come out empty.
            engine.log().error("NamesManager: the \"bot_names\" text cannot be read from " + file.string());
            rawString.clear();
            numberOfNames = 0;
            return;
        }
    }
    rawString = *text;
    // Every comma splits, so two in a row give an empty name; nothing is trimmed.
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = rawString.find(',', from);
        // For the last name comma is npos, and substr cuts the oversized length to what remains.
        // "Ann,,Bob" gives "Ann", "" and "Bob"; an empty text gives one empty name.
        botnames.push_back(rawString.substr(from, comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    numberOfNames = static_cast<std::int32_t>(botnames.size());
}

std::string NamesManager::getRandomName(eng::Engine& engine) {
    if (!loaded_) load(engine);
    // Empty here means the read failed, since a successful load yields at least one entry.
    if (botnames.empty()) return {};
    RandomNumberController numbers(engine.random());
    const std::int32_t index = numbers.getRandomIndex(0, numberOfNames);
    return botnames[static_cast<std::size_t>(index)];
}

// The chosen source is kept, so the next request loads the names from it again.
void NamesManager::reset() {
    botnames.clear();
    rawString.clear();
    numberOfNames = 0;
    loaded_ = false;
}
