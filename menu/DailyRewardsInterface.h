#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "menu/DailyRewards.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/signal.h"
#include "platform/engine/template.h"

namespace eng {
class GameObject;
namespace ui {
class Button;
class Image;
class Rect;
class ScrollRect;
class Text;
}  // namespace ui
}  // namespace eng
class UIManager;

enum class DailyRewardState { UNCLAIMED_AVAILABLE = 0, UNCLAIMED_UNAVAILABLE = 1, CLAIMED = 2 };

// One day of the calendar's panel.
class DailyRewardUI : public eng::Component {
public:
    eng::Ref<eng::GameObject> coinsAnimation;
    bool showRewardName = false;
    eng::Ref<eng::ui::Text> textDay;
    eng::Ref<eng::ui::Text> textReward;
    eng::Ref<eng::ui::Image> imageRewardBackground;
    eng::Ref<eng::ui::Image> imageReward;
    std::string bgAvailable, bgMissed, crystalImg, healthKit;  // sprites
    eng::Ref<eng::GameObject> unavailableImg;
    eng::Ref<eng::GameObject> RewardType;  // carries the type's picture
    eng::Ref<eng::GameObject> AvailableParticle;
    eng::Ref<eng::GameObject> NotAvailableParticle;
    eng::Ref<eng::GameObject> btnAvailable;
    std::int32_t day = 0;
    Reward reward;
    DailyRewardState state = DailyRewardState::UNCLAIMED_UNAVAILABLE;

    // Labels and pictures from day and reward.
    void Initialize();
    // Backgrounds, particles and marks from state.
    void Refresh();
};

// The calendar's panel: one entry a day, the claim, the countdown, the congratulation and the
// debug buttons.
class DailyRewardsInterface : public eng::Component {
public:
    eng::Ref<eng::GameObject> canvasParent;
    eng::Ref<UIManager> menu;  // its main panel hides while the calendar is up
    eng::Template dailyRewardTemplate;
    eng::Template dailyRewardTemplate15th;
    bool isDebug = false;
    eng::Ref<eng::GameObject> panelDebug;
    eng::Ref<eng::ui::Button> buttonAdvanceDay;
    eng::Ref<eng::ui::Button> buttonAdvanceHour;
    eng::Ref<eng::ui::Button> buttonReset;
    eng::Ref<eng::ui::Button> buttonCloseReward;
    eng::Ref<eng::ui::Button> buttonClaim;
    eng::Ref<eng::GameObject> CongratsPanel;
    eng::Ref<eng::ui::Text> textTimeDue;
    eng::Ref<eng::GameObject> dailyRewardsGroup;
    eng::Ref<eng::GameObject> parentFor15thElement;
    eng::Ref<eng::ui::ScrollRect> scrollRect;
    bool readyToClaim = false;
    std::vector<eng::Ref<DailyRewardUI>> dailyRewardsUI;
    eng::Ref<DailyRewards> dailyRewards;
    eng::Ref<eng::ui::Rect> contentRect;
    eng::Ref<eng::ui::Image> CongratsImg;
    eng::Ref<eng::GameObject> CashCongrats;
    eng::Ref<eng::GameObject> LevelsCongrats;
    eng::Ref<eng::GameObject> Content;

    // A claim was asked for (the claim button or an entry), with the day it is for; the
    // coins fly from that day's entry.
    eng::Signal<int> onClaimPressed;

    static inline eng::Ref<DailyRewardsInterface> instance;

    void UpdateUI();
    void onClaimButton();
    void onCloseButton();
    void onAdvanceDay();
    void onAdvanceHour();
    void onResetButton();
    void closeAutomatically();
    // Shut for a notice that takes its place: the screens to show once the notice goes.
    std::vector<int> closeForNotice();
    void scrollToAvailable();
    DailyRewardUI* entryOf(int day) const;

    static void reset() { instance.reset(); }

protected:
    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    void onDisable() override;

private:
    void onInitialize(bool error, const std::string& message);
    void onClaimPrize(int day);
    void checkTime();
    std::vector<int> screensToGiveBack();

    eng::ConnectionId claimId_ = 0;
    eng::ConnectionId initId_ = 0;
    bool ticking_ = false;
    bool covering_ = false;
    std::vector<int> covered_;  // the menu's screens the panel hid when it opened itself
    std::int64_t shownSeconds_ = -1;
};
