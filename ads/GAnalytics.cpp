/*
 * Turns game actions into plain event names and sends each one to the engine log through a single
 * point, send. The first instance to wake becomes the shared Instance, stays across loads and
 * registers a set of its methods as named operations that can be triggered by name. The level and
 * purchase events are not among those and build their names from their arguments.
 */
#include "ads/GAnalytics.h"

#include <any>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

void GAnalytics::awake() {
    // The whole game object goes, not just this component, and the early return keeps a duplicate
    // from replacing Instance or registering operations.
    if (Instance && Instance.get() != this) {
        engine().destroy(&gameObject());
        return;
    }
    Instance = *this;
    engine().keepAcrossLoads(gameObject());
    // The pointer form of any_cast gives null unless the value is exactly a std::string, so a
    // const char* or an empty argument is dropped without an event.
    operation("LogEvent", [this](const std::any& a) {
        if (const auto* m = std::any_cast<std::string>(&a)) LogEvent(*m);
    });
    operation("OpenGarageEventLog", [this] { OpenGarageEventLog(); });
    operation("OpenShopEventLog", [this] { OpenShopEventLog(); });
    operation("PauseEventLog", [this] { PauseEventLog(); });
    operation("BackToMenuFromMissionResultEventLog", [this] { BackToMenuFromMissionResultEventLog(); });
    operation("NextFromMissionResultEventLog", [this] { NextFromMissionResultEventLog(); });
    operation("BackToMenuFromPauseEventLog", [this] { BackToMenuFromPauseEventLog(); });
    operation("InitializeGameAnalytics", [this] { InitializeGameAnalytics(); });
}

// The analytics service takes this over when it lands.
void GAnalytics::send(const std::string& event) { engine().log().line("Analytics event: " + event); }

void GAnalytics::LogEvent(const std::string& message) { send(message); }

void GAnalytics::OpenGarageEventLog() { send("OpenGarage"); }

void GAnalytics::OpenShopEventLog() { send("OpenShop"); }

void GAnalytics::MissionOrLevelStartedEventLog(std::int32_t LevelNumber, const std::string& GameMode) {
    // Mode and number are joined with no separator: mode "Race" and level 3 give
    // "LevelStarted_GameMode_Race3".
    send("LevelStarted_GameMode_" + GameMode + std::to_string(LevelNumber));
}

void GAnalytics::MissionOrLevelCompletedEventLog(const std::string& GameMode, std::int32_t LevelNumber,
                                                 std::int32_t /*LevelScore*/, bool IsMissionSuccessful) {
    // Both halves bring an underscore, so a failed level 3 of "Race" is sent as
    // "LC_Race3_MS__Failed". The score is not part of the name.
    send("LC_" + GameMode + std::to_string(LevelNumber) + "_MS_" +
         (IsMissionSuccessful ? "_Successfull" : "_Failed"));
}

void GAnalytics::ItemPurchaseEventLog(const std::string& ItemName, std::int32_t /*ItemPrice*/) {
    send("ItemPurchased_Name" + ItemName);
}

void GAnalytics::PauseEventLog() { send("GamePaused"); }

void GAnalytics::BackToMenuFromMissionResultEventLog() { send("BackToMenuFromMission"); }

void GAnalytics::NextFromMissionResultEventLog() { send("NextMissionFromGameOver"); }

// Instance is static and outlives the component, so it is cleared here to let the next awake claim
// the role.
void GAnalytics::reset() { Instance.reset(); }
