#pragma once
#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng {
class Engine;
namespace ui {
class Text;
}
}  // namespace eng

// The air-combat coin wallet over "TotalCurrency". The store is the balance: the live wallet
// only caches it for its read-out, so the result screen, which has no wallet, credits through
// credit() and a wallet that starts later reads the same coins.
class TotalCurrency : public eng::Component {
public:
    eng::Ref<eng::ui::Text> TotalCurrencytext;
    // The stored balance as last read (at start and after each add or subtract).
    std::int32_t totalCurrency = 0;

    // The live wallet: the last one started.
    static inline eng::Ref<TotalCurrency> Static;

    std::int32_t getCurrencyCount() const;
    void AddCurrency(std::int32_t n);
    // No floor of its own: callers check the balance first.
    void SubtractCurrency(std::int32_t n);
    void UpdateCurrency();

    // For screens that may have no wallet: the stored balance, and a change of it that the
    // live wallet, if any, shows at once. Sums saturate rather than wrap.
    static std::int32_t balance(eng::Engine& engine);
    static void credit(eng::Engine& engine, std::int32_t coins);

    static void reset();

protected:
    void start() override;
};
