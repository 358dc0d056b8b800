#pragma once
#include "platform/engine/component.h"

namespace eng {
class Collider;
}

// Base of everything the player takes by walking into it. The removal of a taken pickup is
// deferred, and a player may touch it with several colliders in one step or walk back in
// before it goes: only the first contact counts, and it switches the pickup's triggers off.
class PickupTrigger : public eng::Component {
public:
    bool taken() const { return taken_; }
    // Every pickup taken since the run began (the runner's summary counts them per level).
    static inline long long takenCount = 0;
    static void reset() { takenCount = 0; }

protected:
    void onTriggerEnter(eng::Collider& other) final;
    // The player's first contact.
    virtual void onTaken() = 0;

private:
    bool taken_ = false;
};
