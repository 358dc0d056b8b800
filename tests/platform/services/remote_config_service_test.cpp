/*
 * Checks how remote configuration is fetched, cached and timed out, and on which thread the result
 * is delivered. The fixture stores each completion with its thread id, while the tests fetch from
 * local files, a hand-driven transport, libcurl and a small HTTP server on loopback. A completion
 * must not arrive inside fetch() itself, so a test starts the fetch, advances frames or simulated
 * time, and then reads what was recorded. The origin in the response tells whether the values are
 * fresh, cached or defaults.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "platform/services/remote_config_service.h"

namespace {

using svc::RemoteResponse;

// The preference under which the service keeps its last good answer. Tests write or delete it
// directly to decide whether a fallback exists.
constexpr const char* kCacheKey = "RemoteConfigCache";

// A fetch that answers only when the test says so.
class ManualTransport : public svc::FetchTransport {
public:
    void fetch(const std::string& url, Done done) override {
        urls.push_back(url);
        // The callback is kept, not called, so the fetch stays open until answer(). A second fetch
        // before that would replace the first callback.
        pending = std::move(done);
    }
    void answer(std::optional<std::string> body, std::string error = "") {
        auto d = std::move(pending);
        // Emptied before the callback runs, so a second answer() without a new fetch stops at the
        // assertion, and a fetch started from inside the callback would not lose its own entry.
        pending = nullptr;
        ASSERT_TRUE(d) << "no fetch to answer";
        d(std::move(body), std::move(error));
    }
    std::vector<std::string> urls;
    Done pending;
};

// Holds a copy of the response, so a test can read it after the signal call has ended.
struct Completion {
    RemoteResponse response;
    std::thread::id thread;
};

struct RemoteConfig : ::testing::Test {
    eng::Engine engine;
    // Initialised from engine, so engine has to stay declared above it.
    svc::RemoteConfigService& service = engine.service<svc::RemoteConfigService>();
    std::vector<Completion> completions;
    // One folder per test name, so a broken.json written by one test cannot turn up in another.
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "remote_config" /
        ::testing::UnitTest::GetInstance()->current_test_info()->name();

    void SetUp() override {
        engine.log().setSink(eng::Log::silent());
        std::filesystem::create_directories(dir);
        // Set before any fetch, so that the service and the tests use the same preference.
        service.setCacheKey(kCacheKey);
        service.fetchCompleted.connect([this](const RemoteResponse& r) {
            completions.push_back({r, std::this_thread::get_id()});
        });
    }
    std::filesystem::path write(const std::string& name, const std::string& text) {
        const auto file = dir / name;
        std::ofstream(file) << text;
        return file;
    }
    // Fetches url with the shipped transport and lets the answer arrive.
    const RemoteResponse& fetchFrom(const std::string& url) {
        service.setUrl(url);
        const auto before = completions.size();
        service.fetch();
        // The caller must not be called back from within its own fetch(). The count may move once
        // the frame below runs.
        EXPECT_EQ(completions.size(), before) << "completed inside fetch()";
        engine.frame();
        EXPECT_EQ(completions.size(), before + 1);
        EXPECT_FALSE(service.fetching());
        // The reference points into the vector, so it holds only until the next completion is
        // added, which may move the elements.
        return completions.back().response;
    }
};

TEST_F(RemoteConfig, PlainPathAndFileUrlReadTheFile) {
    const auto file = write("config.json", R"({"IsAdShow": true, "AppOpenTimes": 12})");
    for (const std::string& url : {file.string(), "file://" + file.string()}) {
        SCOPED_TRACE(url);
        const auto& r = fetchFrom(url);
        EXPECT_EQ(r.origin, RemoteResponse::Remote);
        EXPECT_TRUE(r.getBool("IsAdShow", false));
        EXPECT_EQ(r.getInt("AppOpenTimes", 0), 12);
        EXPECT_EQ(completions.back().thread, std::this_thread::get_id());
    }
}

TEST_F(RemoteConfig, WithoutACacheAFailedFetchCompletesWithTheDefaults) {
    const auto& missing = fetchFrom((dir / "missing.json").string());
    EXPECT_EQ(missing.origin, RemoteResponse::Default);
    EXPECT_TRUE(missing.values.empty());
    EXPECT_TRUE(engine.log().seen("Remote configuration fetch failed"));

    // The JSON is cut off in the middle of "true": the file can be read, yet a body that does not
    // parse counts as a failed fetch.
    const auto& unreadable = fetchFrom(write("broken.json", "{\"IsAdShow\": tru").string());
    EXPECT_EQ(unreadable.origin, RemoteResponse::Default);
}

TEST_F(RemoteConfig, LastGoodFetchIsServedAfterAFailureAsCached) {
    // This good fetch fills the cache that the failing cases below fall back on.
    fetchFrom(write("good.json", R"({"IsAdShow": true, "IsAdsnumber": 3})").string());
    struct Case {
        const char* name;
        std::string url;
    };
    // "[true]" is valid JSON but has no named values, so it is refused as well. As each case reads
    // the cache again, a bad answer must not have overwritten it.
    const Case cases[] = {
        {"missing file", (dir / "missing.json").string()},
        {"not JSON", write("broken.json", "not json").string()},
        {"not an object", write("array.json", "[true]").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& r = fetchFrom(c.url);
        EXPECT_EQ(r.origin, RemoteResponse::Cached);
        EXPECT_TRUE(r.getBool("IsAdShow", false));
        EXPECT_EQ(r.getInt("IsAdsnumber", 0), 3);
    }
    // A newer good fetch replaces the cache.
    fetchFrom(write("newer.json", R"({"IsAdShow": false})").string());
    const auto& r = fetchFrom((dir / "missing.json").string());
    EXPECT_EQ(r.origin, RemoteResponse::Cached);
    EXPECT_FALSE(r.getBool("IsAdShow", true));
    // The newer answer replaces the cache as a whole. IsAdsnumber was 3 in the first file and is
    // missing from the second, so the default of -1 comes back instead of a merged 3.
    EXPECT_EQ(r.getInt("IsAdsnumber", -1), -1);
}

TEST_F(RemoteConfig, FetchThatNeverAnswersTimesOutOnceInSimulatedTime) {
    auto owned = std::make_unique<ManualTransport>();
    // Ownership moves to the service on the next line. The raw pointer stays usable for as long as
    // the service holds this transport.
    auto* transport = owned.get();
    service.setTransport(std::move(owned));
    service.setTimeout(5.0);
    // The seeded value is true while the late answer below says false, so the two sources cannot
    // be mistaken for each other.
    engine.prefs().setString(kCacheKey, R"({"IsAdShow": true})");
    service.fetch();
    EXPECT_TRUE(service.fetching());
    // 4.9 seconds and then 0.2 more make 5.1, which brackets the 5-second limit from both sides.
    engine.runFor(4.9);
    EXPECT_TRUE(completions.empty()) << "timed out early";
    engine.runFor(0.2);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].response.origin, RemoteResponse::Cached);
    EXPECT_FALSE(service.fetching());

    transport->answer(R"({"IsAdShow": false})");  // too late
    // Runs on well past the limit, so that a late answer queued for a coming frame would show up
    // as a second completion.
    engine.runFor(6.0);
    EXPECT_EQ(completions.size(), 1u) << "a fetch completed twice";

    // An answer in time wins, and its own time-out later does nothing.
    service.fetch();
    // Answered at 1 second; the 6 seconds that follow reach 7, past this fetch's own limit of 5.
    engine.runFor(1.0);
    transport->answer(R"({"IsAdShow": false})");
    engine.runFor(6.0);
    ASSERT_EQ(completions.size(), 2u);
    EXPECT_EQ(completions[1].response.origin, RemoteResponse::Remote);
}

TEST_F(RemoteConfig, AnswerFromAnotherThreadCompletesOnTheMainThread) {
    auto owned = std::make_unique<ManualTransport>();
    auto* transport = owned.get();
    service.setTransport(std::move(owned));
    service.fetch();
    std::thread worker([transport] { transport->answer(R"({"IsAdShow": true})"); });
    worker.join();
    // The worker has been joined, so its answer is in. The empty list shows that it waits for the
    // main thread's frame instead of running the listeners on the worker.
    EXPECT_TRUE(completions.empty());
    engine.frame();
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].thread, std::this_thread::get_id());
    EXPECT_EQ(completions[0].response.origin, RemoteResponse::Remote);
}

TEST_F(RemoteConfig, LibcurlReadsAFileUrlOnItsWorkerThread) {
    const auto file = write("curl.json", R"({"AdsBrakeTime": 45})");
    struct Case {
        std::string url;
        // The expected RemoteResponse origin.
        int origin;
    };
    const Case cases[] = {
        {"file://" + file.string(), RemoteResponse::Remote},
        {"file://" + (dir / "missing.json").string(), RemoteResponse::Default},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // The first case stores a good answer, so without this the missing file would complete as
        // Cached and not as Default.
        engine.prefs().deleteKey(kCacheKey);
        // Each case needs a new transport, because the previous round dropped its own.
        service.setTransport(svc::makeCurlTransport(30.0));
        service.setUrl(c.url);
        service.fetch();
        // Dropping the transport waits for its worker, so the answer is in before the frame.
        service.setTransport(nullptr);
        const auto before = completions.size();
        engine.frame();
        ASSERT_EQ(completions.size(), before + 1);
        EXPECT_EQ(completions.back().response.origin, c.origin);
        EXPECT_EQ(completions.back().thread, std::this_thread::get_id());
        if (c.origin == RemoteResponse::Remote) {
            EXPECT_EQ(completions.back().response.getInt("AdsBrakeTime", 0), 45);
        }
    }
}

// One HTTP answer on loopback, to the first request that comes.
class LoopbackServer {
public:
    explicit LoopbackServer(std::string response) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so the port is 0 and the system picks a free one. getsockname then reads the
        // choice back into the same struct.
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof at;
        // On any failure the constructor leaves before the worker starts, and port_ stays 0 for
        // up() to report.
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&at), size) != 0 || ::listen(listener_, 1) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &size) != 0)
            return;
        port_ = ntohs(at.sin_port);
        // The socket is already listening here, so a client may connect at once, even before the
        // worker reaches accept.
        worker_ = std::thread([this, response = std::move(response)] {
            const int peer = ::accept(listener_, nullptr, nullptr);
            if (peer < 0) return;
            std::string request;
            char buffer[1024];
            // recv may hand over the request in pieces, so the search covers all text gathered so
            // far: the blank line that ends the headers can be split between two reads.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const auto n = ::recv(peer, buffer, sizeof buffer, 0);
                // 0 means that the peer closed and a negative value is an error. Either way the
                // answer is still sent with what has come in.
                if (n <= 0) break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            (void)!::send(peer, response.data(), response.size(), 0);
            ::close(peer);
        });
    }
    // The order matters. On Linux the shutdown wakes a worker still waiting in accept, without
    // which the join would hang if no request came. The close comes last, so the worker does not
    // use a descriptor that has been closed and perhaps given out again.
    ~LoopbackServer() {
        ::shutdown(listener_, SHUT_RDWR);
        if (worker_.joinable()) worker_.join();
        ::close(listener_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/remote.json"; }
    // False when the set-up failed. url() would then name port 0, so tests check this first.
    bool up() const { return port_ != 0; }

private:
    int listener_ = -1;
    int port_ = 0;
    std::thread worker_;
};

// Content-Length is the body's size in bytes: {"AdsBrakeTime": 45} gives 20.
std::string httpAnswer(const std::string& status, const std::string& body) {
    return "HTTP/1.0 " + status + "\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

TEST_F(RemoteConfig, AnHttpFetchCompletesInTheFrameItStartedHoweverSlowTheServer) {
    // The run waits for the server rather than racing it, so the same seed plays the same.
    struct Case {
        std::string status;
        int origin;
    };
    // Both cases send the same valid body, so the status alone decides. A 404 must count as a
    // failure and its 45 must not reach the values.
    for (const Case& c : {Case{"200 OK", RemoteResponse::Remote}, Case{"404 Not Found", RemoteResponse::Default}}) {
        SCOPED_TRACE(c.status);
        engine.prefs().deleteKey(kCacheKey);
        // A new server per case, since each one answers a single request.
        LoopbackServer server(httpAnswer(c.status, R"({"AdsBrakeTime": 45})"));
        ASSERT_TRUE(server.up());
        // fetchFrom runs exactly one frame and expects the completion in it, so that frame has to
        // wait for the server.
        const RemoteResponse& r = fetchFrom(server.url());
        EXPECT_EQ(r.origin, c.origin);
        EXPECT_EQ(r.getInt("AdsBrakeTime", 0), c.origin == RemoteResponse::Remote ? 45 : 0);
    }
}

TEST_F(RemoteConfig, WithoutNetworkTheFetchFailsAndServesTheCache) {
    const auto file = write("remote.json", R"({"AdsBrakeTime": 30})");
    EXPECT_EQ(fetchFrom(file.string()).origin, RemoteResponse::Remote);
    // The file is still there and unchanged, so the lost network is the one thing that can make
    // the second fetch fail.
    engine.service<eng::Device>().setReachability(eng::Reachability::NotReachable);
    const RemoteResponse& r = fetchFrom(file.string());
    EXPECT_EQ(r.origin, RemoteResponse::Cached);
    EXPECT_EQ(r.getInt("AdsBrakeTime", 0), 30);
    EXPECT_TRUE(engine.log().seen("Remote configuration fetch failed: no network"));
}

TEST_F(RemoteConfig, ServicesInitialisationCompletesLaterWithItsFailure) {
    std::vector<std::optional<std::string>> results;
    // An empty optional stands for success, a string for the reason of the failure.
    const auto record = [&results](std::optional<std::string> e) { results.push_back(e); };
    service.initializeServices(record);
    EXPECT_TRUE(results.empty());
    engine.frame();
    // Set between the two calls, so the first result stays a success and the second carries this
    // text.
    service.failInitialization("project not found");
    service.initializeServices(record);
    engine.frame();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_FALSE(results[0]);
    EXPECT_EQ(results[1], "project not found");
}

TEST(RemoteResponse, ValueOfTheWrongTypeReadsAsAbsent) {
    RemoteResponse r;
    r.values = nlohmann::json::parse(
        R"({"flag": true, "number": 7, "text": "x", "wrongFlag": 1, "wrongNumber": "7",
            "fraction": 2.5, "wrongText": false})");
    EXPECT_TRUE(r.getBool("flag", false));
    EXPECT_EQ(r.getInt("number", 0), 7);
    EXPECT_EQ(r.getString("text", ""), "x");
    EXPECT_TRUE(r.getBool("wrongFlag", true));
    EXPECT_FALSE(r.getBool("absent", false));
    // No conversion takes place: the string "7" is not read as 7, nor is 2.5 cut down to 2. Both
    // give the caller's default.
    EXPECT_EQ(r.getInt("wrongNumber", -1), -1);
    EXPECT_EQ(r.getInt("fraction", -1), -1);
    EXPECT_EQ(r.getString("wrongText", "d"), "d");
}

}  // namespace
