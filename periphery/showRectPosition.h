#pragma once
#include "platform/engine/component.h"

// Marks a rectangle to watch in test scenes; it carries no behaviour.
class showRectPosition : public eng::Component {};
