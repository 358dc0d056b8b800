/*
 * Fetches a JSON object from an address or a local file and emits one response for it, falling
 * back to the last good body kept in the preferences. fetch() queues a timeout and then asks the
 * transport, whose answer may come from a worker thread and waits in the inbox. frameEnd() empties
 * the inbox on the main thread into complete(), which the timeout and the missing-network case
 * also reach through the queue. The fetch id in inFlight_ decides which of these counts: the first
 * to arrive for the current fetch.
 */
#include "platform/services/remote_config_service.h"

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include <curl/curl.h>

#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "platform/services/settings.h"

namespace svc {

bool RemoteResponse::getBool(const std::string& key, bool fallback) const {
    const auto it = values.find(key);
    return it != values.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

// The stored type must match, nothing is converted: for a default of 5, both "3" and 3.0 give 5.
int RemoteResponse::getInt(const std::string& key, int fallback) const {
    const auto it = values.find(key);
    return it != values.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

std::string RemoteResponse::getString(const std::string& key, const std::string& fallback) const {
    const auto it = values.find(key);
    return it != values.end() && it->is_string() ? it->get<std::string>() : fallback;
}

namespace {

// libcurl may call this several times for one body, so it appends. Returning anything but the full
// byte count would make libcurl abort the transfer.
std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// Every URL through libcurl, each fetch on its own worker; dropping it waits for them.
class CurlTransport : public FetchTransport {
public:
    explicit CurlTransport(double timeout) : timeout_(timeout) {}
    // Destroying a thread that is still joinable would terminate the program, so this blocks until
    // the running transfers end.
    ~CurlTransport() override {
        for (auto& t : workers_)
            if (t.joinable()) t.join();
    }

    void fetch(const std::string& url, Done done) override {
        // This answer is given on the caller's thread, the ones below on a worker, so done has to
        // work from either.
        if (url.empty()) return done(std::nullopt, "no address");
        // Started on first use: its TLS set-up costs megabytes a run reading a file never needs.
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        // Cut to whole milliseconds: 10.0 becomes 10000, but anything under 0.001 becomes 0, which
        // libcurl takes as no limit.
        const long timeoutMs = static_cast<long>(timeout_ * 1000.0);
        workers_.emplace_back([url, timeoutMs, done = std::move(done)] {
            CURL* curl = curl_easy_init();
            if (!curl) return done(std::nullopt, "libcurl did not start");
            std::string body;
            curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
            curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
            // Keeps libcurl from using signals for its timeouts, which do not mix with worker
            // threads.
            curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
            const CURLcode rc = curl_easy_perform(curl);
            long status = 0;
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
            curl_easy_cleanup(curl);
            if (rc != CURLE_OK) return done(std::nullopt, curl_easy_strerror(rc));
            // libcurl counts a 404 as a completed transfer, so the status needs its own check or
            // an error page would pass as the body.
            if (status >= 400) return done(std::nullopt, "HTTP " + std::to_string(status));
            done(std::move(body), "");
        });
    }

    bool answersInWallTime() const override { return true; }

private:
    double timeout_;
    std::vector<std::thread> workers_;
};

// Files are read in place; anything else goes to libcurl.
class DefaultTransport : public FetchTransport {
public:
    explicit DefaultTransport(double timeout) : curl_(timeout) {}

    void fetch(const std::string& url, Done done) override {
        std::string path;
        if (url.rfind("file://", 0) == 0) path = url.substr(7);
        else if (url.find("://") == std::string::npos) path = url;
        if (url.empty() || path.empty()) return curl_.fetch(url, std::move(done));
        std::ifstream in(path);
        if (!in) return done(std::nullopt, "cannot read " + path);
        std::stringstream text;
        text << in.rdbuf();
        done(text.str(), "");
    }

    bool answersInWallTime() const override { return true; }

private:
    CurlTransport curl_;
};

}  // namespace

std::unique_ptr<FetchTransport> makeDefaultTransport(double timeoutSeconds) {
    return std::make_unique<DefaultTransport>(timeoutSeconds);
}

std::unique_ptr<FetchTransport> makeCurlTransport(double timeoutSeconds) {
    return std::make_unique<CurlTransport>(timeoutSeconds);
}

// Answers handed over from any thread, taken on the main thread at the end of a frame.
struct RemoteConfigService::Inbox {
    std::mutex mutex;
    std::condition_variable answered;
    std::vector<std::tuple<std::uint64_t, std::optional<std::string>, std::string>> answers;
};

RemoteConfigService::RemoteConfigService(eng::Engine& engine)
    : engine_(engine), url_((assetsFolder() / "remote_config.json").string()),
      transport_(makeDefaultTransport(10.0)), inbox_(std::make_shared<Inbox>()) {}

RemoteConfigService::~RemoteConfigService() = default;

// The old transport is destroyed here; one that runs libcurl workers first waits for them.
void RemoteConfigService::setTransport(std::unique_ptr<FetchTransport> transport) {
    transport_ = std::move(transport);
}

void RemoteConfigService::initializeServices(
    std::function<void(std::optional<std::string> error)> done) {
    engine_.queue().post({eng::Clock::Real, engine_.time().exactRealtime()},
                         [this, done = std::move(done)] {
                             if (done) done(initFailure_);
                         });
}

void RemoteConfigService::fetch() {
    const std::uint64_t id = nextFetch_++;
    inFlight_ = id;
    // Held weakly so that a worker answering after the service has gone drops its answer instead
    // of touching freed memory.
    std::weak_ptr<Inbox> inbox = inbox_;
    // Queued ahead of everything else, so the fetch still completes when there is no transport or
    // it never answers.
    engine_.queue().post({eng::Clock::Real, engine_.time().exactRealtime() + timeout_},
                         [this, id] { complete(id, std::nullopt, "timed out"); });
    if (engine_.service<eng::Device>().reachability() == eng::Reachability::NotReachable) {
        engine_.queue().post({eng::Clock::Real, engine_.time().exactRealtime()},
                             [this, id] { complete(id, std::nullopt, "no network"); });
        return;
    }
    if (!transport_) return;
    awaitWall_ = transport_->answersInWallTime();
    transport_->fetch(url_, [inbox, id](std::optional<std::string> body, std::string error) {
        if (auto box = inbox.lock()) {
            std::lock_guard lock(box->mutex);
            box->answers.emplace_back(id, std::move(body), std::move(error));
            box->answered.notify_all();
        }
    });
}

void RemoteConfigService::frameEnd() {
    decltype(inbox_->answers) answers;
    {
        std::unique_lock lock(inbox_->mutex);
        // Holds the frame once per fetch until an answer is in, at most a second beyond the
        // timeout; with 5 seconds that is 6. The wait releases the mutex, so a worker can deliver,
        // and an answer already there ends it at once.
        if (std::exchange(awaitWall_, false) && inFlight_ != 0)
            inbox_->answered.wait_for(lock, std::chrono::duration<double>(timeout_ + 1.0),
                                      [this] { return !inbox_->answers.empty(); });
        answers.swap(inbox_->answers);
    }
    // Runs after the lock is released: a subscriber may call fetch() again, and a transport that
    // answers on the spot would then lock the same mutex.
    for (auto& [id, body, error] : answers) complete(id, std::move(body), error);
}

void RemoteConfigService::complete(std::uint64_t fetchId, std::optional<std::string> body,
                                   const std::string& error) {
    // A newer fetch also retires the older one: once fetch 2 has started, an answer for 1 is
    // dropped.
    if (fetchId != inFlight_) return;  // answered already, or timed out
    // Cleared before the signal goes out, so a fetch started by a subscriber keeps its own id.
    inFlight_ = 0;
    RemoteResponse response;
    if (body) {
        try {
            auto values = nlohmann::json::parse(*body);
            if (!values.is_object()) throw std::runtime_error("not an object");
            response.origin = RemoteResponse::Remote;
            response.values = std::move(values);
            // Written only after the body has parsed as an object, so a bad answer leaves the last
            // good copy in place.
            if (!cacheKey_.empty()) engine_.prefs().setString(cacheKey_, response.values.dump());
        } catch (const std::exception& e) {
            engine_.log().error(std::string("Remote configuration unreadable: ") + e.what());
        }
    } else {
        engine_.log().line("Remote configuration fetch failed: " + error);
    }
    // Reached by an unreadable body as well as by a failed fetch.
    if (response.origin != RemoteResponse::Remote && !cacheKey_.empty()) {
        try {
            auto cached = nlohmann::json::parse(engine_.prefs().getString(cacheKey_, ""));
            if (cached.is_object()) {
                response.origin = RemoteResponse::Cached;
                response.values = std::move(cached);
            }
        } catch (const std::exception&) {
            // no good fetch yet: the defaults
        }
    }
    fetchCompleted.emit(response);
}

}  // namespace svc
