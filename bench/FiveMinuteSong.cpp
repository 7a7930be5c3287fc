/*
 * Builds a repeatable song by walking fixed time slots with a seeded generator and drawing, slot
 * by slot, which track gets notes and how many. Slots only rise, so later notes go in after
 * earlier ones, and the length is read from the tracks' last notes. The loop stops on the note
 * count, not on a time.
 */
#include "bench/FiveMinuteSong.h"

#include "platform/engine/Clock.h"
#include "tests/run/road/NoteGroups.h"

#include <algorithm>

namespace {

constexpr float kSlotSeconds = 0.115f;
constexpr int kFirstSlot = 5;
constexpr int kNotes = 3000;

} // namespace

FiveMinuteSong FiveMinuteSong::Make() {
    hr::Random random(7);
    FiveMinuteSong song;
    // The cast truncates to a whole slot: 100 / 0.115 gives slot 869, at about 99.9 s.
    const int breakSlots[2] = {static_cast<int>(100 / kSlotSeconds), static_cast<int>(200 / kSlotSeconds)};
    int notes = 0;
    for (int slot = kFirstSlot; notes < kNotes; ++slot) {
        const float t = static_cast<float>(slot) * kSlotSeconds;
        if (slot == breakSlots[0] || slot == breakSlots[1]) {
            AddGroup(song.easy, t, {4});
            ++notes;
            continue;
        }
        // The last notes one at a time, so the song has exactly kNotes.
        const float r = notes > kNotes - 3 ? 0 : random.Value();
        const int lane = random.Range(0, 4);
        if (r < 0.45f) {
            AddGroup(song.easy, t, {lane});
            notes += 1;
        } else if (r < 0.55f) {
            AddGroup(song.easy, t, {lane, 4});
            notes += 2;
        } else if (r < 0.58f) {
            // Reached with at most 2,997 notes placed, so a row cannot pass kNotes.
            AddGroup(song.easy, t, {0, 1, 2});
            notes += 3;
        } else if (r < 0.80f) {
            AddGroup(song.normal, t, {lane});
            notes += 1;
        } else {
            AddGroup(song.advance, t, {lane});
            notes += 1;
        }
    }
    return song;
}

float FiveMinuteSong::LengthSeconds() const {
    float last = 0;
    for (const auto *track : {&easy, &normal, &advance})
        if (!track->empty())
            last = std::max(last, track->back().timeAppear);
    return last;
}
