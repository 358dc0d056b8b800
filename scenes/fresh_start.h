#pragma once

namespace scenes {

// Puts every class-wide field of the game back to its value at application start, as a new run
// of the application would find it.
void freshStart();

}  // namespace scenes
