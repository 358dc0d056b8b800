#include <gtest/gtest.h>

#include <utility>

#include "platform/engine/engine.h"

namespace {

template <int N>
struct Inner : eng::Service {
    explicit Inner(eng::Engine&) {}
};

// Asks for services that have never been made while it is being made itself, as the ad
// networks' faces ask for the ad server.
struct Outer : eng::Service {
    static inline int made = 0;
    int value = 0;
    template <int... N>
    static void askAll(eng::Engine& e, std::integer_sequence<int, N...>) {
        (e.service<Inner<N>>(), ...);
    }
    explicit Outer(eng::Engine& e) {
        ++made;
        askAll(e, std::make_integer_sequence<int, 64>{});
    }
};

TEST(Services, OneMadeInsideAnothersConstructionLeavesBothInPlace) {
    eng::Engine e;
    e.service<Outer>().value = 7;
    EXPECT_EQ(e.service<Outer>().value, 7);
    EXPECT_EQ(Outer::made, 1) << "the outer service was lost and made again";
    EXPECT_EQ(&e.service<Inner<63>>(), &e.service<Inner<63>>());
}

}  // namespace
