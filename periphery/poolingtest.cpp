/*
 * Deactivates itself on hitting something tagged plane, which makes it free to hand out again.
 */
#include "periphery/poolingtest.h"

#include "platform/engine/engine.h"
#include "platform/engine/physics/contact.h"

void poolingtest::onCollisionEnter(const eng::Contact& contact) {
    if (contact.tag == "plane") gameObject().setActive(false);
}
