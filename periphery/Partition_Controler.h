/*
 * Holds five separate lists of scene objects and a method for each that passes its list to the one
 * shared hide(). The calls are independent: hiding one part leaves the others as they are, unless
 * an object stands in more than one list.
 */
#pragma once
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng {
class GameObject;
}

// Hides a part of the map at once, when a scene event says the player has left it.
class Partition_Controler : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> ObjToDisableForPartition1;
    std::vector<eng::Ref<eng::GameObject>> ObjToDisableForPartition2;
    std::vector<eng::Ref<eng::GameObject>> ObjToDisableForPartition3;
    std::vector<eng::Ref<eng::GameObject>> ObjToDisableForPartition4;
    std::vector<eng::Ref<eng::GameObject>> ObjToDisableForPartition5;

    void disableObjectsForPartition1() { hide(ObjToDisableForPartition1); }
    void disableObjectsForPartition2() { hide(ObjToDisableForPartition2); }
    void disableObjectsForPartition3() { hide(ObjToDisableForPartition3); }
    void disableObjectsForPartition4() { hide(ObjToDisableForPartition4); }
    void disableObjectsForPartition5() { hide(ObjToDisableForPartition5); }

protected:
    void awake() override;

private:
    // Static because it works on the list handed in and needs nothing else from the component.
    static void hide(const std::vector<eng::Ref<eng::GameObject>>& objects);
};
