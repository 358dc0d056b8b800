// What is played: a mission map and one of its levels, or a deathmatch map, written where the
// loading screen and the gameplay scenes read it.
#include <algorithm>
#include <string>

#include "menu/UIManager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/store/pref_store.h"
#include "platform/engine/text.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect.h"
#include "platform/engine/ui/scroll.h"
#include "state/GameModes.h"
#include "state/LevelAndModeHandler.h"
#include "state/PrefKeys.h"

namespace {

// Levels are numbered from 0, so this is the highest valid index. It caps the stored unlock index
// and the level a press may store.
constexpr int kLastLevel = modes::LevelsPerMap - 1;
constexpr int kFirstDeathmatchMode = 4;
// The list settles for a moment before it is scrolled, twice.
constexpr float kScrollSettleSeconds = 0.015f;

// The values are child positions under a level button, so the order of the button's children is
// part of the contract. Map buttons have a different layout: their lock is child 0.
enum LevelChild { Lock = 1, Played = 2, Next = 3, Latest = 4 };

// A missing button or child is passed over, so callers can work through a list with gaps without
// checking first.
void showChild(eng::GameObject* button, int index, bool shown) {
    if (!button) return;
    if (eng::Transform* child = button->transform().child(index)) child->gameObject().setActive(shown);
}

// Reads the child's own active flag. A missing child counts as not shown, so a button without a
// lock child is treated as open.
bool childShown(const eng::GameObject* button, int index) {
    const eng::Transform* child = button ? button->transform().child(index) : nullptr;
    return child && child->gameObject().activeSelf();
}

void setInteractable(eng::GameObject* button, bool interactable) {
    if (!button) return;
    if (auto* b = button->getComponent<eng::ui::Button>()) b->setInteractable(interactable);
}

eng::ui::Rect* rectOf(eng::GameObject* object) {
    return object ? object->getComponent<eng::ui::Rect>() : nullptr;
}

// The marks of the latest unlocked level, by the map's completion key.
void markLatest(eng::GameObject* button, int completed) {
    // A completion value other than 0 or 1 changes nothing here. The button then keeps what
    // checkLevelUnlock gave it: Played on, Next and Latest off.
    if (completed == 1) {
        showChild(button, Played, true);
        showChild(button, Next, false);
        showChild(button, Latest, true);
    } else if (completed == 0) {
        showChild(button, Played, false);
        showChild(button, Next, true);
        showChild(button, Latest, true);
    }
}

// Children are found by their decimal name, not by their position: index 7 looks for a child
// called "7". Renaming a button in the list therefore breaks its lookup.
eng::GameObject* childNamed(const eng::GameObject* parent, int index) {
    if (!parent) return nullptr;
    eng::Transform* found = parent->transform().find(std::to_string(index));
    return found ? &found->gameObject() : nullptr;
}

}  // namespace

void UIManager::registerSelectionOperations() {
    // The argument must hold exactly an int; with any other type any_cast throws. The setScroll
    // operation needs a float in the same way.
    const auto number = [](const std::any& a) { return std::any_cast<int>(a); };
    operation("selectMap", [this, number](const std::any& a) { selectMap(number(a)); });
    operation("onClickLevel", [this] { onClickLevel(); });
    operation("LevelSelector", [this, number](const std::any& a) { LevelSelector(number(a)); });
    operation("checkForLevelUnlock",
              [this, number](const std::any& a) { checkForLevelUnlock(number(a)); });
    operation("onClickRight", [this] { onClickRight(); });
    operation("onClickScroll", [this, number](const std::any& a) { onClickScroll(number(a)); });
    operation("setScroll", [this](const std::any& a) { setScroll(std::any_cast<float>(a)); });
    operation("selectMultiplayerMode",
              [this, number](const std::any& a) { selectMultiplayerMode(number(a)); });
    operation("selectRandomTDM_Mode", [this] { selectRandomTDM_Mode(); });
    operation("SelectTimer_Mode", [this] { SelectTimer_Mode(); });
    operation("unlockMapsTill", [this, number](const std::any& a) { unlockMapsTill(number(a)); });
    operation("onClickMap", [this] { onClickMap(); });
    operation("checkMapsLevels", [this, number](const std::any& a) { checkMapsLevels(number(a)); });
}

// The levelButtons array comes first. An index outside it, or an empty entry in it, falls back to
// the child of levelList with that number as its name, and the result is null when neither has
// one.
eng::GameObject* UIManager::levelButtonObject(int index) const {
    if (index >= 0 && index < static_cast<int>(levelButtons.size()))
        if (auto* b = levelButtons[static_cast<std::size_t>(index)].get()) return &b->gameObject();
    return childNamed(levelList.get(), index);
}

eng::GameObject* UIManager::mapButtonObject(int index) const { return childNamed(mapList.get(), index); }

// The stored unlock index of the current map, brought into the list: the store is outside
// input, and above the last level means every level is open.
int UIManager::storedUnlockIndex() const {
    // currentMode must already be a mission mode, since it picks the key. Callers test that before
    // they ask. A stored -3 comes back as 0, so level 0 is open whatever the store holds.
    const int mode = LevelAndModeHandler::currentMode;
    const int stored = engine().prefs().getInt(keys::mapLevelUnlock(modes::mapOf(mode)));
    return std::clamp(stored, 0, kLastLevel);
}

// The mode goes to the store and to currentMode before the two refresh calls, because both read
// currentMode to find the map's keys. An index outside the mission maps leaves the selection
// untouched.
void UIManager::selectMap(int map) {
    if (map < 0 || map >= modes::MissionMaps) return;
    engine().prefs().setInt(keys::GameMode, map);
    LevelAndModeHandler::currentMode = map;
    LevelAndModeHandler::random_Mode = false;
    LevelAndModeHandler::TimerMode = false;
    getlatestLevelUnlock();
    checkLevelUnlock();
}

void UIManager::getlatestLevelUnlock() {
    const int mode = LevelAndModeHandler::currentMode;
    // Outside the mission modes latestLevelUnlock keeps its last value, which onClickRight and
    // ValueReset go on using.
    if (mode < 0 || !modes::isMission(mode)) return;
    latestLevelUnlock = storedUnlockIndex();
}

// Puts the whole list in its closed state, so marks left by the map shown before do not survive.
// The pictures are swapped only for a mission map, and a button with no sprite of its own keeps
// the one it has.
void UIManager::lockAllLevels() {
    const int mode = LevelAndModeHandler::currentMode;
    const bool missionMap = mode >= 0 && modes::isMission(mode);
    for (int i = 0; i < modes::LevelsPerMap; ++i) {
        eng::GameObject* button = levelButtonObject(i);
        if (!button) continue;
        if (missionMap) {
            const auto& sprites = ModeSprites[static_cast<std::size_t>(mode)];
            auto* image = button->getComponent<eng::ui::Image>();
            if (image && i < static_cast<int>(sprites.size()))
                image->setSprite(sprites[static_cast<std::size_t>(i)]);
        }
        // Level 0 is never locked here, so a map always has a level to start with.
        if (i >= 1) {
            setInteractable(button, false);
            showChild(button, Lock, true);
        }
        showChild(button, Played, false);
        showChild(button, Next, false);
        showChild(button, Latest, false);
    }
}

void UIManager::checkLevelUnlock() {
    const int mode = LevelAndModeHandler::currentMode;
    if (mode < 0 || !modes::isMission(mode)) return;
    eng::PrefStore& prefs = engine().prefs();
    const int map = modes::mapOf(mode);
    const int latest = storedUnlockIndex();
    const int completed = prefs.getInt(keys::mapCompleted(map));
    // Everything is locked first and then opened from 0 upward. In the other order the locking
    // would undo the unlocks.
    lockAllLevels();
    const bool allOpen = prefs.getInt(keys::UnlockAllLevels) == 1;
    // The bound is inclusive: a stored index of 3 opens the four levels 0 to 3. With
    // UnlockAllLevels at 1 the loop runs to the last level, and the stored index is not changed.
    const int open = allOpen ? kLastLevel : latest;
    for (int b = 0; b <= open; ++b) {
        eng::GameObject* button = levelButtonObject(b);
        setInteractable(button, true);
        showChild(button, Lock, false);
        showChild(button, Played, true);
    }
    // Runs after the loop because it may take back the Played mark the loop has just set: with a
    // completion value of 0 the newest level shows Next instead.
    markLatest(levelButtonObject(open), completed);
    // Stopping the previous routine keeps two of them from moving the same bar when maps are
    // changed quickly.
    stopRoutine(valueReset_);
    valueReset_ = startRoutine(ValueReset());
}

eng::Routine UIManager::ValueReset() {
    co_await eng::WaitRealtime{kScrollSettleSeconds};
    if (LvlSel_Bar) LvlSel_Bar->setValue(0.0f);
    co_await eng::WaitRealtime{kScrollSettleSeconds};
    // Read after both waits, so the bar follows the value of that moment. It is the stored unlock,
    // not the opened range, so the bar still goes to the player's own progress when all levels are
    // open.
    const int l = latestLevelUnlock;
    if (!LvlSel_Bar || l > kLastLevel) co_return;
    const float level = static_cast<float>(l);
    // Each band has its own factor: level 3 stays at 0, level 10 gives 0.5, level 14 gives 0.91
    // and level 18 gives 0.954.
    if (l < 4)
        LvlSel_Bar->setValue(0.0f);
    else if (l <= 12)
        LvlSel_Bar->setValue(level * 0.05f);
    else if (l <= 16)
        LvlSel_Bar->setValue(level * 0.065f);
    else
        LvlSel_Bar->setValue(level * 0.053f);
}

// The level is taken from the name of the button the event system has selected, so level buttons
// must be named with their number. A locked button, a name that is no number or a number out of
// range stores nothing and opens no loading screen.
void UIManager::onClickLevel() {
    eng::GameObject* pressed = engine().service<eng::ui::EventSystem>().selected();
    if (!pressed) return;
    // Cleared before the lock test, so even a press on a locked level drops it.
    MapSel = false;
    if (childShown(pressed, Lock)) return;
    const auto level = eng::parseInt(pressed->name());
    if (!level || *level < 0 || *level > kLastLevel) return;
    engine().prefs().setInt(keys::LevelSelected, *level);
    if (LoadingScreen) LoadingScreen->setActive(true);
}

void UIManager::LevelSelector(int level) {
    if (level < 0 || level >= static_cast<int>(levelButtonsRect.size())) return;
    changeSelectionPosition(levelButtonsRect[static_cast<std::size_t>(level)].get(), levelSelection.get());
}

// The index only gates the call: zero or above moves the marker to latestLevelUnlock, whichever
// level was named.
void UIManager::checkForLevelUnlock(int index) {
    if (index < 0) return;
    onClickRight();
}

void UIManager::onClickRight() {
    changeSelectionPosition(rectOf(childNamed(levelList.get(), latestLevelUnlock)), levelSelection.get());
}

// The step may be negative to go back. With a scrollSnapAmount of 0.25, an i of 2 moves the list
// by 0.5.
void UIManager::onClickScroll(int i) { setScroll(scrollSnapAmount * static_cast<float>(i)); }

// The value is an offset added to the present position, not a target.
void UIManager::setScroll(float i) {
    if (scroll) scroll->setHorizontalNormalizedPosition(scroll->horizontalNormalizedPosition() + i);
}

void UIManager::selectMultiplayerMode(int map) {
    // Mission maps lie below this range and go through selectMap, so their indices are refused
    // here.
    if (map < kFirstDeathmatchMode || map > modes::LastMode) return;
    engine().prefs().setInt(keys::GameMode, map);
    LevelAndModeHandler::currentMode = map;
    LevelAndModeHandler::random_Mode = false;
    LevelAndModeHandler::TimerMode = false;
    // A match launched from the return panel consumes the return target too.
    MapSel = false;
    // Shown last, after the mode and its flags are written, since the loading screen reads them.
    if (LoadingScreen) LoadingScreen->setActive(true);
}

// Picks a deathmatch mode other than the last one picked here, then writes it as
// selectMultiplayerMode does. The two flags tell the match whether it came from the random or the
// timed button.
void UIManager::pickDeathmatchMode(bool random, bool timed) {
    int mode = lastSelectedTDM_Mode;
    // Redraws are bounded so a generator stuck on one value cannot hang the menu.
    for (int draw = 0; draw < 64 && mode == lastSelectedTDM_Mode; ++draw)
        mode = engine().random().range(kFirstDeathmatchMode, modes::LastMode + 1);
    // Reached with the old mode only when all draws repeated it. It then steps to the next mode
    // and wraps: 4 becomes 5, and LastMode goes back to 4.
    if (mode == lastSelectedTDM_Mode)
        mode = mode >= modes::LastMode ? kFirstDeathmatchMode : std::max(mode + 1, kFirstDeathmatchMode);
    lastSelectedTDM_Mode = mode;
    engine().prefs().setInt(keys::GameMode, mode);
    LevelAndModeHandler::currentMode = mode;
    LevelAndModeHandler::random_Mode = random;
    LevelAndModeHandler::TimerMode = timed;
    MapSel = false;
    if (LoadingScreen) LoadingScreen->setActive(true);
}

void UIManager::selectRandomTDM_Mode() { pickDeathmatchMode(true, false); }

void UIManager::SelectTimer_Mode() { pickDeathmatchMode(false, true); }

// The argument is the last index to open, not a count: 2 opens maps 0, 1 and 2. Larger values stop
// at the last mission map, and a negative one opens nothing.
void UIManager::unlockMapsTill(int length) {
    const int last = std::min(length, modes::MissionMaps - 1);
    for (int i = 0; i <= last; ++i) showChild(mapButtonObject(i), 0, false);
}

void UIManager::onClickMap() {
    eng::GameObject* pressed = engine().service<eng::ui::EventSystem>().selected();
    // Child 0 of a map button is its lock, so a map still locked is neither marked nor stored.
    if (!pressed || childShown(pressed, 0)) return;
    engine().log().line("IAM HERE");
    changeSelectionPosition(rectOf(pressed), mapSelection.get());
    // The map button's selectMap has written the mode; this press only records the map.
    if (const auto map = eng::parseInt(pressed->name())) engine().prefs().setInt(keys::Map, *map);
}

// Takes its map as an argument and leaves currentMode alone, but works on the same level buttons
// as checkLevelUnlock.
void UIManager::checkMapsLevels(int map) {
    if (map < 0 || map >= modes::MissionMaps) return;
    const int a = engine().prefs().getInt(keys::mapLevelUnlock(modes::mapOf(map)));
    if (a >= modes::LevelsPerMap) {
        engine().log().line("All levels are unlocked...");
        return;
    }
    // Only opens, never locks: a stored 3 opens buttons 0 to 3 and leaves the later ones as they
    // were. A negative value opens none.
    for (int i = 0; i <= a; ++i) {
        eng::GameObject* button = levelButtonObject(i);
        setInteractable(button, true);
        showChild(button, Lock, false);
    }
}
