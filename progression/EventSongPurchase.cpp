/*
 * Completes an event song purchase: both checks come before any change, then the song is unlocked
 * and started, and the result is true even if no life is left to play it.
 */
#include "progression/EventSongPurchase.h"

#include "core/GSetting.h"
#include "core/PlayerData.h"
#include "platform/engine/Log.h"
#include "progression/EndGame.h"

bool EventSongPurchase::Complete() {
    if (!GSetting::EventSongUnlocking) {
        hr::Log::Warning("EventSongPurchase: a purchase completed but no event song is being unlocked");
        return false;
    }
    PlayerData *profile = PlayerData::Instance;
    if (!profile) {
        hr::Log::Error("EventSongPurchase: no profile; '{}' is not unlocked", GSetting::EventSongUnlocking->Path);
        return false;
    }
    // A copy, so name and path stay valid whatever the calls below do to EventSongUnlocking.
    const Song song = *GSetting::EventSongUnlocking;
    profile->UnlockEventSong(song.Name, song.Path);
    // Bought: the song is no longer tried.
    GSetting::IsTryPlay = false;
    EndGame::StartSong(song.Path);
    return true;
}
