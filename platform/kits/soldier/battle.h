#pragma once
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/engine/service.h"
#include "platform/kits/damage.h"

namespace eng {
class Engine;
}

namespace kit {

class SoldierAI;

// One walk of a soldier, from where it set off to where it stopped.
struct SoldierMove {
    float pathLength = 0.0f;  // as walked
    float straight = 0.0f;    // start to end, as the crow flies
};

// What one soldier's fight came to, for balance reports.
struct SoldierRecord {
    Team team = Team::Enemy;
    float firstShot = -1.0f;  // game time of the first shot it fired or took; -1 never
    float death = -1.0f;      // game time of its death; -1 alive
    float engaged = 0.0f;     // game seconds from the first shot on
    float engagedInCover = 0.0f;
    std::vector<SoldierMove> moves;
    // First shot to death; -1 when either is missing.
    float engagement() const { return firstShot >= 0.0f && death >= 0.0f ? death - firstShot : -1.0f; }
};

// A shot someone fired, as the soldiers nearby hear it.
struct Noise {
    glm::vec3 position{0.0f};
    Team team = Team::Player;
    eng::Ref<eng::GameObject> source;
    float time = 0.0f;
};

// What the soldiers of a scene share: who is fighting on which side and the shots heard lately
// (both emptied when the scene unloads), and the records of the soldiers who fell, kept across
// loads until the runner takes them (clearRecords).
class Battle : public eng::Service {
public:
    explicit Battle(eng::Engine& engine) : engine_(engine) {}

    // Tells every soldier within its hearing radius where the shooter is. The game reports
    // the player's shots; soldiers report their own.
    void shotFired(glm::vec3 position, Team team, eng::Ref<eng::GameObject> source = {});
    // Shots of the last second or so, oldest first.
    const std::vector<Noise>& noises() const { return noises_; }

    void join(SoldierAI& soldier);
    void leave(SoldierAI& soldier);
    const std::vector<SoldierAI*>& soldiers() const { return soldiers_; }

    void record(const SoldierRecord& r) { records_.push_back(r); }
    // Soldiers who fell, in the order they fell.
    const std::vector<SoldierRecord>& records() const { return records_; }
    void clearRecords() { records_.clear(); }

    void sceneUnloading() override;

private:
    eng::Engine& engine_;
    std::vector<Noise> noises_;
    std::vector<SoldierAI*> soldiers_;
    std::vector<SoldierRecord> records_;
};

}  // namespace kit
