#pragma once
// What a completed purchase of the music event's prize song grants, wherever it was bought
// (the results screen's buy button, the event's try popup): the song being unlocked
// (GSetting::EventSongUnlocking) joins the profile's event songs and plays at once, as a song
// started from the results screen does. The store cannot sell yet, so nothing completes a
// purchase today; the buy buttons ask the purchase facade and nothing visible follows.

class EventSongPurchase {
public:
    // Unlocks the event song and starts it; false (logged) when no event song is being
    // unlocked or the profile is missing. A purchase never spends the try: try-play mode ends.
    static bool Complete();
};
