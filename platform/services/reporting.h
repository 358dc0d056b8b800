#pragma once
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/service.h"

namespace eng {
class Engine;
}

namespace svc {

// Events go to memory for tests and, when the runner names a file, one JSON line each.
class EventLog {
public:
    ~EventLog();
    // False when the file cannot be opened for writing; an empty path writes nowhere.
    bool setOutput(const std::filesystem::path& file);
    void write(const std::string& jsonLine);

private:
    std::FILE* file_ = nullptr;
};

class Analytics : public eng::Service {
public:
    using Value = std::variant<std::string, double>;
    struct Event {
        std::string name;
        std::vector<std::pair<std::string, Value>> params;  // in the order given
    };

    explicit Analytics(eng::Engine&) {}
    void logEvent(std::string name, std::vector<std::pair<std::string, Value>> params = {});
    const std::vector<Event>& events() const { return events_; }
    bool setOutput(const std::filesystem::path& file) { return out_.setOutput(file); }

private:
    std::vector<Event> events_;
    EventLog out_;
};

class Attribution : public eng::Service {
public:
    struct AdRevenue {
        std::string monetizationNetwork;
        std::string mediationNetwork;
        double revenue = 0.0;
        std::string currency;
        std::vector<std::pair<std::string, std::string>> params;
    };
    // The ad-revenue module's list of mediation networks.
    static constexpr const char* kMediationVexa = "vexa_mediation";

    explicit Attribution(eng::Engine&) {}
    void reportAdRevenue(AdRevenue report);
    const std::vector<AdRevenue>& reports() const { return reports_; }
    bool setOutput(const std::filesystem::path& file) { return out_.setOutput(file); }

private:
    std::vector<AdRevenue> reports_;
    EventLog out_;
};

// The consent SDK: the player's choice, passed to both ad networks.
class Consent : public eng::Service {
public:
    explicit Consent(eng::Engine& engine) : engine_(engine) {}
    void report(bool given);
    bool reported() const { return reported_; }
    bool given() const { return given_; }

private:
    eng::Engine& engine_;
    bool reported_ = false;
    bool given_ = false;
};

}  // namespace svc
