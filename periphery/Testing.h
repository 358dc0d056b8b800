#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng {
class GameObject;
namespace ui {
class InputField;
}
}  // namespace eng

// Test-bench buttons: strip a unit of its targeting marker, tune a turn factor by hand.
class Testing : public eng::Component {
public:
    eng::Ref<eng::GameObject> testObject;
    eng::Ref<eng::ui::InputField> slerpTestingValue;
    static inline float slerpValue = 1.0f;

    void onClickRemoveTarget();
    void onChangeSlerpValue();

    static void reset();

protected:
    void awake() override;
};
