/*
 * Checks that a default Damage is the player's own, neither grenade nor melee, with no source.
 */
#include <gtest/gtest.h>

#include "platform/kits/damage.h"

namespace {

TEST(Damage, DefaultsDescribeAPlainPlayerBullet) {
    const kit::Damage d;
    EXPECT_FALSE(d.grenade);
    EXPECT_FALSE(d.melee);
    EXPECT_EQ(d.fromTeam, kit::Team::Player);
    EXPECT_FALSE(d.source);
}

}  // namespace
