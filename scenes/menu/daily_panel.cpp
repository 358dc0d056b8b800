/*
 * Builds the daily reward panel and links it to the calendar that holds the rewards. The calendar
 * is made once and kept across scene loads, while the panel's objects are built anew on each call.
 * DailyRewardsInterface receives the calendar, two templates for the day entries, the groups to
 * put them in and the buttons. When it reports a claimed day, DailyRewardsManager starts the coin
 * animation for that day.
 */
#include <string>

#include "menu/DailyRewards.h"
#include "menu/DailyRewardsInterface.h"
#include "menu/DailyRewardsManager.h"
#include "menu/UIManager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect.h"
#include "platform/engine/ui/scroll.h"
#include "platform/engine/ui/text.h"
#include "scenes/menu/menu_build.h"
#include "scenes/tables/daily_rewards.h"
#include "scenes/ui_builder.h"

namespace scenes {

namespace {

constexpr int kCoinsPerClaim = 5;
// A day entry is 140 wide, so a step of 160 leaves a gap of 20 between neighbours.
constexpr float kEntrySpacing = 160.0f;
const glm::vec3 kCoinsTarget{-820.0f, 480.0f, 0.0f};  // the cash balance, top left

eng::GameObject& marker(eng::Engine& e, eng::GameObject& parent, const std::string& name) {
    return e.create(name, parent);
}

// One day of the calendar; showName: the label carries the unit too.
eng::Template dayTemplate(const std::string& name, bool showName) {
    // The template keeps this function and runs it after dayTemplate has returned, so showName is
    // captured by value. Each run builds a separate entry with its own coins.
    return {name, [showName](eng::Engine& e) -> eng::GameObject& {
                eng::GameObject& root = e.create("Day");
                root.addComponent<eng::ui::Rect>().setSize({140.0f, 180.0f});
                root.addComponent<eng::ui::Button>();
                auto& entry = root.addComponent<DailyRewardUI>();
                entry.showRewardName = showName;
                entry.bgAvailable = "DailyDayAvailable";
                entry.bgMissed = "DailyDayMissed";
                entry.crystalImg = "DailyTypeCrystal";
                entry.healthKit = "DailyTypeHealthKit";
                entry.imageRewardBackground = e.create("Background", root).addComponent<eng::ui::Image>();
                entry.imageReward = e.create("Picture", root).addComponent<eng::ui::Image>();
                eng::GameObject& type = e.create("Type", root);
                // The type picture starts as cash; the entry is also given the names of the
                // crystal and health kit pictures.
                type.addComponent<eng::ui::Image>("DailyTypeCash");
                entry.RewardType = type;
                entry.textDay = label(e, root, "DayLabel");
                entry.textReward = label(e, root, "RewardLabel");
                entry.unavailableImg = marker(e, root, "Claimed");
                entry.AvailableParticle = marker(e, root, "AvailableFx");
                entry.NotAvailableParticle = marker(e, root, "MissedFx");
                entry.btnAvailable = marker(e, root, "ClaimMark");
                // The coins start hidden under one parent, which the entry keeps as
                // coinsAnimation, so they can be switched on together.
                eng::GameObject& coins = panel(e, root, "Coins", false);
                for (int i = 0; i < kCoinsPerClaim; ++i) {
                    eng::GameObject& coin = e.create("Coin" + std::to_string(i), coins);
                    coin.addComponent<eng::ui::Image>("DailyCoin");
                    // Spreads the coins a little so they don't lie on top of each other: 0, 12,
                    // 24, 36 and 48 across.
                    coin.transform().setLocalPosition({static_cast<float>(i) * 12.0f, 0.0f, 0.0f});
                    coin.addComponent<LerpTowardsUi>();
                }
                entry.coinsAnimation = coins;
                return root;
            }};
}

}  // namespace

// The calendar has to be found or made first, because the interface is linked to it below. The
// daily panel must already be in build.panels.
void buildDailyRewardPanel(MenuBuild& build) {
    eng::Engine& e = build.engine;
    eng::GameObject& daily = *build.panels[UIManager::DailyReward];

    // The calendar lives for the run; a later visit to the menu finds the one already there.
    DailyRewards* calendar = DailyRewards::instance.get();
    // The rewards and keepOpen are set only on a new calendar; one that is already there is left
    // as it stands.
    if (!calendar) {
        eng::GameObject& root = e.create("DailyRewardsCalendar");
        e.keepAcrossLoads(root);
        calendar = &root.addComponent<DailyRewards>();
        calendar->rewards = dailyRewardDays();
        calendar->keepOpen = true;
    }

    eng::GameObject& scroll = e.create("Scroll", daily);
    auto& scrollRect = scroll.addComponent<eng::ui::ScrollRect>();
    eng::GameObject& content = e.create("Content", scroll);
    auto& contentRect = content.addComponent<eng::ui::Rect>();
    eng::GameObject& days = e.create("Days", content);
    eng::GameObject& lateDays = e.create("LateDays", content);
    // Starts the late days fourteen steps along, at 14 * 160 = 2240, which is where a fifteenth
    // entry would stand if the first began at zero.
    lateDays.transform().setLocalPosition({kEntrySpacing * 14.0f, 0.0f, 0.0f});

    auto& coinsTarget = e.create("CoinsTarget", daily);
    coinsTarget.transform().setPosition(kCoinsTarget);

    eng::GameObject& congrats = panel(e, daily, "Congrats", false);
    eng::GameObject& debug = panel(e, daily, "Debug", false);

    // The controller hangs on the canvas, not on the daily panel, so hiding the panel does not
    // switch off the scripts that run it.
    eng::GameObject& controller = e.create("DailyRewardsPanel", build.canvas);
    auto& iface = controller.addComponent<DailyRewardsInterface>();
    iface.canvasParent = daily;
    iface.menu = build.ui;
    iface.dailyRewards = *calendar;
    iface.dailyRewardTemplate = dayTemplate("DailyRewardDay", false);
    // The two templates differ only in their name and in whether the reward label carries the
    // unit.
    iface.dailyRewardTemplate15th = dayTemplate("DailyRewardLateDay", true);
    iface.dailyRewardsGroup = days;
    iface.parentFor15thElement = lateDays;
    iface.scrollRect = scrollRect;
    iface.contentRect = contentRect;
    iface.Content = content;
    iface.textTimeDue = label(e, daily, "TimeDue");
    iface.CongratsPanel = congrats;
    iface.CongratsImg = e.create("Prize", congrats).addComponent<eng::ui::Image>();
    iface.CashCongrats = marker(e, congrats, "Cash");
    iface.LevelsCongrats = marker(e, congrats, "Levels");
    // The debug panel and its buttons are built even with debugging off, so the interface's
    // references to them are set either way.
    iface.isDebug = false;
    iface.panelDebug = debug;
    // Makes a captioned button with no action of its own. Those handed to the interface get
    // nothing bound here; the video button binds its operation at the call.
    const auto plain = [&e](eng::GameObject& parent, const std::string& name,
                            const std::string& text) -> eng::ui::Button& {
        auto& b = e.create(name, parent).addComponent<eng::ui::Button>();
        caption(b, text);
        return b;
    };
    // The menu animations find this button by the name "Claim" directly under the daily panel and
    // throw without it, so neither its name nor its parent can change alone.
    iface.buttonClaim = plain(daily, "Claim", "Claim");
    iface.buttonCloseReward = plain(daily, "Close", "Close");
    iface.buttonAdvanceDay = plain(debug, "AdvanceDay", "Next day");
    iface.buttonAdvanceHour = plain(debug, "AdvanceHour", "Next hour");
    iface.buttonReset = plain(debug, "Reset", "Reset");

    auto& manager = controller.addComponent<DailyRewardsManager>();
    manager.dailyRewardsInterface = iface;
    manager.dailyRewAnimTargetPos = coinsTarget;
    // The manager is captured by reference; it sits on the same controller object as the interface
    // that raises the signal. The day passed with the claim selects whose coins to animate.
    iface.onClaimPressed.connect(manager, [&manager](int day) { manager.enableCoinsAnimation(day); });

    // The video offer arms nothing: the menu's reward dispatch pays it while this panel is up.
    plain(daily, "Video", "Watch video").bindOperation(build.ui, "watchPanelVideo");
}

}  // namespace scenes
