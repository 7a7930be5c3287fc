// The catalogue's JSON form: all 25 members in field order, a faithful round trip, defaults for
// missing members, and songs that do not read skipped without losing the others.

#include "songs/catalogue/SongContainer.h"

#include "platform/engine/Log.h"
#include "platform/services/Json.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The values differ from the defaults where it matters, such as BoxPercent1 at 10 instead of 50
// and MaxBox at 2 instead of 3. A field dropped on the way would otherwise read back as its
// default and go unnoticed.
Song Sample() {
    Song s;
    s.Level = 4;
    s.Path = "neon_nights.mp3";
    // The inner quotes force the encoder to escape them.
    s.Name = "Neon \"Nights\"";
    s.Price = 500;
    s.PriceType = Currency::STAR;
    s.Velocity = 1.5f;
    s.BoxPercent1 = 10;
    s.MaxBox = 2;
    s.Difficulty = "HARD";
    s.Volume = 87.5f;
    s.Theme = 4;
    s.Version = 3;
    s.StarBonus2 = 40;
    s.ChallengeStep = 900;
    s.TryPlay = true;
    s.Label = "HOT";
    s.SongUnlock = "city_lights.mp3";
    s.ContentPath = "http://example.invalid/Neon Nights.mp3";
    return s;
}

TEST(SongContainer, EncodesEveryFieldInOrderWithItsJsonType) {
    // The ordered parser keeps members as they were written, which the comparison of names below
    // depends on.
    hr::Result<hr::OrderedJson> doc = hr::ParseOrderedJson(SongContainer::JsonEncode({Sample()}), "encoded");
    ASSERT_TRUE(doc) << doc.ErrorMessage();
    ASSERT_EQ(doc->size(), 1u);
    const hr::OrderedJson &song = (*doc)["songs"].at(0);
    std::vector<std::string> names;
    for (auto it = song.begin(); it != song.end(); ++it)
        names.push_back(it.key());
    EXPECT_EQ(names,
              (std::vector<std::string>{"Level",      "Path",        "Name",         "Price",        "PriceType",
                                        "Velocity",   "BoxPercent1", "BoxPercent2",  "BoxPercent3",  "MaxBox",
                                        "Difficulty", "Volume",      "Theme",        "Version",      "StarBonus1",
                                        "StarBonus2", "StarBonus3",  "MinChallenge", "MaxChallenge", "ChallengeStep",
                                        "TryPlay",    "Label",       "LabelEnd",     "SongUnlock",   "ContentPath"}));
    // STAR is stored here as its number, while the CSV form writes a currency by its name.
    EXPECT_EQ(song["PriceType"], 16) << "the member's value";
    EXPECT_EQ(song["TryPlay"], true);
    // dump shows the value as it stands in the text, so a number stored as a string would show its
    // quotes.
    EXPECT_EQ(song["Volume"].dump(), "87.5");
    EXPECT_EQ(song["Velocity"].dump(), "1.5");
    EXPECT_TRUE(song["Name"].is_string());
}

TEST(SongContainer, DecodesWhatItEncodes) {
    Song other;
    other.Path = "b.mp3";
    // Unlike 87.5 and 1.5, 0.1 has no exact binary form, so it shows whether a float survives the
    // trip through text unchanged.
    other.Volume = 0.1f;
    hr::Result<std::vector<Song>> back = SongContainer::JsonDecode(SongContainer::JsonEncode({Sample(), other}));
    ASSERT_TRUE(back) << back.ErrorMessage();
    ASSERT_EQ(back->size(), 2u);
    const Song &s = (*back)[0];
    // The CSV columns include neither Velocity nor ContentPath, so those two are compared
    // separately.
    EXPECT_EQ(s.ToRow(), Sample().ToRow());
    EXPECT_EQ(s.Name, "Neon \"Nights\"");
    EXPECT_EQ(s.Velocity, 1.5f);
    EXPECT_EQ(s.ContentPath, "http://example.invalid/Neon Nights.mp3") << "the JSON form carries it";
    EXPECT_EQ((*back)[1].Volume, 0.1f);
}

TEST(SongContainer, MissingMembersKeepTheDefaults) {
    // SongUnlock is present but null, and it has to be treated like a missing member instead of
    // failing the song.
    hr::Result<std::vector<Song>> songs =
        SongContainer::JsonDecode(R"({"songs":[{"Path":"a.mp3","Level":2,"SongUnlock":null}]})");
    ASSERT_TRUE(songs) << songs.ErrorMessage();
    ASSERT_EQ(songs->size(), 1u);
    const Song &s = (*songs)[0];
    EXPECT_EQ(s.Level, 2);
    EXPECT_EQ(s.BoxPercent1, 50);
    EXPECT_EQ(s.MaxBox, 3);
    EXPECT_EQ(s.Difficulty, "EASY");
    EXPECT_EQ(s.Volume, 100.0f);
    EXPECT_EQ(s.Velocity, 1.0f);
    EXPECT_EQ(s.PriceType, Currency::NONE);
    EXPECT_EQ(s.SongUnlock, "");
}

TEST(SongContainer, ASongThatDoesNotReadIsSkippedAndTheOthersStay) {
    hr::LogCapture log;
    // The warnings count from 0: good.mp3 is song 0 and the bare 7 at the end is song 8. The bad
    // entries cover text and a fraction for a whole number, a currency value that is not accepted,
    // a boolean for a number and the reverse, a path that leaves the folder, no path, and no
    // object at all.
    hr::Result<std::vector<Song>> songs = SongContainer::JsonDecode(R"({"songs":[
        {"Path":"good.mp3"},
        {"Path":"price.mp3","Price":"free"},
        {"Path":"half.mp3","Price":2.5},
        {"Path":"currency.mp3","PriceType":99},
        {"Path":"volume.mp3","Volume":true},
        {"Path":"try.mp3","TryPlay":1},
        {"Path":"../escape.mp3"},
        {"Name":"no path"},
        7
    ]})");
    ASSERT_TRUE(songs) << songs.ErrorMessage();
    ASSERT_EQ(songs->size(), 1u);
    EXPECT_EQ((*songs)[0].Path, "good.mp3");
    for (const char *skipped : {"song 1:", "song 2:", "song 3:", "song 4:", "song 5:", "song 6:", "song 7:", "song 8:"})
        EXPECT_TRUE(log.Contains(skipped, hr::LogLevel::Warning)) << skipped;
}

TEST(SongContainer, TextThatIsNoCatalogueIsAnError) {
    // An unclosed brace is not JSON. The last three are valid JSON of the wrong shape: a bare
    // list, "songs" as an object, and no "songs" member.
    for (const char *text : {"", "{", "[]", R"({"songs":{}})", R"({"list":[]})"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(SongContainer::JsonDecode(text));
    }
    EXPECT_TRUE(SongContainer::JsonDecode(R"({"songs":[]})")) << "an empty list is a catalogue";
}

} // namespace
