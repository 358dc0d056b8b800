/*
 * Serves reads from a map in memory and gathers writes into a summary that a later flush hands to
 * the file in one go. Setters and deletes change values_ and pending_ together, so a read sees a
 * write at once while the file lags until the next commit. commit, save and the destructor all end
 * in flush, which empties pending_ only when the write succeeded or there is no file. A failed
 * batch therefore stays and grows with later writes until one attempt carries it all.
 */
#include "platform/engine/store/pref_store.h"

#include "platform/engine/log.h"
#include "platform/engine/store/pref_file.h"

namespace eng {

std::unique_ptr<PrefStore> PrefStore::memory() {
    return std::unique_ptr<PrefStore>(new PrefStore({}, nullptr));
}

std::unique_ptr<PrefStore> PrefStore::open(const std::string& path, Log& log,
                                           const PrefOptions& options) {
    if (path == ":memory:") return memory();
    PrefFile::Opened opened = PrefFile::open(path, log, options);
    std::unique_ptr<PrefStore> store(
        new PrefStore(std::move(opened.values), std::move(opened.file)));
    // The constructor takes only what memory() also needs. A store made by memory() never gets a
    // log, which is why flush tests log_ before using it.
    store->unreadable_ = std::move(opened.unreadable);
    store->opened_ = opened.status;
    store->problem_ = std::move(opened.problem);
    store->path_ = path;
    store->log_ = &log;
    return store;
}

PrefStore::PrefStore(PrefMap values, std::unique_ptr<PrefFile> file)
    : values_(std::move(values)), file_(std::move(file)) {}

// Writes made after the last frame (shutdown handlers, tools) must not be lost on a clean exit.
PrefStore::~PrefStore() { commit(); }

// A key held under another type counts as absent, so getInt on a key that holds text returns the
// fallback and nothing is converted. The pointer leads into values_ and is good only until that
// entry is changed or erased.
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

bool PrefStore::unreadable(std::string_view key) const {
    return unreadable_.find(key) != unreadable_.end();
}

// A write replaces the row it could not read.
void PrefStore::forget(std::string_view key) {
    if (unreadable_.empty()) return;
    if (const auto it = unreadable_.find(key); it != unreadable_.end()) unreadable_.erase(it);
}

void PrefStore::put(std::string_view key, PrefValue value) {
    // Look up before building a key string: the same keys are written frame after frame.
    if (const auto it = values_.find(key); it != values_.end())
        it->second = value;
    else
        values_.emplace(std::string(key), value);
    forget(key);
    // This move must follow the copy into values_ above. The entry may be an empty optional left
    // by a delete in the same frame; assigning fills it, so delete then set ends as a plain set.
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
    forget(key);
    // Recorded even when absent here: the file may hold a row this build could not read.
    if (const auto it = pending_.keys.find(key); it != pending_.keys.end())
        it->second.reset();
    else
        pending_.keys.emplace(std::string(key), std::nullopt);
}

void PrefStore::deleteAll() {
    values_.clear();
    unreadable_.clear();
    // Earlier changes can go because the wipe outdoes them. Setting a, wiping, then setting b
    // leaves the wipe and b alone.
    pending_.keys.clear();
    pending_.wipe = true;
}

void PrefStore::flush(bool durable) {
    if (pending_.empty()) return;
    if (file_) {
        std::string error;
        if (!file_->write(pending_, durable, error)) {
            // Once per run of failures: a full disk fails every frame.
            if (!failing_ && log_)
                log_->error("preference store " + path_ + " could not save (" + error +
                            "); trying again at the next commit");
            failing_ = true;
            problem_ = error;
            return;
        }
        if (failing_ && log_) log_->line("preference store " + path_ + " saved again");
        failing_ = false;
        problem_.clear();
    }
    // Reached after a good write, or with no file, where the changes are dropped and still count
    // as a commit. In that second case problem_ keeps the reason given by open.
    pending_.clear();
    ++commits_;
}

void PrefStore::commit() { flush(false); }

void PrefStore::save() {
    flush(true);
    // flush returns nothing, so an empty pending_ is the sign that the write went through. The
    // sync runs even if this call had nothing to write, since earlier commits may not be synced
    // yet.
    if (file_ && pending_.empty()) file_->sync();
}

}  // namespace eng
