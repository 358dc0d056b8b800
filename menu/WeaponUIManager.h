#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

// The armoury's controller. What the rest of the menu calls on it; the armoury work fills in
// the rest.
class WeaponUIManager : public eng::Component {
public:
    static inline eng::Ref<WeaponUIManager> instance;

    // Shows the gun stored as "SelectedGun".
    void LatestSelectedGun();
    // Ends the model view.
    void disableRotation();
    // Counts one watched video for the gun on show.
    void UpdateGunVideoAdDetails();

    static void reset() { instance.reset(); }
};
