/*
 * Builds the main menu's object tree in one pass and wires its buttons to a single UIManager.
 * buildMenuScene first makes the managers, the canvas and the controller, then the table of hidden
 * panels and the overlays, and only then runs the panel builders, which fetch their panels from a
 * shared MenuBuild by index. Presses reach the controller as operation names bound as strings, so
 * those names must match what the controller offers. Object names come from the paths in menu_ui,
 * which scripts use to find the same objects, so a parent or name changed here must change there
 * too.
 */
#include "scenes/menu/menu_scene.h"

#include <string>

#include "ads/ShowIntersitial.h"
#include "ads/ShowMediumRectangle.h"
#include "menu/LevelText.h"
#include "menu/QualityManager.h"
#include "menu/SoundMananger.h"
#include "deathmatch/RandomTextChanger.h"
#include "menu/UIManager.h"
#include "menu/deviceInfo.h"
#include "menu/showAD.h"
#include "platform/engine/anim/timeline.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect.h"
#include "platform/engine/ui/scroll.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "scenes/balance_hud.h"
#include "scenes/menu/menu_build.h"
#include "scenes/menu/menu_ui.h"
#include "scenes/ui_builder.h"
#include "state/CashManager.h"
#include "state/GameModes.h"

namespace scenes {

namespace {

namespace mu = menu_ui;

// Used as the clip's length, the time of its last key and the time of its end event, so the bar is
// full just as the end operation is called.
constexpr float kOverlaySeconds = 2.0f;
// Button n sits at n times this: level 3 is at x = 660.
constexpr float kLevelButtonSpacing = 220.0f;
constexpr float kMapButtonSpacing = 400.0f;

// Keeps only the last part of a path, so "Canvas/Menu/Main/Store" gives "Store". The rest of the
// path is not checked: the caller must create the object under the matching parent.
std::string name(std::string_view path) { return std::string(mu::leaf(path)); }

// The enumerator is the index into kMenuPanelNames. The pointer is dereferenced unchecked, so this
// may be called only after buildMenuScene has filled the table.
eng::GameObject& at(MenuBuild& b, UIManager::Panel index) {
    return *b.panels[static_cast<std::size_t>(index)];
}

// An overlay whose slider runs over a couple of seconds of real time and whose end calls the
// operation that finishes it.
showAD& overlay(eng::Engine& e, eng::GameObject& canvas, std::string_view path,
                const std::string& endOperation) {
    // Starts hidden, which is what lets the play-on-enable clip below wait until the overlay is
    // shown.
    auto& object = panel(e, canvas, name(path), false);
    auto& show = object.addComponent<showAD>();
    show.loadingText = label(e, object, "Progress", "0");
    auto& slider = e.create("Bar", object).addComponent<eng::ui::Slider>(0.0f, 1.0f, 0.0f);
    show.loadingSlider = slider;
    show.autoEndOperation = endOperation;
    auto& timeline = object.addComponent<eng::Timeline>(eng::Timeline::Mode::RealTime);
    eng::Clip clip;
    clip.name = "Progress";
    clip.length = kOverlaySeconds;
    clip.tracks.push_back({{{0.0f, 0.0f}, {kOverlaySeconds, 1.0f}},
                           [bar = eng::Ref<eng::ui::Slider>(slider)](float v) {
                               // The clip holds the slider through a Ref and tests it, so a frame
                               // played after the bar is gone does nothing.
                               if (bar) bar->setValue(v);
                           }});
    // Fires at the clip's last moment with the same operation name that autoEndOperation holds:
    // "setFalse" for the ad break, "loadScene" for the loading screen.
    clip.events.push_back({kOverlaySeconds, endOperation, {}});
    timeline.addClip(std::move(clip));
    timeline.setPlayOnEnable("Progress");
    return show;
}

// Fills panel 0. In arguments such as "0,4" the first number is the panel the button is on and the
// second the one it leads to, both indices into kMenuPanelNames: here Main to Settings.
void buildMainPanel(MenuBuild& b) {
    eng::Engine& e = b.engine;
    UIManager& ui = b.ui;
    auto& main = at(b, UIManager::MainMenu);
    auto& mission = button(e, main, name(mu::MissionButton), ui, "FirstAD");
    // Added to the "FirstAD" that button() already bound, so one press runs both.
    mission.bindOperation(ui, "onMissionButton");
    auto& deathmatch = button(e, main, name(mu::DeathmatchButton), ui, "FirstAD");
    deathmatch.bindOperation(ui, "onClickButton", std::string("0,9"));
    // Mission and Deathmatch are made before the list because each needs a second operation. A
    // braced list is evaluated left to right, so the other six are created in the order written,
    // which is also their order in UiButtons.
    ui.UiButtons = {
        mission, deathmatch,
        button(e, main, name(mu::StoreButton), ui, "onStoreBtn"),
        button(e, main, name(mu::ProfileButton), ui, "onProfileBtn"),
        button(e, main, name(mu::SettingsButton), ui, "onClickButton", std::string("0,4")),
        button(e, main, name(mu::DailyRewardButton), ui, "onClickButton", std::string("0,16")),
        button(e, main, name(mu::RateUsButton), ui, "onClickButton", std::string("0,7")),
        button(e, main, name(mu::QuitButton), ui, "onClickQuit"),
    };
}

void buildMapSelection(MenuBuild& b) {
    eng::Engine& e = b.engine;
    UIManager& ui = b.ui;
    auto& maps = at(b, UIManager::MapSelection);
    auto& list = e.create(name(mu::MapList), maps);
    ui.mapList = list;
    // Object names and the value given to selectMap count from 0, captions from 1: the object "2"
    // reads "Map 3" and passes 2.
    for (int map = 0; map < modes::MissionMaps; ++map) {
        auto& object = e.create(std::to_string(map), list);
        object.addComponent<eng::ui::Rect>().setAnchoredPosition({kMapButtonSpacing * static_cast<float>(map), 0.0f});
        panel(e, object, "Lock", false);  // every map is open
        auto& pick = object.addComponent<eng::ui::Button>();
        caption(pick, "Map " + std::to_string(map + 1));
        // The map's own mode goes in last, over anything the press wrote before it.
        pick.bindOperation(ui, "onClickMap");
        pick.bindOperation(ui, "SecondAD");
        pick.bindOperation(ui, "selectMap", map);
        // Moves on from map selection (5) to level selection (1).
        pick.bindOperation(ui, "onClickButton", std::string("5,1"));
    }
    ui.mapSelection = e.create(name(mu::MapHighlight), maps).addComponent<eng::ui::Rect>();
    // Goes back to the armoury (3), not to the main menu.
    auto& back = button(e, maps, name(mu::MapBack), ui, "onClickButton", std::string("5,3"));
    back.bindOperation(ui, "checkForWeaponUnlock", 3);
}

// Builds one row of level buttons that serves every mission map; what differs by map is the sprite
// names, kept in one list per map.
void buildLevelSelection(MenuBuild& b) {
    eng::Engine& e = b.engine;
    UIManager& ui = b.ui;
    auto& levels = at(b, UIManager::LevelSelection);
    auto& scrollObject = e.create(name(mu::LevelScroll), levels);
    ui.scroll = scrollObject.addComponent<eng::ui::ScrollRect>();
    ui.scrollSnapAmount = 0.25f;
    auto& list = e.create(name(mu::LevelList), scrollObject);
    ui.levelList = list;
    for (int level = 0; level < modes::LevelsPerMap; ++level) {
        auto& object = e.create(std::to_string(level), list);
        auto& rect = object.addComponent<eng::ui::Rect>();
        rect.setAnchoredPosition({kLevelButtonSpacing * static_cast<float>(level), 0.0f});
        object.addComponent<eng::ui::Image>();
        auto& frame = e.create("Frame", object);
        // LevelText goes on the label's own object, which sits inside Frame so that its path ends
        // in "Frame/Label".
        label(e, frame, "Label").gameObject().addComponent<LevelText>();
        // Only level 0 starts without its lock showing; the other three marks start hidden on
        // every button.
        panel(e, object, "Lock", level > 0);
        panel(e, object, "Played", false);
        panel(e, object, "Next", false);
        panel(e, object, "Latest", false);
        auto& pick = object.addComponent<eng::ui::Button>();
        // Bound first, so the level, counted from 0, is handed over before the ad and the click
        // operations.
        pick.bindOperation(ui, "LevelSelector", level);
        pick.bindOperation(ui, "ThirdAD");
        pick.bindOperation(ui, "onClickLevel");
        // Both lists grow once per pass, so entry n of each belongs to level n. Skipping a level
        // in one would shift the two apart.
        ui.levelButtons.emplace_back(pick);
        ui.levelButtonsRect.emplace_back(rect);
    }
    // Sprite names count from 1 but the lists from 0, so ModeSprites[0][0] is "map1_level1" and
    // ModeSprites[2][4] is "map3_level5". Names are appended, so order matters and a second run on
    // the same controller would double them.
    for (int map = 1; map <= modes::MissionMaps; ++map) {
        auto& sprites = ui.ModeSprites[static_cast<std::size_t>(map - 1)];
        for (int level = 1; level <= modes::LevelsPerMap; ++level)
            sprites.push_back("map" + std::to_string(map) + "_level" + std::to_string(level));
    }
    ui.levelSelection = e.create(name(mu::LevelHighlight), levels).addComponent<eng::ui::Rect>();
    ui.LvlSel_Bar = e.create(name(mu::LevelScrollbar), levels).addComponent<eng::ui::Scrollbar>();
    // Left and right share one operation; the sign gives the direction.
    button(e, levels, name(mu::LevelScrollLeft), ui, "onClickScroll", -1);
    button(e, levels, name(mu::LevelScrollRight), ui, "onClickScroll", 1);
    button(e, levels, name(mu::LevelBack), ui, "onClickButton", std::string("1,5"));
}

// Fills either deathmatch panel with the same buttons. The back argument must start with the same
// number as index, as in "9,0" for panel 9, because nothing here derives one from the other.
void buildDeathmatchSelection(MenuBuild& b, UIManager::Panel index, const char* back) {
    eng::Engine& e = b.engine;
    UIManager& ui = b.ui;
    auto& choice = at(b, index);
    for (int map = 0; map < static_cast<int>(mu::DeathmatchMaps.size()); ++map) {
        auto& pick = button(e, choice, std::string(mu::DeathmatchMaps[static_cast<std::size_t>(map)]), ui, "ThirdAD");
        // Deathmatch modes start at 4, so "Map1" selects mode 4 and "Map4" mode 7.
        pick.bindOperation(ui, "selectMultiplayerMode", 4 + map);
    }
    button(e, choice, "Random", ui, "ThirdAD").bindOperation(ui, "selectRandomTDM_Mode");
    button(e, choice, "Timed", ui, "ThirdAD").bindOperation(ui, "SelectTimer_Mode");
    button(e, choice, "Back", ui, "onClickButton", std::string(back));
}

void buildStoreAndNotices(MenuBuild& b) {
    eng::Engine& e = b.engine;
    UIManager& ui = b.ui;
    auto& store = at(b, UIManager::Store);
    // The medium rectangle sits beside the offers while the store is up.
    store.addComponent<ShowMediumRectangle>();
    // The argument is the offer's number, not its amount: 1 is the 2000 cash offer and 2 the 5000
    // one. The crystal buttons count the same way.
    button(e, store, name(mu::StoreCash2000), ui, "cashOnVideo", 1);
    button(e, store, name(mu::StoreCash5000), ui, "cashOnVideo", 2);
    button(e, store, name(mu::StoreCrystals10), ui, "diamondOnVideo", 1);
    button(e, store, name(mu::StoreCrystals20), ui, "diamondOnVideo", 2);
    button(e, store, name(mu::StoreBack), ui, "onClickButton", std::string("8,0"));

    auto& congrats = at(b, UIManager::Congratulation);
    label(e, congrats, name(mu::CongratulationText), "CONGRATULATIONS, YOU GOT 1000 CASH");
    button(e, congrats, name(mu::CongratulationClose), ui, "cancelCongratulationInvoke");

    auto& notice = at(b, UIManager::RewardNotice);
    ui.rewardImg = e.create(name(mu::RewardPicture), notice).addComponent<eng::ui::Image>();
    ui.rewardText = label(e, notice, name(mu::RewardText));
    // Listed in the order of the store's offers: the two cash rewards, then the two crystal ones.
    ui.rewardSprites = {"reward_cash_2000", "reward_cash_5000", "reward_crystals_10",
                        "reward_crystals_20"};
    // Passes the notice's own panel number, 18, cast to a plain int.
    button(e, notice, name(mu::RewardClose), ui, "setSidePanel", static_cast<int>(UIManager::RewardNotice));

    auto& rate = at(b, UIManager::RateUs);
    button(e, rate, name(mu::RateNow), ui, "RS");
    button(e, rate, name(mu::RateLater), ui, "onClickButton", std::string("7,0"));
}

// Creates two sources under one object: effects without a clip of its own, and looping music. The
// sounds below are set by clip name.
SoundMananger& buildSound(eng::Engine& e) {
    auto& object = e.create("SoundManager");
    auto& sound = object.addComponent<SoundMananger>();
    sound.source = e.create("Effects", object).addComponent<eng::AudioSource>();
    auto& music = e.create("Music", object).addComponent<eng::AudioSource>("menu_music");
    music.setLoop(true);
    sound.menuAudioSource = music;
    sound.Button_Click = "button_click";
    sound.congratsSound = "congrats";
    sound.cashCounterSound = "cash_counter";
    sound.EquiptedSound = "equipped";
    sound.giftSound = "gift";
    return sound;
}

}  // namespace

void buildMenuScene(eng::Engine& e) {
    // The first-run defaults go in before the device is classified, whose quality wins.
    auto& managers = e.create("Managers");
    managers.addComponent<CashManager>();
    managers.addComponent<deviceInfo>();
    managers.addComponent<QualityManager>();
    buildSound(e);

    auto& canvas = e.create("Canvas");
    addBalanceLabels(e, canvas);
    auto& controllerObject = e.create(name(mu::Controller));
    auto& ui = controllerObject.addComponent<UIManager>();
    // Parent of every panel, which gives them their "Canvas/Menu/" paths.
    auto& menu = e.create(name(mu::Menu), canvas);
    ui.MainPannel = menu;

    // Holds references and starts with null panel pointers. It lives only until this function
    // returns, so a builder's callbacks must capture the objects they need, not this struct.
    MenuBuild build{e, canvas, ui, {}};
    // Emptied first so that index i means the same panel here, in build.panels and in
    // kMenuPanelNames.
    ui.panels.clear();
    for (std::size_t i = 0; i < kMenuPanelNames.size(); ++i) {
        // Only panel 0, the main menu, starts visible.
        auto& p = panel(e, menu, std::string(kMenuPanelNames[i]), i == 0);
        build.panels[i] = &p;
        ui.panels.emplace_back(p);
    }

    showAD& adBreak = overlay(e, canvas, mu::AdBreak, "setFalse");
    adBreak.gameObject().addComponent<ShowIntersitial>();
    ui.UI_Loading = adBreak.gameObject();
    showAD& loading = overlay(e, canvas, mu::LoadingScreen, "loadScene");
    ui.LoadingScreen = loading.gameObject();
    // The loading bar's caption moves on as the bar fills.
    auto& captions = loading.gameObject().addComponent<RandomTextChanger>();
    captions.targetText = label(e, loading.gameObject(), "Caption");
    // The same slider the overlay's clip drives, so captions and bar share one value.
    captions.loadingSlider = loading.loadingSlider;
    captions.str1 = "BRIEFING THE SQUAD";
    captions.str2 = "CHECKING WEAPONS";
    captions.str3 = "MOVING TO THE AREA";
    captions.str4 = "DEPLOYING";
    // Thresholds on the bar's scale of 0 to 1, in rising order: 0.3 is a bar three tenths full.
    captions.str1Value = 0.0f;
    captions.str2Value = 0.3f;
    captions.str3Value = 0.6f;
    captions.str4Value = 0.9f;
    // The armoury fills the gun display; it is shown only with the armoury.
    ui.weaponParentObject = e.create(name(mu::GunDisplay));
    ui.weaponParentObject->setActive(false);
    ui.FX_Paticles_Camera = e.create(name(mu::ParticlesCamera));
    ui.FX_Paticles_Camera->setActive(false);

    // From here on the builders rely on the full panel table and on the controller's fields set
    // above.
    buildMainPanel(build);
    buildMapSelection(build);
    buildLevelSelection(build);
    buildDeathmatchSelection(build, UIManager::DeathmatchSelection, "9,0");
    buildDeathmatchSelection(build, UIManager::DeathmatchReturn, "13,0");
    buildStoreAndNotices(build);

    buildArmouryPanel(build);
    buildProfilePanel(build);
    buildDailyRewardPanel(build);
    buildSettingsPanel(build);
    // Runs last because it works on objects the earlier builders create.
    addMenuAnimations(build);
}

}  // namespace scenes
