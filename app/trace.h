#pragma once
#include <cstdio>
#include <string>

namespace eng {
class Engine;
}

namespace runner {

// One JSON object per traced frame, one per line (format in docs/trace.md).
class TraceWriter {
public:
    TraceWriter(const std::string& path, int every);
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    void frame(eng::Engine& engine);

private:
    std::FILE* file_ = nullptr;
    int every_ = 1;
};

}  // namespace runner
