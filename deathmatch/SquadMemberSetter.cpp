/*
 * Passes the member list to the captain, if set, on awake.
 */
#include "deathmatch/SquadMemberSetter.h"

#include "platform/kits/soldier/squad.h"

void SquadMemberSetter::awake() {
    if (auto* leader = captain.get()) leader->setMembers(squadMembers);
}
