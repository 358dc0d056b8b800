#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

// Gives the interface's focus to its object of choice each time it comes up.
class setFirstSelectedObject : public eng::Component {
public:
    eng::Ref<eng::GameObject> objectToSelect;

protected:
    void onEnable() override;
};
