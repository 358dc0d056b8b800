#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/engine/ref.h"

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace kit {
class FPSPlayer;
}

namespace runner {

// One JSON object per traced frame, one per line (format in docs/trace.md).
class TraceWriter {
public:
    TraceWriter(const std::string& path, int every);
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    // Both throw std::runtime_error with the reason once a write has failed (a full disk):
    // a trace with holes would read as a run that never happened.
    void frame(eng::Engine& engine);
    // Flushes and closes the file; later frames are not written.
    void close();

private:
    // What the trace reads of a scene, found once when the scene is new.
    void lookUp(eng::Engine& engine);
    void writeAudio(eng::Engine& engine);
    void writePanels(eng::Engine& engine);
    void writePlayer();
    bool writeAir();
    void writeSoldiers(eng::Engine& engine);

    std::string reason(int error) const;
    [[noreturn]] void failed(int error);

    std::string path_;
    std::FILE* file_ = nullptr;
    int every_ = 1;
    std::string line_;  // reused, so a frame allocates nothing once it has grown
    std::int64_t sceneLoads_ = -1;
    eng::Ref<kit::FPSPlayer> player_;
    bool playerFound_ = false;
    eng::Ref<eng::GameObject> enemiesParent_;
};

}  // namespace runner
