#pragma once
#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/signal.h"

class ZorvTweener;
namespace eng::ui {
class Text;
}

// The hit read-out: "Hit + n" for hits landed less than 1.5 s apart, cleared 1.5 s after the
// last, with a punch of its tween player at each.
class CoinsUiPunch : public eng::Component {
public:
    eng::Ref<eng::ui::Text> ui;
    eng::Ref<ZorvTweener> tween;
    std::int32_t count = 0;

    void ZorvActionCall(const std::string& tag);
    void playCoinsCount();
    void ResetUI();

protected:
    void awake() override;
    void onEnable() override;
    void start() override;
    void onDisable() override;
    void onDestroy() override;

private:
    eng::ConnectionId call_ = 0;
};
