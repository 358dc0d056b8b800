#pragma once
#include <string>

#include "aircombat/ZorvEvents.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace eng {
class GameObject;
namespace ui {
class Text;
}
}  // namespace eng

enum class scorecardstates : int {
    show_score = 0,
    show_bestScore = 1,
    show_buttons = 2,
    show_currency = 3,
    None = 4,
};

// The score card after a won mission: stars from the health left, then the coins, the score
// and the best score counted up, then the buttons. It pays the mission's coins into the
// wallet and marks the level done, once.
class GameEnd : public eng::Component {
public:
    float startScoreCount = 0.0f;
    float startBestScorCount = 0.0f;
    float startEarnedCurrency = 0.0f;
    float toreachScore = 0.0f;
    float toreachBestScore = 0.0f;
    float toReachCurrency = 0.0f;
    float valueForScore = 0.0f;
    float ValueForBestScore = 0.0f;
    float valueFoeCurrency = 0.0f;
    eng::Ref<eng::ui::Text> finalScore;
    eng::Ref<eng::ui::Text> bestScore;
    eng::Ref<eng::ui::Text> ErnedCurrencyText;
    eng::Ref<eng::GameObject> buttonGroup;
    eng::Ref<eng::GameObject> newSticker;
    scorecardstates presentstate = scorecardstates::None;
    static inline ZorvEvent showAds;  // never raised
    bool isAchivedNewBest = false;
    eng::math::Curve valuesDisplay = eng::math::Curve::linear(0.0f, 0.0f, 1.0f, 1.0f);
    eng::Ref<eng::GameObject> Star1;
    eng::Ref<eng::GameObject> Star2;
    eng::Ref<eng::GameObject> Star3;
    std::string levelName;
    bool canUpdate = false;
    float delayvalue = 0.0f;
    float timeIncrment = 0.0f;

    // How many stars the health left earns: above 0.7 three, above 0.5 two, above 0 one.
    static int starsFor(float remainingHealth);

    static void reset() { showAds.disconnectAll(); }

protected:
    void onEnable() override;
    void start() override;
    void update() override;

private:
    void bestScoreCheck();
    void showStars();
    // One frame of counting one value; true once it shows its goal.
    bool count(float& value, float goal, eng::ui::Text* text, const char* tail);

    // The wallet is paid once per result, however often the card is shown again.
    bool credited_ = false;
};
