#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace kit {

class SquadFollower;

// Keeps a squad together: its members fall in behind it, rank on rank, while they have no
// fight of their own.
class SquadLeader : public eng::Component {
public:
    float spacing = 2.5f;  // metres between ranks, and between the two files

    // The members, in rank order; each learns its leader and rank.
    void setMembers(std::vector<eng::Ref<SquadFollower>> members);
    const std::vector<eng::Ref<SquadFollower>>& members() const { return members_; }
    // Where the member of that rank stands: behind the leader, left and right by turns.
    glm::vec3 slot(int rank) const;

private:
    std::vector<eng::Ref<SquadFollower>> members_;
};

// A squad member: walks its navigation agent to its place behind the leader a few times a
// second, unless its soldier is fighting.
class SquadFollower : public eng::Component {
public:
    eng::Ref<SquadLeader> leader;
    int rank = 0;
    float lookEvery = 0.25f;  // game seconds between looks at its place
    float closeEnough = 1.0f;

protected:
    void update() override;

private:
    float nextLook_ = 0.0f;
};

}  // namespace kit
