/*
 * Builds the whole mission interface under one canvas and returns its controller. Each section
 * creates a panel, hidden unless play starts with it, and stores references to its parts in the
 * controller or in a component on the panel itself; those components later show and hide the
 * panels. Sections are ordered so that a panel exists before another refers to it: the HUD comes
 * first, game over precedes the video offer, and the count-down precedes the tutorial. The start
 * mode decides which opening panel is visible and where the tutorial leads.
 */
#include "scenes/aircombat/mission_hud.h"

#include <functional>
#include <string>

#include "aircombat/AirKeys.h"
#include "aircombat/ZorvButton.h"
#include "aircombat/hud/CountDown.h"
#include "aircombat/hud/GameEnd.h"
#include "aircombat/hud/Gratification.h"
#include "aircombat/hud/MissionFail.h"
#include "aircombat/hud/Tutorials.h"
#include "aircombat/hud/WatchVideo.h"
#include "aircombat/hud/Zorv_InGameUiController.h"
#include "menu/Loading.h"
#include "periphery/curveMove.h"
#include "platform/engine/anim/timeline.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "scenes/ui_builder.h"

namespace scenes::aircombat {

namespace {

eng::ui::Image& image(eng::Engine& e, eng::GameObject& parent, const std::string& name,
                      float fill = 1.0f) {
    // One name serves as both the object's name and the image's, so renaming the object also
    // changes which image is asked for.
    auto& img = e.create(name, parent).addComponent<eng::ui::Image>(name);
    img.setFillAmount(fill);
    return img;
}

// A toolkit button: its press is announced by name, which the HUD's rules read.
ZorvButton& zorvButton(eng::Engine& e, eng::GameObject& parent, const std::string& name,
                       const std::string& caption, ButtonType type = ButtonType::EventGenerator) {
    auto& o = e.create(name, parent);
    o.addComponent<eng::ui::Button>();
    label(e, o, "Label", caption);
    auto& z = o.addComponent<ZorvButton>();
    // Retry, Home and Next Mission keep the default type and rely on their announced name alone;
    // Pause and Resume pass types of their own.
    z.SelectedButtonType = type;
    return z;
}

// Runs once the button's own press is through (on its release): a panel switch done in the
// click itself would hide the button before it acts, and Resume would leave the game paused.
void afterPress(ZorvButton& button, std::function<void()> then) {
    // buttonUp is shared by all the buttons, so the handler hears every release and picks out its
    // own by name. Another button of the same name would set it off too, so use this for names
    // that occur once in the HUD.
    ZorvButton::buttonUp.connect(button.gameObject(),
                                 [name = button.gameObject().name(), then = std::move(then)](const std::string& n) {
                                     if (n == name) then();
                                 });
}

}  // namespace

Zorv_InGameUiController& buildMissionHud(eng::Engine& e, MissionStart startWith) {
    auto& canvas = e.create("HudCanvas");
    auto& hud = canvas.addComponent<Zorv_InGameUiController>();
    hud.CurveIncrement = eng::math::Curve::linear(0.0f, 0.0f, 1.0f, 1.0f);
    hud.BulletReloadSpeed = 0.01f;
    hud.MissileReloadSpeed = 0.01f;
    // Maintarget and the crosshair's actual scale, set further down, both start from
    // targetImageScaleMin; change them together.
    hud.Maintarget = hud.targetImageScaleMin;

    // The flying HUD, shown once play begins.
    auto& hudMenu = panel(e, canvas, "Hud", false);
    hud.HudMenu = hudMenu;
    hud.ScoreText = label(e, hudMenu, "Score", "0");
    hud.CoinsText = label(e, hudMenu, "Coins", "0");
    auto& health = e.create("Health", hudMenu);
    hud.HealthMainFill = image(e, health, "Main");
    hud.HealthSecondaryFill = image(e, health, "Trail");
    hud.TargetImage = image(e, hudMenu, "Crosshair");
    hud.TargetImage->transform().setLocalScale(glm::vec3(hud.targetImageScaleMin));
    hud.bulletfirefillimage = image(e, hudMenu, "GunHeat");
    auto& missiles = image(e, hudMenu, "MissileBar");
    hud.Missilefirefillimage = missiles;
    // The count is read from the controller's own starting value, so the first text agrees with
    // it. Setting NumberOfMissiles after this line would not update the label.
    hud.MissileCountText = label(e, missiles.gameObject(), "Count",
                                 std::to_string(hud.NumberOfMissiles));
    hud.heightUi = e.create("Altitude", hudMenu).addComponent<eng::ui::Slider>(0.0f, 1.0f, 0.5135f);
    hud.MissionTargetStatus = label(e, hudMenu, "Objective");
    auto& target = e.create("Target", hudMenu);
    hud.MissionInfo = label(e, target, "Label");
    hud.DestroyEnemytext = label(e, target, "Destroyed", "0");
    hud.TotalEnemiestext = label(e, target, "Total");
    auto& target2 = e.create("Target2", hudMenu);
    // The controller gets the second objective's parent as well as its labels, so the group can be
    // switched as one. The first objective hands over its labels only.
    hud.DuelTaskTextInfo = target2;
    hud.MissionInfo_1 = label(e, target2, "Label");
    hud.DestroyEnemytext_1 = label(e, target2, "Destroyed", "0");
    hud.TotalEnemiestext_1 = label(e, target2, "Total");
    // This warning sits inside the HUD and vanishes with it, whereas the HealthPickup panel below
    // hangs from the canvas and does not depend on the HUD being shown.
    auto& outOfArea = panel(e, hudMenu, "OutOfArea", false);
    hud.OutOfMissionAreaDisplay = outOfArea;
    hud.OutOfMissionAreaDisplaytext = label(e, outOfArea, "Time");
    auto& praise = e.create("Praise", hudMenu);
    auto& praiseText = panel(e, praise, "Text", false);
    praiseText.addComponent<eng::ui::Text>("   ");
    // The timeline and Gratification sit on the parent, which is not hidden; only the Text child
    // is switched. On the child they would be switched off along with it.
    auto& praiseAnim = praise.addComponent<eng::Timeline>();
    // OnComplete falls at 0.5 s, the very end of a 0.5 s clip. If the length changes, move the
    // event too, or it will come early or lie past the end.
    praiseAnim.addClip({"Show", 0.5f, false, {}, {{0.5f, "OnComplete", {}}}});
    auto& gratification = praise.addComponent<Gratification>();
    gratification.DisplayObject = praiseText;
    gratification.displayAnimation = praiseAnim;
    hud.HealthPickUpMenu = panel(e, canvas, "HealthPickup", false);

    // Pause: the toolkit's buttons stop and restart time and music; the panel follows them.
    auto& pause = panel(e, canvas, "Pause", false);
    hud.ResumeMenu = pause;
    // The handlers outlive this function, so they hold a Ref and test it before touching the
    // panel.
    eng::Ref<eng::GameObject> pauseRef = pause;
    auto& pauseButton = zorvButton(e, hudMenu, "pauseButton", "Pause", ButtonType::GamePaused);
    afterPress(pauseButton, [pauseRef] { if (pauseRef) pauseRef->setActive(true); });
    auto& resume = zorvButton(e, pause, "ResumeButton", "Resume", ButtonType::Gameresumed);
    afterPress(resume, [pauseRef] { if (pauseRef) pauseRef->setActive(false); });
    // RetryButton and homeButton appear again on the score card and the game-over panel. Listeners
    // go by name, so the repeated names let one rule serve all three places.
    zorvButton(e, pause, "RetryButton", "Retry");
    zorvButton(e, pause, "homeButton", "Home");

    // The mission-complete banner waits for a tap anywhere.
    auto& complete = panel(e, canvas, "MissionComplete", false);
    hud.PreMissionComplete = complete;
    label(e, complete, "Text", "Mission Complete");
    // The handler is given as text, so renaming TouchComplete in the controller means changing it
    // here as well.
    caption(button(e, complete, "TapToContinue", hud, "TouchComplete"), "Tap to continue");

    // The score card.
    auto& card = panel(e, canvas, "LevelFinish", false);
    hud.LevelFinishMenu = card;
    // It slides in from the left the first time it shows.
    auto& slide = card.addComponent<curveMove>();
    slide.curve = eng::math::Curve::easeInOut(0.0f, 0.0f, 1.0f, 1.0f);
    slide.speed = 2.0f;
    slide.move_delay_time = 0.15f;
    auto& gameEnd = card.addComponent<GameEnd>();
    // This curve reaches 1 at 0.05, where the others in this function reach it at 1.
    gameEnd.valuesDisplay = eng::math::Curve::linear(0.0f, 0.0f, 0.05f, 1.0f);
    gameEnd.ErnedCurrencyText = label(e, card, "Coins");
    gameEnd.finalScore = label(e, card, "Score");
    gameEnd.bestScore = label(e, card, "BestScore");
    gameEnd.newSticker = panel(e, card, "NewBest", false);
    gameEnd.Star1 = panel(e, card, "Star1", false);
    gameEnd.Star2 = panel(e, card, "Star2", false);
    gameEnd.Star3 = panel(e, card, "Star3", false);
    // The buttons share one parent that starts hidden, so the card opens without them and a single
    // switch reveals all three.
    auto& cardButtons = panel(e, card, "Buttons", false);
    gameEnd.buttonGroup = cardButtons;
    zorvButton(e, cardButtons, "RetryButton", "Retry");
    zorvButton(e, cardButtons, "homeButton", "Home");
    zorvButton(e, cardButtons, "NextLevelButton", "Next Mission");

    // The game-over panel and its summary.
    auto& over = panel(e, canvas, "GameOver", false);
    hud.GameEndMenu = over;
    auto& fail = over.addComponent<MissionFail>();
    auto& single = e.create("Single", over);
    fail.SingleTaskTextInfo = single;
    fail.singleTaskMissionInfo = label(e, single, "Label");
    fail.DestroyedSingleInfoTextShow = label(e, single, "Destroyed");
    fail.TotalSingleInfoTextShow = label(e, single, "Total");
    auto& duel = e.create("Duel", over);
    fail.DuelTaskTextInfo = duel;
    fail.MissionInfo = label(e, duel, "Label");
    fail.DestroyEnemytext = label(e, duel, "Destroyed");
    fail.TotalEnemiestext = label(e, duel, "Total");
    // Both objectives share one parent here, so the second set needs names of its own; the HUD
    // keeps the same names apart by using a second parent.
    fail.MissionInfo_1 = label(e, duel, "Label2");
    fail.DestroyEnemytext_1 = label(e, duel, "Destroyed2");
    fail.TotalEnemiestext_1 = label(e, duel, "Total2");
    zorvButton(e, over, "RetryButton", "Retry");
    zorvButton(e, over, "homeButton", "Home");

    // The continue-by-video offer.
    auto& offer = panel(e, canvas, "WatchVideo", false);
    hud.watchvedio = offer;
    auto& watch = offer.addComponent<WatchVideo>();
    // Starts empty, unlike the HUD's bars, which start full.
    watch.fillmage = image(e, offer, "Fill", 0.0f);
    watch.counter = label(e, offer, "Counter");
    // The offer knows itself, the game-over panel and the HUD, so it can close and leave either of
    // the other two showing.
    watch.gameEnd = over;
    watch.Watchvediomenu = offer;
    watch.HUD = hudMenu;
    caption(button(e, offer, "ContinueButton", watch, "ForContinueGame"), "Continue");

    // Leaving: the loading panel opens the scene the buttons stored.
    auto& loadingPanel = panel(e, canvas, "Loading", false);
    hud.LoadingMenu = loadingPanel;
    auto& loading = loadingPanel.addComponent<Loading>();
    loading.currentType = loadingType::LoadFromPlayerPrefence;
    // This is the key under which the scene's name is stored, not a scene name.
    loading.value = std::string(airkeys::LoadLevel);
    loading.progressBallImage = image(e, loadingPanel, "Progress", 0.0f);
    loading.loadinTextCount = label(e, loadingPanel, "Percent");

    // How play begins. In a mission the tilt calibration comes first and opens the tutorial
    // card, which goes on to the count-down; the count-down's "GO" shows the flying HUD.
    auto& countPanel = panel(e, canvas, "CountDown", startWith == MissionStart::Countdown);
    auto& countDown = countPanel.addComponent<CountDown>();
    countDown.CountDowntext = label(e, countPanel, "Text", "3");
    countDown.Hud = hudMenu;
    countDown.CountDownparent = countPanel;
    countDown.counterTransform = countDown.CountDowntext->gameObject().addComponent<eng::ui::Rect>();
    auto& countAnim = countPanel.addComponent<eng::Timeline>();
    // "3" stands for the first second, then CounterChange fires at 1, 2, 3 and 4 s, the last one
    // at the clip's end. A longer count needs a longer clip as well as more events.
    eng::Clip steps{"Count", 4.0f, false, {}, {}};
    for (int i = 1; i <= 4; ++i) steps.events.push_back({static_cast<float>(i), "CounterChange", {}});
    countAnim.addClip(std::move(steps));
    // Showing the panel is what starts the count, so the tutorial card has only to activate it.
    // For the same reason the panel must stay hidden until its turn, or the count would run down
    // early.
    countAnim.setPlayOnEnable("Count");

    auto& tutorialPanel = panel(e, canvas, "Tutorial", startWith == MissionStart::Tutorial);
    auto& tutorial = tutorialPanel.addComponent<Tutorials>();
    // Despite its name, this field holds whatever follows the card. After calibration that is the
    // count-down, which then leads to the HUD; when play starts with the tutorial, the card goes
    // straight to the HUD and no count is run.
    tutorial.Hud = startWith == MissionStart::Calibration ? countPanel : hudMenu;
    tutorial.tutorial_info = tutorialPanel;
    label(e, tutorialPanel, "Text", "Tilt to steer, hold fire for the gun, tap for a missile");
    caption(button(e, tutorialPanel, "OkButton", tutorial, "Show_Info"), "OK");
    return hud;
}

}  // namespace scenes::aircombat
