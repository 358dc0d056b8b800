#pragma once

namespace runner {

// The `shooter` command: play, run SCRIPT, prefs. Returns the exit status.
int main(int argc, char** argv);

}  // namespace runner
