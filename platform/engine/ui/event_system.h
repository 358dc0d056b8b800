#pragma once
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/engine/service.h"

namespace eng {
class Engine;
}

namespace eng::ui {

// Which interface object has the focus. A selection whose object is destroyed reads as none.
class EventSystem : public Service {
public:
    explicit EventSystem(Engine&) {}

    GameObject* selected() const { return selected_.get(); }
    void setSelected(GameObject* object) { selected_ = Ref<GameObject>(object); }
    GameObject* firstSelected() const { return first_.get(); }
    // The object a fresh screen starts with; it becomes the selection at once.
    void setFirstSelected(GameObject* object) {
        first_ = Ref<GameObject>(object);
        selected_ = first_;
    }

private:
    Ref<GameObject> selected_;
    Ref<GameObject> first_;
};

}  // namespace eng::ui
