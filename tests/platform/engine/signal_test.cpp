/*
 * Checks the order in which a signal calls its listeners, what connecting and disconnecting during
 * an emit changes, and how a listener tied to a component ends with it. Listeners record what they
 * hear in local variables, which the tests compare after each emit.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/signal.h"

namespace {

using eng::Engine;
using eng::Signal;

TEST(Signal, ListenersRunInConnectOrderOverASnapshot) {
    Signal<int> s;
    std::vector<int> heard;
    eng::ConnectionId third = 0;
    s.connect([&](int v) { heard.push_back(v); });
    const auto second = s.connect([&](int v) {
        heard.push_back(v * 10);
        // Changes made while emitting hold from the next emit.
        s.disconnect(third);
        s.connect([&](int w) { heard.push_back(w * 1000); });
    });
    third = s.connect([&](int v) { heard.push_back(v * 100); });
    s.emit(1);
    EXPECT_EQ(heard, (std::vector<int>{1, 10, 100}));
    heard.clear();
    EXPECT_TRUE(s.disconnect(second));
    EXPECT_FALSE(s.disconnect(second));
    s.emit(2);
    // The first listener hears 2, and the one added during the first emit turns it into 2000. The
    // third is gone, though it still heard the emit that removed it.
    EXPECT_EQ(heard, (std::vector<int>{2, 2000}));
    EXPECT_EQ(s.connect(nullptr), 0u) << "an empty listener is not connected";
}

TEST(Signal, AListenerWithAnOwnerDropsOutWhenTheOwnerIsDestroyed) {
    Engine e;
    auto& owner = e.create("Listener").addComponent<eng::Component>();
    Signal<> s;
    int owned = 0, free = 0;
    s.connect(owner, [&] { ++owned; });
    s.connect([&] { ++free; });
    s.emit();
    e.destroy(owner.gameObject());  // absent at once, freed at the frame's end
    s.emit();
    e.frame();
    s.emit();
    EXPECT_EQ(owned, 1);
    EXPECT_EQ(free, 3);
    EXPECT_EQ(s.size(), 1u);
}

}  // namespace
