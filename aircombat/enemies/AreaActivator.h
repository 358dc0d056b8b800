#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/signal.h"

namespace eng {
class GameObject;
}

// A hidden area: shows what it hides once every object guarding it is gone.
class AreaActivator : public eng::Component {
public:
    eng::Ref<eng::GameObject> Area;
    std::vector<eng::Ref<eng::GameObject>> Objects;
    std::int32_t count = 0;

    void OnAreaObjDestroyed(const std::string& areaName);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    eng::ConnectionId destroyed_ = 0;
};
