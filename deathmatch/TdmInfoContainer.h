#pragma once
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng {
class GameObject;
namespace ui {
class Text;
}
}  // namespace eng
class TDMPlayerInfo;

// Ties a bot's body to its participant record. The hits it deals carry the body as their
// source, so a bullet credits its shooter through this link.
class TdmInfoContainer : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> radar;  // one marker per team position
    eng::Ref<TDMPlayerInfo> tpi;
    eng::Ref<eng::ui::Text> Name;  // may be absent
    // The match has counted this body's death; a second lethal hit counts nothing.
    bool markedDead = false;

    void setRadar(int index);

protected:
    void start() override;
};
