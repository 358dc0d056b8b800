#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace eng {
class GameObject;
namespace ui {
class Button;
class Slider;
class Text;
}  // namespace ui
}  // namespace eng

class InGameUIManager;

// The gift-gun progress panel after a won level: fills the bar by one counted win, and on the
// third hands over the gun of the gift index.
class giftGunsProgress : public eng::Component {
public:
    // Gift index -> armoury index; the shotgun, the sniper and the AM rifle are never gifts.
    static constexpr std::array<int, 7> GiftGuns = {2, 3, 4, 5, 6, 7, 9};
    static constexpr int NothingLeft = 10;
    static constexpr int WinsPerGift = 3;

    eng::Ref<InGameUIManager> inGameUIManager;
    eng::Ref<eng::ui::Text> progressText;
    eng::Ref<eng::ui::Text> msgText;
    eng::Ref<eng::ui::Text> rewardText;
    eng::Ref<eng::GameObject> nextBtn;
    eng::Ref<eng::GameObject> claimBtn;
    eng::Ref<eng::GameObject> particleEffectParent;
    std::vector<eng::Ref<eng::GameObject>> guns;  // by gift index
    eng::Ref<eng::ui::Slider> progressSlider;
    float progressFillingTime = 1.0f;
    std::int32_t playedLevel = 0;
    static inline std::int32_t giftIndex = 0;
    bool next = false;
    // Above 0: an unclaimed gun is claimed by itself after this many seconds of game time.
    // The scene sets it while the automatic player does not tap the claim button.
    float claimWaitSeconds = 0.0f;

    // Writes the gift's keys and equips it; every index counts as a gift given.
    void claimGiftedGun(int index);
    // The claim button: acts on the first press only, then the equip sound ends the level.
    void claim();

    static void reset();

protected:
    void awake() override;
    void start() override;

private:
    eng::Routine FillBar();
    eng::Routine claimWhenLeft();
    void finish();

    bool claimed_ = false;
};
