#include "platform/engine/store/pref_store.h"

#include "platform/engine/log.h"
#include "platform/engine/store/pref_file.h"

namespace eng {

std::unique_ptr<PrefStore> PrefStore::memory() {
    return std::unique_ptr<PrefStore>(new PrefStore({}, nullptr));
}

std::unique_ptr<PrefStore> PrefStore::open(const std::string& path, Log& log) {
    if (path == ":memory:") return memory();
    PrefFile::Opened opened = PrefFile::open(path, log);
    return std::unique_ptr<PrefStore>(
        new PrefStore(std::move(opened.values), std::move(opened.file)));
}

PrefStore::PrefStore(PrefMap values, std::unique_ptr<PrefFile> file)
    : values_(std::move(values)), file_(std::move(file)) {}

// Writes made after the last frame (shutdown handlers, tools) must not be lost on a clean exit.
PrefStore::~PrefStore() { commit(); }

const PrefValue* PrefStore::find(std::string_view key, PrefType type) const {
    const auto it = values_.find(key);
    return it != values_.end() && it->second.type == type ? &it->second : nullptr;
}

bool PrefStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::int32_t PrefStore::getInt(std::string_view key, std::int32_t fallback) const {
    const PrefValue* v = find(key, PrefType::Int);
    return v ? v->i : fallback;
}

float PrefStore::getFloat(std::string_view key, float fallback) const {
    const PrefValue* v = find(key, PrefType::Float);
    return v ? v->f : fallback;
}

std::string PrefStore::getString(std::string_view key, std::string_view fallback) const {
    const PrefValue* v = find(key, PrefType::Text);
    return v ? v->s : std::string(fallback);
}

std::optional<PrefValue> PrefStore::get(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::vector<std::pair<std::string, PrefValue>> PrefStore::entries() const {
    return {values_.begin(), values_.end()};
}

void PrefStore::put(std::string_view key, PrefValue value) {
    // Look up before building a key string: the same keys are written frame after frame.
    if (const auto it = values_.find(key); it != values_.end())
        it->second = value;
    else
        values_.emplace(std::string(key), value);
    if (const auto it = pending_.keys.find(key); it != pending_.keys.end())
        it->second = std::move(value);
    else
        pending_.keys.emplace(std::string(key), std::move(value));
}

void PrefStore::setInt(std::string_view key, std::int32_t value) {
    put(key, PrefValue::ofInt(value));
}

void PrefStore::setFloat(std::string_view key, float value) {
    put(key, PrefValue::ofFloat(value));
}

void PrefStore::setString(std::string_view key, std::string_view value) {
    put(key, PrefValue::ofText(std::string(value)));
}

void PrefStore::deleteKey(std::string_view key) {
    if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
    // Recorded even when absent here: the file may hold a row this build could not read.
    if (const auto it = pending_.keys.find(key); it != pending_.keys.end())
        it->second.reset();
    else
        pending_.keys.emplace(std::string(key), std::nullopt);
}

void PrefStore::deleteAll() {
    values_.clear();
    pending_.keys.clear();
    pending_.wipe = true;
}

void PrefStore::flush(bool durable) {
    if (pending_.empty()) return;
    if (file_ && !file_->write(pending_, durable)) return;
    pending_.clear();
    ++commits_;
}

void PrefStore::commit() { flush(false); }

void PrefStore::save() {
    flush(true);
    if (file_ && pending_.empty()) file_->sync();
}

}  // namespace eng
