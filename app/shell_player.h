#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace runner {

class AutoPlayer;
class Session;

// Plays a whole session as a person would, from the splash: the consent, the daily reward
// when one is due, the profile name, the armoury (the best gun it can afford first), a mission
// level and on through its results, then a deathmatch match, and home. Gameplay itself is the
// automatic player's; this one reads and presses the menus. With several days it starts the
// application again each day, a day later.
class ShellPlayer {
public:
    ShellPlayer(Session& session, double skill, int plays, int days);
    ~ShellPlayer();

    void think();
    bool finished() const { return finished_; }

private:
    void splash();
    void menu();
    void gameplay();
    bool homeStep();
    void armoury();
    void pickMission();
    void pickMatch();
    void claimDay();
    void store();
    void nameProfile();
    bool shown(std::string_view path) const;
    void tap(std::string_view path);
    bool ready() const;
    int levelsLeft() const { return levels_ - levelsPlayed_; }
    int matchesLeft() const { return matches_ - matchesPlayed_; }

    Session& session_;
    eng::Engine& engine_;
    double skill_;
    int levels_;
    int matches_;
    int days_;
    int levelsPlayed_ = 0;
    int matchesPlayed_ = 0;
    bool finished_ = false;
    int levelsBefore_ = 0;  // earlier days'
    int matchesBefore_ = 0;
    bool noticeSeen_ = false;
    bool profileDone_ = false;
    bool claimTried_ = false;
    bool storeVisited_ = false;  // today's
    bool crystalsAsked_ = false;
    int crystalsBefore_ = 0;
    bool claimPending_ = false;
    std::string claimTimeBefore_;
    std::string buying_;  // the gun whose buy was just tapped
    bool buyingWithCrystals_ = false;
    std::unordered_set<std::string> attempted_;  // tried this visit: never tapped twice
    std::int64_t lastTapFrame_ = -1000;
    std::unique_ptr<AutoPlayer> play_;
};

}  // namespace runner
