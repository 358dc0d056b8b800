#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/engine/service.h"

namespace eng {
class Engine;
}

namespace kit {

// The curves the interface tweens ask for; tweeny computes them.
enum class TweenEase { Linear, QuadIn, QuadOut, QuadInOut, SineIn, SineOut, SineInOut, BackIn,
                       BackOut, BackInOut, BounceOut, ElasticOut };

// Eased progress for p in 0..1 (clamped): 0 at the start, 1 at the end.
float easeProgress(TweenEase ease, float p);

using TweenId = std::uint64_t;

// A timeline of local-scale tweens and callbacks placed at times from its start. A tween takes
// its start value when it begins, not when the timeline is built, so a tween back follows on
// from the one before it. Its length is where the last item ends.
class TweenSequence {
public:
    TweenSequence& insertScale(float at, eng::GameObject& target, glm::vec3 to, float seconds,
                               TweenEase ease);
    TweenSequence& insertCallback(float at, std::function<void()> callback);
    // -1 plays it without end; 1 (the default) once.
    TweenSequence& setLoops(int loops) {
        loops_ = loops;
        return *this;
    }
    // Runs on real time, so it goes on under a frozen time scale.
    TweenSequence& setRealTime(bool realTime) {
        realTime_ = realTime;
        return *this;
    }
    float duration() const;
    bool empty() const { return items_.empty(); }

private:
    friend class Tweens;
    struct Item {
        float at = 0.0f;
        float seconds = 0.0f;
        eng::Ref<eng::GameObject> target;
        glm::vec3 from{1.0f};
        glm::vec3 to{1.0f};
        TweenEase ease = TweenEase::Linear;
        std::function<void()> callback;
        bool begun = false;
        bool done = false;
    };
    std::vector<Item> items_;
    int loops_ = 1;
    bool realTime_ = false;
};

// Plays the interface's tweens after the frame's late updates, on the engine's clock (game time
// unless a sequence asks for real time). Everything is dropped when a scene unloads.
class Tweens : public eng::Service {
public:
    explicit Tweens(eng::Engine& engine) : engine_(engine) {}

    // The local scale of target to `to` over seconds, from its scale now.
    TweenId scale(eng::GameObject& target, glm::vec3 to, float seconds, TweenEase ease);
    // Starts a sequence; an empty one starts nothing and returns 0.
    TweenId play(TweenSequence sequence);
    // Killing a finished, killed or 0 id is a no-op. A killed tween stays where it is.
    void kill(TweenId id);
    // Kills the single tweens of that object (not the sequences it takes part in).
    void killTarget(const eng::GameObject& target);
    bool playing(TweenId id) const;
    std::size_t count() const { return running_.size(); }

    void afterLateUpdate() override;
    void sceneUnloading() override { running_.clear(); }

private:
    struct Running {
        TweenId id = 0;
        TweenSequence sequence;
        const eng::GameObject* single = nullptr;  // the target of a single tween
        double elapsed = 0.0;
        int loopsDone = 0;
        bool fresh = true;  // started this frame: its clock starts now
    };
    // Advances one sequence; false once it has played its last loop.
    bool step(Running& r, double dt);
    static void advanceItems(TweenSequence& s, double elapsed);

    eng::Engine& engine_;
    std::vector<Running> running_;
    // While a frame steps the tweens: the ones being stepped, and those killed meanwhile.
    std::vector<Running>* stepping_ = nullptr;
    std::vector<TweenId> killedWhileStepping_;
    TweenId next_ = 1;
};

}  // namespace kit
