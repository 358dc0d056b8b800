#pragma once
#include <cstdint>
#include <memory>

#include "platform/engine/component.h"

namespace eng {
class PrefStore;
namespace ui {
class Text;
}
}  // namespace eng

// Holds the cash and crystal balances for the whole run and mirrors them into the store.
// Its creation performs the store's first-run initialisation.
class CashManager : public eng::Component {
public:
    static inline std::int32_t currentCash = 0;
    static inline std::int32_t currentCrystals = 0;
    static inline eng::Ref<eng::ui::Text> cashText;
    static inline eng::Ref<eng::ui::Text> crystalsText;
    eng::Ref<eng::ui::Text> DR_Cash;
    eng::Ref<eng::ui::Text> DR_Diamonds;
    static inline eng::Ref<CashManager> instance;

    static void add(std::int32_t amount, bool isCrystal);
    static void reduce(std::int32_t amount, bool isCrystal);
    static bool buy(std::int32_t price, bool isCrystal);
    static void setAmount(std::int32_t amount, bool isCrystal);
    static void updateUI();

    bool nonStatic_buy(std::int32_t price, bool isCrystal);
    void nonStatic_add(std::int32_t amount, bool isCrystal);
    void nonStatic_setAmount(std::int32_t amount, bool isCrystal);
    void UI_Update();

    void initializePreferences();
    // The first-run values alone, in their order, flushed: for a store seeded before the game
    // first runs on it, so the seeds are not overwritten.
    static void writeFirstRunValues(eng::PrefStore& prefs);
    static bool isFirstRun(const eng::PrefStore& prefs);

    // Back to the state of a fresh application start.
    static void reset();

protected:
    void awake() override;
    void start() override;

private:
    static std::int32_t& balance(bool isCrystal) { return isCrystal ? currentCrystals : currentCash; }
    // The store of the running game; reads as absent once that game is gone.
    static inline std::weak_ptr<eng::PrefStore> store_;
};
