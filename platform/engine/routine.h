#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace eng {

class Component;
class RoutineScheduler;

// What a suspended routine waits for.
struct WaitSeconds { double seconds; };     // game time: stands still while the time scale is 0
struct WaitRealtime { double seconds; };    // real time: runs under a frozen time scale
struct NextFrame {};
struct WaitUntil { std::function<bool()> condition; };
struct WaitWhile { std::function<bool()> condition; };

// Identifies a started routine. Stopping a finished or empty handle is safe.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// A timed routine: a C++20 coroutine owned by a component, started with
// Component::startRoutine. It may co_await the waits above, another Routine (which starts at
// once and is waited for) or the handle of a running one.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct Wait {
        enum class Kind { None, GameTime, RealTime, Frame, Until, While, Child };
        Kind kind = Kind::None;
        double until = 0.0;
        std::int64_t frame = 0;
        std::function<bool()> condition;
        std::uint64_t child = 0;
    };

    struct SimpleAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };
    struct ChildAwaiter {
        bool ready;
        bool await_ready() const noexcept { return ready; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };

    struct promise_type {
        Wait wait;
        RoutineScheduler* scheduler = nullptr;
        Component* owner = nullptr;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        SimpleAwaiter await_transform(WaitSeconds w);
        SimpleAwaiter await_transform(WaitRealtime w);
        SimpleAwaiter await_transform(NextFrame);
        SimpleAwaiter await_transform(WaitUntil w);
        SimpleAwaiter await_transform(WaitWhile w);
        ChildAwaiter await_transform(Routine child);
        ChildAwaiter await_transform(RoutineHandle running);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

}  // namespace eng
