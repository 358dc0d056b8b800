#pragma once
#include "platform/engine/component.h"

namespace eng {

// A camera's blur behind menus: headless it is only its enabled flag.
class BlurEffect : public Component {};

}  // namespace eng
