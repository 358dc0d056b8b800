/*
 * Gives the full path of objects on the mission's canvas as compile-time constants, written from
 * the root down with slashes. Each path repeats the names that buildMissionHud passes on, letter
 * for letter, and nothing checks the match at compile time, so a rename there must be made here
 * too. A path tells where an object is, not whether it shows: many of these panels start hidden.
 */
#pragma once
#include <string_view>

// Object paths of the air-combat mission's HUD and results: buildMissionHud creates them,
// scripts and the automatic pilot read and tap them.
namespace scenes::aircombat::ui {

inline constexpr std::string_view Canvas = "HudCanvas";
inline constexpr std::string_view Hud = "HudCanvas/Hud";
inline constexpr std::string_view Score = "HudCanvas/Hud/Score";
inline constexpr std::string_view Coins = "HudCanvas/Hud/Coins";
inline constexpr std::string_view HealthMain = "HudCanvas/Hud/Health/Main";
inline constexpr std::string_view HealthTrail = "HudCanvas/Hud/Health/Trail";
inline constexpr std::string_view Crosshair = "HudCanvas/Hud/Crosshair";
inline constexpr std::string_view GunHeat = "HudCanvas/Hud/GunHeat";
inline constexpr std::string_view MissileBar = "HudCanvas/Hud/MissileBar";
// The count is a child of the missile bar, so moving or renaming the bar changes this path too.
inline constexpr std::string_view MissileCount = "HudCanvas/Hud/MissileBar/Count";
inline constexpr std::string_view Altitude = "HudCanvas/Hud/Altitude";
inline constexpr std::string_view Objective = "HudCanvas/Hud/Objective";
// The first target row is reached through its texts alone. The second has a path for its own
// object as well, since the controller holds that row as a whole.
inline constexpr std::string_view TargetLabel = "HudCanvas/Hud/Target/Label";
inline constexpr std::string_view TargetDestroyed = "HudCanvas/Hud/Target/Destroyed";
inline constexpr std::string_view TargetTotal = "HudCanvas/Hud/Target/Total";
inline constexpr std::string_view SecondTarget = "HudCanvas/Hud/Target2";
inline constexpr std::string_view SecondTargetLabel = "HudCanvas/Hud/Target2/Label";
inline constexpr std::string_view SecondTargetDestroyed = "HudCanvas/Hud/Target2/Destroyed";
inline constexpr std::string_view SecondTargetTotal = "HudCanvas/Hud/Target2/Total";
inline constexpr std::string_view OutOfArea = "HudCanvas/Hud/OutOfArea";
inline constexpr std::string_view OutOfAreaTime = "HudCanvas/Hud/OutOfArea/Time";
// This is the child text, not Praise itself: the text is what starts hidden, so its state tells
// whether praise is showing.
inline constexpr std::string_view Praise = "HudCanvas/Hud/Praise/Text";
// Case matters: pauseButton and homeButton begin with a small letter, ResumeButton and RetryButton
// with a capital.
inline constexpr std::string_view PauseButton = "HudCanvas/Hud/pauseButton";
// It sits directly under the canvas, so it is not hidden along with the Hud panel.
inline constexpr std::string_view HealthPickup = "HudCanvas/HealthPickup";

// The count-down and the tutorial are built for each start mode. Finding them says nothing about
// how play begins; which one is active at the start does.
inline constexpr std::string_view CountDown = "HudCanvas/CountDown";
inline constexpr std::string_view CountDownText = "HudCanvas/CountDown/Text";
inline constexpr std::string_view Tutorial = "HudCanvas/Tutorial";
inline constexpr std::string_view TutorialOk = "HudCanvas/Tutorial/OkButton";

inline constexpr std::string_view Pause = "HudCanvas/Pause";
inline constexpr std::string_view ResumeButton = "HudCanvas/Pause/ResumeButton";
// RetryButton and homeButton also occur on the score card and the game-over panel, so a search by
// the bare name could find the wrong one.
inline constexpr std::string_view PauseRetry = "HudCanvas/Pause/RetryButton";
inline constexpr std::string_view PauseHome = "HudCanvas/Pause/homeButton";

// The mission-complete banner; its full-screen button is the tap to go on.
inline constexpr std::string_view MissionComplete = "HudCanvas/MissionComplete";
inline constexpr std::string_view TapToContinue = "HudCanvas/MissionComplete/TapToContinue";

inline constexpr std::string_view ScoreCard = "HudCanvas/LevelFinish";
inline constexpr std::string_view CardCoins = "HudCanvas/LevelFinish/Coins";
inline constexpr std::string_view CardScore = "HudCanvas/LevelFinish/Score";
inline constexpr std::string_view CardBest = "HudCanvas/LevelFinish/BestScore";
inline constexpr std::string_view NewBest = "HudCanvas/LevelFinish/NewBest";
inline constexpr std::string_view Star1 = "HudCanvas/LevelFinish/Star1";
inline constexpr std::string_view Star2 = "HudCanvas/LevelFinish/Star2";
inline constexpr std::string_view Star3 = "HudCanvas/LevelFinish/Star3";
inline constexpr std::string_view CardButtons = "HudCanvas/LevelFinish/Buttons";
// The card's buttons lie one level deeper than those of the other panels, under Buttons, which
// stays hidden when the card is first shown.
inline constexpr std::string_view CardRetry = "HudCanvas/LevelFinish/Buttons/RetryButton";
inline constexpr std::string_view CardHome = "HudCanvas/LevelFinish/Buttons/homeButton";
inline constexpr std::string_view CardNext = "HudCanvas/LevelFinish/Buttons/NextLevelButton";

inline constexpr std::string_view GameOver = "HudCanvas/GameOver";
// Both summaries are built active inside the hidden game-over panel.
inline constexpr std::string_view GameOverSingle = "HudCanvas/GameOver/Single";
inline constexpr std::string_view GameOverDuel = "HudCanvas/GameOver/Duel";
inline constexpr std::string_view GameOverRetry = "HudCanvas/GameOver/RetryButton";
inline constexpr std::string_view GameOverHome = "HudCanvas/GameOver/homeButton";

inline constexpr std::string_view ContinueOffer = "HudCanvas/WatchVideo";
inline constexpr std::string_view ContinueButton = "HudCanvas/WatchVideo/ContinueButton";

inline constexpr std::string_view Loading = "HudCanvas/Loading";

}  // namespace scenes::aircombat::ui
