// The music event's decision at launch: enough songs unlocked, now inside the window (both ends
// included), not every step rewarded; the prize song it prepares; what an unreadable window or
// document does; and the won event songs.

#include "core/AchievementData.h"
#include "core/GSetting.h"
#include "core/PlayerData.h"
#include "tests/core/CoreFixture.h"

#include <fmt/format.h>

namespace hr::test {
namespace {

// Starts from a first profile and puts the event window into the remote values, so a test only has
// to choose the unlocked songs, the clock and the counters before it calls LoadNoteEvent.
class NoteEventTest : public CoreFixture {
protected:
    NoteEventTest() : game(Game()), profile(game.profile) {
        profile.FirstLoad();
        // The window of this test; the documents are the built-in NoteEvent and SongEvent.
        game.remote.MergePreKeys(
            {{"NoteEventStartTime", "2026-03-01T00:00:00.000Z"}, {"NoteEventEndTime", "2026-03-31T23:00:00+07:00"}},
            "");
    }
    // Leaves exactly this many songs unlocked. The list is emptied first, because UnlockLevel adds
    // to what is there.
    void Unlock(int songs) {
        profile.UnlockedLevel.clear();
        for (int i = 0; i < songs; ++i)
            profile.UnlockLevel(fmt::format("song{}.mp3", i));
    }
    static int Counter(AchievementType type) { return AchievementData::GetInt(type); }

    GameServices &game;
    PlayerData &profile;
};

} // namespace

// Too few songs or every step rewarded keeps the event off but leaves the counters. Only a time
// outside the window sets both of them back to 0.
TEST_F(NoteEventTest, TheEventRunsInsideItsWindowForAPlayerFarEnoughAlong) {
    struct Case {
        const char *name;
        int unlocked;
        // The end is written as 23:00 with an offset of seven hours, but 23:00 on the 31st still
        // counts as local time: that minute is inside and 23:01 is outside.
        int day, hour, minute; // local time in March 2026
        int earned;            // NOTE_EVENT_EARN before
        bool runs;
        int notesAfter, earnedAfter;
        bool prize;
    } cases[] = {
        {"two songs unlocked: nothing changes", 2, 10, 12, 0, 1, false, 40, 1, false},
        {"inside the window", 3, 10, 12, 0, 1, true, 40, 1, true},
        {"at its very start", 3, 1, 0, 0, 0, true, 40, 0, true},
        {"at its very end, the offset not applied", 3, 31, 23, 0, 2, true, 40, 2, true},
        {"every step already rewarded", 3, 10, 12, 0, 3, false, 40, 3, false},
        {"a minute after its end: the counters start again", 3, 31, 23, 1, 2, false, 0, 0, false},
        {"before it", 4, 0, 23, 59, 1, false, 0, 0, false}, // day 0: the last day of February
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Unlock(c.unlocked);
        SetLocal(2026, 3, c.day, c.hour, c.minute, 0);
        // These are shared statics, so the result of the case before must be cleared or it could
        // pass for the result of this one.
        GSetting::isEventNote = false;
        GSetting::EventSongUnlocking.reset();
        AchievementData::SetInt(AchievementType::NOTE_EVENT, 40);
        AchievementData::SetInt(AchievementType::NOTE_EVENT_EARN, c.earned);
        profile.LoadNoteEvent();
        EXPECT_EQ(GSetting::isEventNote, c.runs);
        EXPECT_EQ(Counter(AchievementType::NOTE_EVENT), c.notesAfter);
        EXPECT_EQ(Counter(AchievementType::NOTE_EVENT_EARN), c.earnedAfter);
        ASSERT_EQ(GSetting::EventSongUnlocking.has_value(), c.prize);
        if (c.prize) {
            const Song &song = *GSetting::EventSongUnlocking;
            EXPECT_EQ(song.Path, "winter_waltz.mp3");
            EXPECT_EQ(song.Name, "Winter Waltz");
            EXPECT_EQ(song.PriceType, Currency::NOTE);
            EXPECT_EQ(song.Price, 0);
            EXPECT_EQ(song.Version, 0);
        }
        // With two songs the decision ends early, so the window is checked only for the others.
        // Moving the clock to 1 March gives the expected local midnight; the Z of the start is not
        // converted either.
        if (c.unlocked >= 3) {
            SetLocal(2026, 3, 1);
            EXPECT_DOUBLE_EQ(GSetting::NoteEventStartTime, Clock::LocalMidnight(LocalNow()));
        }
    }
}

// The window is read before the event is switched on and the prize after it. A bad window
// therefore leaves the event off, while a bad document leaves it running without a prize song.
TEST_F(NoteEventTest, AnUnreadableWindowOrDocumentEndsTheDecisionThere) {
    Unlock(3);
    SetLocal(2026, 3, 10);
    struct Case {
        const char *name;
        std::map<std::string, std::string> remote;
        bool runs;
        const char *logged;
    } cases[] = {
        {"a start that is no date", {{"NoteEventStartTime", "soon"}}, false, "the event's window does not read"},
        {"a NoteEvent of two steps",
         {{"NoteEvent", R"([{"count":1,"earn":[]},{"count":2,"earn":[]}])"}},
         true,
         "no third step"},
        {"a prize path that reaches out of the songs folder",
         {{"NoteEvent", R"([{},{},{"earn":[{"earnType":"SONG","earn":"../prefs.db"}]}])"}},
         true,
         "not a plain file name"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Goes back to the built-in documents, so the NoteEvent of one case does not reach the
        // next.
        game.remote.InitRemoteConfig();
        game.remote.MergePreKeys(
            {{"NoteEventStartTime", "2026-03-01T00:00:00.000Z"}, {"NoteEventEndTime", "2026-03-31T23:00:00.000Z"}}, "");
        // Merged last, so that the value under test replaces the good window or the built-in
        // document.
        game.remote.MergePreKeys(c.remote, "");
        GSetting::isEventNote = false;
        GSetting::EventSongUnlocking.reset();
        log.Clear();
        profile.LoadNoteEvent();
        EXPECT_EQ(GSetting::isEventNote, c.runs);
        EXPECT_TRUE(log.Contains(c.logged, LogLevel::Error));
        // Both an unset song and one with an empty path count as no prize.
        if (GSetting::EventSongUnlocking) {
            EXPECT_TRUE(GSetting::EventSongUnlocking->Path.empty()) << "no prize song is prepared";
        }
    }
}

// Winning the same song twice must leave one entry, one stored item and one analytics event.
TEST_F(NoteEventTest, AWonEventSongIsKeptOnceAndLoadsBack) {
    profile.UnlockEventSong("Winter Waltz", "winter_waltz.mp3");
    profile.UnlockEventSong("Winter Waltz", "winter_waltz.mp3");
    ASSERT_EQ(profile.UnlockedEventSong.size(), 1u);
    // The stored item holds the name, the path and the version, in that order.
    EXPECT_EQ(prefs->GetString("UnlockedEventSong", ""), "Winter Waltz,winter_waltz.mp3,0");
    EXPECT_EQ(profile.GetSongBestScore("winter_waltz.mp3"), -1) << "a score record, not yet finished";
    EXPECT_EQ(std::count_if(analytics.Events().begin(), analytics.Events().end(),
                            [](const auto &e) { return e.name == "music_event_unlock_song"; }),
              1);

    profile.UnlockedEventSong.clear();
    profile.LoadUnlockEventSong();
    ASSERT_EQ(profile.UnlockedEventSong.size(), 1u);
    // Neither the difficulty nor the theme is in the stored item, so the load must have looked the
    // song up in SongEvent.
    EXPECT_EQ(profile.UnlockedEventSong[0].Difficulty, "NORMAL");
    EXPECT_EQ(profile.UnlockedEventSong[0].Theme, 4);

    // A song no longer in SongEvent loads as an empty song with its version.
    prefs->SetString("UnlockedEventSong", "Gone,gone.mp3,3");
    profile.LoadUnlockEventSong();
    // The list held one song before this load, so a size of 1 also shows that loading replaces the
    // list instead of adding to it.
    ASSERT_EQ(profile.UnlockedEventSong.size(), 1u);
    EXPECT_TRUE(profile.UnlockedEventSong[0].Path.empty());
    EXPECT_EQ(profile.UnlockedEventSong[0].Version, 3);
}

} // namespace hr::test
