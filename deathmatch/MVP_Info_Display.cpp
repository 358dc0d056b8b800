/*
 * Fills the view of the best players once, in awake, from the match standing, and plays a
 * transition sound when the named operation is invoked. Ranks without a record and labels or
 * images that are not set are skipped, so a short team leaves those elements as they were.
 */
#include "deathmatch/MVP_Info_Display.h"

#include <string>

#include "menu/SoundMananger.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

void MVP_Info_Display::awake() {
    operation("playTramsitionSound", [this] { playTramsitionSound(); });
    const TDMStanding match = standing ? standing() : TDMStanding{};
    const auto& ranking = match.playerRanking;
    // The reference points into the local match, which must outlive each use of this lambda.
    const auto record = [&ranking](std::size_t i) -> const TDMPlayerInfo* {
        return i < ranking.size() ? ranking[i].get() : nullptr;
    };
    if (const TDMPlayerInfo* mvp = record(0); mvp && MVP_Kills)
        MVP_Kills->setText(std::to_string(mvp->kills));
    for (std::size_t i = 0; i < MVP_Team_Names.size(); ++i)
        if (const TDMPlayerInfo* r = record(i); r && MVP_Team_Names[i]) MVP_Team_Names[i]->setText(r->myName);
    // The first is the MVP's own portrait; these are the three behind.
    for (std::size_t i = 0; i < teammatesImgs.size(); ++i)
        if (const TDMPlayerInfo* r = record(i + 1); r && teammatesImgs[i]) teammatesImgs[i]->setSprite(r->avatar);
}

void MVP_Info_Display::playTramsitionSound() {
    // Both the shared sound manager and its source may be absent; the view then stays silent.
    if (SoundMananger* sound = SoundMananger::instance.get(); sound && sound->TransitionSound)
        sound->TransitionSound->play();
}
