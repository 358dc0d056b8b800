#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/ref.h"
#include "platform/engine/signal.h"

namespace eng {
class GameObject;
}

// What a projectile's collision tells its listeners; the effects read the point.
struct ZorvCollision {
    eng::Ref<eng::GameObject> other;
    std::string name;
    std::string tag;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
};

// The one payload every event carries: nothing, or one boxed value.
using ZorvPayload = std::variant<std::monostate, std::string, std::int32_t, float, bool,
                                 std::int64_t, glm::vec3, ZorvCollision>;

// One event of the hub. A handler takes nothing, the whole payload, or one value type; a
// typed handler that meets a payload of another type (or none) lets it pass. Handlers run
// in connect order, inside the raise, over a snapshot of who listened when it began, so
// one may raise, connect or disconnect; one connected with an owner drops out once the
// owner is destroyed. A handler that throws does not keep the rest from hearing the event:
// the first error passes on once every handler has run.
class ZorvEvent {
public:
    using Handler = std::function<void(const ZorvPayload&)>;

    ZorvEvent() = default;
    ZorvEvent(const ZorvEvent&) = delete;
    ZorvEvent& operator=(const ZorvEvent&) = delete;

    template <class F>
    eng::ConnectionId connect(F&& handler) {
        return add(wrap(std::forward<F>(handler)), {}, false);
    }
    template <class F>
    eng::ConnectionId connect(const eng::Object& owner, F&& handler) {
        return add(wrap(std::forward<F>(handler)),
                   std::const_pointer_cast<eng::Object>(owner.shared_from_this()), true);
    }
    bool disconnect(eng::ConnectionId id);
    void disconnectAll() { slots_.clear(); }

    bool empty() const;
    std::size_t size() const { return slots_.size(); }

    void emit(const ZorvPayload& payload = {});
    void emit(const char* text) { emit(ZorvPayload(std::string(text))); }

private:
    struct Slot {
        eng::ConnectionId id = 0;
        std::shared_ptr<const Handler> handler;
        std::weak_ptr<eng::Object> owner;
        bool owned = false;
        bool ownerGone() const;
    };

    template <class T>
    struct ArgOf;
    template <class C, class R, class A>
    struct ArgOf<R (C::*)(A) const> {
        using type = A;
    };
    template <class C, class R, class A>
    struct ArgOf<R (C::*)(A)> {
        using type = A;
    };

    template <class F>
    static Handler wrap(F&& f) {
        using Fn = std::decay_t<F>;
        if constexpr (std::is_invocable_v<Fn&>) {
            return [f = Fn(std::forward<F>(f))](const ZorvPayload&) mutable { f(); };
        } else if constexpr (std::is_invocable_v<Fn&, const ZorvPayload&>) {
            return Handler(std::forward<F>(f));
        } else {
            using A = std::remove_cvref_t<typename ArgOf<decltype(&Fn::operator())>::type>;
            return [f = Fn(std::forward<F>(f))](const ZorvPayload& p) mutable {
                if (const A* value = std::get_if<A>(&p)) f(*value);
            };
        }
    }

    eng::ConnectionId add(Handler handler, std::weak_ptr<eng::Object> owner, bool owned);

    std::vector<Slot> slots_;
    eng::ConnectionId next_ = 1;
};

// The air-combat game's one event hub: its parts talk through these instead of calling each
// other. A component connects its handlers when it is enabled and disconnects them when it is
// disabled (connecting with itself as owner, so a destroyed one drops out anyway). Raisers test
// for listeners first where the game says so; a raise without listeners does nothing. The
// events outlive scenes; only the class-wide reset clears them.
class ZorvEvents {
public:
    ZorvEvents() = delete;

    // A call by tag (text): the components configured for it act ("HitCount": a player shot hit).
    static inline ZorvEvent ZorvActionCall;
    // Starts the interface animations whose tag (text) it is.
    static inline ZorvEvent ZorvTweenCall;
    // The player takes control; the calibration screen sends its tilt mode (int32 30 or 70).
    static inline ZorvEvent OnGameStart;
    // The mission is lost.
    static inline ZorvEvent OnGameEnd;
    static inline ZorvEvent OnGamePause;
    static inline ZorvEvent OnGameResume;
    static inline ZorvEvent OnGameExit;
    // The objective is met.
    static inline ZorvEvent OnMissionComplete;
    // Enemies hold their fire.
    static inline ZorvEvent StopShooting;
    // The player goes on after a loss.
    static inline ZorvEvent OnPlayerRespawn;
    static inline ZorvEvent OnPlayerDead;
    static inline ZorvEvent OnPlayerHealthPickup;
    static inline ZorvEvent OnPlayerCoinPickup;
    static inline ZorvEvent OnPlayerShieldPickup;
    static inline ZorvEvent OnPlayerMultiplerPickup;
    // The damage flash (float, 0.5).
    static inline ZorvEvent OnDamageForPlayer;
    // One object of the named area (text) is gone.
    static inline ZorvEvent OnAreaObjDestroyed;
    // Points and coins (int32) for the mission.
    static inline ZorvEvent AddScore;
    static inline ZorvEvent AddCoins;
    static inline ZorvEvent AddDistance;
    static inline ZorvEvent AddMutiplier;
    static inline ZorvEvent DecreaseHealth;
    // An objective target is gone.
    static inline ZorvEvent OnEnemyDestroyed;
    // The out-of-area warning: shown, hidden, and its seconds left (float).
    static inline ZorvEvent MissionInfoEnable;
    static inline ZorvEvent MissionInfoDisable;
    static inline ZorvEvent MisionInfoTimeSet;
    // An enemy is under the cross-hair (bool).
    static inline ZorvEvent isEnemyOnSight;
    // The camera height (float, -4..4) for the altitude gauge.
    static inline ZorvEvent UpdateHeightUi;
    // Music on and off.
    static inline ZorvEvent playSound;
    static inline ZorvEvent MuteSound;
    // A one-shot clip by name (text: "Click", "Slide", "HealthPickup").
    static inline ZorvEvent playSingleshotsounds;
    // A looping clip by name (text: "BG_MUSIC", "GunLoop", "Counting", "HeartBeat").
    static inline ZorvEvent playloopsounds;
    static inline ZorvEvent stoploopsounds;
    static inline ZorvEvent ShakeCameraSmall;
    static inline ZorvEvent ShakeCameraBig;
    // A praise line (text).
    static inline ZorvEvent GratificationText;
    static inline ZorvEvent OpenReview;
    static inline ZorvEvent OpenMoreGames;
    static inline ZorvEvent StartADs;
    static inline ZorvEvent showAdd;
    static inline ZorvEvent showVideo;
    static inline ZorvEvent CheckIfVideoAvailable;
    // New enemies are up: rebuild the radar blips.
    static inline ZorvEvent RestartRadar;
    static inline ZorvEvent EnemiesActive;
    static inline ZorvEvent HealthFullFillForPlayer;
    // Gun reload progress and missile reload time (float).
    static inline ZorvEvent BulletsLoad;
    static inline ZorvEvent MissileLoad;
    static inline ZorvEvent OnBulletHitCount;
    // A vibration of that many milliseconds (int64) happened.
    static inline ZorvEvent Vibrate;

    static void reset();
};
