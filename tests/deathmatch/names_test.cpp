/*
 * Checks how bot names are loaded from text or a file and drawn at random, and how the random
 * index generator takes its seeds. Each test sets a source and then draws, as the first draw is
 * what loads the list; only after it are numberOfNames and botnames worth reading. The source, the
 * names and the seed counter are class-wide, so they are reset around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "deathmatch/NamesManager.h"
#include "deathmatch/RandomNumberController.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "state/ClassWideState.h"

namespace {

class Names : public ::testing::Test {
protected:
    Names() {
        resetClassWideState();
        // Keeps only error lines, so a test can count what loading reported.
        engine.log().setSink([this](std::string_view line, bool isError) {
            if (isError) errors.emplace_back(line);
        });
    }
    // The source setting would otherwise still point into the folder deleted here. Removing a
    // folder that was never made does no harm, so tests without files need no special case.
    ~Names() override {
        NamesManager::setResourceFile({});
        resetClassWideState();
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path write(const std::string& text) {
        std::filesystem::create_directories(folder);
        const auto file = folder / "bot_names.txt";
        // Binary mode keeps "\r\n" as written on every platform. The unnamed stream closes at the
        // end of the statement, so the file is complete before its path is returned.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    std::vector<std::string> draw(int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back(NamesManager::getRandomName(engine));
        return out;
    }

    // The test's own name is part of the folder name, so tests running side by side do not delete
    // each other's files.
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
        ("names_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    eng::Engine engine;
    std::vector<std::string> errors;
};

TEST_F(Names, SplitsAtEveryCommaKeepingEmptyNames) {
    NamesManager::setResource("Ace,Bolt,,Cobra");
    // With four names, 200 even draws make it practically certain that each one turns up, the
    // empty one between the two commas included.
    const auto names = draw(200);
    EXPECT_EQ(NamesManager::numberOfNames, 4);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
              (std::set<std::string>{"Ace", "Bolt", "", "Cobra"}));
}

TEST_F(Names, ShippedFileHasEnoughNamesAndNoEmptyOnes) {
    NamesManager::setResourceFile(NamesManager::defaultResourceFile());
    // One draw is enough to load the file; the checks then read the whole list.
    draw(1);
    EXPECT_GE(NamesManager::numberOfNames, 30);
    std::set<std::string> distinct;
    for (const std::string& name : NamesManager::botnames) {
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(name.find_first_of(" \r\n\t"), std::string::npos) << '"' << name << '"';
        distinct.insert(name);
    }
    // The set has dropped any repeats, so equal sizes mean that no name is listed twice.
    EXPECT_EQ(distinct.size(), NamesManager::botnames.size());
    EXPECT_TRUE(errors.empty());
}

TEST_F(Names, FileIsReadAtRunTimeWithoutItsClosingLineEnd) {
    NamesManager::setResourceFile(write("Ace, Bolt,Cobra\r\n"));
    draw(1);
    // Names keep their own spaces; only the file's line end goes.
    EXPECT_EQ(NamesManager::botnames, (std::vector<std::string>{"Ace", " Bolt", "Cobra"}));
}

TEST_F(Names, MissingOrEmptyListStillGivesEveryBotAName) {
    struct Case {
        const char* what;
        bool missing;
        std::string text;
        std::set<std::string> expected;
        int errors;
    };
    const std::vector<Case> cases = {
        {"missing file", true, "", {""}, 1},
        {"empty file", false, "", {""}, 0},
        {"one name for eight bots", false, "Ace", {"Ace"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Errors and loaded names would carry over from the previous case, so both are cleared
        // before the new source is set.
        errors.clear();
        NamesManager::reset();
        NamesManager::setResourceFile(c.missing ? folder / "absent.txt" : write(c.text));
        const auto names = draw(8);
        EXPECT_EQ(names.size(), 8u);
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), c.expected);
        // A file that cannot be found is reported once for all eight draws, not once per bot. An
        // empty file is no error: it gives a single empty name.
        EXPECT_EQ(static_cast<int>(errors.size()), c.errors);
    }
}

TEST_F(Names, MoreThanAHundredNamesAreAllReachable) {
    std::string text;
    // The comma goes before every name but the first, as one at the end would add an empty name to
    // the 150.
    for (int i = 0; i < 150; ++i) text += (i ? "," : "") + std::string("N") + std::to_string(i);
    NamesManager::setResource(text);
    std::set<std::string> seen;
    // About twenty draws for each name, so one that stays unseen points to an index limit, not to
    // bad luck.
    for (const std::string& n : draw(3000)) seen.insert(n);
    EXPECT_EQ(NamesManager::numberOfNames, 150);
    EXPECT_EQ(seen.size(), 150u);
}

TEST_F(Names, SameRunSeedDrawsTheSameNames) {
    NamesManager::setResourceFile(NamesManager::defaultResourceFile());
    const auto first = draw(12);
    // The seed counter has moved on with the first twelve draws; without this reset the second
    // engine would start from a different count.
    resetClassWideState();
    eng::Engine again;
    std::vector<std::string> second;
    for (int i = 0; i < 12; ++i) second.push_back(NamesManager::getRandomName(again));
    EXPECT_EQ(first, second);
    // Guards against a false pass: a generator stuck on one name would also give two equal lists.
    EXPECT_GT(std::set<std::string>(first.begin(), first.end()).size(), 1u);
}

TEST(RandomNumberControllerTest, ConsecutiveCallsUseConsecutiveSeeds) {
    resetClassWideState();
    eng::Random run(5);
    RandomNumberController numbers(run);
    const std::int32_t before = RandomNumberController::tickCount;
    EXPECT_GE(before, 1);
    EXPECT_LE(before, 1000);
    // Raises the counter by one and seeds a fresh generator with it. The lines below replay that
    // generator to predict the result.
    const std::int32_t index = numbers.getRandomIndex(3, 9);
    EXPECT_EQ(RandomNumberController::tickCount, before + 1);
    // The third draw of a generator seeded with the new count.
    eng::Random expected(static_cast<std::uint32_t>(before + 1));
    // The first draw is thrown away but must be made, since it moves the generator on. The second
    // names the value removed from randomIndexes, and the third is the index returned.
    expected.range(3, 9);
    const int removed = expected.range(3, 9);
    EXPECT_EQ(index, expected.range(3, 9));
    // One value was taken out, leaving 99, and the count below confirms that it was the one from
    // the second draw.
    EXPECT_EQ(numbers.randomIndexes.size(), 99u);
    EXPECT_EQ(std::count(numbers.randomIndexes.begin(), numbers.randomIndexes.end(), removed), 0);
    // The class seeds its counter from the run once: a second controller only counts on.
    RandomNumberController next(run);
    EXPECT_EQ(RandomNumberController::tickCount, before + 2);
    // A range whose ends are equal returns that value.
    EXPECT_EQ(numbers.getRandomIndex(4, 4), 4);
    resetClassWideState();
}

}  // namespace
