#pragma once
#include "platform/engine/component.h"

// Marks what the action camera frames; it carries no behaviour.
class actionCamTarget : public eng::Component {};
