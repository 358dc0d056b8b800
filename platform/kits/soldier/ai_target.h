#pragma once
#include "platform/engine/component.h"

namespace kit {

// Marks a unit as something soldiers may shoot at. While the marker is switched off (spawn
// protection, a test bench) soldiers look past its unit; a unit without one is judged by team
// and tag alone.
class AiTarget : public eng::Component {};

}  // namespace kit
