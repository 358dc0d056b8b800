/*
 * Registers one operation, named disabled, whose method body is empty.
 */
#include "periphery/brokenChuncksDrag.h"

void brokenChuncksDrag::awake() { operation("disabled", [this] { disabled(); }); }
