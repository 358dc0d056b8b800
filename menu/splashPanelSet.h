#pragma once
#include <array>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng {
class GameObject;
}

// The splash's panels: 0 the privacy consent, 1 the panel shown while the game starts, 2 the
// notice that the device cannot run the game.
class splashPanelSet : public eng::Component {
public:
    enum PanelIndex : int { Consent = 0, Starting = 1, Unsupported = 2 };

    std::array<eng::Ref<eng::GameObject>, 3> Panel;

    // Consent buttons: the choice is stored and saved, then the device is checked.
    void setPrivacyPrefs(int p);
    void checkDeviceCompatibility();
    void opnURL(const std::string& link);
    void QuitApplication();

    // The consent was answered and the device passed: the menu may come in.
    bool mayStart() const { return answered_ && compatible_; }
    bool answered() const { return answered_; }

protected:
    void awake() override;
    void start() override;

private:
    void show(int index, bool shown);

    bool answered_ = false;
    bool compatible_ = false;
};
