/*
 * Plays the menus by looking at which panels are up and answering with at most one tap per call,
 * so progress comes from being called again frame after frame. think() first settles what an
 * earlier tap left open, then routes on the active scene: gameplay scenes to an AutoPlayer, scene
 * 0 to the splash, the rest to menu(). Taps go through tap(), which stamps the frame that ready()
 * measures the reading pause from. The menu steps share the day's flags and the counts of plays
 * done, the counts being taken again from the session's runs whenever a level or match has led
 * back to the menus.
 */
#include "app/shell_player.h"

#include <algorithm>
#include <string>

#include "app/autoplayer.h"
#include "app/session.h"
#include "menu/DailyRewards.h"
#include "menu/UIManager.h"
#include "menu/WeaponUIManager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/store/pref_store.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/tap.h"
#include "platform/engine/ui/text.h"
#include "scenes/menu/menu_build.h"
#include "scenes/menu/menu_ui.h"
#include "scenes/tables/armoury.h"
#include "scenes/tables/daily_rewards.h"
#include "state/GameModes.h"
#include "state/PrefKeys.h"

namespace runner {

namespace {

constexpr int kReadFrames = 45;  // a person takes in a screen before pressing on

namespace mu = scenes::menu_ui;

constexpr std::string_view kConsent = "Canvas/Splash/Consent";
constexpr std::string_view kAccept = "Canvas/Splash/Consent/Accept";
constexpr std::string_view kUnsupported = "Canvas/Splash/Unsupported";
constexpr std::string_view kUnsupportedMessage = "Canvas/Splash/Unsupported/Message";
constexpr std::string_view kDailyClaim = "Canvas/Menu/DailyReward/Claim";
constexpr std::string_view kDailyClose = "Canvas/Menu/DailyReward/Close";
constexpr std::string_view kNameInput = "Canvas/Menu/Profile/NameInput";
constexpr std::string_view kProfileBack = "Canvas/Menu/Profile/Back";
constexpr int kAvatars = 6;
constexpr std::string_view kArmouryList = "Canvas/Menu/Armoury/List";
constexpr std::string_view kBuy = "Canvas/Menu/Armoury/Buy";
constexpr std::string_view kBuyWithCrystals = "Canvas/Menu/Armoury/BuyWithCrystals";
constexpr std::string_view kArmouryContinue = "Canvas/Menu/Armoury/Continue";
constexpr std::string_view kArmouryBack = "Canvas/Menu/Armoury/Back";
constexpr std::string_view kNoCashClose = "Canvas/Menu/NotEnoughCash/Close";
constexpr std::string_view kNoCrystalsClose = "Canvas/Menu/NotEnoughCrystals/Close";

// The index is one of UIManager's panel constants and goes unchecked into the name table, so the
// two must keep the same order.
std::string menuPanel(int index) {
    return "Canvas/Menu/" + std::string(scenes::kMenuPanelNames[static_cast<std::size_t>(index)]);
}

// What a day of the calendar pays, as the summary says it.
std::string prizeText(int day) {
    const auto days = scenes::dailyRewardDays();
    // Days count from 1 while the table counts from 0. A number outside the table, such as 0,
    // gives just "day 0".
    if (day < 1 || day > static_cast<int>(days.size())) return "day " + std::to_string(day);
    const Reward& r = days[static_cast<std::size_t>(day - 1)];
    const std::string unit = r.unit.empty() ? "cash" : r.unit == "kits" ? "health kits" : r.unit == "crystal" ? "crystals" : r.unit;
    if (r.unit == "unlockAllLevels") return "day " + std::to_string(day) + ": every level unlocked";
    return "day " + std::to_string(day) + ": " + std::to_string(r.reward) + " " + unit;
}

}  // namespace

// plays is a day's worth, split between levels and matches with the odd one going to the levels: 5
// gives 3 levels and 2 matches.
ShellPlayer::ShellPlayer(Session& session, double skill, int plays, int days)
    : session_(session), engine_(session.engine()), skill_(skill),
      levels_(plays - plays / 2), matches_(plays / 2), days_(days) {}

// Defined here, where AutoPlayer is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
ShellPlayer::~ShellPlayer() = default;

bool ShellPlayer::shown(std::string_view path) const { return AutoPlayer::shown(engine_, path); }

void ShellPlayer::tap(std::string_view path) {
    // Whether the tap hit something is not looked at. The frame is stamped in either case, so a
    // step that had no effect comes round again after the pause.
    eng::ui::tap(engine_, path);
    lastTapFrame_ = engine_.time().frameCount();
}

// The comparison is strict: after a tap at frame 100 the next one may come at frame 146. The
// starting stamp of -1000 lets the first tap go without a wait.
bool ShellPlayer::ready() const { return engine_.time().frameCount() - lastTapFrame_ > kReadFrames; }

void ShellPlayer::think() {
    if (finished_) return;
    // A full-screen ad is up: nothing to press until it closes.
    if (!engine_.focused() && engine_.activeSceneIndex() < modes::sceneOf(0)) return;
    // A claim is stored in the frame the tap lands in.
    if (claimPending_ && engine_.time().frameCount() > lastTapFrame_ + 1) {
        claimPending_ = false;
        // The stored claim time is the proof: if it differs from the one read before the tap, the
        // day was paid and LastReward tells which. The pending flag is already down, so a claim is
        // judged once, whether it paid or not.
        if (engine_.prefs().getString(keys::LastRewardTime) != claimTimeBefore_)
            session_.noteReward(prizeText(engine_.prefs().getInt(keys::LastReward)));
    }
    const int scene = engine_.activeSceneIndex();
    if (scene >= modes::sceneOf(0)) {
        gameplay();
        return;
    }
    if (play_) {  // back from a level or a match
        play_.reset();
        // Counted afresh from the session's whole list, then the earlier days' totals come off: 5
        // finished levels with 3 before today leave 2. An unfinished run does not count, so its
        // place is still to be played.
        levelsPlayed_ = matchesPlayed_ = 0;
        for (const RunRecord& run : session_.runs()) {
            if (run.result == "unfinished") continue;
            ++(run.match ? matchesPlayed_ : levelsPlayed_);
        }
        levelsPlayed_ -= levelsBefore_;
        matchesPlayed_ -= matchesBefore_;
    }
    if (scene == 0)
        splash();
    else
        menu();
}

void ShellPlayer::gameplay() {
    if (!play_) {
        const bool match = !modes::isMission(modes::modeOf(engine_.activeSceneIndex()));
        const int plays = match ? matchesLeft() : levelsLeft();
        // Made on the first call inside a gameplay scene and kept until the menus are back. The
        // number of plays is at least 1 because the scene is already loaded and has to be played
        // out even when the day's share is used up.
        play_ = std::make_unique<AutoPlayer>(session_, skill_, plays > 0 ? plays : 1);
        play_->leaveForMenuAtEnd();
    }
    play_->think();
}

void ShellPlayer::splash() {
    if (shown(kUnsupported)) {
        // The notice stays up for many frames but goes into the summary once.
        if (!noticeSeen_) {
            noticeSeen_ = true;
            const eng::GameObject* o = engine_.find(kUnsupportedMessage, true);
            const auto* text = o ? o->getComponent<eng::ui::Text>() : nullptr;
            session_.noteNotice(text ? text->text() : "the device is not supported");
        }
        return;  // the game quits by itself
    }
    if (shown(kConsent) && ready()) tap(kAccept);
}

void ShellPlayer::menu() {
    // The order of the tests below decides which panel is answered when several are up; the main
    // menu comes last, so anything open over it is dealt with first. When nothing matches, the
    // call does nothing and the next one looks again.
    if (!ready() || shown(mu::AdBreak) || shown(mu::LoadingScreen)) return;
    const auto open = [this](int panel) { return shown(menuPanel(panel)); };
    if (open(UIManager::DailyReward)) {
        claimDay();
        return;
    }
    if (open(UIManager::Congratulation) || open(UIManager::RewardNotice)) return;  // they close by themselves
    if (open(UIManager::Profile)) {
        nameProfile();
        return;
    }
    if (open(UIManager::Store)) {
        store();
        return;
    }
    // The two refusal panels go to armoury() as well, which closes them before it reads anything
    // else.
    if (open(UIManager::Armoury) || open(UIManager::NotEnoughCash) || open(UIManager::NotEnoughCrystals)) {
        armoury();
        return;
    }
    if (open(UIManager::LevelSelection) || open(UIManager::MapSelection)) {
        if (levelsLeft() > 0)
            pickMission();
        else
            tap(open(UIManager::MapSelection) ? mu::MapBack : mu::LevelBack);
        return;
    }
    if (open(UIManager::DeathmatchSelection) || open(UIManager::DeathmatchReturn)) {
        const std::string_view panel = open(UIManager::DeathmatchSelection) ? mu::DeathmatchSelection : mu::DeathmatchReturn;
        if (matchesLeft() > 0)
            pickMatch();
        else
            tap(std::string(panel) + "/Back");
        return;
    }
    if (!open(UIManager::MainMenu)) return;
    homeStep();
}

// On the main menu: what is still to do today, in the order a person does it.
bool ShellPlayer::homeStep() {
    const std::string name = engine_.prefs().getString(keys::PlayerName);
    // profileDone_ keeps this from looping should the name not be stored; it is not reset for a
    // new day.
    if (!profileDone_ && (name.empty() || name == "Guest")) {
        tap(mu::ProfileButton);
        return true;
    }
    if (!storeVisited_) {  // the free crystals first
        storeVisited_ = true;
        tap(mu::StoreButton);
        return true;
    }
    if (levelsLeft() > 0) {
        tap(mu::MissionButton);  // through the armoury
        return true;
    }
    if (matchesLeft() > 0) {
        tap(mu::DeathmatchButton);
        return true;
    }
    // With days_ at 3 this runs at the end of days 1 and 2, and day 3 falls through to the finish.
    if (session_.day() < days_) {
        session_.startNextDay();
        // Today's counts are added to the earlier days' before they are zeroed; the other way
        // round, the next recount would take old plays for new ones.
        levelsBefore_ += levelsPlayed_;
        matchesBefore_ += matchesPlayed_;
        levelsPlayed_ = matchesPlayed_ = 0;
        claimTried_ = false;
        storeVisited_ = false;
        crystalsAsked_ = false;
        // Read after the restart, so the reading pause begins with the new day's first screen.
        lastTapFrame_ = engine_.time().frameCount();
        return true;
    }
    finished_ = true;
    return false;
}

// A video for the free crystals, once a day; back home when it paid or none came.
void ShellPlayer::store() {
    const int crystals = engine_.prefs().getInt(keys::Crystals);
    // Takes two calls: the first notes the crystals and asks for the video, a later one compares.
    // From 20 to 30 it reports 10 crystals; with no gain it reports nothing.
    if (!crystalsAsked_) {
        crystalsAsked_ = true;
        crystalsBefore_ = crystals;
        tap(mu::StoreCrystals10);
        return;
    }
    if (crystals > crystalsBefore_)
        session_.noteReward("video: " + std::to_string(crystals - crystalsBefore_) + " crystals");
    // Moved up to the present count so that the same gain is not reported twice if the back button
    // has to be tapped again.
    crystalsBefore_ = crystals;
    tap(mu::StoreBack);
}

void ShellPlayer::claimDay() {
    if (!claimTried_ && shown(kDailyClaim)) {
        claimTried_ = true;
        // Must be read before the tap, since think() compares against it afterwards.
        claimTimeBefore_ = engine_.prefs().getString(keys::LastRewardTime);
        claimPending_ = true;
        tap(kDailyClaim);
        return;
    }
    tap(kDailyClose);
}

void ShellPlayer::nameProfile() {
    // The first call types the name and picks an avatar, the next one leaves. A seed of 1234 gives
    // "Ranger34" and Avatar4. Without an input field the avatar is still picked.
    if (!profileDone_) {
        profileDone_ = true;
        eng::GameObject* o = engine_.find(kNameInput, true);
        if (auto* field = o ? o->getComponent<eng::ui::InputField>() : nullptr) {
            field->type("Ranger" + std::to_string(session_.options().seed % 100));
            field->endEdit();
        }
        const int avatar = static_cast<int>(session_.options().seed % kAvatars);
        tap("Canvas/Menu/Profile/Avatars/Avatar" + std::to_string(avatar));
        return;
    }
    tap(kProfileBack);
}

// The best gun it can afford first, bought and equipped, then on to the map.
void ShellPlayer::armoury() {
    if (shown(kNoCashClose)) {  // a refused purchase: back to the armoury
        tap(kNoCashClose);
        return;
    }
    if (shown(kNoCrystalsClose)) {
        tap(kNoCrystalsClose);
        return;
    }
    auto& prefs = engine_.prefs();
    const auto owned = [&prefs](std::string_view model) { return prefs.getInt(model) == 1; };
    const auto& catalogue = scenes::armouryCatalogue();
    if (!buying_.empty()) {  // the last tap was its buy
        // buying_ was copied from a catalogue entry, so the search finds one. Ownership tells
        // whether the purchase went through, and the name is cleared either way.
        const auto& entry = *std::find_if(catalogue.begin(), catalogue.end(),
                                          [this](const auto& g) { return g.model == buying_; });
        if (owned(buying_))
            session_.notePurchase(std::string(entry.name) + " for " +
                                  (buyingWithCrystals_ ? std::to_string(entry.crystals) + " crystals"
                                                       : std::to_string(entry.cash) + " cash"));
        buying_.clear();
    }
    // What is on show, as the armoury's controller keeps it.
    const WeaponUIManager* armoury = WeaponUIManager::instance.get();
    // -1 matches no entry, so without a controller the gun is tapped in the list first.
    const int onShow = armoury ? armoury->currentIndex : -1;
    const int cash = prefs.getInt(keys::Cash), crystals = prefs.getInt(keys::Crystals);
    // Runs from the catalogue's end, so a later entry counts as the better gun. After a purchase
    // the next call walks again with what money is left and may buy another.
    for (int i = static_cast<int>(catalogue.size()) - 1; i >= 0; --i) {
        const auto& g = catalogue[static_cast<std::size_t>(i)];
        if (owned(g.model) || attempted_.count(std::string(g.model))) continue;
        const bool byCash = g.cash > 0 && g.cash <= cash;
        // Cash goes first and crystals are the fallback; a price of 0 means not sold that way.
        // With 500 cash and 30 crystals, a gun at 800 cash or 25 crystals is bought with crystals.
        const bool byCrystals = !byCash && g.crystals > 0 && g.crystals <= crystals;
        if (!byCash && !byCrystals) continue;
        // The buy buttons act on the gun on show, so selecting is one tap and buying waits for a
        // later call that finds it there.
        if (onShow != i) {
            tap(std::string(kArmouryList) + "/" + std::string(g.model));
            return;
        }
        // Marked before the outcome is known: a refused gun would otherwise still look affordable
        // and be tapped without end.
        attempted_.insert(std::string(g.model));
        buying_ = std::string(g.model);
        buyingWithCrystals_ = byCrystals;
        tap(byCrystals ? kBuyWithCrystals : kBuy);
        return;
    }
    // Nothing more to buy: the best gun owned in hand, then on.
    for (int i = static_cast<int>(catalogue.size()) - 1; i >= 0; --i) {
        const auto& g = catalogue[static_cast<std::size_t>(i)];
        if (!owned(g.model)) continue;
        if (onShow != i) {
            tap(std::string(kArmouryList) + "/" + std::string(g.model));
            return;
        }
        break;
    }
    // The visit is over; on the next one, guns refused this time may be tried again.
    attempted_.clear();
    // On to the map when a level is still to play; home otherwise (map selection's back comes
    // here).
    tap(levelsLeft() > 0 ? kArmouryContinue : kArmouryBack);
}

void ShellPlayer::pickMission() {
    const auto open = [this](int panel) { return shown(menuPanel(panel)); };
    // The first map not yet completed, its latest unlocked level.
    int map = 0;
    while (map < modes::MissionMaps - 1 && engine_.prefs().getInt(keys::mapCompleted(map + 1)) == 1) ++map;
    // The map is one tap, and the level follows on a later call when the level list is open. The
    // completion keys count from 1 and the list from 0: with map 1 completed and map 2 not, index
    // 1 is tapped. When all are completed, the last map is used.
    if (open(UIManager::MapSelection)) {
        tap(std::string(mu::MapList) + "/" + std::to_string(map));
        return;
    }
    const UIManager* ui = UIManager::UIInstance.get();
    const int level = ui ? ui->latestLevelUnlock : 0;
    // Kept within 0 to 19, so -1 becomes 0 and 25 becomes 19; without a UIManager it is level 0.
    tap(std::string(mu::LevelList) + "/" + std::to_string(level < 0 ? 0 : level > 19 ? 19 : level));
}

void ShellPlayer::pickMatch() {
    const auto open = [this](int panel) { return shown(menuPanel(panel)); };
    const std::string_view panel = open(UIManager::DeathmatchSelection) ? mu::DeathmatchSelection : mu::DeathmatchReturn;
    const auto seed = static_cast<int>(session_.options().seed % 4);
    // The seed picks the starting map, and each match and each new day moves one on. With a seed
    // remainder of 3, day 1 opens on map 3 and its second match is on map 0; day 2, after one
    // match in all, opens on (3 + 1 + 1) % 4 = 1.
    const int map = (seed + session_.day() - 1 + matchesBefore_ + matchesPlayed_) % 4;
    tap(std::string(panel) + "/" + std::string(mu::DeathmatchMaps[static_cast<std::size_t>(map)]));
}

}  // namespace runner
