/*
 * Keeps followers in two files behind a leader. The leader hands out ranks and turns a rank into a
 * world position; each follower asks for its position at intervals and sends its navigation agent
 * there.
 */
#include "platform/kits/soldier/squad.h"

#include <glm/geometric.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/nav/nav_agent.h"
#include "platform/kits/soldier/soldier_ai.h"

namespace kit {

void SquadLeader::setMembers(std::vector<eng::Ref<SquadFollower>> members) {
    members_ = std::move(members);
    int rank = 0;
    // A reference that no longer resolves takes no rank, so the living members close up without a
    // gap.
    for (const auto& m : members_)
        if (SquadFollower* f = m.get()) {
            f->leader = eng::Ref<SquadLeader>(*this);
            f->rank = rank++;
        }
}

// With spacing 2.5, ranks 0 and 1 stand 2.5 back at 1.25 to either side, and rank 2 starts the
// next row at 5.0.
glm::vec3 SquadLeader::slot(int rank) const {
    const eng::Transform& t = transform();
    glm::vec3 back = -t.forward();
    back.y = 0.0f;
    // A leader facing straight up or down leaves no flat direction to normalise, so a fixed one
    // stands in.
    back = glm::length(back) > 1e-4f ? glm::normalize(back) : glm::vec3(0.0f, 0.0f, -1.0f);
    const glm::vec3 side(back.z, 0.0f, -back.x);
    const float row = static_cast<float>(rank / 2 + 1) * spacing;
    const float file = (rank % 2 == 0 ? -0.5f : 0.5f) * spacing;
    return t.position() + back * row + side * file;
}

void SquadFollower::update() {
    const float now = engine().time().time();
    if (now < nextLook_) return;
    nextLook_ = now + lookEvery;
    const SquadLeader* l = leader.get();
    auto* agent = gameObject().getComponent<eng::NavAgent>();
    if (!l || !agent || !agent->isActiveAndEnabled()) return;
    // A soldier with a fight on its hands fights it; one at rest keeps its place.
    if (const auto* ai = gameObject().getComponent<SoldierAI>();
        ai && ai->isActiveAndEnabled() && ai->state() != AiState::Idle)
        return;
    const glm::vec3 place = l->slot(rank);
    if (glm::distance(place, transform().position()) > closeEnough) {
        agent->isStopped = false;
        agent->setDestination(place);
    }
}

}  // namespace kit
