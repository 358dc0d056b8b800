/*
 * Records analytics events, ad-revenue reports and the player's consent. Events and revenue
 * reports take the same path: built as one JSON object, written to the log, then kept in memory,
 * so the in-memory lists fill even when no file is open. Consent goes straight to both ad SDKs.
 */
#include "platform/services/reporting.h"

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"
#include "platform/services/mediation_sdk.h"
#include "platform/services/second_network_sdk.h"

namespace svc {

EventLog::~EventLog() {
    if (file_) std::fclose(file_);
}

bool EventLog::setOutput(const std::filesystem::path& file) {
    // The old file is closed first, so after a failed open nothing is being logged and writes are
    // dropped.
    if (file_) std::fclose(file_);
    file_ = file.empty() ? nullptr : std::fopen(file.c_str(), "a");
    return file.empty() || file_ != nullptr;
}

void EventLog::write(const std::string& jsonLine) {
    if (!file_) return;
    std::fputs(jsonLine.c_str(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}

void Analytics::logEvent(std::string name, std::vector<std::pair<std::string, Value>> params) {
    nlohmann::ordered_json j;
    j["kind"] = "analytics";
    j["event"] = name;
    auto& p = j["params"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params)
        std::visit([&p, &key](const auto& v) { p[key] = v; }, value);
    out_.write(j.dump());
    // The moves must follow the dump, which still reads the parameters. A repeated key keeps its
    // last value in the JSON, while memory keeps both.
    events_.push_back({std::move(name), std::move(params)});
}

void Attribution::reportAdRevenue(AdRevenue report) {
    nlohmann::ordered_json j;
    j["kind"] = "attribution";
    j["monetizationNetwork"] = report.monetizationNetwork;
    j["mediationNetwork"] = report.mediationNetwork;
    j["revenue"] = report.revenue;
    j["currency"] = report.currency;
    // Without parameters the line has no "params" key, unlike an analytics line, which then
    // carries an empty object.
    for (const auto& [key, value] : report.params) j["params"][key] = value;
    out_.write(j.dump());
    reports_.push_back(std::move(report));
}

void Consent::report(bool given) {
    reported_ = true;
    given_ = given;
    engine_.service<MediationSdk>().setHasUserConsent(given);
    engine_.service<SecondNetworkSdk>().setConsent(given);
}

}  // namespace svc
