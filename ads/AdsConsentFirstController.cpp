/*
 * Swaps two pages so that one shows at a time, starting on the splash, and stores the player's
 * consent when OK is pressed.
 */
#include "ads/AdsConsentFirstController.h"

#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "state/PrefKeys.h"

namespace {
void setActive(const eng::Ref<eng::GameObject>& object, bool active) {
    // A reference that gives null is skipped, so the other page of the pair still switches.
    if (eng::GameObject* o = object.get()) o->setActive(active);
}
}  // namespace

void AdsConsentFirstController::awake() {
    operation("UserSplashScreen", [this] { UserSplashScreen(); });
    operation("Consent", [this] { Consent(); });
    operation("Okbutton", [this] { Okbutton(); });
    operation("PrivacyOpen", [this] { PrivacyOpen(); });
}

void AdsConsentFirstController::start() {
    // A pause left over from before would otherwise carry on into this page.
    engine().time().setTimeScale(1.0f);
    UserSplashScreen();
}

void AdsConsentFirstController::UserSplashScreen() {
    setActive(consent, false);
    setActive(UserSplash, true);
}

void AdsConsentFirstController::Consent() {
    setActive(UserSplash, false);
    setActive(consent, true);
}

void AdsConsentFirstController::Okbutton() {
    // Pressing OK again just writes the same 1.
    engine().prefs().setInt(keys::ConsentAd, 1);
    UserSplashScreen();
}

void AdsConsentFirstController::PrivacyOpen() {
    eng::Device& device = engine().service<eng::Device>();
    if (device.reachability() == eng::Reachability::NotReachable) return;
    device.openUrl(PrivacyLink);
}
