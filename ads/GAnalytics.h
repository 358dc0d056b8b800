#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

// The analytics events the game's buttons may send, each a bare event name. One lives for the
// whole run: the first created stays across loads, any later one removes itself.
class GAnalytics : public eng::Component {
public:
    static inline eng::Ref<GAnalytics> Instance;

    void LogEvent(const std::string& message);
    void OpenGarageEventLog();
    void OpenShopEventLog();
    void MissionOrLevelStartedEventLog(std::int32_t LevelNumber, const std::string& GameMode);
    void MissionOrLevelCompletedEventLog(const std::string& GameMode, std::int32_t LevelNumber,
                                         std::int32_t LevelScore, bool IsMissionSuccessful);
    void ItemPurchaseEventLog(const std::string& ItemName, std::int32_t ItemPrice);
    void PauseEventLog();
    void BackToMenuFromMissionResultEventLog();
    void NextFromMissionResultEventLog();
    void BackToMenuFromPauseEventLog() {}
    void LogResourceEvent(bool /*isAdd*/, std::int32_t /*Ammount*/, const std::string& /*ItemType*/) {}
    void InitializeGameAnalytics() {}

    static void reset();

protected:
    void awake() override;

private:
    void send(const std::string& event);
};
