#pragma once
#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace runner {

// A trace that cannot be replayed: the message names the file and the line.
struct ReplayError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The page that replays a trace: one self-contained file, its frames and maps inline.
// `name` is the trace's name, for the messages and the page's title.
std::string replayPage(std::istream& trace, const std::string& name);
// Reads TRACE and writes the page to OUT; throws ReplayError for a trace that does not parse,
// std::runtime_error when a file cannot be read or written.
void writeReplay(const std::string& tracePath, const std::string& outPath);
// TRACE with its extension replaced by .html.
std::string replayPathFor(const std::string& tracePath);

// JSON text made safe inside a <script> block: no '<' survives, so nothing in it can end the
// block or open markup.
std::string scriptSafe(std::string_view json);

}  // namespace runner
