/*
 * Publishes its methods as named operations and switches two button objects so that they are in
 * opposite states.
 */
#include "ads/WatchvideotoGetcoins.h"

#include <any>

#include "platform/engine/game_object.h"

void WatchvideotoGetcoins::awake() {
    operation("CheckAvailable", [this](const std::any& a) {
        // The pointer form of any_cast gives null for anything but a bool, so another argument
        // type is ignored instead of throwing.
        if (const bool* b = std::any_cast<bool>(&a)) CheckAvailable(*b);
    });
    operation("ShowVideo", [this] { ShowVideo(); });
    operation("RewardForVideo", [this] { RewardForVideo(); });
}

void WatchvideotoGetcoins::CheckAvailable(bool available) {
    if (eng::GameObject* o = AvailableBtn.get()) o->setActive(available);
    if (eng::GameObject* o = NotAvailablebtn.get()) o->setActive(!available);
}
