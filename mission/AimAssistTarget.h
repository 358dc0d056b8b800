#pragma once
#include "platform/engine/component.h"

// An enemy's aim point, registered with the player's target selector when it starts and
// dropped from it when its soldier dies.
class AimAssistTarget : public eng::Component {
public:
    bool isHead = false;

protected:
    void start() override;
    void onDestroy() override;
};

// Counts the lock objects as they start.
class AimAssistLock : public eng::Component {
public:
    static inline int id = 0;
    static void reset() { id = 0; }
    static int getID() { return id; }

protected:
    void start() override { ++id; }
};
