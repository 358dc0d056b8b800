/*
 * Takes the consent answer, then tests the device's memory, and the two results together open the
 * way to the menu. Buttons reach the methods through operations registered by name in awake. An
 * answer runs the device check itself, which either keeps the starting panel up or shows the
 * notice and schedules the quit.
 */
#include "menu/splashPanelSet.h"

#include <any>

#include "ads/Ads_Manager.h"
#include "platform/engine/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "state/PrefKeys.h"

namespace {
constexpr int kLowestMemoryMB = 901;
constexpr float kQuitDelay = 3.0f;

// An int passes through and a bool becomes 1 or 0; an empty or differently typed argument counts
// as 0.
int intArg(const std::any& a) {
    if (const int* i = std::any_cast<int>(&a)) return *i;
    if (const bool* b = std::any_cast<bool>(&a)) return *b ? 1 : 0;
    return 0;
}
}  // namespace

void splashPanelSet::awake() {
    operation("setPrivacyPrefs", [this](const std::any& a) { setPrivacyPrefs(intArg(a)); });
    operation("checkDeviceCompatibility", [this] { checkDeviceCompatibility(); });
    operation("opnURL", [this](const std::any& a) {
        if (const auto* link = std::any_cast<std::string>(&a)) opnURL(*link);
    });
    operation("QuitApplication", [this] { QuitApplication(); });
}

// The consent panel is up by the scene's own set-up and asks on every launch, whatever was
// chosen before: the stored choice changes nothing the splash shows.
void splashPanelSet::start() { show(Starting, true); }

void splashPanelSet::setPrivacyPrefs(int p) {
    eng::PrefStore& prefs = engine().prefs();
    // Stored before the ads manager is told, so a read of the key from there finds the new choice.
    prefs.setInt(keys::Accepted, p);
    show(Consent, false);
    answered_ = true;
    if (auto* ads = Ads_Manager::Instance.get()) ads->ConsentAnswered();
    checkDeviceCompatibility();
    prefs.save();
}

void splashPanelSet::checkDeviceCompatibility() {
    // The bound is inclusive: 901 MB passes, 900 fails.
    if (engine().service<eng::Device>().systemMemoryMB() >= kLowestMemoryMB) {
        engine().log().line("Compatible");
        compatible_ = true;
        show(Starting, true);
        return;
    }
    compatible_ = false;
    show(Starting, false);
    show(Unsupported, true);
    // A repeated check must not queue a second quit.
    if (!isInvoking("QuitApplication")) invoke("QuitApplication", kQuitDelay);
}

void splashPanelSet::opnURL(const std::string& link) {
    engine().service<eng::Device>().openUrl(link);
}

void splashPanelSet::QuitApplication() { engine().service<eng::Device>().quit(); }

// The index must be 0 to 2; an unset panel is skipped.
void splashPanelSet::show(int index, bool shown) {
    if (eng::GameObject* p = Panel[static_cast<std::size_t>(index)].get()) p->setActive(shown);
}
