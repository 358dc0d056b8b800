/*
 * Plays seeded runs with a trace switched on and checks the JSON lines they leave, then checks the
 * page built from such lines. In the Replay tests traced() runs the command, reads its trace file
 * back through lines() and hands out the summary, while heard() and withoutClocks() reduce a trace
 * and a summary to what two runs can be compared by. The ReplayPage tests call runner::replayPage
 * on hand-written streams and need no run. A trace file is named after its step, so within one
 * test a later trace with the same step takes the place of the earlier file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/replay.h"
#include "child_run.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::vector<json> lines(const fs::path& p) {
    std::vector<json> out;
    std::ifstream in(p);
    // A blank or broken line makes json::parse throw and so fails the test. A file that cannot be
    // opened gives an empty vector instead, which is why callers check for emptiness before they
    // use front() or back().
    for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
    return out;
}

// What a trace heard: every event and shot, by kind, frame and who, whatever lines carried them.
std::multiset<std::string> heard(const std::vector<json>& trace) {
    // A multiset drops the order but keeps duplicates: two shots alike in frame, shooter and
    // target still count as two, so a shot written twice or lost shows up in a comparison.
    std::multiset<std::string> out;
    for (const json& l : trace) {
        // The frame is the event's own, not that of the line that carried it, so the key stays the
        // same at any trace step. A kill of Bo in frame 2 becomes "kill@2Bo"; an event without a
        // victim ends after the frame.
        for (const json& e : l.value("events", json::array())) out.insert(e["kind"].get<std::string>() + "@" + e["frame"].dump() + e.value("victim", std::string()));
        for (const json& s : l.value("shots", json::array()))
            out.insert("shot@" + s["frame"].dump() + s["by"].get<std::string>() + s["to"].dump());
    }
    return out;
}

// Elapsed time, speed and memory differ between two runs of the same seed, so they must go before
// summaries are compared. The summary is taken by value, which leaves the caller's own untouched.
json withoutClocks(json summary) {
    for (const char* k : {"wallSeconds", "speedup", "peakRssMb"}) summary.erase(k);
    return summary;
}

class Replay : public childrun::Fixture {
protected:
    Replay() : Fixture("replay") {}
    std::vector<json> traced(const std::string& args, int every, json* summary = nullptr) {
        // Step 7 writes t7.jsonl and step 1 writes t1.jsonl, so traces with different steps can
        // sit side by side in one test.
        const fs::path t = dir_ / ("t" + std::to_string(every) + ".jsonl");
        const auto r = run("play " + args + " --store :memory: --quiet --summary json --trace '" + t.string() +
                           "' --trace-every " + std::to_string(every));
        // An ASSERT would not compile here, since it returns without a value; a failed run is
        // reported and the function carries on.
        EXPECT_EQ(r.status, 0) << r.err;
        if (summary) *summary = withoutClocks(childrun::summary(r.out));
        return lines(t);
    }
};

// A match traced every frame and every 7th: the same shots and events, the same run as untraced,
// and the last frame written whatever the step.
TEST_F(Replay, TheTraceLosesNoShotOrEventBetweenItsLinesAndChangesNothing) {
    json plain, every1, every7;
    const auto r = run("play --mode 4 --seed 3 --store :memory: --quiet --summary json");
    ASSERT_EQ(r.status, 0) << r.err;
    plain = withoutClocks(childrun::summary(r.out));
    const auto all = traced("--mode 4 --seed 3", 1, &every1);
    const auto some = traced("--mode 4 --seed 3", 7, &every7);
    EXPECT_EQ(every1, plain) << "a trace changed the seeded run";
    EXPECT_EQ(every7, plain);
    ASSERT_FALSE(all.empty());
    ASSERT_FALSE(some.empty());
    // A run seldom ends just where a step of 7 falls, so equal last frames show that the end gets
    // its line outside the step too.
    EXPECT_EQ(some.back()["frame"], all.back()["frame"]) << "the end is written";
    const auto a = heard(all), b = heard(some);
    EXPECT_EQ(a, b);
    // The at sign belongs to the prefix: it ends the kind, so another kind that merely begins with
    // the same letters is not counted.
    const auto kills = std::count_if(a.begin(), a.end(), [](const std::string& s) { return s.starts_with("kill@"); });
    const auto shots = std::count_if(a.begin(), a.end(), [](const std::string& s) { return s.starts_with("shot@"); });
    // Both teams' scores, and every kill heard.
    const json& end = all.back()["scores"];
    // The scores on the last line are the running totals of both teams: with 20 against 13 there
    // must be 33 kill events in the whole trace.
    EXPECT_EQ(kills, end["teamKills"].get<int>() + end["enemyTeamKills"].get<int>());
    EXPECT_GT(shots, kills);
    EXPECT_TRUE(std::any_of(a.begin(), a.end(), [](const std::string& s) { return s.starts_with("result@"); }));
}

TEST_F(Replay, AMatchTraceNamesItsMapAndBothTeamsWithTheirStates) {
    const auto trace = traced("--mode 4 --seed 3", 6);
    ASSERT_FALSE(trace.empty());
    // This has to stop the test, because reading a missing key from a const json with the index
    // operator is undefined.
    ASSERT_TRUE(trace.front().contains("map"));
    EXPECT_TRUE(fs::is_regular_file(trace.front()["map"].get<std::string>()));
    EXPECT_EQ(fs::path(trace.front()["map"].get<std::string>()).filename(), "Deathmatch1.json");
    std::set<std::string> teams, states;
    int maps = 0, killShots = 0;
    for (const json& l : trace) {
        maps += l.contains("map");
        for (const json& s : l["soldiers"]) {
            teams.insert(s["team"]);
            states.insert(s["state"]);
            EXPECT_TRUE(s["yaw"].is_number_integer());
            EXPECT_NE(s["name"], "Soldier") << "a bot goes by its scoreboard name";
        }
        for (const json& s : l.value("shots", json::array())) killShots += s.value("kill", false);
        // A line may carry a null player, and then there is no yaw to look at.
        if (!l["player"].is_null()) {
            EXPECT_TRUE(l["player"]["yaw"].is_number_integer());
        }
    }
    EXPECT_EQ(maps, 1) << "the map once a scene";
    EXPECT_EQ(teams, (std::set<std::string>{"player", "enemy"}));
    EXPECT_TRUE(states.count("dead") && states.count("chase")) << "fallen bots stay on the field a while";
    EXPECT_GT(killShots, 0) << "the shots that killed are marked";
}

// A mission: its pickups, the air drop, the result; an air mission: units, rounds, the heading.
TEST_F(Replay, MissionsAndAirMissionsCarryWhatTheirPagesDraw) {
    // The trace is held in memory from here on, so the later calls with step 6 may replace its
    // file.
    const auto mission = traced("--mode 0 --seed 3", 6);
    std::set<std::string> kinds;
    bool pickups = false, crate = false;
    for (const json& l : mission) {
        for (const json& e : l.value("events", json::array())) kinds.insert(e["kind"]);
        pickups |= l.contains("pickups") && !l["pickups"].empty();
        crate |= l.contains("airDrop") && l["airDrop"].contains("crate");
    }
    EXPECT_TRUE(pickups);
    EXPECT_TRUE(crate);
    for (const char* k : {"kill", "pickup", "airDrop", "result"}) EXPECT_TRUE(kinds.count(k)) << k;
    // A hard level: the player goes down, watches the revive's video and fights on.
    std::vector<std::string> downs;
    // Both loops run over temporaries, the returned vector and the copied array, which live until
    // their loop ends; the references must not be kept beyond it.
    for (const json& l : traced("--mode 1 --level 19 --seed 1 --revive always", 6))
        for (const json& e : l.value("events", json::array()))
            if (e["kind"] == "down" || e["kind"] == "revive" || e["kind"] == "ad" || e["kind"] == "result")
                downs.push_back(e["kind"].get<std::string>() + (e.contains("panel") ? " " + e["panel"].get<std::string>() : ""));
    // The launch's app-open ad first.
    EXPECT_EQ(downs, (std::vector<std::string>{"ad", "down Revive", "ad", "revive Revive", "ad", "ad",
                                               "result Victory", "result LevelComplete"}));

    // This has to stay the last trace with step 6 in the test, since t6.jsonl is opened again
    // below to build the page.
    const auto air = traced("--game aircombat --level 1 --seed 2", 6);
    ASSERT_FALSE(air.empty());
    EXPECT_EQ(fs::path(air.front()["map"].get<std::string>()).filename(), "Level01.json");
    int destroyedEvents = 0, rounds = 0;
    std::set<std::string> flying;
    for (const json& l : air) {
        for (const json& e : l.value("events", json::array())) destroyedEvents += e["kind"] == "destroyed";
        // A round in flight over three traced lines is added three times, so the sum tells that
        // there were rounds, not how many were fired.
        rounds += static_cast<int>(l["air"]["projectiles"].size());
        for (const json& p : l["air"]["projectiles"]) flying.insert(p[0].get<std::string>());
        if (!l["air"]["aircraft"].is_null()) {
            EXPECT_TRUE(l["air"]["aircraft"]["heading"].is_number_integer());
        }
    }
    // The aircraft's own rounds and missiles, not only what the enemies fire, and the page
    // keeps them to draw.
    EXPECT_TRUE(flying.count("playerRound") && flying.count("playerMissile")) << json(flying).dump();
    std::ifstream trace(dir_ / "t6.jsonl");
    const std::string page = runner::replayPage(trace, "t6.jsonl");
    // The data begins after the bracket that closes the opening tag and ends at the next closing
    // script tag. That cut holds because the embedded data has no "<" of its own.
    const auto start = page.find('>', page.find("id=\"replay-data\"")) + 1;
    const json data = json::parse(page.substr(start, page.find("</script>", start) - start));
    std::set<std::string> drawn;
    for (const json& f : data["frames"])
        if (f.contains("air"))
            for (const json& p : f["air"]["pr"]) drawn.insert(p[0].get<std::string>());
    EXPECT_EQ(drawn, flying);
    const json& units = air.back()["air"]["units"];
    // Three sources must agree: the units in the destroyed state on the last line, the counter on
    // that line, and the destroyed events of the whole trace.
    const auto down = std::count_if(units.begin(), units.end(), [](const json& u) { return u["state"] == "destroyed"; });
    EXPECT_EQ(down, air.back()["air"]["destroyed"].get<int>());
    EXPECT_EQ(destroyedEvents, down);
    EXPECT_GT(rounds, 0);
}

// The page's data from hand-written traces: what it keeps, and text that must stay text.
TEST(ReplayPage, EmbedsFramesEventsAndMapAndKeepsOutsideTextOutOfTheMarkup) {
    // The first frame hides closing tags in a panel name and a soldier's name and points at a map
    // file that is not there. The second has neither map nor player, and a blank line stands
    // between them.
    std::istringstream trace(
        R"({"frame":1,"sceneName":"Deathmatch1","map":"/nowhere/Deathmatch1.json","time":0.0,"realtime":0.0,"panels":["</script><b>x"],"soldiers":[{"name":"A</b>","position":[1,0,2],"state":"inCover","team":"enemy","yaw":90,"hitPoints":50}],"player":{"position":[0,0,0],"yaw":0,"hitPoints":100,"dead":false}})"
        "\n\n"
        R"({"frame":2,"sceneName":"Deathmatch1","time":0.1,"realtime":0.1,"panels":["Won"],"events":[{"kind":"kill","frame":2,"time":0.1,"victim":"Bo","by":"player","head":true,"position":[1,0,2]}],"shots":[{"by":"player","team":"player","frame":2,"from":[0,1,0],"to":[1,1,2],"hit":true,"kill":true,"head":true}],"soldiers":[]})"
        "\n");
    const std::string page = runner::replayPage(trace, "t</title>.jsonl");
    const auto open = page.find("<script type=\"application/json\" id=\"replay-data\">");
    ASSERT_NE(open, std::string::npos);
    const auto start = page.find('>', open) + 1;
    const auto end = page.find("</script>", start);
    const std::string data = page.substr(start, end - start);
    // Banning every "<" is stricter than banning the closing tag, and loses nothing: the parsed
    // values below still hold the original text.
    EXPECT_EQ(data.find('<'), std::string::npos) << "outside text could end the block";
    const json d = json::parse(data);
    ASSERT_EQ(d["frames"].size(), 2u) << "blank lines are skipped";
    EXPECT_EQ(d["title"], "t</title>.jsonl");
    EXPECT_EQ(d["frames"][0]["pn"][0], "</script><b>x");
    // Position [1,0,2] keeps x 1 and z 2 and drops the height; then come yaw 90, 1 for the enemy
    // team, "V" for inCover, 50 hit points and the name.
    EXPECT_EQ(d["frames"][0]["so"][0], json::parse(R"([1.0,2.0,90.0,1,"V",50.0,"A</b>"])"));
    // From [0,1,0] to [1,1,2] becomes 0, 0, 1, 2, again without heights, then 0 for the player's
    // team, the three flags and the shooter.
    EXPECT_EQ(d["frames"][1]["sh"][0], json::parse(R"([0.0,0.0,1.0,2.0,0,true,true,true,"player"])"));
    ASSERT_EQ(d["events"].size(), 1u);
    // This is the position in the frames array, counted from 0, not the trace's frame number,
    // which is 2 here.
    EXPECT_EQ(d["events"][0]["i"], 1);
    EXPECT_EQ(d["events"][0]["text"], "Bo by player (head shot)");
    // The path the trace named is gone: the map of the scene's name is drawn instead.
    ASSERT_EQ(d["maps"].size(), 1u);
    EXPECT_EQ(d["maps"][0]["kind"], "ground");
    EXPECT_GT(d["maps"][0]["boxes"].size(), 50u);
    EXPECT_EQ(d["scenes"][0]["map"], 0);
    // The escape is ordinary JSON, so a parser turns it back into "<" while the markup never sees
    // one.
    EXPECT_EQ(runner::scriptSafe(R"(["</script>"])"), R"(["\u003c/script>"])");

    // Fields of the wrong kind are passed over, not taken for what they are not.
    std::istringstream odd(
        R"({"frame":1,"panels":5,"soldiers":"x","pickups":[3,{"name":"C"}],"shots":[1],"events":7,)"
        R"("air":{"units":[1],"projectiles":[["r","a",1,2]],"aircraft":{"position":[1,"a",2]}}})");
    const std::string oddPage = runner::replayPage(odd, "odd.jsonl");
    const auto oddStart = oddPage.find('>', oddPage.find("id=\"replay-data\"")) + 1;
    const json o = json::parse(oddPage.substr(oddStart, oddPage.find("</script>", oddStart) - oddStart));
    EXPECT_EQ(o["frames"][0]["pn"], json::array());
    EXPECT_EQ(o["frames"][0]["so"], json::array());
    // x 1 and z 2 survive although the height between them is text; what is missing falls back to
    // a default instead of failing the page.
    EXPECT_EQ(o["frames"][0]["air"]["a"], json::parse("[1.0,2.0,0.0,1.0,null]"));
    // Neither the bare number nor the pickup without a position makes an entry, so the set exists
    // but is empty.
    EXPECT_EQ(o["pickupSets"][1], json::array());
}

TEST(ReplayPage, ATraceThatDoesNotParseNamesItsLine) {
    // Lines count from 1. The array in the second case is valid JSON and fails for want of a frame
    // number, while blank lines alone are no error of a line but leave a trace without frames.
    const std::vector<std::tuple<std::string, std::string>> cases = {
        {"{\"frame\":1}\n{\"frame\":2\n", "t.jsonl:2: not a trace line"},
        {"{\"frame\":1}\n[1,2]\n", "t.jsonl:2: not a trace line (no frame number)"},
        {"{\"frame\":\"one\"}\n", "t.jsonl:1: not a trace line (no frame number)"},
        {"", "t.jsonl: no frames in the trace"},
        {"\n\n", "t.jsonl: no frames in the trace"},
    };
    for (const auto& [text, why] : cases) {
        std::istringstream in(text);
        try {
            runner::replayPage(in, "t.jsonl");
            ADD_FAILURE() << "accepted: " << text;
        } catch (const runner::ReplayError& e) {
            // Just the beginning is compared, so the parser's own details may follow. An exception
            // of another type is not caught here and fails the test.
            EXPECT_EQ(std::string(e.what()).rfind(why, 0), 0u) << e.what();
        }
    }
}

TEST_F(Replay, TheCommandWritesBesideTheTraceAndRefusesBadArguments) {
    const auto t = file("m.jsonl", R"({"frame":1,"sceneName":"Mission1","panels":[],"soldiers":[]})" "\n");
    auto r = run("replay '" + t.string() + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    // Without --out the page takes the trace's name with the ending changed, m.jsonl to m.html.
    EXPECT_TRUE(fs::is_regular_file(dir_ / "m.html"));
    r = run("replay '" + t.string() + "' --out '" + (dir_ / "x.html").string() + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_regular_file(dir_ / "x.html"));

    const auto bad = file("bad.jsonl", "{\"frame\":1}\nnot json\n");
    const std::vector<std::tuple<std::string, std::string>> refused = {
        {"replay '" + bad.string() + "'", "bad.jsonl:2: not a trace line"},
        {"replay '" + (dir_ / "missing.jsonl").string() + "'", "cannot read the trace"},
        {"replay '" + dir_.string() + "'", "is a folder"},
        {"replay", "TRACE is required"},
        {"replay '" + t.string() + "' --out '" + t.string() + "'", "would write over the trace"},
    };
    for (const auto& [args, why] : refused) {
        r = run(args);
        // Bad input and bad arguments share exit status 2, and the message must be a single line,
        // counted below by its one newline.
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find(why), std::string::npos) << args << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
    }
    // The first line of that trace is a good frame, so this also shows that no half-made page is
    // left behind when a later line fails.
    EXPECT_FALSE(fs::exists(dir_ / "bad.html")) << "no page for a bad trace";
}

TEST_F(Replay, TheBalanceReportLinksEachRowToAReplayOfItsFirstSeed) {
    // The space in the folder's name is deliberate: the path needs quotes on the command line, and
    // the link in the report must carry it as %20.
    const fs::path report = dir_ / "report.html", replays = dir_ / "the replays";
    const auto r = run("balance --modes 0 --levels 0-1 --seeds 2-3 --jobs 2 --max-sim-seconds 30 --html '" +
                       report.string() + "' --replays '" + replays.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string page = childrun::slurp(report);
    for (const int level : {0, 1}) {
        const std::string name = "replay-mode0-level" + std::to_string(level) + "-seed2";
        EXPECT_TRUE(fs::is_regular_file(replays / (name + ".jsonl")));
        EXPECT_TRUE(fs::is_regular_file(replays / (name + ".html")));
        // The link is relative to the report, which lies in the same folder as the replays' own
        // folder.
        EXPECT_NE(page.find("<a href=\"the%20replays/" + name + ".html\">watch</a>"), std::string::npos) << name;
        // Seeds 2 and 3 are both played, but a replay is kept for the first one alone.
        EXPECT_FALSE(fs::exists(replays / ("replay-mode0-level" + std::to_string(level) + "-seed3.jsonl")));
    }
}

}  // namespace
