/*
 * Builds the air-combat menu as one canvas of sibling screens, of which the daily bonus alone
 * starts shown. buildMainMenu creates the four hidden screens first and then passes them to the
 * helpers, because the screens refer to one another and a switching button needs both its targets
 * to exist. The helpers create objects, attach the game's components and fill in their fields; the
 * play rules stay in those components. A ZorvButton here announces its name, switches two panels
 * or loads a level, so object names are part of the behaviour.
 */
#include "scenes/aircombat/main_menu.h"

#include <cstdio>
#include <string>

#include "aircombat/SoundController.h"
#include "aircombat/ZorvButton.h"
#include "aircombat/ZorvTweener.h"
#include "aircombat/menu/PlayerSelection.h"
#include "aircombat/menu/StoreUpgradeHandler.h"
#include "aircombat/menu/TotalCurrency.h"
#include "aircombat/menu/dailyBonus.h"
#include "menu/LevelUnlocker.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "scenes/tables/air_shop.h"
#include "scenes/ui_builder.h"

namespace scenes::aircombat {

namespace {

// Mission names are padded to two digits, Level01 to Level15. With the closing zero they fill the
// 8-byte buffers in buildMissions exactly, so a count of 100 or more would need larger ones.
constexpr int kMissionCount = 15;

// A button that only announces its press; the screens listen by name. It shows its caption.
ZorvButton& announcer(eng::Engine& e, eng::GameObject& parent, const std::string& name,
                      const std::string& caption) {
    auto& o = e.create(name, parent);
    // An empty caption leaves out the Label child, so the caller can add its own and keep the
    // reference, as the shop's Select button does.
    if (!caption.empty()) label(e, o, "Label", caption);
    return o.addComponent<ZorvButton>();
}

// A button that shows one panel and hides another.
ZorvButton& switcher(eng::Engine& e, eng::GameObject& parent, const std::string& name,
                     const std::string& caption, eng::GameObject& show, eng::GameObject& hide) {
    auto& b = announcer(e, parent, name, caption);
    b.SelectedButtonType = ButtonType::TargetActiveDeactiveParent;
    b.ObjectToActivate = show;
    b.ObjectToDeActivate = hide;
    return b;
}

void buildSound(eng::Engine& e, eng::GameObject& canvas) {
    auto& object = e.create("Sound", canvas);
    auto& sound = object.addComponent<SoundController>();
    sound.audioSources = {e.create("OneShot1", object).addComponent<eng::AudioSource>(),
                          e.create("OneShot2", object).addComponent<eng::AudioSource>()};
    // The music starts here, while the menu is being built; the controller is then given the same
    // source as its loop sound.
    auto& music = e.create("BG_MUSIC", object).addComponent<eng::AudioSource>("air_menu_music");
    music.setLoop(true);
    music.play();
    sound.loopSounds = {music};
    sound.SingleShotSounds = {{"Click", "air_click", 0.5f}, {"Slide", "air_slide", 0.5f}};
}

void buildBonus(eng::Engine& e, eng::GameObject& canvas, eng::GameObject& mainMenu) {
    auto& screen = panel(e, canvas, "DailyBonus", true);
    auto& bonus = screen.addComponent<dailyBonus>();
    bonus.mainMenu = mainMenu;
    bonus.dailerewardmenu = screen;
    // Day 3, for example, is the object "Day3", passes "day3" to OnbuttonClick and shows 30. Locks
    // are pushed in day order, so dayLocks[0] belongs to day 1.
    for (int day = 1; day <= 4; ++day) {
        auto& b = button(e, screen, "Day" + std::to_string(day), bonus, "OnbuttonClick",
                         std::string("day" + std::to_string(day)));
        label(e, b.gameObject(), "Coins", std::to_string(day * 10));
        bonus.dayLocks.push_back(e.create("Lock", b.gameObject()));
    }
}

void buildSelection(eng::Engine& e, eng::GameObject& screen, eng::GameObject& mainMenu,
                    eng::GameObject& missions) {
    auto& shop = screen.addComponent<PlayerSelection>();
    auto& turntable = e.create("Turntable", screen);
    shop.RotationTransform = turntable;
    // AllPlayers follows the order of the table, one hidden model to an entry, so reordering the
    // table reorders the shop.
    for (const tables::Aircraft& a : tables::kAircraft) {
        auto& model = panel(e, turntable, std::string(a.name), false);
        players entry{model, a.price, {}};
        for (std::string_view line : a.info) entry.info.emplace_back(line);
        shop.AllPlayers.push_back(std::move(entry));
    }

    auto& menu = panel(e, screen, "Menu", true);
    shop.selectionMenu = menu;
    // Select is announced without a caption so that its label can be made here and kept in
    // selectButtonText. The child must still be called "Label", since menu_ui.h reads it by that
    // path.
    shop.selectButtonText = label(e, announcer(e, menu, "Select", "").gameObject(), "Label", "Select");
    announcer(e, menu, "Next", ">");
    announcer(e, menu, "Previous", "<");
    shop.priceText = label(e, menu, "Price", "Free");
    auto& info = e.create("Info", menu);
    for (int i = 0; i < 3; ++i)
        shop.infoTexts.push_back(label(e, info, "Line" + std::to_string(i + 1)));
    // The information punches in at each change of aircraft.
    auto& punch = info.addComponent<ZorvTweener>();
    punch.selectedType = TweenerType::Scale;
    punch.ScriptName = "OnPlayerInfoUpdate";
    punch.PlayTweenOnStart = false;
    punch.ScaleAmount = 0.8f;
    punch.timetoFinishTween = 0.3f;
    punch.ease = Ease::EaseOutBack;

    // Back and the two pop-ups hang from the screen and not from Menu, so switching Menu off
    // leaves them usable.
    shop.backButton = switcher(e, screen, "ShopBack", "Back", mainMenu, screen).gameObject();
    auto& offer = panel(e, screen, "PurchasePopUp", false);
    shop.purchasePopUp = offer;
    shop.popUpPriceText = label(e, offer, "Question");
    announcer(e, offer, "Yes", "Yes");
    announcer(e, offer, "No", "No");
    auto& poor = panel(e, screen, "InsufficientFunds", false);
    shop.InsufficientFundsPopUp = poor;
    label(e, poor, "Message", "Not enough coins");
    announcer(e, poor, "Ok", "OK");
    shop.NextMenuObject = missions;
}

void buildMissions(eng::Engine& e, eng::GameObject& missions, eng::GameObject& selection) {
    for (int n = 1; n <= kMissionCount; ++n) {
        char name[8];
        std::snprintf(name, sizeof name, "Level%02d", n);
        auto& b = announcer(e, missions, name, "Mission " + std::to_string(n));
        b.SelectedButtonType = ButtonType::LoadLevel;
        // The button's object name doubles as the scene to load: button 7 is "Level07", captioned
        // "Mission 7".
        b.levelToLoad = name;
        if (n == 1) continue;  // the first mission is always open
        // The score card marks a won mission under its scene's name, which opens the next.
        char previous[8];
        std::snprintf(previous, sizeof previous, "Level%02d", n - 1);
        // Mission 5 watches "Level04" and carries its own lock image. Mission 1 has left the loop
        // body by now, so it gets neither an unlocker nor a lock.
        auto& unlocker = b.gameObject().addComponent<LevelUnlocker>();
        unlocker.levelName = previous;
        unlocker.buttonLock = e.create("Lock", b.gameObject()).addComponent<eng::ui::Image>("air_lock");
    }
    switcher(e, missions, "MissionsBack", "Back", selection, missions);
}

void buildUpgrades(eng::Engine& e, eng::GameObject& upgrades, eng::GameObject& mainMenu) {
    auto& rows = panel(e, upgrades, "Rows", true);
    // Back and the NoCoins pop-up are made before the rows because every row below is given
    // references to both.
    auto& back = switcher(e, upgrades, "UpgradesBack", "Back", mainMenu, upgrades).gameObject();
    auto& noCoins = panel(e, upgrades, "NoCoins", false);
    label(e, noCoins, "Message", "Not enough coins");
    auto& close = e.create("Close", noCoins).addComponent<eng::ui::Button>();
    caption(close, "Close");
    // The click comes long after this function has returned, so the handler keeps Refs, not the
    // local references, and tests them before use. It brings back the rows and Back and hides the
    // pop-up, the same three objects that each row is handed.
    close.onClick.connect(noCoins, [noCoins = eng::Ref<eng::GameObject>(noCoins),
                                    rows = eng::Ref<eng::GameObject>(rows),
                                    back = eng::Ref<eng::GameObject>(back)] {
        if (rows) rows->setActive(true);
        if (back) back->setActive(true);
        if (noCoins) noCoins->setActive(false);
    });
    for (const tables::UpgradeRow& r : tables::kUpgradeRows) {
        // The key names the row's object and buyName its button. menu_ui.h spells these paths out
        // in full, so a change to either has to be matched there.
        auto& object = e.create(std::string(r.key), rows);
        label(e, object, "Title", std::string(r.title));
        auto& row = object.addComponent<StoreUpgradeHandler>();
        row.purchaseCurrency.assign(r.prices.begin(), r.prices.end());
        row.ProgressFillAmount.assign(r.fills.begin(), r.fills.end());
        row.ProgressFill = e.create("Fill", object).addComponent<eng::ui::Image>("air_upgrade_bar");
        row.CurrentUpgradeCurrency = label(e, object, "Price");
        row.onCompleteStringText = label(e, object, "Status");
        row.stringToWriteOnComplete = "MAX";
        // Presses are announced by object name, so this must equal the name given to the buy
        // button on the next line.
        row.BuyButtonName = std::string(r.buyName);
        row.OnCompleteDisableObject = announcer(e, object, std::string(r.buyName), "Buy").gameObject();
        row.NoCurrenPopUp = noCoins;
        row.DeactivateMenu = rows;
        row.backbuttonhandler = back;
    }
}

}  // namespace

void buildMainMenu(eng::Engine& e) {
    // Held until the function returns, so the batch spans everything created below.
    auto batch = e.batch();
    auto& canvas = e.create("Canvas");
    auto& coins = e.create("Coins", canvas);
    // The right side of an assignment is evaluated first, so the Text is added before
    // TotalCurrency. Coins sits directly on the canvas and therefore stays up whichever screen is
    // showing.
    coins.addComponent<TotalCurrency>().TotalCurrencytext = coins.addComponent<eng::ui::Text>();
    buildSound(e, canvas);

    auto& mainMenu = panel(e, canvas, "MainMenu", false);
    auto& selection = panel(e, canvas, "Selection", false);
    auto& missions = panel(e, canvas, "Missions", false);
    auto& upgrades = panel(e, canvas, "Upgrades", false);
    switcher(e, mainMenu, "Play", "Play", selection, mainMenu);
    switcher(e, mainMenu, "Store", "Upgrades", upgrades, mainMenu);
    buildBonus(e, canvas, mainMenu);
    buildSelection(e, selection, mainMenu, missions);
    buildMissions(e, missions, selection);
    buildUpgrades(e, upgrades, mainMenu);
}

}  // namespace scenes::aircombat
