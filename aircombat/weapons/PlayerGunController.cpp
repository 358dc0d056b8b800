/*
 * Turns keys, the trigger axis and on-screen buttons into gun rounds and missiles drawn from two
 * pools. onEnable() connects the button signals and finds the PlayerControl whose state gates
 * update(), and start() picks the pools by object name. Held fire is kept in canFire, shared by
 * keyboard and buttons and polled each frame, so the rate of fire is set inside FireBullets() and
 * not by the input. The stock that decides whether a missile may go is the HUD's, which
 * showMissileCount() fills from this component's own number.
 */
#include "aircombat/weapons/PlayerGunController.h"

#include <string>

#include "aircombat/ZorvButton.h"
#include "aircombat/ZorvEvents.h"
#include "aircombat/flight/PlayerControl.h"
#include "aircombat/hud/Zorv_InGameUiController.h"
#include "aircombat/weapons/PlayerBullet.h"
#include "aircombat/weapons/PlayerMissileController.h"
#include "aircombat/weapons/PoolManager.h"
#include "platform/engine/anim/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/physics/physics.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/text.h"

namespace {
bool contains(const std::string& text, const std::string& part) {
    // An empty part would be found in any text; refusing it means a blank MissilePoolName selects
    // no pool.
    return !part.empty() && text.find(part) != std::string::npos;
}
constexpr float kAimRange = 10000.0f;
}  // namespace

Zorv_InGameUiController* PlayerGunController::hud() const {
    // The class-wide HUD is set at the HUD's start, after the aircraft is placed, and may
    // still name the last mission's HUD until then.
    if (Zorv_InGameUiController::Static) return Zorv_InGameUiController::Static.get();
    return engine().findObjectOfType<Zorv_InGameUiController>();
}

void PlayerGunController::showMissileCount() {
    Zorv_InGameUiController* h = hud();
    // Without a HUD countShown_ stays false, which makes start() try once more.
    if (!h) return;
    h->NumberOfMissiles = NumberOfMissiles;
    if (h->MissileCountText) h->MissileCountText->setText(std::to_string(NumberOfMissiles));
    countShown_ = true;
}

void PlayerGunController::onEnable() {
    down_ = ZorvButton::buttonDown.connect(*this, [this](const std::string& n) { OnButtonDown(n); });
    up_ = ZorvButton::buttonUp.connect(*this, [this](const std::string& n) { OnButtonUp(n); });
    playerScript = gameObject().getComponentInParent<PlayerControl>();
    showMissileCount();
}

void PlayerGunController::onDisable() {
    ZorvButton::buttonDown.disconnect(down_);
    ZorvButton::buttonUp.disconnect(up_);
}

void PlayerGunController::start() {
    // The loop runs to the end, so of several pools with a matching name the last one found is
    // kept.
    for (PoolManager* pool : engine().findObjectsOfType<PoolManager>()) {
        const std::string& n = pool->gameObject().name();
        if (contains(n, "PlayerBullet")) BulletPool = *pool;
        if (contains(n, MissilePoolName)) MissilePool = *pool;
    }
    isPlayer = contains(gameObject().tag(), "Player");
    if (!countShown_) showMissileCount();
}

// Empty both when there is no main camera and when nothing in the mask lies within kAimRange of
// the view's centre.
std::optional<eng::RaycastHit> PlayerGunController::crossHair() const {
    eng::Camera* cam = eng::Camera::main(engine());
    if (!cam) return std::nullopt;
    const eng::Ray ray = cam->viewportPointToRay({0.5f, 0.5f});
    return engine().service<eng::Physics>().raycast(ray.origin, ray.direction, kAimRange, mask);
}

bool PlayerGunController::missileReady() const {
    const Zorv_InGameUiController* h = hud();
    // A set isMissileLoaded blocks the launch, and so does a missing HUD.
    return h && h->NumberOfMissiles > 0 && !Zorv_InGameUiController::isMissileLoaded;
}

void PlayerGunController::update() {
    if (!playerScript || playerScript->currenPlayerState != playerStates::alive) return;
    const auto hit = crossHair();
    // Sent on every living frame, with false as well as true, so a listener also learns when the
    // enemy leaves the sight.
    ZorvEvents::isEnemyOnSight.emit(hit && hit->gameObject && contains(hit->gameObject->tag(), "Enemy"));

    const eng::Input& input = engine().input();
    // One axis serves both weapons: below -0.1 fires the gun, above 0.1 a missile, and a value
    // such as 0.05 does neither.
    const float triggers = input.axis("Triggers");
    if (input.keyDown("Space")) canFire = true;
    // Letting go of the key ends held fire, but a trigger still pulled keeps the gun going in the
    // same frame.
    if (input.keyUp("Space")) {
        canFire = false;
        if (triggers < -0.1f)
            FireBullets();
        else
            ZorvEvents::stoploopsounds.emit("GunLoop");
    } else if (canFire || triggers < -0.1f) {
        FireBullets();
    } else {
        ZorvEvents::stoploopsounds.emit("GunLoop");
    }
    // The key counts once per press, while a held trigger passes on every frame; the interval in
    // FireMissile spaces those launches.
    if ((input.keyDown("C") || triggers > 0.1f) && missileReady()) FireMissile();
}

void PlayerGunController::OnButtonDown(const std::string& obj) {
    // The match is case-sensitive: "MissileFireButton" does not contain "Firebutton", so the
    // missile button leaves the gun alone.
    if (contains(obj, "Firebutton")) canFire = true;
    if (contains(obj, "MissileFireButton") && missileReady()) FireMissile();
}

void PlayerGunController::OnButtonUp(const std::string& obj) {
    if (contains(obj, "Firebutton")) canFire = false;
}

void PlayerGunController::FireBullets() {
    if (!Zorv_InGameUiController::bulletsLoaded) {
        ZorvEvents::stoploopsounds.emit("GunLoop");
        ZorvEvents::ZorvTweenCall.emit("GunTween");
        return;
    }
    const float now = engine().time().timeSinceLevelLoad();
    // With the default 0.1 s and a last shot at 2.00, a call at 2.05 is refused and one at 2.15
    // fires. The time is stored only after a round has left, so a refusal by the pool is retried
    // on the next call.
    if (now - currentFireTime <= timeBetweenEachFiring) return;
    if (!BulletPool || !Gun) return;
    // Asked only after the checks above, because a granted request activates an object and starts
    // the pool's own 0.02 s pause.
    eng::GameObject* bullet = BulletPool->GetBulletObject();
    if (!bullet) return;
    const eng::Transform& muzzle = Gun->transform();
    bullet->transform().setPosition(muzzle.position());
    // FireBullet replaces this rotation unless the aim point is the round's own position.
    bullet->transform().setRotation(muzzle.localRotation());
    auto* round = bullet->getComponent<PlayerBullet>();
    if (!round) return;
    const auto hit = crossHair();
    const glm::vec3 aim = hit ? hit->point : muzzle.forward() * kAimRange;
    round->FireBullet(aim);
    ZorvEvents::playloopsounds.emit("GunLoop");
    ZorvEvents::ZorvTweenCall.emit("GunTweenCall");
    ZorvEvents::BulletsLoad.emit(0.01f);
    currentFireTime = now;
}

void PlayerGunController::FireMissile() {
    const float now = engine().time().timeSinceLevelLoad();
    if (now - currentMissileTime <= timeBetweenEachFiringMissile) return;
    if (!MissilePool || !Gun) return;
    eng::GameObject* missile = MissilePool->GetBulletObject();
    if (!missile) return;
    missile->setActive(true);
    const eng::Transform& muzzle = Gun->transform();
    // Placed before StartMissile, which pushes along the missile's forward axis.
    missile->transform().setPositionAndRotation(muzzle.position(), muzzle.rotation());
    if (auto* m = missile->getComponent<PlayerMissileController>()) m->StartMissile();
    currentMissileTime = now;
    // The guard keeps the stock from dropping below zero when this public method is called without
    // missileReady().
    if (Zorv_InGameUiController* h = hud(); h && h->NumberOfMissiles > 0) {
        --h->NumberOfMissiles;
        if (h->MissileCountText) h->MissileCountText->setText(std::to_string(h->NumberOfMissiles));
    }
    ZorvEvents::MissileLoad.emit(0.01f);
    ZorvEvents::ZorvTweenCall.emit("MissileTween");
}
