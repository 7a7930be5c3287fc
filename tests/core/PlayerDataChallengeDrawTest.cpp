// The daily challenge draw: which songs can be drawn, new songs before repeats, a round that ends
// once every candidate was drawn in it, the target that rises after a completed challenge, and a
// draw while the music event holds the challenges back. The draws use the installed random
// source, seeded per case.

#include "core/AchievementData.h"
#include "core/GSetting.h"
#include "core/PlayerData.h"
#include "tests/core/CoreFixture.h"

#include <fmt/format.h>
#include <set>

namespace hr::test {
namespace {

// Builds a catalogue entry from the challenge values and the price alone; the other fields of Song
// keep their defaults.
Song ChallengeSong(std::string path, int minChallenge, int maxChallenge, int step, Currency price = Currency::NONE) {
    Song song;
    song.Path = std::move(path);
    song.MinChallenge = minChallenge;
    song.MaxChallenge = maxChallenge;
    song.ChallengeStep = step;
    song.PriceType = price;
    return song;
}

// Takes the round before the step, while Challenge is filled with the step before the round. The
// closing 2 and 1 are deliberately not zero, so a test can see a draw set Cap and Earn back to 0.
Challenge Record(std::string path, int round, int step = 0, bool done = false) {
    return Challenge{std::move(path), step, round, done, 2, 1};
}

class ChallengeDrawTest : public CoreFixture {
protected:
    ChallengeDrawTest() : game(Game()), profile(game.profile) { profile.FirstLoad(); }

    // A profile that has unlocked `unlocked` and holds `records` at round `round`.
    void Stand(const std::vector<std::string> &unlocked, const std::vector<Challenge> &records, int round) {
        // Each call begins again from the first profile, as the seed loop below calls Stand twice
        // for every seed.
        profile.FirstLoad();
        for (const std::string &path : unlocked)
            profile.UnlockLevel(path);
        // The records and the round go straight into the fields, so setting the scene saves
        // neither of them.
        profile.ListChallenged = records;
        profile.ChallengeRound = round;
        profile.CurrChallenge.clear();
        // With the stored copies gone, a key found after CalculateChallenge was written by that
        // draw. The spellings are those the profile stores under and must match them letter for
        // letter.
        for (std::string_view key : {"Chanllenged", "ChallegeRound", "CurrChallenge"})
            prefs->DeleteKey(key);
    }
    // Returns the first record of the song, or null if it has none. The pointer leads into
    // ListChallenged itself, so it must not be used after another draw or Stand changes that list.
    const Challenge *RecordOf(std::string_view path) const {
        for (const Challenge &c : profile.ListChallenged)
            if (c.Path == path)
                return &c;
        return nullptr;
    }

    // Declared before profile because members are initialised in this order, and profile is bound
    // from the constructor's reference to game.profile.
    GameServices &game;
    PlayerData &profile;
};

} // namespace

// Each case is drawn with 48 seeds and the songs that come up are gathered. Comparing that set
// with the expected one catches both a song that should be left out and an allowed song that can
// never be drawn.
TEST_F(ChallengeDrawTest, EachCatalogueDrawsAmongTheSongsItsRulesAllow) {
    const Song a = ChallengeSong("a.mp3", 300, 2400, 300);
    const Song b = ChallengeSong("b.mp3", 300, 2400, 300);
    const Song c = ChallengeSong("c.mp3", 600, 4800, 600);
    struct Case {
        const char *name;
        std::vector<Song> catalogue;
        std::vector<std::string> unlocked;
        std::vector<Challenge> records;
        int round;
        std::set<std::string> drawn; // every song some seed draws; empty: no draw at all
        // The round expected in memory and in the store after a draw. It is not checked in a case
        // that draws nothing.
        int roundAfter;
    };
    // In the first case x.mp3 has a maximum of 0, y.mp3 a step of 0, and a.mp3 has good values but
    // is locked, so no candidate is left. Cases that are not about the very first draw hold a
    // record, because an empty record list gives the fixed song.
    const std::vector<Case> cases = {
        {"no unlocked song has challenge values",
         {ChallengeSong("x.mp3", 300, 0, 300), ChallengeSong("y.mp3", 300, 2400, 0), a},
         {"x.mp3", "y.mp3"},
         {},
         0,
         {},
         0},
        {"the very first draw is the fixed song, candidate or not",
         {a, b},
         {"a.mp3", "b.mp3"},
         {},
         0,
         {"morning_run.mp3"},
         0},
        {"songs never challenged go first",
         {a, b, c},
         {"a.mp3", "b.mp3", "c.mp3"},
         {Record("a.mp3", 0)},
         0,
         {"b.mp3", "c.mp3"},
         0},
        {"an advert-priced song needs no unlock; a locked one is left out",
         {ChallengeSong("locked.mp3", 300, 2400, 300, Currency::GOLD),
          ChallengeSong("ad.mp3", 300, 2400, 300, Currency::ADS)},
         {},
         {Record("morning_run.mp3", 0)},
         0,
         {"ad.mp3"},
         0},
        {"then a song not yet drawn in this round",
         {a, b, c},
         {"a.mp3", "b.mp3", "c.mp3"},
         {Record("a.mp3", 1), Record("b.mp3", 0), Record("c.mp3", 1)},
         1,
         {"b.mp3"},
         1},
        {"a round drawn through opens the next, among all",
         {a, b, c},
         {"a.mp3", "b.mp3", "c.mp3"},
         {Record("a.mp3", 2), Record("b.mp3", 2), Record("c.mp3", 2)},
         2,
         {"a.mp3", "b.mp3", "c.mp3"},
         3},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        GSetting::ListSong = k.catalogue;
        std::set<std::string> seen;
        // The seeds are fixed, so the outcome is the same on every run, and there are enough of
        // them for each of at most three allowed songs to come up.
        for (uint64_t seed = 1; seed <= 48; ++seed) {
            SCOPED_TRACE(fmt::format("seed {}", seed));
            Stand(k.unlocked, k.records, k.round);
            // Seeding comes after Stand, so random numbers used while the scene is set cannot
            // shift the draw.
            random.Seed(seed);
            profile.CalculateChallenge();
            if (k.drawn.empty()) {
                EXPECT_EQ(profile.ListChallenged.size(), k.records.size());
                EXPECT_FALSE(prefs->HasKey("ChallegeRound")) << "nothing is written";
                EXPECT_FALSE(prefs->HasKey("CurrChallenge"));
                EXPECT_FALSE(prefs->HasKey("Chanllenged"));
                // Nothing is added to the seen set here, so the comparison after the loop holds
                // for the empty expected set too.
                continue;
            }
            // A copy, because the second draw below overwrites CurrChallenge.
            const std::string drawn = profile.CurrChallenge;
            seen.insert(drawn);
            EXPECT_TRUE(k.drawn.contains(drawn)) << drawn;
            EXPECT_EQ(profile.ChallengeRound, k.roundAfter);
            // The fallback of -1 is no real round, so a key that was not written fails the check.
            EXPECT_EQ(prefs->GetInt("ChallegeRound", -1), k.roundAfter);
            EXPECT_EQ(prefs->GetString("CurrChallenge", ""), drawn);
            const Challenge *record = RecordOf(drawn);
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->Round, k.roundAfter) << "the drawn song's record is of this round";
            // A song that already has a record must have it updated in place; adding a second one
            // would leave the older round in the list.
            EXPECT_EQ(std::count_if(profile.ListChallenged.begin(), profile.ListChallenged.end(),
                                    [&](const Challenge &r) { return r.Path == drawn; }),
                      1)
                << "one record per song";

            // The same seed draws the same song.
            Stand(k.unlocked, k.records, k.round);
            random.Seed(seed);
            profile.CalculateChallenge();
            EXPECT_EQ(profile.CurrChallenge, drawn);
        }
        EXPECT_EQ(seen, k.drawn) << "every allowed song comes up for some seed";
    }
}

// Five draws in a row without setting the scene again: the fixed song, the two new songs in round
// 0, then both again in round 1. The order inside each pair depends on the seed, so the pairs are
// compared as sets.
TEST_F(ChallengeDrawTest, DaysGoThroughEveryCandidateBeforeANewRound) {
    GSetting::ListSong = {ChallengeSong("x.mp3", 300, 2400, 300), ChallengeSong("y.mp3", 300, 2400, 300)};
    Stand({"x.mp3", "y.mp3"}, {}, 0);
    random.Seed(11);
    std::vector<std::string> days;
    for (int day = 0; day < 5; ++day) {
        profile.CalculateChallenge();
        days.push_back(profile.CurrChallenge);
    }
    EXPECT_EQ(days[0], "morning_run.mp3");
    // Covers days 1 and 2. Two draws that fill a set of two songs cannot have repeated one.
    EXPECT_EQ(std::set<std::string>(days.begin() + 1, days.begin() + 3), (std::set<std::string>{"x.mp3", "y.mp3"}))
        << "the two new songs on the next two days";
    EXPECT_EQ(std::set<std::string>(days.begin() + 3, days.end()), (std::set<std::string>{"x.mp3", "y.mp3"}))
        << "round 1 draws each once";
    // The fifth draw uses up round 1 but does not close it; the next round opens with the draw
    // that finds no song left.
    EXPECT_EQ(profile.ChallengeRound, 1);

    // The stored records load back as they were drawn.
    PlayerData again;
    again.LoadChallenged();
    ASSERT_EQ(again.ListChallenged.size(), 3u);
    // The fixed song is not in the catalogue, so it is no candidate for a repeat and its record
    // stays in round 0. The other two were moved to round 1 in their places.
    EXPECT_EQ(again.ListChallenged[0].Path, "morning_run.mp3");
    EXPECT_EQ(again.ListChallenged[0].Round, 0);
    EXPECT_EQ(again.ListChallenged[1].Round, 1);
    EXPECT_EQ(again.ListChallenged[2].Round, 1);
}

TEST_F(ChallengeDrawTest, ARepeatRaisesTheTargetOnlyAfterACompletedChallengeAndWithinTheMaximum) {
    // Target = MinChallenge + ScoreStep x ChallengeStep: 300 + step x 300, at most 1200.
    GSetting::ListSong = {ChallengeSong("a.mp3", 300, 1200, 300)};
    // Step 0 rises to 1, a target of 600. Step 2 rises to 3, which is exactly 1200. From step 3
    // the next target would be 1500, above the maximum, so it stays. Step 1 stays because the
    // challenge was not completed.
    struct Case {
        int step;
        bool done;
        int stepAfter;
    } cases[] = {{0, true, 1}, {2, true, 3}, {3, true, 3}, {1, false, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(fmt::format("step {} done {}", c.step, c.done));
        Stand({"a.mp3"}, {Record("a.mp3", 4, c.step, c.done)}, 4);
        profile.CalculateChallenge();
        const Challenge *record = RecordOf("a.mp3");
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->ScoreStep, c.stepAfter);
        EXPECT_FALSE(record->IsDone);
        EXPECT_EQ(record->Round, 5) << "round 4 was drawn through";
        EXPECT_EQ(record->Cap, 0) << "the milestones start again";
        EXPECT_EQ(record->Earn, 0);
    }
}

TEST_F(ChallengeDrawTest, ADrawWhileTheMusicEventHoldsChallengesBackKeepsTheStoredRound) {
    GSetting::ListSong = {ChallengeSong("a.mp3", 300, 2400, 300), ChallengeSong("b.mp3", 300, 2400, 300),
                          ChallengeSong("c.mp3", 300, 2400, 300)};
    Stand({"a.mp3", "b.mp3", "c.mp3"}, {Record("a.mp3", 2), Record("b.mp3", 2), Record("c.mp3", 1)}, 2);
    // Stand has deleted these keys, so the state a player would have stored is written again here.
    prefs->SetInt("ChallegeRound", 2);
    prefs->SetString("CurrChallenge", "b.mp3");
    GSetting::isEventNote = true;
    AchievementData::SetInt(AchievementType::NOTE_EVENT_EARN, 1);
    // Emptied in memory, so that a LoadChallenge that did read the stored round would show up as 2
    // in the next check.
    profile.ChallengeRound = 0;
    profile.CurrChallenge.clear();
    profile.LoadChallenge();
    ASSERT_EQ(profile.ChallengeRound, 0) << "the event holds the challenge state back";

    profile.CalculateChallenge();
    // A draw that trusted the 0 in memory would write a lower round over the stored 2.
    EXPECT_EQ(prefs->GetInt("ChallegeRound", -1), 2) << "the round the player reached stays";
    EXPECT_EQ(profile.CurrChallenge, "c.mp3") << "the one song not yet drawn in round 2";
    EXPECT_EQ(RecordOf("a.mp3")->Round, 2);
}

// Two records of b.mp3 show that the earlier one, at index 1, is returned. The address is compared
// because the result must be the list's own element, so that changes to it reach the profile.
TEST_F(ChallengeDrawTest, TheCurrentChallengeIsTheFirstRecordOfItsSong) {
    profile.ListChallenged = {Record("a.mp3", 0), Record("b.mp3", 0), Record("b.mp3", 1)};
    profile.CurrChallenge = "b.mp3";
    ASSERT_NE(profile.GetCurrChallenge(), nullptr);
    EXPECT_EQ(profile.GetCurrChallenge(), &profile.ListChallenged[1]);
    profile.CurrChallenge = "z.mp3";
    EXPECT_EQ(profile.GetCurrChallenge(), nullptr);
}

} // namespace hr::test
