/*
 * Declares the quit command, callable by name or directly.
 */
#pragma once
#include "platform/engine/component.h"

class ApplicationManager : public eng::Component {
public:
    void Quit();

protected:
    void awake() override;
};
