/*
 * Turns a level's difficulty row into the soldier definition the kit uses. Missions look up a row
 * by level and harden it by map, while deathmatch bots use one fixed row; both then go through
 * soldierFrom, which holds the formulas.
 */
#include "scenes/tables/soldier_tables.h"

#include <algorithm>
#include <array>

namespace scenes {

namespace {

// clang-format off
constexpr std::array<SoldierLevel, 20> kLevels = {{
    //  tough  acc    react  aggr   dmg   gren
    {0.80f, 0.10f, 0.95f, 0.50f, 5.0f, 0},
    {1.83f, 0.33f, 0.93f, 0.52f, 6.4f, 0},
    {2.07f, 0.38f, 0.90f, 0.54f, 6.8f, 0},
    {2.24f, 0.42f, 0.88f, 0.56f, 7.0f, 0},
    {2.37f, 0.44f, 0.85f, 0.58f, 7.2f, 0},
    {2.47f, 0.47f, 0.83f, 0.61f, 7.3f, 1},
    {2.57f, 0.49f, 0.80f, 0.63f, 7.5f, 1},
    {2.65f, 0.51f, 0.78f, 0.65f, 7.6f, 1},
    {2.73f, 0.52f, 0.75f, 0.67f, 7.7f, 1},
    {2.80f, 0.54f, 0.73f, 0.69f, 7.8f, 1},
    {2.86f, 0.55f, 0.70f, 0.71f, 7.9f, 1},
    {2.92f, 0.57f, 0.68f, 0.73f, 8.0f, 1},
    {2.98f, 0.58f, 0.65f, 0.75f, 8.0f, 1},
    {3.03f, 0.59f, 0.63f, 0.77f, 8.1f, 1},
    {3.08f, 0.60f, 0.60f, 0.79f, 8.2f, 1},
    {2.67f, 0.51f, 0.58f, 0.82f, 7.6f, 1},
    {2.78f, 0.53f, 0.55f, 0.84f, 7.8f, 1},
    {2.88f, 0.56f, 0.53f, 0.86f, 7.9f, 1},
    {2.97f, 0.58f, 0.50f, 0.88f, 8.0f, 1},
    {3.08f, 0.60f, 0.48f, 0.90f, 8.2f, 1},
}};
// clang-format on

// What each map after the first adds to every row.
constexpr SoldierLevel kMapStep = {0.02f, 0.015f, -0.01f, 0.015f, 0.15f, 0};

// The bots of a deathmatch, both sides alike: soldiers of an even fight, not a mission's ladder.
constexpr SoldierLevel kMatchBot = {1.0f, 0.55f, 0.55f, 0.85f, 8.0f, 1};

}  // namespace

// Levels outside 0..19 use the nearest row, so a bad level cannot read past the table.
const SoldierLevel& soldierLevel(int level) {
    return kLevels[static_cast<std::size_t>(std::clamp(level, 0, 19))];
}

namespace {

// Declared ahead because both callers come before the definition.
kit::SoldierDef soldierFrom(const SoldierLevel& row, float steps, int level);

}  // namespace

kit::SoldierDef missionSoldier(int map, int level) {
    // Map 1 adds no steps and map 4 adds three. The level goes on unclamped, as soldierFrom clamps
    // it again.
    return soldierFrom(soldierLevel(level), static_cast<float>(std::clamp(map, 1, 4) - 1), level);
}

// Level 10 only sets the rise here, 10/19 or about 0.53, which gives a fire rate of about 1.62.
kit::SoldierDef matchSoldier() { return soldierFrom(kMatchBot, 0.0f, 10); }

namespace {

kit::SoldierDef soldierFrom(const SoldierLevel& row, float steps, int level) {
    // Level 19 on map 4 gives 0.60 + 3 * 0.015 = 0.645, so spread falls to about 5.8 and aim error
    // to about 0.68. The clamp keeps both from going below 4 and 0.4.
    const float accuracy = std::clamp(row.accuracy + steps * kMapStep.accuracy, 0.0f, 1.0f);
    const float rise = static_cast<float>(std::clamp(level, 0, 19)) / 19.0f;
    kit::SoldierDef d;
    d.name = "Soldier";
    // Level 0 of map 1 has 80 hit points; level 19 of map 4 has 100 * (3.08 + 0.06) = 314.
    d.hitPoints = 100.0f * (row.toughness + steps * kMapStep.toughness);
    d.damage = row.damage + steps * kMapStep.damage;
    // The map step is negative, so later maps react sooner; the floor stops a retuned row from
    // reaching zero or less.
    d.reactionTime = std::max(0.1f, row.reaction + steps * kMapStep.reaction);
    d.aggression = std::clamp(row.aggression + steps * kMapStep.aggression, 0.0f, 1.0f);
    d.spread = 9.0f - 5.0f * accuracy;
    d.aimError = 1.2f - 0.8f * accuracy;
    d.grenades = row.grenades;
    d.grenadeDamage = 35.0f + 15.0f * rise;
    d.fireRate = 1.2f + 0.8f * rise;
    d.speed = 3.0f + 1.0f * rise;
    return d;
}

}  // namespace

}  // namespace scenes
