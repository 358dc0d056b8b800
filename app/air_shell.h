#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace eng {
class Engine;
}

namespace runner {

class AirPilot;
class Session;

// Plays the air-combat game from its menu as a person would: claims the daily bonus, buys the
// dearest aircraft the coins reach and selects it, picks the first mission not yet completed,
// flies it with the automatic pilot, reads the score card and goes home; as many missions as
// asked. With several days it starts the application again each day, a day later.
class AirShellPlayer {
public:
    AirShellPlayer(Session& session, double skill, int missions, int days = 1);
    ~AirShellPlayer();

    void think();
    bool finished() const { return finished_; }

private:
    void menu();
    void shop();
    bool shown(std::string_view path) const;
    std::string_view text(std::string_view path) const;
    void tap(std::string_view path);
    bool ready() const;

    Session& session_;
    eng::Engine& engine_;
    double skill_;
    int missions_;
    int days_;
    int flown_ = 0;  // today's
    bool finished_ = false;
    bool bonusTried_ = false;  // today's
    bool bonusPending_ = false;  // tapped; the wallet is read once the tap has landed
    int coinsBefore_ = 0;
    int bonusDay_ = 0;  // the day of the bonus tapped, 1..4
    // An aircraft as the shop showed it: owned ("Select" on its button) and its price (none
    // when the price reads "Free" or "Purchased").
    struct Seen {
        bool owned = false;
        std::optional<int> price;
    };
    std::vector<Seen> seen_;  // this shop visit's, in the shop's order
    int bestAffordable_ = -1;
    int shownIndex_ = 0;
    std::int64_t lastTapFrame_ = -1000;
    std::unique_ptr<AirPilot> pilot_;
};

}  // namespace runner
