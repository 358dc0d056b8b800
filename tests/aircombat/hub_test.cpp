/*
 * Pins down how the class-wide ZorvEvents deliver: which handlers a payload reaches, in what
 * order, and what happens when handlers connect, disconnect, throw or lose their scene. A test
 * connects handlers, emits, and compares what they recorded with the expected result. As the
 * events are static, the fixture clears them around each test, so no handler is left that refers
 * to a finished test's locals.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "aircombat/ZorvEvents.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "state/ClassWideState.h"

namespace {

class Hub : public ::testing::Test {
protected:
    Hub() {
        resetClassWideState();
        engine.log().setSink(eng::Log::silent());
    }
    ~Hub() override { resetClassWideState(); }

    eng::Engine engine;
};

TEST_F(Hub, EachHandlerHearsOnlyThePayloadItTakes) {
    std::vector<std::string> heard;
    ZorvEvents::OnGameStart.connect([&](std::int32_t mode) { heard.push_back("int " + std::to_string(mode)); });
    ZorvEvents::OnGameStart.connect([&](float f) { heard.push_back("float " + std::to_string(f)); });
    ZorvEvents::OnGameStart.connect([&](const std::string& s) { heard.push_back("text " + s); });
    ZorvEvents::OnGameStart.connect([&] { heard.push_back("any"); });
    // A handler that takes the payload itself hears all four raises; index() is 0 for none, 1 for
    // text, 2 for int32 and 5 for int64.
    ZorvEvents::OnGameStart.connect([&](const ZorvPayload& p) {
        heard.push_back("raw " + std::to_string(p.index()));
    });

    ZorvEvents::OnGameStart.emit(std::int32_t{70});
    ZorvEvents::OnGameStart.emit();  // the count-down starts without a mode
    ZorvEvents::OnGameStart.emit("70");
    // An int64 is neither narrowed for the int32 handler nor turned into a float, so only the
    // handler without parameters and the raw one hear it.
    ZorvEvents::OnGameStart.emit(std::int64_t{70});
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "int 70", "any", "raw 2",       //
                         "any", "raw 0",                 //
                         "text 70", "any", "raw 1",      //
                         "any", "raw 5"}));
}

TEST_F(Hub, ARaiseWithoutListenersDoesNothingAndTheResetClearsEveryEvent) {
    EXPECT_TRUE(ZorvEvents::OnMissionComplete.empty());
    ZorvEvents::OnMissionComplete.emit();
    int heard = 0;
    ZorvEvents::OnMissionComplete.connect([&] { ++heard; });
    ZorvEvents::Vibrate.connect([&](std::int64_t) { ++heard; });
    ZorvEvents::OnBulletHitCount.connect([&] { ++heard; });
    resetClassWideState();
    ZorvEvents::OnMissionComplete.emit();
    ZorvEvents::Vibrate.emit(std::int64_t{5});
    ZorvEvents::OnBulletHitCount.emit();
    EXPECT_EQ(heard, 0);
    EXPECT_TRUE(ZorvEvents::Vibrate.empty());
}

TEST_F(Hub, ARaiseRunsOverASnapshotAndNestedRaisesFinishFirst) {
    std::vector<std::string> order;
    // Declared ahead because the first handler reads both ids by reference when it runs, after the
    // two connects have returned.
    eng::ConnectionId self = 0;
    eng::ConnectionId other = 0;
    self = ZorvEvents::OnGameEnd.connect([&] {
        order.push_back("first");
        ZorvEvents::OnGameEnd.disconnect(self);
        // The second handler is disconnected before its turn, yet it still runs in this raise
        // because the snapshot holds it.
        ZorvEvents::OnGameEnd.disconnect(other);
        ZorvEvents::OnGameEnd.connect([&] { order.push_back("late"); });
        ZorvEvents::StopShooting.emit();
    });
    other = ZorvEvents::OnGameEnd.connect([&] { order.push_back("second"); });
    ZorvEvents::StopShooting.connect([&] { order.push_back("nested"); });

    ZorvEvents::OnGameEnd.emit();
    // Whoever listened when the raise began hears it; changes hold from the next raise.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "nested", "second"}));
    order.clear();
    // The first handler ran once before it left, so exactly one late handler is connected.
    ZorvEvents::OnGameEnd.emit();
    EXPECT_EQ(order, (std::vector<std::string>{"late"}));
}

TEST_F(Hub, AThrowingHandlerDoesNotSilenceTheOthersAndItsErrorStillSurfaces) {
    std::vector<int> heard;
    ZorvEvents::OnGameStart.connect([&] { heard.push_back(1); });
    ZorvEvents::OnGameStart.connect([&]() { throw std::logic_error("absent enemies"); });
    ZorvEvents::OnGameStart.connect([&] { heard.push_back(3); });
    // The error leaves emit only after the third handler has run, as the recorded 1 and 3 show.
    EXPECT_THROW(ZorvEvents::OnGameStart.emit(), std::logic_error);
    EXPECT_EQ(heard, (std::vector<int>{1, 3}));
}

// Subscribes when enabled and leaves when disabled, as every listener of the game does.
class Listener : public eng::Component {
public:
    // Static, so the tally carries over when the scene and its components are replaced.
    static inline int heard = 0;

protected:
    void onEnable() override { id_ = ZorvEvents::AddScore.connect(*this, [](std::int32_t p) { heard += p; }); }
    void onDisable() override { ZorvEvents::AddScore.disconnect(id_); }

private:
    // Kept from onEnable to onDisable, since disconnect needs the id that connect returned.
    eng::ConnectionId id_ = 0;
};

// One that never leaves: only its owner reference keeps it from hearing after it is gone.
class Forgetful : public eng::Component {
public:
    static inline int heard = 0;

protected:
    void awake() override { ZorvEvents::AddCoins.connect(*this, [](std::int32_t c) { heard += c; }); }
};

TEST_F(Hub, TheEventsOutliveAScenesListeners) {
    Listener::heard = 0;
    Forgetful::heard = 0;
    eng::BuildList list;
    list.add("Level01", [](eng::Engine& e) {
        auto& o = e.create("Listeners");
        o.addComponent<Listener>();
        o.addComponent<Forgetful>();
    });
    engine.setBuildList(list);
    engine.loadScene("Level01");
    engine.applyPendingLoad();
    ZorvEvents::AddScore.emit(std::int32_t{3});
    ZorvEvents::AddCoins.emit(std::int32_t{1});
    // The reload replaces both components. Had the old ones kept listening, the second raises
    // would bring the tallies to 9 and 3 instead of 6 and 2.
    engine.reloadScene();
    engine.applyPendingLoad();
    ZorvEvents::AddScore.emit(std::int32_t{3});
    ZorvEvents::AddCoins.emit(std::int32_t{1});
    // Once per scene: the unloaded scene's components hear nothing more.
    EXPECT_EQ(Listener::heard, 6);
    EXPECT_EQ(Forgetful::heard, 2);
    EXPECT_EQ(ZorvEvents::AddScore.size(), 1u);
}

}  // namespace
