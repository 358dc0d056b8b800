/*
 * Checks how played runs become balance figures, first in process and then through the real
 * binary. The in-process tests follow the data's path: range text to number lists, runs to one row
 * per mode and level, rows to a text table and an HTML page. The tests on the BalanceRunner
 * fixture start the program as a child and judge it by its exit status, output and report file.
 * Several runs in one test share a folder and overwrite the same output files, which works because
 * the fixture reads both files into strings before it returns.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/balance.h"
#include "child_run.h"

namespace {

using runner::BalanceRun;
using runner::LevelRow;

// Order and overlap in the text do not matter: "3,1-2,2" starts with 3 and names 2 twice, yet
// gives 1, 2, 3. Numbers are decimal, so "010" is ten and not octal eight.
TEST(BalanceRanges, ReadListsAndRangesSortedOnce) {
    const struct {
        const char* text;
        std::vector<int> want;
    } cases[] = {
        {"0-3", {0, 1, 2, 3}}, {"0,2", {0, 2}},      {"7", {7}},
        {"3,1-2,2", {1, 2, 3}}, {"19-19", {19}},     {"+4", {4}},
        {"010", {10}},         {"0-19", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
    };
    // Both bounds are inclusive: "0-19" gives twenty numbers here, while "0-20" is refused in the
    // next test.
    for (const auto& c : cases) EXPECT_EQ(runner::parseRanges(c.text, 0, 19), c.want) << c.text;
}

// One bad item spoils the whole text: "1," is not read as 1, and "3-1" is not turned round.
TEST(BalanceRanges, RefuseWhatNamesNoNumbersInBounds) {
    for (const char* text : {"", ",", "1,", ",1", "3-1", "0-20", "-1", "1--2", "0x3", "a-b", "1-", "nan", "1 2",
                             "1.5"}) {
        try {
            runner::parseRanges(text, 0, 19);
            // Reached when parseRanges returned instead of throwing. An exception of another type
            // is not caught below, so it would end the test as failed at that text.
            ADD_FAILURE() << "took " << text;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("from 0 to 19"), std::string::npos) << e.what();
        }
    }
}

TEST(BalanceMedian, MiddleValueOrMeanOfTheMiddleTwo) {
    EXPECT_EQ(runner::median({}), std::nullopt);
    EXPECT_EQ(runner::median({4.0}), 4.0);
    EXPECT_EQ(runner::median({9.0, 1.0, 5.0}), 5.0);
    // The input need not be sorted: in order it is 1, 2, 4, 10, and the middle two give (2 + 4) /
    // 2 = 3.
    EXPECT_EQ(runner::median({10.0, 1.0, 4.0, 2.0}), 3.0);
    EXPECT_EQ(runner::median({2.0, 2.0, 2.0, 8.0}), 2.0);
}

// The soldier figures are left unset, so a test that needs them fills them in afterwards.
BalanceRun played(int mode, int level, const char* result, double seconds, int hits, int shots, int kills,
                  int cash, int downs = 0) {
    BalanceRun r;
    r.mode = mode;
    r.level = level;
    r.result = result;
    r.seconds = seconds;
    r.hitsTaken = hits;
    r.shots = shots;
    r.kills = kills;
    r.cashPaid = cash;
    r.downs = downs;
    return r;
}

TEST(BalanceAggregate, PerLevelOverItsSeeds) {
    const std::vector<BalanceRun> runs = {
        played(1, 3, "victory", 30.0, 6, 40, 8, 2000),
        played(0, 5, "defeat", 20.0, 10, 12, 0, 100, 1),
        played(1, 3, "defeat", 90.0, 18, 20, 2, 500, 2),
        played(1, 3, "victory", 60.0, 0, 30, 5, 1700),
        played(0, 5, "unfinished", 40.0, 0, 0, 0, 0),
    };
    // Rows come out ordered by mode, not by first appearance: the input starts with a mode 1 run,
    // yet row 0 is mode 0.
    const auto rows = runner::aggregate(runs);
    ASSERT_EQ(rows.size(), 2u);
    const LevelRow& hard = rows[0];
    EXPECT_EQ(hard.mode, 0);
    EXPECT_EQ(hard.level, 5);
    EXPECT_EQ(hard.runs, 2);
    EXPECT_EQ(hard.wins, 0) << "an unfinished level is not won";
    EXPECT_EQ(hard.downs, 1);
    // Two runs of 20 and 40 seconds, so the median is their mean. The unfinished run counts here
    // although it is no win.
    EXPECT_DOUBLE_EQ(hard.medianSeconds, 30.0);
    EXPECT_EQ(hard.shotsPerKill, std::nullopt) << "no kills: no shots-per-kill, not a division by zero";
    // The assertion must come before the dereference below, which is undefined on an empty
    // optional.
    ASSERT_TRUE(hard.hitsPerMinute);
    EXPECT_DOUBLE_EQ(*hard.hitsPerMinute, 10.0);  // 10 hits in one minute played

    const LevelRow& easy = rows[1];
    EXPECT_EQ(easy.runs, 3);
    EXPECT_EQ(easy.wins, 2);
    EXPECT_EQ(easy.downs, 2);
    EXPECT_DOUBLE_EQ(easy.medianSeconds, 60.0);
    // Over the time all seeds played (3 minutes), not a mean of each run's rate.
    EXPECT_DOUBLE_EQ(*easy.hitsPerMinute, 8.0);
    // Totals are divided, 90 shots by 15 kills. Averaging the runs' own ratios of 5, 10 and 6
    // would give 7.
    EXPECT_DOUBLE_EQ(*easy.shotsPerKill, 6.0);
    // Lost runs count too: (2000 + 500 + 1700) / 3 = 1400.
    EXPECT_DOUBLE_EQ(easy.cashPerRun, 1400.0);
    EXPECT_EQ(easy.medianEngagement, std::nullopt);

    const std::string table = runner::balanceTable(rows);
    // Wins and runs share one column as "wins/runs", so these two strings identify the two rows.
    EXPECT_NE(table.find("0/2"), std::string::npos) << table;
    EXPECT_NE(table.find("2/3"), std::string::npos) << table;
    EXPECT_EQ(table.find("engage"), std::string::npos) << "no soldier figures were given";
    EXPECT_EQ(table.find("inf"), std::string::npos) << table;
}

// With 0 seconds played there is nothing to divide by, so the rate must be absent rather than
// zero, infinite or NaN.
TEST(BalanceAggregate, ZeroTimeHasNoRateAndSoldierFiguresShowWhenGiven) {
    BalanceRun a = played(2, 0, "victory", 0.0, 0, 0, 0, 0);
    a.engagementSeconds = 5.0;
    a.pathRatio = 1.5;
    a.coverShare = 0.5;
    BalanceRun b = played(2, 0, "victory", 0.0, 0, 0, 0, 0);
    b.engagementSeconds = 3.0;
    b.coverShare = 0.25;
    // One run goes through JSON and back, so a path ratio that was never set must still be unset
    // after the round trip. Read back as 0, it would pull the median below to 0.75.
    const auto rows = runner::aggregate({a, runner::balanceRunFromJson(runner::toJson(b))});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].hitsPerMinute, std::nullopt);
    EXPECT_EQ(rows[0].medianEngagement, 4.0);
    EXPECT_EQ(rows[0].medianPathRatio, 1.5) << "a run without the figure does not count as 0";
    // The mean of 0.5 and 0.25. The table rounds it to a whole percent, which is the "38%" looked
    // for below.
    EXPECT_EQ(rows[0].medianCoverShare, 0.375);
    const std::string table = runner::balanceTable(rows);
    for (const char* column : {"engage s", "path", "cover", "38%"})
        EXPECT_NE(table.find(column), std::string::npos) << table;
    const std::string page = runner::balancePage(rows, {1.0, "never", "nofill", 2, 0.1, {}});
    EXPECT_NE(page.find("Median soldier engagement"), std::string::npos);
    EXPECT_NE(page.find("revive never, ads nofill"), std::string::npos) << "what the curve was read with";
    EXPECT_EQ(runner::balancePage({}, {}).find("<svg"), std::string::npos) << "nothing played, no chart";
}

// An air mission's record has no downs of its own: its loss is the aircraft going down once.
TEST(BalanceAggregate, ALostAirMissionIsADown) {
    // Builds a record as JSON, since the rule under test lies in balanceRunFromJson. The objective
    // key is the one difference between the two kinds, and deaths stays 0 in both.
    const auto record = [](const char* result, bool air) {
        nlohmann::json j = {{"mode", 0},   {"level", 3},     {"seed", 1},  {"result", result}, {"deaths", 0},
                            {"seconds", 60.0}, {"hitsTaken", 5}, {"shots", 30}, {"kills", 2},      {"cashPaid", 0}};
        if (air) j["objective"] = "Destroy 6 Turrets";
        return runner::balanceRunFromJson(j);
    };
    EXPECT_EQ(record("defeat", true).downs, 1);
    EXPECT_EQ(record("victory", true).downs, 0);
    EXPECT_EQ(record("unfinished", true).downs, 0) << "a mission cut short was not lost";
    EXPECT_EQ(record("defeat", false).downs, 0) << "a level's record counts its own";
    const auto rows = runner::aggregate({record("defeat", true), record("defeat", true), record("victory", true)});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].downs, 2);
}

class BalanceRunner : public childrun::Fixture {
protected:
    BalanceRunner() : Fixture("balance") {}
};

// A worker plays its runs one after another in one process: each must play as it does alone.
TEST_F(BalanceRunner, AWorkersRunsPlayAsTheyDoAlone) {
    // One job a line, as mode, level and seed. The jobs differ in mode and level, so state left
    // behind by one would show in the next answer.
    const auto input = file("jobs.txt", "2 6 3\n0 2 1\n0 19 1\n");
    // The input redirection can go inside the arguments because the fixture hands the whole
    // command line to a shell.
    const auto batch = run("balance-worker --revive never < '" + input.string() + "'");
    ASSERT_EQ(batch.status, 0) << batch.err;
    std::istringstream lines(batch.out);
    std::vector<nlohmann::json> answers;
    for (std::string line; std::getline(lines, line);) answers.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(answers.size(), 3u) << batch.out;
    const struct {
        int mode, level, seed;
    } alone[] = {{2, 6, 3}, {0, 2, 1}, {0, 19, 1}};
    for (std::size_t i = 0; i < answers.size(); ++i) {
        const auto& a = alone[i];
        const auto play = run("play --quiet --summary json --store :memory: --revive never --mode " +
                              std::to_string(a.mode) + " --level " + std::to_string(a.level) + " --seed " +
                              std::to_string(a.seed));
        ASSERT_EQ(play.status, 0) << play.err;
        auto want = childrun::summary(play.out)["runs"][0];
        // A play summary keeps its seed outside the run's record, while a worker's answer has it
        // inside. It is added here so that the two objects can be compared whole.
        want["seed"] = a.seed;
        EXPECT_EQ(answers[i], want) << "run " << i;
    }
}

TEST_F(BalanceRunner, RefusedReviveEndsTheLevelAtTheFirstFall) {
    const auto play = [&](const std::string& revive) {
        // The extra options are appended straight after ":memory:", so a caller's text must begin
        // with a blank.
        const auto r = run("play --mode 1 --level 19 --quiet --summary json --store :memory:" + revive);
        EXPECT_EQ(r.status, 0) << r.err;
        return childrun::summary(r.out)["runs"][0];
    };
    const auto taken = play(""), refused = play(" --revive never");
    // The default watches the revive's video and plays on past its first fall.
    EXPECT_TRUE(taken["deaths"].get<int>() > 1 || taken["result"] == "victory") << taken.dump();
    EXPECT_EQ(refused["deaths"], 1);
    EXPECT_EQ(refused["result"], "defeat");
    EXPECT_GT(refused["hitsTaken"].get<int>(), 0);
    EXPECT_GT(refused["shots"].get<int>(), 0);
    // Both runs play the same level with the same default seed, so the accepted revive must show
    // up as more time played.
    EXPECT_GT(taken["seconds"].get<double>(), refused["seconds"].get<double>());

    // Skill below a half lets the offer run out unless told to take it. With no videos to be
    // had it runs out of health kits too, and goes down.
    const auto weak = [&](const std::string& revive) {
        return childrun::summary(
            run("play --mode 1 --level 19 --skill 0.3 --quiet --summary json --store :memory:" + revive).out)
            ["runs"][0];
    };
    const auto runsOut = weak(" --ads nofill");
    EXPECT_EQ(runsOut["deaths"], 1);
    EXPECT_EQ(runsOut["result"], "defeat");
    // Revived, it plays on past its first fall: to a win, or down again.
    const auto revived = weak(" --revive always");
    EXPECT_TRUE(revived["deaths"].get<int>() > 1 || revived["result"] == "victory") << revived.dump();
    EXPECT_EQ(run("play --revive sometimes --store :memory:").status, 2);
}

TEST_F(BalanceRunner, ReportsATableAndAPageAndRefusesBadLists) {
    const auto page = dir_ / "report.html";
    // Two modes by two levels make four rows, and three seeds for each make the 12 runs named in
    // the last line.
    const auto r = run("balance --modes 1,3 --levels 0-1 --seeds 1-3 --jobs 3 --html '" + page.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    // The child's error stream goes to a file, so it is not a terminal here.
    EXPECT_EQ(r.err, "") << "no progress bar off a terminal";
    std::istringstream lines(r.out);
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    ASSERT_EQ(rows.size(), 6u) << r.out;  // header, 4 levels, the wall time
    EXPECT_NE(rows[1].find("   1     0    3/3"), std::string::npos) << r.out;
    EXPECT_NE(rows[4].find("   3     1"), std::string::npos) << r.out;
    EXPECT_NE(rows[5].find("12 runs on 3 workers"), std::string::npos) << r.out;
    const std::string html = childrun::slurp(page);
    EXPECT_NE(html.find("<polyline"), std::string::npos);
    EXPECT_NE(html.find("map 3"), std::string::npos);

    for (const char* bad : {"--levels 5-2", "--levels 20", "--modes 8", "--seeds ''", "--jobs 0",
                            "--skill 2", "--revive maybe"}) {
        // Bad arguments must be caught before anything is played or printed: status 2, a message
        // on the error stream and empty output.
        const auto refused = run(std::string("balance ") + bad);
        EXPECT_EQ(refused.status, 2) << bad;
        EXPECT_NE(refused.err.find("shooter: "), std::string::npos) << bad;
        EXPECT_EQ(refused.out, "") << bad;
    }
    // The arguments are well formed but the page's folder does not exist, so this is a failed run
    // with status 1, not a refusal with 2.
    EXPECT_EQ(run("balance --levels 0 --html '" + (dir_ / "no" / "such" / "dir.html").string() + "'").status, 1);
}

}  // namespace

namespace {

// Matches have no levels: one row a map, with the median score margin beside the wins.
TEST_F(BalanceRunner, MatchesGetOneRowAMapWithTheirScoreMargin) {
    // Four levels are asked for, yet each map must give a single row, numbered level 0.
    const auto r = run("balance --modes 4,6 --levels 0-3 --seeds 1-2 --jobs 2");
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string header, line;
    std::getline(lines, header);
    EXPECT_NE(header.find("margin"), std::string::npos) << header;
    std::vector<std::string> rows;
    while (std::getline(lines, line))
        if (!line.empty() && line.find("runs on") == std::string::npos) rows.push_back(line);
    ASSERT_EQ(rows.size(), 2u) << r.out;
    // Mode is right-aligned in 4 columns and level in the next 6, so ten characters cover both.
    EXPECT_EQ(rows[0].substr(0, 10), "   4     0");
    EXPECT_EQ(rows[1].substr(0, 10), "   6     0");
}

}  // namespace
