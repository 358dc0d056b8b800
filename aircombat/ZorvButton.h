#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/signal.h"

// What a press does; the scenes store the numbers.
enum class ButtonType : std::int32_t {
    EventGenerator = 0,
    TargetActiveDeactiveParent = 1,
    TargetActiveOnly = 2,
    ScriptActive = 3,
    ScriptDisable = 4,
    SetPlayerPrefence = 5,
    SetPlayerPrefenceInt = 6,
    OpenUrl = 7,
    ApplicationQuit = 8,
    LoadNextLevel = 9,
    LoadLevel = 10,
    LoadedLevel = 11,
    GamePaused = 12,
    Gameresumed = 13,
    FbLike = 14,
    StopMusic = 15,
    StartMusic = 16,
    PramoteGame = 17,
    OpenReview = 18,
    ZorvActionScriptCall = 19,
    ZorvTweenScriptCall = 20,
};

// The air-combat game's pressable element. Every press is announced on buttonDown with the
// pressed object's name, and every enabled button whose name that name contains answers it
// with its own action (so "PlayButton2" also fires a "PlayButton"). A tap on the object's
// interface button (one is added if the scene gave none) is a pointer down then up.
class ZorvButton : public eng::Component {
public:
    ButtonType SelectedButtonType = ButtonType::EventGenerator;
    eng::Ref<eng::GameObject> ObjectToActivate;
    eng::Ref<eng::GameObject> ObjectToDeActivate;
    eng::Ref<eng::Component> behaviour;
    std::string stringValue = "PlayerIndex";
    float DelayInAction = 0.0f;
    std::string levelToLoad;
    std::string zorvActionScriptIDName;
    bool canPlayClickSound = true;
    bool canVibrate = true;

    // The links the store and social buttons open.
    std::string developerPageUrl = "https://store.example.com/developer?id=zorv";
    std::string socialPageUrl = "https://social.example.com/zorvgames";
    std::string otherGameUrl = "https://store.example.com/app?id=com.zorv.othergame";
    std::string reviewUrl = "https://store.example.com/app?id=com.example.shooter";

    // Sender: the pressed button's object name.
    static inline eng::Signal<const std::string&> buttonDown;
    static inline eng::Signal<const std::string&> buttonUp;

    void pointerDown();
    void pointerUp();
    // A keyboard or controller submit: answered by this button alone, as if the selected
    // object's name had been pressed.
    void submit();
    void onButtonDown(const std::string& name);
    void onButtonUp(const std::string& name);
    void ButtonAction();

    static void reset();

protected:
    void awake() override;
    void onEnable() override;
    void start() override;
    void onDisable() override;

private:
    bool loads() const;
    void loadByIndex(int index);
    void loadByName(const std::string& name);

    eng::ConnectionId downConnection_ = 0;
};
