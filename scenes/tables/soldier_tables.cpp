#include "scenes/tables/soldier_tables.h"

#include <algorithm>
#include <array>

namespace scenes {

namespace {

// clang-format off
constexpr std::array<SoldierLevel, 20> kLevels = {{
    //  tough  acc    react  aggr   dmg   gren
    {0.80f, 0.10f, 0.95f, 0.50f, 5.0f, 0},
    {0.82f, 0.13f, 0.92f, 0.52f, 5.2f, 0},
    {0.84f, 0.16f, 0.90f, 0.54f, 5.3f, 0},
    {0.86f, 0.19f, 0.87f, 0.56f, 5.5f, 0},
    {0.88f, 0.22f, 0.85f, 0.58f, 5.6f, 0},
    {0.90f, 0.25f, 0.82f, 0.61f, 5.8f, 1},
    {0.92f, 0.28f, 0.80f, 0.63f, 6.0f, 1},
    {0.95f, 0.31f, 0.77f, 0.65f, 6.1f, 1},
    {0.97f, 0.34f, 0.75f, 0.67f, 6.3f, 1},
    {1.00f, 0.37f, 0.72f, 0.69f, 6.4f, 1},
    {1.02f, 0.40f, 0.70f, 0.71f, 6.6f, 1},
    {1.04f, 0.43f, 0.67f, 0.73f, 6.7f, 1},
    {1.06f, 0.46f, 0.65f, 0.75f, 6.9f, 1},
    {1.08f, 0.49f, 0.62f, 0.77f, 7.1f, 1},
    {1.10f, 0.52f, 0.60f, 0.79f, 7.2f, 1},
    {1.12f, 0.55f, 0.57f, 0.82f, 7.4f, 1},
    {1.14f, 0.58f, 0.55f, 0.84f, 7.5f, 1},
    {1.16f, 0.61f, 0.52f, 0.86f, 7.7f, 1},
    {1.18f, 0.64f, 0.50f, 0.88f, 7.8f, 1},
    {1.20f, 0.67f, 0.48f, 0.90f, 8.0f, 1},
}};
// clang-format on

// What each map after the first adds to every row.
constexpr SoldierLevel kMapStep = {0.04f, 0.03f, -0.02f, 0.03f, 0.3f, 0};

}  // namespace

const SoldierLevel& soldierLevel(int level) {
    return kLevels[static_cast<std::size_t>(std::clamp(level, 0, 19))];
}

kit::SoldierDef missionSoldier(int map, int level) {
    const SoldierLevel& row = soldierLevel(level);
    const float steps = static_cast<float>(std::clamp(map, 1, 4) - 1);
    const float accuracy = std::clamp(row.accuracy + steps * kMapStep.accuracy, 0.0f, 1.0f);
    const float rise = static_cast<float>(std::clamp(level, 0, 19)) / 19.0f;
    kit::SoldierDef d;
    d.name = "Soldier";
    d.hitPoints = 100.0f * (row.toughness + steps * kMapStep.toughness);
    d.damage = row.damage + steps * kMapStep.damage;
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

}  // namespace scenes
