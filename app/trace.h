#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/ref.h"

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace kit {
class FPSPlayer;
class SoldierAI;
}  // namespace kit

class PickupTrigger;
class HealthController;

namespace runner {

// One JSON object per traced frame, one per line (format in docs/trace.md). Shots and events
// are heard every frame and ride on the next written line, so --trace-every loses none.
class TraceWriter {
public:
    TraceWriter(const std::string& path, int every);
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    // Both throw std::runtime_error with the reason once a write has failed (a full disk):
    // a trace with holes would read as a run that never happened.
    void frame(eng::Engine& engine);
    // Writes the last frame when it was skipped (so the end and its events are in), then
    // flushes and closes the file; later frames are not written.
    void finish(eng::Engine& engine);
    // Flushes and closes the file; later frames are not written.
    void close();

    // What the listeners collect between written lines; shared with them, so a listener that
    // outlives the writer writes nothing.
    struct Heard;

private:
    // What the trace reads of a scene, found once when the scene is new.
    void lookUp(eng::Engine& engine);
    // Every frame: new soldiers to listen to, and the changes that are events.
    void listen(eng::Engine& engine);
    void write(eng::Engine& engine);
    void writeAudio(eng::Engine& engine);
    void writePanels();
    void writePlayer();
    bool writeAir(eng::Engine& engine);
    void writeSoldiers();
    void writePickups(eng::Engine& engine);
    void writeAirDrop();
    void notePanels(eng::Engine& engine);

    std::string reason(int error) const;
    [[noreturn]] void failed(int error);

    std::string path_;
    std::FILE* file_ = nullptr;
    int every_ = 1;
    std::string line_;  // reused, so a frame allocates nothing once it has grown
    std::shared_ptr<Heard> heard_;
    std::int64_t sceneLoads_ = -1;
    std::int64_t lastWritten_ = -1;
    bool mapWritten_ = false;
    std::string map_;  // this scene's map file, empty when it has none
    eng::Ref<kit::FPSPlayer> player_;
    bool playerFound_ = false;
    std::unordered_set<std::uint64_t> heardFrom_;  // objects whose signals are connected
    std::vector<eng::Ref<eng::GameObject>> soldiers_;  // in the order they came on, the fallen kept
    std::vector<eng::Ref<eng::GameObject>> panels_;  // open this frame
    std::vector<eng::Ref<eng::GameObject>> panelsBefore_;  // a frame ago: may be gone since
    struct Pickup {
        eng::Ref<eng::GameObject> object;
        std::string name;
        glm::vec3 position{0.0f};
    };
    std::vector<Pickup> pickups_;
    std::string pickupsLine_;  // as last written: written again only when it changes
    std::string pickupsNow_;
    long long pickupsTaken_ = 0;
    std::int64_t pickupsSeen_ = -1;  // frame of the last look for pickups; -1: look now
    std::size_t adsSeen_ = 0;  // full-screen displays already written
    bool airDropShown_ = false;
    struct AirUnit {
        eng::Ref<eng::GameObject> object;
        std::string name;
        const char* kind = "";
        glm::vec3 last{0.0f};
        bool destroyed = false;
    };
    std::vector<AirUnit> airUnits_;
};

}  // namespace runner
