#pragma once
#include <memory>
#include <vector>

#include "platform/engine/routine.h"

namespace eng {

class Time;

// Runs routines in the order they were started. A routine is resumed at most once per frame
// and never in the frame it suspended in. Frames are destroyed outside their own resume.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();

    RoutineHandle start(Component* owner, Routine routine);
    void stop(RoutineHandle handle);
    void stopAll(const Component* owner);
    bool running(RoutineHandle handle) const;
    void tick();
    std::size_t count() const;

    double gameTime() const;
    double realTime() const;
    std::int64_t frame() const;

private:
    struct Slot {
        std::uint64_t id = 0;
        Routine::Handle handle;
        Component* owner = nullptr;
        std::int64_t suspendedFrame = 0;
        bool resuming = false;
        bool stopRequested = false;
    };

    void resume(Slot& slot);
    void finish(Slot& slot);
    bool due(const Slot& slot) const;
    Slot* find(std::uint64_t id) const;
    void compact();

    const Time& time_;
    std::vector<std::unique_ptr<Slot>> slots_;
    std::uint64_t nextId_ = 1;
    int ticking_ = 0;
};

}  // namespace eng
