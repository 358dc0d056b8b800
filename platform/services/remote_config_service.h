#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/service.h"
#include "platform/engine/signal.h"

namespace eng {
class Engine;
}

namespace svc {

// What a completed fetch carries: where the values came from and typed reads by remote key.
// A value of the wrong type reads as absent.
struct RemoteResponse {
    enum Origin { Default = 0, Cached = 1, Remote = 2 };
    int origin = Default;
    nlohmann::json values = nlohmann::json::object();

    bool getBool(const std::string& key, bool fallback) const;
    int getInt(const std::string& key, int fallback) const;
    std::string getString(const std::string& key, const std::string& fallback) const;
};

// Fetches the text at a URL. The answer may come on any thread; the service hands it to the
// main thread. Never answering is allowed: the service times out.
class FetchTransport {
public:
    using Done = std::function<void(std::optional<std::string> body, std::string error)>;
    virtual ~FetchTransport() = default;
    virtual void fetch(const std::string& url, Done done) = 0;
    // Answers within its own wall-clock time-out: the service waits for it before the game
    // goes on, so a run does not depend on how fast the server was.
    virtual bool answersInWallTime() const { return false; }
};

// file:// URLs and plain paths read the file; anything else goes through libcurl on a
// worker thread, with its own time-out.
std::unique_ptr<FetchTransport> makeDefaultTransport(double timeoutSeconds);
// Every URL, file:// included, through libcurl.
std::unique_ptr<FetchTransport> makeCurlTransport(double timeoutSeconds);

// The remote-configuration service and its services core. A device without network fails
// the fetch.
class RemoteConfigService : public eng::Service {
public:
    explicit RemoteConfigService(eng::Engine& engine);
    ~RemoteConfigService() override;

    void setUrl(std::string url) { url_ = std::move(url); }
    const std::string& url() const { return url_; }
    void setTransport(std::unique_ptr<FetchTransport> transport);
    // Real seconds a fetch may take before it completes from the cache or the defaults.
    void setTimeout(double seconds) { timeout_ = seconds; }
    // The store key that keeps the last good fetch.
    void setCacheKey(std::string key) { cacheKey_ = std::move(key); }
    // Tests: the services' initialisation fails with this message.
    void failInitialization(std::string message) { initFailure_ = std::move(message); }

    // Completes later with the failure's message, or none.
    void initializeServices(std::function<void(std::optional<std::string> error)> done);
    // One completion per fetch, on the main thread, whatever happens.
    void fetch();
    bool fetching() const { return inFlight_ != 0; }

    eng::Signal<const RemoteResponse&> fetchCompleted;

    void frameEnd() override;

private:
    struct Inbox;
    void complete(std::uint64_t fetchId, std::optional<std::string> body, const std::string& error);

    eng::Engine& engine_;
    std::string url_;
    std::unique_ptr<FetchTransport> transport_;
    double timeout_ = 10.0;
    std::string cacheKey_;
    std::optional<std::string> initFailure_;
    std::shared_ptr<Inbox> inbox_;
    std::uint64_t nextFetch_ = 1;
    bool awaitWall_ = false;  // a fetch this frame whose answer comes on the wall clock
    std::uint64_t inFlight_ = 0;
};

}  // namespace svc
