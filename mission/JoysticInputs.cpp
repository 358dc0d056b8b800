/*
 * Reads the Vertical and Horizontal axes from the engine's input and logs each as its own line on
 * every update.
 */
#include "mission/JoysticInputs.h"

#include "platform/engine/engine.h"
#include "platform/engine/text.h"

void JoysticInputs::update() {
    eng::Engine& e = engine();
    e.log().line("joyStic Input Value Vertical" + eng::formatFloat(e.input().axis("Vertical")));
    e.log().line("joyStic Input Value Horizontal" + eng::formatFloat(e.input().axis("Horizontal")));
}
