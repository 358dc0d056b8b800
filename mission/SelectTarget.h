#pragma once
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

class LookAtEnemy;

// Picks, every frame, the registered enemy aim point closest to the centre of view.
class SelectTarget : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> enemies;
    std::vector<eng::Ref<eng::GameObject>> enemiesNearToFocus;
    std::vector<float> enemiesAngles;
    float smallestAngle = 0.0f;
    eng::Ref<eng::GameObject> target;
    float AimDirection = 0.9f;
    float direction = 0.0f;
    // The LookAtEnemy beside it, found when it starts if unset.
    eng::Ref<LookAtEnemy> lookAtEnemy;

    // The player's selector, whichever camera is enabled; points that start before it are
    // kept until it does.
    static inline eng::Ref<SelectTarget> instance;
    static inline std::vector<eng::Ref<eng::GameObject>> pending;
    static void reset() {
        instance.reset();
        pending.clear();
    }
    static void registerPoint(eng::GameObject& point);
    static void unregisterPoint(const eng::GameObject& point);

    void selectTargetMethod();

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    bool ready_ = false;  // its list is made, so points go straight in
};
