#pragma once
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace eng {
class GameObject;
}

// The ads consent notice: a page reached from the splash that tells how ads use the player's
// data; its OK stores the ads consent and goes back to the splash.
class AdsConsentFirstController : public eng::Component {
public:
    eng::Ref<eng::GameObject> consent;     // the notice
    eng::Ref<eng::GameObject> UserSplash;  // shown instead of it
    std::string PrivacyLink;

    void UserSplashScreen();
    void Consent();
    void Okbutton();
    // Opens the privacy page in the browser; offline it does nothing.
    void PrivacyOpen();

protected:
    void awake() override;
    void start() override;
};
