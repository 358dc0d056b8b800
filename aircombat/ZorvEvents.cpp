#include "aircombat/ZorvEvents.h"

void ZorvEvents::reset() {
    ZorvActionCall.disconnectAll();
    ZorvTweenCall.disconnectAll();
    playSound.disconnectAll();
    MuteSound.disconnectAll();
    playSingleshotsounds.disconnectAll();
    playloopsounds.disconnectAll();
    stoploopsounds.disconnectAll();
    Vibrate.disconnectAll();
}
