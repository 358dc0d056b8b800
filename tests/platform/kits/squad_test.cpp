/*
 * Runs a squad leader and two followers on a navigation mesh and checks where the followers end
 * up. The leader hands out ranks, each rank maps to a slot behind it, and simulated time lets the
 * followers walk there.
 */
#include <gtest/gtest.h>

#include <vector>

#include <glm/geometric.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/engine/nav/nav_agent.h"
#include "platform/engine/nav/navigation.h"
#include "platform/kits/soldier/squad.h"

namespace {

// A leader on open ground facing +z, and two members placed ahead of it.
TEST(Squad, MembersGetTheirRanksAndFallInBehindTheLeader) {
    eng::Engine engine;
    ASSERT_TRUE(engine.service<eng::Navigation>().build(
        {eng::NavBox{{0.0f, -0.5f, 0.0f}, {30.0f, 0.5f, 30.0f}, {1.0f, 0.0f, 0.0f, 0.0f}}}));
    auto& leaderObject = engine.create("Leader");
    auto& leader = leaderObject.addComponent<kit::SquadLeader>();
    std::vector<eng::Ref<kit::SquadFollower>> members;
    for (int i = 0; i < 2; ++i) {
        auto& m = engine.create("Member");
        // Gives x of -1.5 and 1.5 at z 8, so the final check for z below -1 cannot pass unless the
        // members really move.
        m.transform().setPosition({static_cast<float>(i) * 3.0f - 1.5f, 0.0f, 8.0f});
        m.addComponent<eng::NavAgent>();
        members.emplace_back(m.addComponent<kit::SquadFollower>());
    }
    // Also writes the leader and the list index, as rank, back into each follower.
    leader.setMembers(members);
    EXPECT_EQ(members[0]->leader.get(), &leader);
    EXPECT_EQ(members[1]->rank, 1);

    engine.runFor(8.0);
    for (int rank = 0; rank < 2; ++rank) {
        const glm::vec3 at = members[static_cast<std::size_t>(rank)]->transform().position();
        EXPECT_LT(glm::distance(at, leader.slot(rank)), 1.2f) << rank;
        EXPECT_LT(at.z, -1.0f) << "behind the leader";
    }
    EXPECT_GT(glm::distance(members[0]->transform().position(), members[1]->transform().position()), 1.5f)
        << "side by side, not on one spot";
}

}  // namespace
