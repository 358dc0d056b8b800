/*
 * The engine's invisibility callback triggers the removal, so no test per frame is needed.
 */
#include "periphery/Destroyer.h"

#include "platform/engine/engine.h"

void Destroyer::onBecameInvisible() {
    engine().log().line("disable" + gameObject().name());
    eng::Transform* parent = transform().parent();
    engine().destroy(parent ? &parent->gameObject() : &gameObject());
}
