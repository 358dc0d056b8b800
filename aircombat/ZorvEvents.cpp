/*
 * Keeps each event's handlers in a list of slots and calls them in turn when the event is raised.
 * add() stores a handler with an optional weak owner, and emit() drops the slots whose owner is
 * gone before it copies the list and runs it. The hub's reset() empties the events together.
 */
#include "aircombat/ZorvEvents.h"

#include "platform/engine/game_object.h"

// A slot without an owner never expires. An owned one does when the object is freed, or already
// when it is marked destroyed while something still holds it.
bool ZorvEvent::Slot::ownerGone() const {
    if (!owned) return false;
    const auto o = owner.lock();
    return !o || o->destroyed();
}

eng::ConnectionId ZorvEvent::add(Handler handler, std::weak_ptr<eng::Object> owner, bool owned) {
    // Ids start at 1, so 0 can stand for "no connection", and disconnecting 0 removes nothing.
    if (!handler) return 0;
    const eng::ConnectionId id = next_++;
    slots_.push_back({id, std::make_shared<const Handler>(std::move(handler)), std::move(owner),
                      owned});
    return id;
}

bool ZorvEvent::disconnect(eng::ConnectionId id) {
    return std::erase_if(slots_, [id](const Slot& s) { return s.id == id; }) > 0;
}

// Slots of destroyed owners stay until the next raise, so this may be true while size() is above
// 0.
bool ZorvEvent::empty() const {
    for (const Slot& s : slots_)
        if (!s.ownerGone()) return false;
    return true;
}

void ZorvEvent::emit(const ZorvPayload& payload) {
    if (slots_.empty()) return;
    std::erase_if(slots_, [](const Slot& s) { return s.ownerGone(); });
    // A handler disconnected during the raise is still called this time, and one connected during
    // it waits for the next. The slots share the handler by pointer, so it outlives its removal
    // from the list.
    const std::vector<Slot> snapshot = slots_;
    std::exception_ptr first;
    for (const Slot& s : snapshot) {
        if (s.ownerGone()) continue;
        try {
            (*s.handler)(payload);
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

void ZorvEvents::reset() {
    // The list is kept by hand: an event added to the hub must be added here too, or its handlers
    // survive the reset.
    ZorvEvent* const all[] = {
        &ZorvActionCall,       &ZorvTweenCall,        &OnGameStart,
        &OnGameEnd,            &OnGamePause,          &OnGameResume,
        &OnGameExit,           &OnMissionComplete,    &StopShooting,
        &OnPlayerRespawn,      &OnPlayerDead,         &OnPlayerHealthPickup,
        &OnPlayerCoinPickup,   &OnPlayerShieldPickup, &OnPlayerMultiplerPickup,
        &OnDamageForPlayer,    &OnAreaObjDestroyed,   &AddScore,
        &AddCoins,             &AddDistance,          &AddMutiplier,
        &DecreaseHealth,       &OnEnemyDestroyed,     &MissionInfoEnable,
        &MissionInfoDisable,   &MisionInfoTimeSet,    &isEnemyOnSight,
        &UpdateHeightUi,       &playSound,            &MuteSound,
        &playSingleshotsounds, &playloopsounds,       &stoploopsounds,
        &ShakeCameraSmall,     &ShakeCameraBig,       &GratificationText,
        &OpenReview,           &OpenMoreGames,        &StartADs,
        &showAdd,              &showVideo,            &CheckIfVideoAvailable,
        &RestartRadar,         &EnemiesActive,        &HealthFullFillForPlayer,
        &BulletsLoad,          &MissileLoad,          &OnBulletHitCount,
        &Vibrate,
    };
    for (ZorvEvent* e : all) e->disconnectAll();
}
