/*
 * Encrypts small songs built with MidiWriter and loads them through NoteGeneration, which decrypts
 * the bytes and splits the notes into lists by difficulty. LoadFileContent hands one list to a
 * callback, while LoadRunNotes returns all three together, and the tests hold both to the same
 * notes. They also cover the wrong key, damaged bytes and content that is empty after decryption,
 * which the two entry points report differently.
 */
#include "songs/content/NoteGeneration.h"

#include "songs/content/CryptoHelper.h"
#include "tools/songtools/MidiWriter.h"

#include <gtest/gtest.h>

namespace {

// Differs from the build's key, and the tests rely on that: content made with one must not open
// with the other.
const ContentKey kTestKey{"TestContentPassword-22", {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};

hr::Bytes Song() {
    MidiWriter writer(480);
    writer.AddTrack().Tempo(0, 500000);
    writer.AddTrack().Note(0, 240, 0, 72, 100).Note(480, 240, 0, 84, 100).Note(960, 48, 0, 99, 100);
    return writer.Write();
}

} // namespace

TEST(NoteGeneration, DecryptsAndGivesTheListOfEachDifficulty) {
    const hr::Bytes bin = CryptoHelper::EnCryptContentFile(Song(), kTestKey).Value();
    struct Case {
        Difficulty difficulty;
        int note;
        float time;
    } cases[] = {{Difficulty::Easy, 72, 0.0f}, {Difficulty::Normal, 84, 0.5f}, {Difficulty::Advanced, 99, 1.0f}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.note);
        std::vector<NoteData> notes;
        // Shows that the callback ran before LoadFileContent returned; the captured locals are
        // read straight after the call.
        bool called = false;
        hr::Status s = NoteGeneration::LoadFileContent(
            bin, kTestKey, c.difficulty,
            [&](std::vector<NoteData> list) {
                called = true;
                notes = std::move(list);
            },
            [](const std::string &message) { ADD_FAILURE() << message; });
        ASSERT_TRUE(s) << s.ErrorMessage();
        ASSERT_TRUE(called);
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0].nodeID, c.note);
        EXPECT_FLOAT_EQ(notes[0].timeAppear, c.time);
    }
}

// Leaves the key out of both the encrypting and the loading call, so the two defaults have to
// agree.
TEST(NoteGeneration, TheBuildKeyIsTheDefault) {
    const hr::Bytes bin = CryptoHelper::EnCryptContentFile(Song()).Value();
    size_t count = 0;
    ASSERT_TRUE(NoteGeneration::LoadFileContent(
        bin, Difficulty::Easy, [&](std::vector<NoteData> list) { count = list.size(); }, nullptr));
    EXPECT_EQ(count, 1u);
    // Content of the build's key does not open with the test key.
    EXPECT_FALSE(NoteGeneration::LoadFileContent(bin, kTestKey, Difficulty::Easy, nullptr, nullptr));
}

TEST(NoteGeneration, ErrorsReachTheCallerAndEmptyContentTheErrorLog) {
    bool listed = false;
    auto onList = [&](std::vector<NoteData>) { listed = true; };
    // The failure comes back in the status, and the list callback must stay untouched.
    hr::Status damaged =
        NoteGeneration::LoadFileContent(hr::Bytes(32, 0x5A), kTestKey, Difficulty::Easy, onList, nullptr);
    EXPECT_FALSE(damaged);
    EXPECT_FALSE(listed);

    // A file that decrypts to nothing (a lone padding block) is not an error, only logged.
    const hr::Bytes empty = CryptoHelper::EnCryptContentFile({}, kTestKey).Value();
    std::vector<std::string> errors;
    // Here the status is a success, so a caller learns that no list came only from the error
    // callback.
    hr::Status s = NoteGeneration::LoadFileContent(empty, kTestKey, Difficulty::Easy, onList,
                                                   [&](const std::string &m) { errors.push_back(m); });
    EXPECT_TRUE(s) << s.ErrorMessage();
    EXPECT_FALSE(listed);
    EXPECT_EQ(errors, std::vector<std::string>{"MIDI file is empty"});
}

TEST(NoteGeneration, OnePassGivesTheSameListsAsThreeCalls) {
    MidiWriter writer(480);
    writer.AddTrack().Tempo(0, 600000);
    MidiWriter::Track &t = writer.AddTrack();
    // The pitch base cycles through 72, 84 and 96 with 0 to 4 added, so each difficulty gets 20 of
    // the 60 notes. For i = 7 the pitch is 72 + 12 + 2 = 86, a Normal note. Lengths cycle through
    // 0, 60 and 120 ticks, which gives every Easy note zero length.
    for (uint32_t i = 0; i < 60; ++i)
        t.Note(i * 120, (i % 3) * 60, static_cast<uint8_t>(i % 4), static_cast<uint8_t>(72 + (i % 3) * 12 + i % 5), 90);
    const hr::Bytes bin = CryptoHelper::EnCryptContentFile(writer.Write(), kTestKey).Value();

    hr::Result<NoteGeneration::RunNotes> run = NoteGeneration::LoadRunNotes(bin, kTestKey);
    ASSERT_TRUE(run) << run.ErrorMessage();
    // Points into run, which has to outlive the loop.
    const std::pair<Difficulty, const std::vector<NoteData> *> lists[] = {
        {Difficulty::Easy, &run->easy}, {Difficulty::Normal, &run->normal}, {Difficulty::Advanced, &run->advance}};
    for (const auto &[difficulty, list] : lists) {
        SCOPED_TRACE(static_cast<int>(difficulty));
        std::vector<NoteData> single;
        ASSERT_TRUE(NoteGeneration::LoadFileContent(
            bin, kTestKey, difficulty, [&](std::vector<NoteData> notes) { single = std::move(notes); }, nullptr));
        ASSERT_EQ(list->size(), 20u);
        ASSERT_EQ(single.size(), list->size());
        for (size_t i = 0; i < single.size(); ++i) {
            // Times are compared exactly, without a tolerance: both ways of loading must arrive at
            // the same float.
            EXPECT_EQ(single[i].timeAppear, (*list)[i].timeAppear);
            EXPECT_EQ(single[i].nodeID, (*list)[i].nodeID);
            EXPECT_EQ(single[i].duration, (*list)[i].duration);
            EXPECT_EQ(single[i].noteOrder, (*list)[i].noteOrder);
            EXPECT_EQ(single[i].type, (*list)[i].type);
        }
    }

    // In one pass, content that decrypts to nothing is an error like any other.
    hr::Result<NoteGeneration::RunNotes> empty =
        NoteGeneration::LoadRunNotes(CryptoHelper::EnCryptContentFile({}, kTestKey).Value(), kTestKey);
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.ErrorMessage(), "MIDI file is empty");
    EXPECT_FALSE(NoteGeneration::LoadRunNotes(bin)); // the build's key is another key
}
