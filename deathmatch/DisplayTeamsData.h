#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "deathmatch/TDMStanding.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng::ui {
class Image;
class Text;
}  // namespace eng::ui

// The results scoreboard: both teams' rows, each row's score, and the player's row paid into
// "CASH". The player's team is the red side. Fills itself once, when its panel first shows.
class DisplayTeamsData : public eng::Component {
public:
    static constexpr std::int32_t KillTarget = 20;
    static constexpr std::int32_t WinPerKill = 35;
    static constexpr float WinPerDamage = 5.0f;
    static constexpr std::int32_t LosePerKill = 20;
    static constexpr float LosePerDamage = 3.0f;

    eng::Ref<eng::ui::Text> redTeamTotalKills;
    eng::Ref<eng::ui::Text> blueTeamTotalKills;
    std::string youBase;  // sprite
    std::array<eng::Ref<eng::ui::Image>, 4> redTeamBases;
    std::array<eng::Ref<eng::ui::Text>, 4> redTeamNames;
    std::array<eng::Ref<eng::ui::Text>, 4> redTeamKills;
    std::array<eng::Ref<eng::ui::Text>, 4> redTeamDamage;
    std::array<eng::Ref<eng::ui::Text>, 4> redTeamScores;
    std::array<eng::Ref<eng::ui::Text>, 4> blueTeamNames;
    std::array<eng::Ref<eng::ui::Text>, 4> blueTeamKills;
    std::array<eng::Ref<eng::ui::Text>, 4> blueTeamDamage;
    std::array<eng::Ref<eng::ui::Text>, 4> blueTeamScores;
    std::int32_t killScore = 0;
    std::int32_t blue_TeamTotalKills = 0;  // sum over the player's team, shown on the red side
    std::int32_t red_TeamTotalKills = 0;   // sum over the enemy team, shown on the blue side
    float damageScore = 0.0f;
    float totalScore = 0.0f;

    // Where the decided match is read from; the scene wires it to the match controller.
    std::function<TDMStanding()> standing;

    void callDisplayingMethods();
    void setYouBase();
    void printNames();
    void printKills();
    void printDamage();
    void printScores();

    // What the player's row paid, 0 before the scoreboard has filled.
    std::int32_t cashPaid() const { return paid_; }

protected:
    void awake() override;

private:
    void scoreRows(const std::vector<eng::Ref<TDMPlayerInfo>>& rows,
                   const std::array<eng::Ref<eng::ui::Text>, 4>& texts, std::int32_t perKill,
                   float perDamage, bool pays);
    void pay(float score);

    TDMStanding standing_;
    bool paidOnce_ = false;
    std::int32_t paid_ = 0;
};
