/*
 * Builds a small two-track song, describes it as JSON and checks the header, the counts per track
 * and the timed note lists; a second test feeds bytes the reader rejects.
 */
#include "tools/songtools/ContentReport.h"

#include "tools/songtools/MidiWriter.h"

#include <gtest/gtest.h>

TEST(ContentReport, HeaderTrackCountsAndNoteLists) {
    MidiWriter writer(480);
    writer.AddTrack().Name(0, "tempo").Tempo(0, 600000).Tempo(960, 300000);
    writer.AddTrack()
        .Name(0, "play")
        .ProgramChange(0, 0, 3)
        .Note(0, 480, 0, 72, 100)
        .Note(480, 48, 0, 85, 100)
        .Note(960, 48, 0, 98, 100);
    hr::Result<nlohmann::ordered_json> report = ContentReport::Describe(writer.Write());
    ASSERT_TRUE(report) << report.ErrorMessage();
    const nlohmann::ordered_json &r = *report;
    EXPECT_EQ(r["header"]["format"], "MultiTrack");
    EXPECT_EQ(r["header"]["tracks"], 2);
    EXPECT_EQ(r["header"]["ticksPerQuarterNote"], 480);
    // 60000000 / 600000 = 100 beats per minute from the first tempo; the second is counted below
    // but changes nothing here.
    EXPECT_EQ(r["header"]["bpm"], 100);
    EXPECT_EQ(r["header"]["tempoChanges"], 2);
    EXPECT_EQ(r["tracks"][0]["meta"], 4); // name, two tempos, end of track
    EXPECT_EQ(r["tracks"][1]["name"], "play");
    EXPECT_EQ(r["tracks"][1]["noteOn"], 3);
    EXPECT_EQ(r["tracks"][1]["noteOff"], 3);
    EXPECT_EQ(r["tracks"][1]["programChange"], 1);
    // 600000 microseconds per quarter note: 1/800 s per tick, at the first tempo throughout.
    EXPECT_EQ(r["notes"]["Easy"], nlohmann::ordered_json::parse(R"([{"time":0,"note":72,"duration":0.6}])"));
    // Tick 480 / 800 is 0.6 s, and 48 ticks make a tap of duration 0. The JSON numbers are
    // compared as doubles, so the report must hold 0.6 itself, not a float widened to 0.60000002.
    EXPECT_EQ(r["notes"]["Normal"], nlohmann::ordered_json::parse(R"([{"time":0.6,"note":85,"duration":0}])"));
    EXPECT_EQ(r["notes"]["Advanced"], nlohmann::ordered_json::parse(R"([{"time":1.2,"note":98,"duration":0}])"));
}

TEST(ContentReport, ReaderErrorsAreReturned) {
    const uint8_t bytes[] = {'M', 'T', 'h', 'd'};
    hr::Result<nlohmann::ordered_json> report = ContentReport::Describe(bytes);
    ASSERT_FALSE(report);
    EXPECT_NE(report.ErrorMessage().find("Midi Failed to Load!"), std::string::npos);
}
