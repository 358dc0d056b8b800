/*
 * Appends each message to a history that stays until clear(), then hands it to the sink if one is
 * set; seen() searches that history for a substring within a single line.
 */
#include "platform/engine/log.h"

namespace eng {

void Log::write(std::string_view text, bool isError) {
    lines_.emplace_back(text);
    if (sink_) sink_(text, isError);
}

bool Log::seen(std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

Log::Sink Log::stdoutSink() { return fileSink(stdout); }

Log::Sink Log::fileSink(std::FILE* file) {
    return [file](std::string_view text, bool) {
        std::fwrite(text.data(), 1, text.size(), file);
        std::fputc('\n', file);
    };
}

}  // namespace eng
