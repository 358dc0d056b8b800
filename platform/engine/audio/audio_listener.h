#pragma once
#include "platform/engine/component.h"

namespace eng {

// Marks the object whose ears the scene hears through. The global pause and volume live in
// the Audio service, so they hold however listeners come and go.
class AudioListener : public Component {};

}  // namespace eng
