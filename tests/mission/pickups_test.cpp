/*
 * Walks a tagged player over trigger boxes and checks what the pickups pay: cash, coins, health
 * kits, guns, ammunition and the contents of an air drop crate. The fixture gives the player two
 * tagged bodies, so a pickup sees more than one contact and has to pay once regardless. Rewards
 * show up in the mission controller, the preference store, the played sound clips and the log, and
 * the tests compare these with one another. The random parts, loot and air drops, are tested by
 * counts over many tries or by the range a result may fall in.
 */
#include <functional>
#include <string>

#include "level_fixture.h"
#include "mission/AK47_PickUp.h"
#include "mission/CashCollector.h"
#include "mission/CoinCollector.h"
#include "mission/DropPickup.h"
#include "mission/EnableAirDropGift.h"
#include "mission/HealthCollector.h"
#include "mission/PickupCollector.h"
#include "mission/setRigidbodyDrag.h"
#include "platform/engine/math.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/rigidbody.h"
#include "platform/kits/fps/player_weapons.h"
#include "platform/kits/fps/weapon_behavior.h"
#include "platform/kits/soldier/soldier_health.h"

namespace {

using UI = InGameUIManager;

class Pickups : public levelfx::Level {
protected:
    // build() comes first because it fills the scene that the remaining lines change. Both bodies
    // wait at farAway, so a pickup placed at the origin is not touched until a test moves the
    // player there.
    void SetUp() override {
        build();
        s.sound->CashPickSound = "cash";
        s.sound->healthPickSound = "kit";
        s.sound->pickUp_Sound = "ammo";
        // The player's body and a second collider of its own, both tagged: two contacts a step.
        s.playerObject->transform().setPosition(farAway);
        s.playerObject->addComponent<eng::Rigidbody>().setKinematic(true);
        s.playerObject->addComponent<eng::BoxCollider>(glm::vec3(0.8f, 1.8f, 0.8f));
        // A second tagged body of the player's (a hit box), kept where the player is.
        auto& hitBox = engine.create("PlayerHitBox");
        hitBox.setTag("Player");
        hitBox.addComponent<eng::Rigidbody>().setKinematic(true);
        hitBox.addComponent<eng::SphereCollider>(0.5f);
        hitBox.transform().setPosition(farAway);
        secondBody = hitBox;
        engine.frame();
    }

    // A trigger box at the origin with the pickup component T.
    template <class T>
    T& place(const std::string& name) {
        // The batch covers the collider, its trigger flag and the pickup component, and closes
        // when the function returns. The returned reference is good only until the pickup is
        // removed, so tests that look at it later keep a Ref to the object.
        auto batch = engine.batch();
        auto& object = engine.create(name);
        object.addComponent<eng::BoxCollider>(glm::vec3(2.0f)).setTrigger(true);
        return object.addComponent<T>();
    }

    // Walks onto the origin, off again and back on before anything is removed.
    void walkOverTwice() {
        for (const glm::vec3 at : {glm::vec3(0.0f), farAway, glm::vec3(0.0f)}) {
            moveTo(at);
            runReal(0.05);  // a physics step or two, each followed by its contacts
        }
    }

    int played(const std::string& clip) { return engine.service<eng::Audio>().playedCount(clip); }
    int logged(const std::string& text) {
        int n = 0;
        // Counts whole lines that equal the text; a line which merely contains it adds nothing.
        for (const auto& line : engine.log().lines()) n += line == text;
        return n;
    }

    // Both tagged bodies move together. If one stayed behind, the pickup would get a single
    // contact and paying twice would go unnoticed.
    void moveTo(glm::vec3 at) {
        s.playerObject->transform().setPosition(at);
        secondBody->transform().setPosition(at);
    }

    // Well outside the pickup's box, which is 2 units wide around the origin.
    const glm::vec3 farAway{40.0f, 0.0f, 40.0f};
    eng::Ref<eng::GameObject> secondBody;
};

// The pickups are built one after another inside the loop, so only one lies at the origin at a
// time. For a health kit, the count in the controller, the stored value and the label have to
// agree.
TEST_F(Pickups, EachPickupPaysOnce) {
    auto& coins = s.ui->gameObject().addComponent<CoinCollector>();
    const int kitsBefore = s.ui->healthKits;
    struct Case {
        const char* name;
        // The lambdas spell out the reference return type, because a deduced one would be a copy
        // of the component and not the one in the scene.
        std::function<eng::Component&()> place;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"cash", [&]() -> eng::Component& { return place<CashCollector>("Cash"); },
         [&] {
             EXPECT_EQ(s.ui->pickUpCash, 100);
             EXPECT_EQ(played("cash"), 1);
             EXPECT_EQ(logged("Cash Collected"), 1);
         }},
        {"health kit", [&]() -> eng::Component& { return place<HealthCollector>("Kit"); },
         [&] {
             EXPECT_EQ(s.ui->healthKits, kitsBefore + 1);
             EXPECT_EQ(prefs().getInt(keys::HealthKits), kitsBefore + 1);
             EXPECT_EQ(s.ui->kits->text(), std::to_string(kitsBefore + 1));
             EXPECT_EQ(played("kit"), 1);
         }},
        {"coin", [&]() -> eng::Component& { return place<PickupCollector>("Coin"); },
         [&] {
             EXPECT_EQ(coins.getCollectedCoins(), 100);
             EXPECT_EQ(prefs().getInt(keys::Coin), 100);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Component& pickup = c.place();
        // A handle to the object, since the pickup reference itself must not be used once the
        // frame has removed it.
        eng::Ref<eng::GameObject> object(pickup.gameObject());
        moveTo(glm::vec3(0.0f));
        engine.frame(0.1);  // several physics steps before the end-of-frame removal
        EXPECT_FALSE(object) << "taken and removed";
        c.check();
        // Stepping away before the next round makes the contact with the next pickup a new one.
        moveTo(farAway);
        runReal(0.05);
    }
}

// The walker has a body and a collider like the player and differs in its tag. The cash must
// ignore it and still be there for the player afterwards, and two passes by the player pay 100 and
// not 200.
TEST_F(Pickups, OnlyThePlayerTakesAPickup) {
    auto& cash = place<CashCollector>("Cash");
    auto& walker = engine.create("Walker");
    walker.setTag("Enemy");
    walker.addComponent<eng::Rigidbody>().setKinematic(true);
    walker.addComponent<eng::SphereCollider>(0.5f);
    engine.frame();
    EXPECT_FALSE(cash.taken());
    EXPECT_EQ(s.ui->pickUpCash, 0);
    walkOverTwice();
    EXPECT_EQ(s.ui->pickUpCash, 100);
}

// The player's kit inventory: every gun slot 19..29, the pistol and the AK-47 owned.
class GunPickups : public Pickups {
protected:
    // The list has 30 slots but only 19 to 29 are filled, so gun() may be called for those alone.
    // The guns start without ammunition, which lets a test read the rounds handed over directly
    // from ammo.
    void SetUp() override {
        Pickups::SetUp();
        auto batch = engine.batch();
        weapons = &s.playerObject->addComponent<kit::PlayerWeapons>();
        weapons->weaponOrder.resize(30);
        for (int i = 19; i <= 29; ++i) {
            auto& gun = engine.create("Gun" + std::to_string(i), *s.playerObject);
            auto& w = gun.addComponent<kit::WeaponBehavior>();
            w.haveWeapon = i >= 28;
            w.ammo = 0;
            w.bulletsLeft = 0;
            weapons->weaponOrder[static_cast<std::size_t>(i)] = eng::Ref<eng::GameObject>(gun);
        }
        weapons->firstWeapon = 28;
        s.ui->playerWeapons = *weapons;
    }
    // ASSERT_TRUE needs a function returning void. A failure here leaves only this helper, and the
    // test that called it carries on.
    void holdNow(int i) {
        engine.frame();
        ASSERT_TRUE(weapons->selectWeapon(i));
    }
    kit::WeaponBehavior& gun(int i) const { return *weapons->weapon(i); }

    kit::PlayerWeapons* weapons = nullptr;
};

// A box for a gun the player lacks hands over the gun with 30 rounds and switches to it; a box for
// the gun in hand only adds rounds. The walk takes about 0.15 seconds and the box stays for half a
// second, so the second pass meets a box that is still there and must get nothing.
TEST_F(GunPickups, AGunBoxHandsOverItsGunOrThirtyRounds) {
    holdNow(29);
    auto& smg = place<AK47_PickUp>("SMGBox");
    smg.SMG = true;
    eng::Ref<eng::GameObject> box(smg.gameObject());
    walkOverTwice();
    EXPECT_EQ(weapons->currentWeapon, 27);
    EXPECT_TRUE(gun(27).haveWeapon);
    EXPECT_EQ(gun(27).ammo, 30) << "empty guns come with 30 rounds, once";
    EXPECT_EQ(weapons->nextGun, 29) << "no CQ16: the pistol is next";
    EXPECT_TRUE(box) << "the box stays half a second";
    runReal(0.6);
    EXPECT_FALSE(box);

    // Holding the AK-47: its ammunition grows, nothing else changes hands.
    holdNow(28);
    gun(28).ammo = 5;
    place<AK47_PickUp>("AK47Box").AK47 = true;
    walkOverTwice();
    // 5 rounds plus 30 make 35; a second payment would show as 65.
    EXPECT_EQ(gun(28).ammo, 35);
    // The count runs from the start of the test, so the clip played for one of the two boxes, not
    // for both.
    EXPECT_EQ(played("ammo"), 1);
    EXPECT_EQ(weapons->currentWeapon, 28);
}

TEST_F(GunPickups, CrateContents) {
    engine.frame();
    // Only the names of the stored keys are compared. The health kit count may change its value,
    // but a gifted gun must not add a key.
    const auto storedKeys = [&] {
        std::vector<std::string> names;
        for (const auto& entry : prefs().entries()) names.push_back(entry.first);
        return names;
    };
    const auto keysBefore = storedKeys();
    struct Case {
        int content;
        bool holdQK;
        std::function<void()> check;
    };
    const int kitsBefore = s.ui->healthKits;
    // The cases share one scene and build on one another. The kit from content 4 is still counted
    // in the last case, where content 0 must add neither a kit nor a gun.
    const Case cases[] = {
        {1, true, [&] {
             EXPECT_EQ(gun(23).ammo, 30);
             EXPECT_EQ(played("ammo"), 1);
             EXPECT_TRUE(s.ui->QK_Gifted);
             EXPECT_EQ(weapons->currentWeapon, 23);
         }},
        {3, false, [&] {
             EXPECT_TRUE(s.ui->Blaster_Gifted);
             EXPECT_EQ(weapons->currentWeapon, 22);
         }},
        {4, false, [&] { EXPECT_EQ(s.ui->healthKits, kitsBefore + 1); }},
        {0, false, [&] {
             EXPECT_EQ(s.ui->healthKits, kitsBefore + 1);
             EXPECT_FALSE(s.ui->Sniper_Gifted);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        if (c.holdQK) {
            // Gun 23 starts out not owned, so it is marked as owned before it is selected. The
            // crate then finds it in the player's hands and adds ammunition.
            gun(23).haveWeapon = true;
            holdNow(23);
        }
        UI::airDropIndex = c.content;
        // Declared outside the inner block so that it outlives the batch. It refers to the parent
        // object, so the check after the walk covers the whole air drop and not just the crate.
        eng::Ref<eng::GameObject> dropped;
        {
            auto batch = engine.batch();
            auto& airDrop = engine.create("AirDropObject");
            s.ui->AirDropObject = airDrop;
            auto& crate = engine.create("Crate", airDrop);
            crate.addComponent<eng::BoxCollider>(glm::vec3(2.0f)).setTrigger(true);
            crate.addComponent<EnableAirDropGift>();
            dropped = eng::Ref<eng::GameObject>(airDrop);
        }
        walkOverTwice();
        EXPECT_FALSE(dropped);
        c.check();
    }
    EXPECT_EQ(storedKeys(), keysBefore) << "a gifted gun is the player's for this level only";
}

// Sends the death message 200 times to the same soldier, each a separate draw. About 100 drops are
// expected and more than 80 but fewer than 120 are accepted. A soldier with shouldDrop off or with
// actionCam on drops nothing.
TEST_F(Pickups, LootDropsFromHalfTheEligibleDeathsAndLiesTenSeconds) {
    struct Case {
        bool shouldDrop;
        bool actionCam;
        bool drops;
    };
    for (const Case c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.shouldDrop << c.actionCam);
        auto& soldier = engine.create("Soldier");
        soldier.transform().setPosition({3.0f, 0.0f, 4.0f});
        auto& health = soldier.addComponent<kit::SoldierHealth>();
        health.actionCam = c.actionCam;
        auto& drop = soldier.addComponent<DropPickup>();
        drop.shouldDropPickUp = c.shouldDrop;
        drop.enemyHealthScript = health;
        int built = 0;
        drop.objectsToDrop = {eng::Template{"Loot", [&](eng::Engine& en) -> eng::GameObject& {
            ++built;
            auto& loot = en.create("Loot");
            loot.transform().setRotation(eng::math::angleAxis(90.0f, glm::vec3(0, 1, 0)));
            return loot;
        }}};
        engine.frame();
        constexpr int kDeaths = 200;
        for (int i = 0; i < kDeaths; ++i) soldier.sendMessage("OnAIDeath");
        if (!c.drops) {
            EXPECT_EQ(built, 0);
        } else {
            EXPECT_GT(built, kDeaths * 2 / 5);
            EXPECT_LT(built, kDeaths * 3 / 5);
            eng::GameObject* loot = engine.find("Loot");
            ASSERT_NE(loot, nullptr);
            // The loot appears beside and above the soldier: (3, 0, 4) plus (0.5, 2, 0).
            EXPECT_EQ(loot->transform().position(), glm::vec3(3.5f, 2.0f, 4.0f));
            EXPECT_NEAR(eng::math::eulerDegrees(loot->transform().rotation()).y, 90.0f, 0.01f) << "its own rotation";
            eng::Ref<eng::GameObject> first(*loot);
            // 9.9 seconds is just short of the ten second life, and the next 0.2 carry it to 10.1.
            runReal(9.9);
            EXPECT_TRUE(first);
            runReal(0.2);
            EXPECT_FALSE(first);
        }
        // The soldier is removed within the same round, because its loot template holds a
        // reference to the local counter.
        engine.destroy(soldier);
        engine.frame();
    }
}

// 300 tries on device level 3 should show the offer about 200 times; more than 180 and fewer than
// 225 are accepted. Levels 1 and 2 must not show it at all, so the log lines counted at the end
// come from level 3 alone.
TEST_F(Pickups, AirDropOfferNeedsAStrongDeviceAndComesTwoTimesInThree) {
    auto& airDrop = engine.create("AirDropObject");
    airDrop.setActive(false);
    s.ui->AirDropObject = airDrop;
    for (const int level : {1, 2, 3}) {
        deviceInfo::deviceLevel = level;
        int shown = 0;
        constexpr int kTries = 300;
        for (int i = 0; i < kTries; ++i) {
            // Hidden again before each try, otherwise one success would be counted in the tries
            // after it.
            airDrop.setActive(false);
            s.ui->airDropEnable();
            shown += airDrop.activeSelf();
        }
        if (level < 3) {
            EXPECT_EQ(shown, 0) << level;
        } else {
            EXPECT_GT(shown, kTries * 3 / 5);
            EXPECT_LT(shown, kTries * 3 / 4);
            EXPECT_EQ(logged("Air drop enabled..."), shown);
        }
    }
    s.ui->AirDropObject = {};
    s.ui->airDropEnable();  // no air drop in the scene: nothing to offer
}

// Mode and gift progress choose a range of positions, and one is drawn from it, for example 8 to
// 12 for mode 0 with progress 1. Mode 3, and mode 0 with progress 4, leave position and content
// alone.
TEST_F(Pickups, AirDropPlacementByModeAndGiftProgress) {
    struct Case {
        int mode;
        int playedLevels;
        int first;  // -1: stays where the scene put it, content kept
        int last;
    };
    const Case cases[] = {{0, 1, 8, 12}, {5, 3, 8, 12}, {1, 2, 14, 20}, {6, 1, 14, 20},
                          {2, 1, 1, 5},  {4, 1, 1, 5},  {7, 1, 21, 24}, {3, 1, -1, -1},
                          {0, 4, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", gift progress " << c.playedLevels);
        LevelAndModeHandler::currentMode = c.mode;
        UI::playedLevelsForGift = c.playedLevels;
        // 7 lies outside the contents 1 to 4 that a placement may draw, so an untouched value can
        // be told from a new one.
        UI::airDropIndex = 7;
        // The log is emptied in each round because two rounds may draw the same index, which would
        // break the count of exactly one line.
        engine.log().clear();
        eng::GameObject& airDrop = engine.create("AirDrop");
        airDrop.setActive(false);  // it starts when the offer shows it
        airDrop.transform().setPosition({1.0f, 2.0f, 3.0f});
        auto& body = engine.create("Crate", airDrop).addComponent<eng::Rigidbody>();
        auto& drop = airDrop.addComponent<setRigidbodyDrag>();
        drop._rigidbody = body;
        for (int i = 0; i < 25; ++i) {
            // The x coordinate of a position equals its index, so the chosen index can be read
            // back from where the air drop ends up. Indexes run to 24, the upper end of the range
            // for mode 7.
            drop.airDropPosition.emplace_back(static_cast<float>(i), 50.0f, 0.0f);
            drop.airDropRotation.emplace_back(1.0f, 0.0f, 0.0f, 0.0f);
        }
        airDrop.setActive(true);
        engine.frame();
        // The drag is set in the rounds without a placement as well.
        EXPECT_EQ(body.drag(), 100.0f);
        if (c.first < 0) {
            EXPECT_EQ(airDrop.transform().position(), glm::vec3(1.0f, 2.0f, 3.0f));
            EXPECT_EQ(UI::airDropIndex, 7);
            EXPECT_TRUE(engine.log().lines().empty());
        } else {
            const int index = static_cast<int>(airDrop.transform().position().x);
            EXPECT_GE(index, c.first);
            EXPECT_LE(index, c.last);
            EXPECT_EQ(logged("randomPosIndex  " + std::to_string(index)), 1);
            EXPECT_GE(UI::airDropIndex, 1);
            EXPECT_LE(UI::airDropIndex, 4);
        }
        engine.destroy(airDrop);
        engine.frame();
    }
}

}  // namespace
