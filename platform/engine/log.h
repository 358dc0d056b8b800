#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Plain game log lines and the few error lines the game names. Every line is kept so tests and
// the runner can ask what was said; the sink decides where lines go as they happen.
class Log {
public:
    using Sink = std::function<void(std::string_view line, bool isError)>;

    void line(std::string_view text) { write(text, false); }
    void error(std::string_view text) { write(text, true); }

    void setSink(Sink sink) { sink_ = std::move(sink); }
    static Sink stdoutSink();
    static Sink fileSink(std::FILE* file);
    static Sink silent() { return {}; }

    const std::vector<std::string>& lines() const { return lines_; }
    bool seen(std::string_view fragment) const;
    void clear() { lines_.clear(); }

private:
    void write(std::string_view text, bool isError);

    Sink sink_;
    std::vector<std::string> lines_;
};

}  // namespace eng
