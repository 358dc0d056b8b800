#include "platform/kits/fps/bullet_time.h"

#include "platform/engine/engine.h"

namespace kit {

void BulletTime::run(float seconds) {
    // No routine runs on an inactive object, and nothing would give the time back.
    if (!isActiveAndEnabled()) return;
    stopRoutine(routine_);
    routine_ = startRoutine(slowFor(seconds));
}

bool BulletTime::running() const { return engine().routines().running(routine_); }

eng::Routine BulletTime::slowFor(float seconds) {
    eng::Time& time = engine().time();
    if (time.timeScale() != 0.0f) {
        time.setTimeScale(slowScale);
        applied_ = time.timeScale();
    }
    co_await eng::WaitRealtime{seconds};
    restore();
}

void BulletTime::restore() {
    eng::Time& time = engine().time();
    if (applied_ >= 0.0f && time.timeScale() == applied_) time.setTimeScale(1.0f);
    applied_ = -1.0f;
}

// The routine dies with the object; the game must not stay in slow motion after it.
void BulletTime::onDisable() {
    if (applied_ >= 0.0f) restore();
    routine_ = {};
}

}  // namespace kit
