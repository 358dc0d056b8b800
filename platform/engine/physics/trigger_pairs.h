#pragma once
// Overlap tests for trigger pairs Bullet would otherwise hand to its general convex solver.
#include <btBulletCollisionCommon.h>

namespace eng::phys {

// Capsule against a sphere or a box, and sphere against box, where either side is a trigger:
// only whether they touch counts there, and the general solver spends most of a step finding
// how deep a small shape sits inside a wide volume. Solid pairs still get the configuration's
// own algorithm.
class TriggerPairs final : public btCollisionAlgorithmCreateFunc {
public:
    // Takes those pairs over on the dispatcher; lives as long as it.
    void install(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config);
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* w0,
                                                   const btCollisionObjectWrapper* w1) override;

private:
    btCollisionConfiguration* config_ = nullptr;
};

}  // namespace eng::phys
