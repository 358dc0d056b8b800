/*
 * Copies the shared head-shot count into the text once, at start.
 */
#include "mission/headShotText.h"

#include "mission/TDMController.h"
#include "platform/engine/text.h"
#include "platform/engine/ui/text.h"

void headShotText::start() {
    if (headShotCountText) headShotCountText->setText(eng::pad2(TDMController::headShots));
}
