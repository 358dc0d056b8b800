#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "child_run.h"

namespace {

// Whole matches through the runner, as a newcomer plays them from the command line.
class MatchRunner : public childrun::Fixture {
protected:
    MatchRunner() : Fixture("match") {}
    nlohmann::json play(const std::string& args) const {
        const auto r = run("play " + args + " --summary json --quiet --store :memory:");
        EXPECT_EQ(r.status, 0) << r.err;
        return childrun::summary(r.out);
    }
};

TEST_F(MatchRunner, AMatchIsPlayedToTwentyAndPaysThePlayersRow) {
    const auto j = play("--mode 4 --seed 3");
    ASSERT_EQ(j["runs"].size(), 1u);
    const auto& m = j["runs"][0];
    EXPECT_EQ(m["scene"], 6);
    const int ours = m["playerTeamKills"], theirs = m["enemyTeamKills"];
    EXPECT_TRUE((ours == 20 && theirs < 20) || (theirs == 20 && ours < 20)) << m.dump();
    EXPECT_EQ(m["result"], ours == 20 ? "victory" : "defeat");
    EXPECT_GT(m["cashPaid"].get<int>(), 0) << "the scoreboard pays the player's row";
    EXPECT_EQ(j["cash"], 500 + m["cashPaid"].get<int>());
    EXPECT_FALSE(m["mvp"].get<std::string>().empty());
    EXPECT_EQ(m["timed"], false);
}

TEST_F(MatchRunner, TheTimedVariantEndsAtTheClock) {
    // No video to pause the clock for.
    const auto j = play("--mode 6 --timed --seed 2 --ads nofill");
    const auto& m = j["runs"].at(0);
    EXPECT_EQ(m["timed"], true);
    EXPECT_NE(m["result"], "unfinished");
    // The clock starts with the match, after the match-making and the count-in.
    EXPECT_GE(m["seconds"].get<double>(), 300.0);
    EXPECT_LT(m["seconds"].get<double>(), 330.0);
    const int ours = m["playerTeamKills"], theirs = m["enemyTeamKills"];
    EXPECT_EQ(m["result"], ours >= theirs ? "victory" : "defeat") << "a draw is a victory";
}

TEST_F(MatchRunner, RandomPicksChainWithNoMapTwiceInARowAndTheSameSeedReplays) {
    const auto j = play("--mode 4 --random --sessions 3 --seed 2");
    ASSERT_EQ(j["runs"].size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NE(j["runs"][i]["result"], "unfinished") << i;
        if (i > 0) {
            EXPECT_NE(j["runs"][i]["scene"], j["runs"][i - 1]["scene"]) << i;
        }
    }
    // Wall-clock figures aside, the same seed plays the same matches.
    auto first = j, again = play("--mode 4 --random --sessions 3 --seed 2");
    for (const char* wall : {"wallSeconds", "speedup", "peakRssMb"}) {
        first.erase(wall);
        again.erase(wall);
    }
    EXPECT_EQ(first, again);
}

// The player's team wins most of its matches with a player who plays, and loses most with one
// who stands and never fires (automatic fire off: with it on, the gun fires by itself).
TEST_F(MatchRunner, SkillDecidesMostMatches) {
    const auto wins = [this](const std::string& how) {
        int won = 0;
        for (int seed = 1; seed <= 10; ++seed) {
            const auto j = play("--mode " + std::to_string(4 + seed % 4) + " --seed " +
                                std::to_string(seed) + " " + how);
            won += j["runs"].at(0)["result"] == "victory";
        }
        return won;
    };
    EXPECT_GT(wins("--skill 1"), 5);
    EXPECT_LT(wins("--skill 0 --set AUTO_SHOOT=0"), 5);
}

}  // namespace
