/*
 * Plays whole sessions through the command and checks the JSON summary it prints, from scenes and
 * runs to rewards and advertising. Tests go mostly through play(), which puts its calls within one
 * test on the same prefs file, so a second call finds the progress of the first unless the file is
 * removed in between. A fixed seed and start time let the tests expect exact names, rewards and
 * counts. Refused options are tested through run() instead, by exit status and error text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "child_run.h"

namespace {

// Whole sessions from the splash, as the bare command plays them.
class ShellRunner : public childrun::Fixture {
protected:
    ShellRunner() : Fixture("shell") {}
    std::string store() const { return (dir_ / "game.prefs").string(); }
    // Runs the command and parses its output as JSON. `args` goes into the command line unquoted,
    // so it can carry several options, while the store path is quoted. A wrong exit status is
    // recorded as a failure, but the parse still goes ahead.
    nlohmann::json play(const std::string& args, int status = 0) const {
        const auto r = run("play " + args + " --summary json --quiet --store '" + store() + "'");
        EXPECT_EQ(r.status, status) << r.err;
        return childrun::summary(r.out);
    }
};

TEST_F(ShellRunner, AFirstSessionGoesFromTheSplashThroughALevelAndAMatchBackHome) {
    const auto j = play("--seed 11 --now 2026-12-24T10:00:00Z");
    const auto& scenes = j["scenes"];
    ASSERT_GE(scenes.size(), 5u) << j.dump();
    EXPECT_EQ(scenes[0], 0);
    EXPECT_EQ(scenes[1], 1);
    EXPECT_EQ(scenes.back(), 1) << "the session ends at home";
    // Fatal, because the checks below index both runs.
    ASSERT_EQ(j["runs"].size(), 2u) << j.dump();
    EXPECT_FALSE(j["runs"][0].contains("playerTeamKills")) << "a mission level first";
    EXPECT_EQ(j["runs"][0]["result"], "victory");
    EXPECT_TRUE(j["runs"][1].contains("playerTeamKills")) << "then a match";
    EXPECT_NE(j["runs"][1]["result"], "unfinished");
    EXPECT_EQ(j["playerName"], "Ranger11");
    ASSERT_EQ(j["rewards"].size(), 2u) << j.dump();
    EXPECT_EQ(j["rewards"][0], "day 1: 500 cash");
    EXPECT_EQ(j["rewards"][1], "video: 10 crystals") << "the store's free crystals";
    EXPECT_EQ(run("prefs get ACCEPTED --store '" + store() + "'").out, "1\n");
    // The interstitials and the videos the switches call for, each paid for by its network.
    const auto& ads = j["ads"];
    EXPECT_GE(ads["shown"].get<int>(), 2) << ads.dump();
    EXPECT_EQ(ads["rewarded"], 1) << ads.dump();
    EXPECT_GT(ads["reportedRevenue"].get<double>(), 0.0) << ads.dump();
    EXPECT_GE(ads["networkRevenue"].get<double>(), ads["reportedRevenue"].get<double>()) << ads.dump();
}

TEST_F(ShellRunner, WithoutAdsTheSameSessionShowsNoneAndPaysNoVideo) {
    for (const char* without : {"--ads nofill", "--offline"}) {
        std::filesystem::remove(store());  // each a first session
        const auto j = play(std::string("--seed 11 --now 2026-12-24T10:00:00Z ") + without);
        ASSERT_EQ(j["runs"].size(), 2u) << without << j.dump();
        EXPECT_EQ(j["ads"]["shown"], 0) << without;
        EXPECT_EQ(j["ads"]["rewarded"], 0) << without;
        EXPECT_EQ(j["rewards"].size(), 1u) << without << ": the daily claim only";
        // The session with ads earned two rewards, the daily claim and 10 crystals for the video.
        // Here the second is gone, and a balance of 5 can hold none of it.
        EXPECT_EQ(j["crystals"], 5) << without;
    }
}

TEST_F(ShellRunner, AdsSwitchedOffRemotelyLeaveOnlyTheVideosThePlayerAsksFor) {
    const auto remote = dir_ / "remote.json";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // command reads it.
    std::ofstream(remote) << R"({"IsAdShow": false, "VexaBanner1": true, "AdMrec": true})";
    const auto j = play("--seed 11 --now 2026-12-24T10:00:00Z --remote-config 'file://" + remote.string() + "'");
    ASSERT_EQ(j["runs"].size(), 2u) << j.dump();
    for (const auto& n : j["ads"]["networks"]) {
        if (n["format"] != "REWARDED") {
            EXPECT_EQ(n["shown"], 0) << n.dump();
        }
    }
    EXPECT_EQ(j["ads"]["rewarded"], 1) << "the store's free crystals still play";
}

TEST_F(ShellRunner, ADeviceOfTooLittleMemoryIsToldSoAndTheGameQuits) {
    const auto j = play("--memory-mb 512");
    EXPECT_EQ(j["scenes"], nlohmann::json::array({0})) << "the menu never loads";
    ASSERT_EQ(j["notices"].size(), 1u) << j.dump();
    EXPECT_TRUE(j["runs"].empty());
    EXPECT_LT(j["simSeconds"].get<double>(), 30.0) << "it quits by itself";
}

TEST_F(ShellRunner, TenDaysClaimTheCalendarTenTimesInOrder) {
    const auto j = play("--days 10 --sessions 1 --now 2026-12-24T10:00:00Z");
    EXPECT_EQ(j["days"], 10);
    std::vector<std::string> claims;  // the store's free crystals come in between
    for (const auto& r : j["rewards"])
        if (r.get<std::string>().rfind("day ", 0) == 0) claims.push_back(r);
    ASSERT_EQ(claims.size(), 10u) << j.dump();
    // The colon belongs to the match: without it the prefix "day 1" would also accept "day 10".
    for (int day = 1; day <= 10; ++day)
        EXPECT_EQ(claims[static_cast<std::size_t>(day - 1)].rfind("day " + std::to_string(day) + ":", 0), 0u)
            << j["rewards"].dump();
    // Played again the same day, nothing more is due.
    const auto again = play("--sessions 1 --now 2026-12-24T10:00:00Z");
    for (const auto& r : again["rewards"])
        EXPECT_NE(r.get<std::string>().rfind("day ", 0), 0u) << again.dump();
}

TEST_F(ShellRunner, DaysGoOnlyWithWholeSessions) {
    // Called through run(), as play() would add a second --store and then try to parse a summary.
    const auto r = run("play --mode 2 --days 3 --store :memory:");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--days"), std::string::npos) << r.err;
    EXPECT_EQ(run("play --now yesterday --store :memory:").status, 2);
}

}  // namespace
