#include <gtest/gtest.h>

#include <set>

#include "deathmatch/NamesManager.h"
#include "platform/engine/random.h"
#include "scenes/bot_names.h"
#include "state/ClassWideState.h"

namespace {

class Names : public ::testing::Test {
protected:
    Names() { resetClassWideState(); }
    ~Names() override { resetClassWideState(); }
    eng::Random random{7};
};

TEST_F(Names, SplitsAtEveryCommaKeepingEmptyNames) {
    NamesManager::setResource("Ace,Bolt,,Cobra");
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) seen.insert(NamesManager::getRandomName(random));
    EXPECT_EQ(NamesManager::numberOfNames, 4);
    EXPECT_EQ(seen, (std::set<std::string>{"Ace", "Bolt", "", "Cobra"}));
}

TEST_F(Names, ShippedListHasNamesOnly) {
    NamesManager::setResource(scenes::kBotNames);
    NamesManager::getRandomName(random);
    EXPECT_GE(NamesManager::numberOfNames, 20);
    for (const std::string& name : NamesManager::botnames) EXPECT_FALSE(name.empty());
}

}  // namespace
