/*
 * Drives an aircraft shop and its wallet through button names, as the real buttons do, and checks
 * the display and the stored preferences. A press changes the shop's index and offer at once,
 * while texts and models follow some frames later. The tests therefore either let frames pass
 * after a press or send several presses together to check the moment in between. Coins, ownership
 * and the chosen aircraft live in the preferences, and the wallet component shows the balance
 * stored there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aircombat/AirKeys.h"
#include "aircombat/ZorvButton.h"
#include "aircombat/ZorvEvents.h"
#include "aircombat/menu/PlayerSelection.h"
#include "aircombat/menu/TotalCurrency.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/math.h"
#include "platform/engine/ui/text.h"
#include "state/ClassWideState.h"

namespace {

// A shop of three aircraft (free, 500, 800) with its panels, and a wallet.
class AircraftShop : public ::testing::Test {
protected:
    AircraftShop() {
        resetClassWideState();
        engine.log().setSink(eng::Log::silent());
    }
    // The body runs before the engine member is destroyed, so the class-wide state is cleared
    // while the objects it may refer to still exist.
    ~AircraftShop() override { resetClassWideState(); }

    void open(std::int32_t coins) {
        // The balance is stored before the wallet exists, so the wallet finds it when it starts.
        engine.prefs().setInt(airkeys::TotalCurrency, coins);
        // The batch covers the rest of the function, so the shop has its models, texts and panels
        // assigned before it closes.
        auto batch = engine.batch();
        walletText = &engine.create("Coins").addComponent<eng::ui::Text>();
        wallet = &engine.create("Wallet").addComponent<TotalCurrency>();
        wallet->TotalCurrencytext = *walletText;
        next = &engine.create("Missions");
        next->setActive(false);
        screen = &engine.create("Selection");
        shop = &screen->addComponent<PlayerSelection>();
        turntable = &engine.create("Turntable", *screen);
        shop->RotationTransform = *turntable;
        const std::vector<int> prices = {0, 500, 800};
        for (std::size_t i = 0; i < prices.size(); ++i) {
            auto& model = engine.create("Aircraft" + std::to_string(i), *turntable);
            // An aircraft has two information lines but the shop has three texts, which leaves one
            // text to be blanked.
            shop->AllPlayers.push_back({model, prices[i], {"Speed " + std::to_string(i), "Armour"}});
        }
        menu = &engine.create("Menu", *screen);
        shop->selectionMenu = *menu;
        shop->priceText = engine.create("Price", *menu).addComponent<eng::ui::Text>();
        shop->selectButtonText = engine.create("SelectLabel", *menu).addComponent<eng::ui::Text>();
        for (int i = 0; i < 3; ++i)
            shop->infoTexts.push_back(
                engine.create("Info" + std::to_string(i), *menu).addComponent<eng::ui::Text>());
        shop->backButton = engine.create("SelectionBack", *screen);
        purchase = &engine.create("PurchasePopUp", *screen);
        shop->purchasePopUp = *purchase;
        shop->popUpPriceText = engine.create("PopUpPrice", *purchase).addComponent<eng::ui::Text>();
        poor = &engine.create("InsufficientFunds", *screen);
        shop->InsufficientFundsPopUp = *poor;
        shop->NextMenuObject = *next;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame();
    }
    // A press announced as a button does, then time for the display to catch up.
    void press(const std::string& name) {
        ZorvButton::buttonDown.emit(name);
        frames(8);
    }
    std::string text(const eng::Ref<eng::ui::Text>& t) const { return t->text(); }
    // A missing key reads as -1, which keeps "never stored" apart from a stored zero.
    int stored(std::string_view key) { return engine.prefs().getInt(key, -1); }
    // Gives the index of the one active model, or -1 if none is shown, and fails the test if two
    // are active together.
    int shownModel() const {
        int shown = -1;
        for (std::size_t i = 0; i < shop->AllPlayers.size(); ++i)
            if (shop->AllPlayers[i].playerObject->activeSelf()) {
                EXPECT_EQ(shown, -1) << "two models shown";
                shown = static_cast<int>(i);
            }
        return shown;
    }

    eng::Engine engine;
    eng::ui::Text* walletText = nullptr;
    TotalCurrency* wallet = nullptr;
    PlayerSelection* shop = nullptr;
    eng::GameObject* screen = nullptr;
    eng::GameObject* turntable = nullptr;
    eng::GameObject* menu = nullptr;
    eng::GameObject* purchase = nullptr;
    eng::GameObject* poor = nullptr;
    eng::GameObject* next = nullptr;
};

TEST_F(AircraftShop, BrowsingWrapsBothWaysAndStoresEveryAircraftShown) {
    open(0);
    frames(8);
    // Opening the shop marks the free first aircraft as owned, so it can be selected without a
    // purchase.
    EXPECT_EQ(stored(airkeys::purchaseStatus(0)), 1);
    EXPECT_EQ(text(shop->priceText), "Free");
    EXPECT_EQ(text(shop->selectButtonText), "Select");
    EXPECT_EQ(shownModel(), 0);

    press("Previous");  // from the first to the last
    EXPECT_EQ(shop->playerIndex, 2);
    EXPECT_EQ(shownModel(), 2);
    EXPECT_EQ(text(shop->priceText), "800");
    EXPECT_EQ(text(shop->selectButtonText), "Buy");
    EXPECT_EQ(text(shop->popUpPriceText), "Do you want to purchase this For 800?");
    EXPECT_EQ(text(shop->infoTexts[0]), "Speed 2");
    EXPECT_EQ(text(shop->infoTexts[2]), "");  // fewer lines than texts
    // Shown, not bought, yet the stored choice: the mission must check ownership.
    EXPECT_EQ(stored(airkeys::PlayerIndex), 2);

    press("Next");  // from the last to the first
    EXPECT_EQ(shop->playerIndex, 0);
    EXPECT_EQ(stored(airkeys::PlayerIndex), 0);
    press("Next");
    EXPECT_EQ(stored(airkeys::PlayerIndex), 1);
    EXPECT_EQ(text(shop->priceText), "500");
}

TEST_F(AircraftShop, BuyingNeedsThePriceAndAnExactBalanceSuffices) {
    // One coin short, then exactly the price.
    open(499);
    frames(8);
    press("Next");
    // With 499 coins against a price of 500 the shop opens the insufficient funds panel in place
    // of the menu, and "Ok" brings the menu back.
    press("Select");
    EXPECT_TRUE(poor->activeSelf());
    EXPECT_FALSE(purchase->activeSelf());
    EXPECT_FALSE(menu->activeSelf());
    press("Yes");  // no offer is on screen: nothing is charged
    press("Ok");
    EXPECT_FALSE(poor->activeSelf());
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_EQ(stored(airkeys::TotalCurrency), 499);
    EXPECT_NE(stored(airkeys::purchaseStatus(1)), 1);

    // The wallet updates both the stored balance and its text, so the next "Select" finds exactly
    // 500 and makes the offer.
    wallet->AddCurrency(1);
    EXPECT_EQ(walletText->text(), "500");
    press("Select");
    EXPECT_TRUE(purchase->activeSelf());
    EXPECT_FALSE(menu->activeSelf());
    // Declining closes the offer without charging, and the same aircraft can be offered again
    // straight away.
    press("No");
    EXPECT_FALSE(purchase->activeSelf());
    EXPECT_EQ(stored(airkeys::TotalCurrency), 500);

    press("Select");
    press("Yes");
    EXPECT_EQ(stored(airkeys::TotalCurrency), 0);
    EXPECT_EQ(walletText->text(), "0");
    EXPECT_EQ(stored(airkeys::purchaseStatus(1)), 1);
    EXPECT_EQ(text(shop->priceText), "Purchased");
    EXPECT_EQ(text(shop->selectButtonText), "Select");
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_FALSE(purchase->activeSelf());
}

TEST_F(AircraftShop, AConfirmationChargesOnceAndOnlyForTheOfferOnScreen) {
    open(2000);
    frames(8);
    // Button names are shared across screens, so "Yes" may be meant for another dialog. It counts
    // as a purchase only while an offer is open.
    press("Yes");  // a stray "Yes" (a quit dialog) on the free aircraft
    press("Next");
    press("Yes");  // and on an unowned one with no offer shown
    EXPECT_EQ(stored(airkeys::TotalCurrency), 2000);
    EXPECT_NE(stored(airkeys::purchaseStatus(1)), 1);

    press("Select");
    ZorvButton::buttonDown.emit("Yes");
    // No frame runs between the two, so the first must close the offer inside its own handler. If
    // that waited for the display, the balance would fall to 1000 and not 1500.
    ZorvButton::buttonDown.emit("Yes");  // a double tap
    frames(8);
    EXPECT_EQ(stored(airkeys::TotalCurrency), 1500);
    press("Yes");  // bought already
    EXPECT_EQ(stored(airkeys::TotalCurrency), 1500);
}

TEST_F(AircraftShop, APressBeforeTheDisplayCatchesUpActsOnTheNewAircraft) {
    open(1000);
    frames(8);
    // "Previous" on the first, then "Select" in the same moment: the last aircraft, unowned,
    // is offered, not the free one taken.
    ZorvButton::buttonDown.emit("Previous");
    // The first press moves the index from 0 to 2 at once, and the second must use that index
    // although the free aircraft is still displayed. The 1000 coins cover the price of 800, so an
    // offer opens.
    ZorvButton::buttonDown.emit("Select");
    frames(8);
    EXPECT_EQ(shop->playerIndex, 2);
    EXPECT_TRUE(purchase->activeSelf());
    EXPECT_FALSE(next->activeSelf());
}

TEST_F(AircraftShop, SelectingAnOwnedAircraftMovesOnAndReopeningStartsAtTheFirst) {
    engine.prefs().setInt(airkeys::purchaseStatus(2), 1);
    open(0);
    frames(8);
    press("Previous");
    EXPECT_EQ(text(shop->priceText), "Purchased");
    press("Select");
    EXPECT_TRUE(next->activeSelf());
    // Selecting an owned aircraft hides the shop and shows the next menu, with the choice already
    // stored under its index.
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_EQ(stored(airkeys::PlayerIndex), 2);
    press("Next");  // the hidden shop no longer listens
    EXPECT_EQ(shop->playerIndex, 2);

    screen->setActive(true);
    frames(8);
    // Reopening returns to index 0 whatever was chosen before, and brings the panels back to plain
    // browsing.
    EXPECT_EQ(shop->playerIndex, 0);
    EXPECT_EQ(text(shop->priceText), "Free");
    EXPECT_FALSE(purchase->activeSelf());
    EXPECT_TRUE(menu->activeSelf());
}

TEST_F(AircraftShop, EveryPressClicksAndVibrates) {
    open(0);
    frames(8);
    std::vector<std::string> sounds;
    ZorvEvents::playSingleshotsounds.connect([&](const std::string& n) { sounds.push_back(n); });
    const int before = engine.service<eng::Device>().vibrations();
    press("Next");
    // The shop does not know this name and its index stays at 1, yet the press still gives a click
    // and a vibration of 5 ms.
    press("Somewhere else");
    EXPECT_EQ(sounds, (std::vector<std::string>{"Click", "Click"}));
    EXPECT_EQ(engine.service<eng::Device>().vibrations() - before, 2);
    EXPECT_EQ(engine.service<eng::Device>().lastVibrationMs(), 5);
    EXPECT_EQ(shop->playerIndex, 1);
}

TEST_F(AircraftShop, TheTurntableTurnsByItselfUntilHeldThenFollowsTheDrag) {
    engine.service<eng::Device>().setScreenSize(800, 600);
    open(0);
    shop->RotationSpeed = {0.0f, 60.0f, 0.0f};
    frames(1);
    auto yaw = [&] { return eng::math::eulerDegrees(turntable->transform().localRotation()).y; };
    const float a = yaw();
    frames(60);
    // 60 degrees a second, backwards at 0.6: -36 degrees, read in 0..360.
    EXPECT_NEAR(yaw() - a + (yaw() < a ? 0.0f : -360.0f), -36.0f, 0.5f);

    engine.input().setPointer({400.0f, 300.0f}, true);
    frames(1);
    // The first held frame only sets the point to drag from, so the angle is read after it.
    const float held = yaw();
    frames(5);
    EXPECT_NEAR(yaw(), held, 1e-3f);  // held still: no turn
    engine.input().setPointer({390.0f, 300.0f}, true);
    frames(1);
    // Dragged left by 10 pixels: 60 * dt * 10 degrees the other way.
    EXPECT_NEAR(yaw() - held, 60.0f / 60.0f * 10.0f, 0.05f);
    engine.input().setPointer({50.0f, 300.0f}, true);  // inside the left eighth: ignored
    const float edge = yaw();
    // The screen is 800 wide, so its left eighth ends at 100 and 50 lies inside it. If this move
    // counted, its 340 pixels would turn the table far round.
    frames(1);
    EXPECT_NEAR(yaw(), edge, 1e-3f);
    engine.input().setPointer({50.0f, 300.0f}, false);
    // Once the pointer is released the table starts turning by itself again.
    frames(2);
    EXPECT_TRUE(shop->canRotate);
    EXPECT_NE(yaw(), edge);
}

TEST_F(AircraftShop, TheWalletStartsTimeAndCreditsSaturate) {
    // A paused mission can leave time stopped, so the wallet is expected to set the scale back to
    // 1 when it starts.
    engine.time().setTimeScale(0.0f);
    open(5);
    frames(1);
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_EQ(TotalCurrency::Static.get(), wallet);
    EXPECT_EQ(walletText->text(), "5");
    TotalCurrency::credit(engine, 40);  // a result screen's coins, without a wallet of its own
    EXPECT_EQ(walletText->text(), "45");
    EXPECT_EQ(wallet->totalCurrency, 45);
    // 45 plus the largest 32-bit value does not fit, so the balance stops at 2147483647 and does
    // not wrap to a negative number.
    TotalCurrency::credit(engine, 2147483647);
    EXPECT_EQ(TotalCurrency::balance(engine), 2147483647);
    // Taking away the lowest 32-bit value means adding 2147483648, which cannot be had by negating
    // it in 32 bits; the balance has to stay at the top.
    wallet->SubtractCurrency(-2147483647 - 1);
    EXPECT_EQ(TotalCurrency::balance(engine), 2147483647);
    engine.prefs().setString(airkeys::TotalCurrency, "lots");  // a stray type reads as none
    EXPECT_EQ(wallet->getCurrencyCount(), 0);
}

}  // namespace
