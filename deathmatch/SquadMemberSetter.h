#pragma once
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace kit {
class SquadLeader;
class SquadFollower;
}  // namespace kit

// Hands a formation's members to its captain when the squad is created.
class SquadMemberSetter : public eng::Component {
public:
    eng::Ref<kit::SquadLeader> captain;
    std::vector<eng::Ref<kit::SquadFollower>> squadMembers;

protected:
    void awake() override;
};
