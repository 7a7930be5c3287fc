// The song loader of a run: the first song from the packed assets to the three note lists handed
// to the run controller, the song length, and every way the load can fail, each ending in the
// read-error notice (with the file deleted where the next play must fetch it again), never in a
// wait for good.

#include "songs/SongController.h"

#include "run/GameController.h"
#include "songs/audio/SuperpoweredSDK.h"
#include "songs/catalogue/FileDownloader.h"
#include "songs/catalogue/SongItemData.h"
#include "songs/content/CryptoHelper.h"
#include "songs/content/NoteGeneration.h"
#include "tests/songs/SongsFixture.h"
#include "tools/songtools/MidiWriter.h"

#include <cmath>

namespace hr::test {
namespace {

constexpr int kTicks = 480; // per quarter note; 120 beats per minute: 0.5 s a quarter

// Content with one tempo track and one note track; notes are (tick, length, number).
struct NoteSpec {
    uint32_t tick, length;
    uint8_t number;
};
// The first track carries nothing but the tempo, 500000 microseconds a quarter, so 960 ticks make
// one second and a note at tick 480 sounds at 0.5 s. The remaining arguments of Note are the same
// for every note, so a test varies tick, length and number alone.
std::vector<uint8_t> Midi(std::initializer_list<NoteSpec> notes) {
    MidiWriter writer(kTicks);
    writer.AddTrack().Tempo(0, 500000);
    MidiWriter::Track &track = writer.AddTrack();
    for (const NoteSpec &n : notes)
        track.Note(n.tick, n.length, 0, n.number, 100);
    return writer.Write();
}

// Encrypts with the default key of EnCryptContentFile, the one the loader can open; the
// wrong-password case below passes a key of its own instead.
std::vector<uint8_t> Encrypted(const std::vector<uint8_t> &midi) {
    return CryptoHelper::EnCryptContentFile(midi).Value();
}

// The outcome of a load is read in three places: preparedRuns of the run controller for a success,
// ui.notices for a failure, and isLoadingMusic for whether it has ended at all.
class SongControllerTest : public SongsFixture {
protected:
    SongControllerTest() {
        music = AddRoot<SuperpoweredSDK>("Music");
        game = AddRoot<GameController>("GameController");
        loader = AddRoot<SongController>("SongController");
        // Audio that really decodes, for the tests where the content file or the timing is the
        // subject.
        packedAudio = files().ReadBytes(files().AssetPath("Songs/hueroll_first.mp3")).Value();
    }
    // An empty vector leaves that file unwritten, which is how the failure table makes a missing
    // file. A file already there under the same stem stays, so a test that reuses a stem must
    // delete it first.
    void WriteSong(const std::string &stem, const std::vector<uint8_t> &audio, const std::vector<uint8_t> &content) {
        if (!audio.empty())
            WriteData("Songs/" + stem + ".mp3", audio);
        if (!content.empty())
            WriteData("Songs/" + stem + ".bin", content);
    }
    // Steps until the loader has handed over or given up; false when 11 s were not enough.
    bool RunLoad() {
        // 11 s are 660 frames, one second more than the loader's own ten-second wait for the
        // audio, so a load that runs into that limit still ends inside the loop.
        for (int frame = 0; frame < 11 * 60; ++frame) {
            Step();
            // The flag falls on success and on failure alike: true from RunLoad says that the load
            // ended, not that it worked.
            if (!loader->isLoadingMusic)
                return true;
        }
        return false;
    }
    SuperpoweredSDK *music = nullptr;
    GameController *game = nullptr;
    SongController *loader = nullptr;
    std::vector<uint8_t> packedAudio;
};

TEST_F(SongControllerTest, TheFirstSongLoadsFromThePackedAssetsIntoThreeNoteLists) {
    SongItemData catalogue;
    // The download below is asked for by index, and the index is looked up in the loaded
    // catalogue.
    catalogue.LoadData();
    FileDownloader *downloader = AddRoot<FileDownloader>("Downloader");
    // The packed song is copied within this call, so the check after it needs no frame in between.
    downloader->DownloadData(SongItemData::GetIndexByPath(GSetting::FirstSong));
    ASSERT_EQ(ui.loadResourceDoneCalls, 1);

    loader->OnLoadResourceDone(FileDownloader::StemOf(GSetting::FirstSong));
    EXPECT_EQ(loader->mp3File, DataFile("Songs/hueroll_first.mp3"));
    EXPECT_EQ(loader->binFile, DataFile("Songs/hueroll_first.bin"));
    EXPECT_TRUE(loader->isLoadingMusic);
    EXPECT_FALSE(loader->isLoadBinDone) << "no content is read before the audio is in";
    EXPECT_TRUE(game->preparedRuns.empty());

    ASSERT_TRUE(RunLoad());
    EXPECT_TRUE(loader->isLoadMusicDone);
    EXPECT_TRUE(loader->isLoadBinDone);
    EXPECT_TRUE(ui.notices.empty()) << ui.notices.front();
    ASSERT_EQ(game->preparedRuns.size(), 1u);
    const GameController::PreparedRun &run = game->preparedRuns[0];

    // The packed content is also parsed directly as the reference, so the sizes and the end time
    // are compared without fixing numbers that belong to this one song.
    Result<NoteGeneration::RunNotes> expected =
        NoteGeneration::LoadRunNotes(files().ReadBytes(files().AssetPath("Songs/hueroll_first.bin")).Value());
    ASSERT_TRUE(expected) << expected.ErrorMessage();
    ASSERT_FALSE(run.easy.empty());
    ASSERT_FALSE(run.normal.empty());
    ASSERT_FALSE(run.advance.empty());
    EXPECT_EQ(run.easy.size(), expected->easy.size());
    EXPECT_EQ(run.normal.size(), expected->normal.size());
    EXPECT_EQ(run.advance.size(), expected->advance.size());
    EXPECT_EQ(run.easy.back().timeAppear, expected->easy.back().timeAppear);
    EXPECT_EQ(GSetting::SongLength, run.easy.back().timeAppear);
    // The check above compares the length with the list it was taken from; this one has a bound of
    // its own, so a list cut short or wrongly timed would still show.
    EXPECT_GT(GSetting::SongLength, 60.0f);
    EXPECT_NEAR(music->musicLength, 73.5f, 0.1f) << "the player took the clip's length";
    EXPECT_TRUE(files().Exists(loader->binFile));
    EXPECT_FALSE(music->IsPlaying()) << "the run starts the music, not the loader";
    EXPECT_TRUE(log.Contains("ReadBinFile " + loader->binFile));
}

TEST_F(SongControllerTest, TheSongLengthIsTheEasyNoteThatEndsLast) {
    // A long note from 0.5 s to 2.5 s and a short one at 1 s: the short one ends first.
    WriteSong("len", packedAudio, Encrypted(Midi({{480, 1920, 72}, {960, 120, 73}, {0, 240, 84}})));
    loader->OnLoadResourceDone("len");
    ASSERT_TRUE(RunLoad());
    ASSERT_EQ(game->preparedRuns.size(), 1u);
    ASSERT_EQ(loader->notesDataEasy.size(), 2u);
    // The entries stand in the order in which the notes end: 73 ends at 1080 / 960 = 1.125 s and
    // 72 at 2400 / 960 = 2.5 s. So 72 is last, and its start at 0.5 s becomes the song length.
    EXPECT_EQ(loader->notesDataEasy[0].nodeID, 73);
    EXPECT_FLOAT_EQ(GSetting::SongLength, 0.5f) << "not 1 s, the latest note-on";
    // Numbers 72 and 73 went to the easy list and 84 to the normal one. An empty advance list does
    // not stop the run from being prepared.
    EXPECT_EQ(game->preparedRuns[0].normal.size(), 1u);
    EXPECT_TRUE(game->preparedRuns[0].advance.empty());
}

TEST_F(SongControllerTest, EveryFailureEndsInTheReadErrorNotice) {
    const std::vector<uint8_t> good = Encrypted(Midi({{0, 480, 72}, {480, 480, 74}}));
    ContentKey otherKey{"another password", {1, 2, 3, 4, 5, 6, 7, 8}};
    // Number 75 is ended at tick 960 without ever having begun, while 72 is a whole note, so the
    // pairing of notes is what the load has to reject.
    const std::vector<uint8_t> strayNoteOff = [] {
        MidiWriter writer(kTicks);
        writer.AddTrack().Tempo(0, 500000);
        writer.AddTrack().Note(0, 480, 0, 72, 100).NoteOff(960, 0, 75);
        return CryptoHelper::EnCryptContentFile(writer.Write()).Value();
    }();
    // audioKept and contentKept say which file must survive: the one the failure is put down to is
    // deleted, the other stays. The text in logged must occur in an error line; an empty text
    // accepts any error line.
    struct Case {
        const char *what;
        std::vector<uint8_t> audio, content;
        bool withRunController;
        bool audioKept, contentKept;
        const char *logged;
    } cases[] = {
        {"content file missing", packedAudio, {}, true, true, false, "no content file"},
        {"content of another password", packedAudio,
         CryptoHelper::EnCryptContentFile(Midi({{0, 480, 72}}), otherKey).Value(), true, true, false, ""},
        {"content with no Easy note", packedAudio, Encrypted(Midi({{0, 480, 84}, {0, 480, 96}})), true, true, false,
         "no Easy note"},
        {"content that decrypts to nothing", packedAudio, Encrypted({}), true, true, false, "MIDI file is empty"},
        {"content with a stray note-off", packedAudio, strayNoteOff, true, true, false, ""},
        {"content that is no content", packedAudio, std::vector<uint8_t>(100, 7), true, true, false, ""},
        {"audio missing", {}, good, true, false, true, "hueroll_fail.mp3"},
        {"audio that does not decode", std::vector<uint8_t>(8000, 'x'), good, true, false, true, "hueroll_fail.mp3"},
        {"no run controller to prepare the run", packedAudio, good, false, true, false, "no run controller"},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.what);
        // On the first pass there is nothing to delete, so Delete has to report success for a
        // missing file too.
        ASSERT_TRUE(files().Delete(DataFile("Songs/hueroll_fail.mp3")));
        ASSERT_TRUE(files().Delete(DataFile("Songs/hueroll_fail.bin")));
        WriteSong("hueroll_fail", c.audio, c.content);
        ui.notices.clear();
        game->preparedRuns.clear();
        log.Clear();
        SongController *l = AddRoot<SongController>("Loader");
        // Instance is global, so the pointer is saved and put back after the frames; otherwise the
        // state of one case would leak into the next.
        GameController *saved = GameController::Instance;
        if (!c.withRunController)
            GameController::Instance = nullptr;
        l->OnLoadResourceDone("hueroll_fail");
        bool ended = false;
        // Sixty frames are one second, far below the ten-second limit: a fault that was noticed by
        // the timeout alone would fail here.
        for (int frame = 0; frame < 60 && !ended; ++frame) {
            Step();
            ended = !l->isLoadingMusic;
        }
        GameController::Instance = saved;
        EXPECT_TRUE(ended) << "the loader gave up within a second";
        EXPECT_EQ(ui.notices, (std::vector<std::string>{"READ_ERROR"}));
        EXPECT_TRUE(game->preparedRuns.empty());
        EXPECT_EQ(files().Exists(DataFile("Songs/hueroll_fail.mp3")), c.audioKept) << "audio";
        EXPECT_EQ(files().Exists(DataFile("Songs/hueroll_fail.bin")), c.contentKept && !c.content.empty()) << "content";
        EXPECT_TRUE(log.Contains(c.logged, LogLevel::Error));
        // Destroy takes effect in a later frame, so one step is needed before the next case adds
        // its own loader.
        l->node().Destroy();
        Step();
    }
}

TEST_F(SongControllerTest, AudioNotReadyWithinTenSecondsOfRealTimeEndsInTheNotice) {
    // Its ready flag is left false and its error empty, so the load neither ends nor fails and the
    // loader's own limit has to end it.
    ScriptedMusicSource never;
    // The swap must come before the load, because the player hands the path to whichever source is
    // installed at that moment.
    ScopedMusicSource scoped(never);
    const std::vector<uint8_t> content = Encrypted(Midi({{0, 480, 72}}));
    WriteSong("slow", packedAudio, content);
    Time::SetTimeScale(0.0f); // the wait counts real time, not game time
    loader->OnLoadResourceDone("slow");
    EXPECT_EQ(never.loadedPath, DataFile("Songs/slow.mp3"));
    // The checks stand on both sides of the limit, at 9.9 s and at 10.1 s; the margin of six
    // frames absorbs rounding in the summed frame times.
    runner.StepSeconds(9.9);
    EXPECT_TRUE(loader->isLoadingMusic);
    EXPECT_TRUE(ui.notices.empty());
    runner.StepSeconds(0.2);
    EXPECT_FALSE(loader->isLoadingMusic);
    EXPECT_EQ(ui.notices, (std::vector<std::string>{"READ_ERROR"}));
    EXPECT_TRUE(game->preparedRuns.empty());
    EXPECT_TRUE(files().Exists(DataFile("Songs/slow.mp3"))) << "a slow load is no broken file";
    EXPECT_TRUE(files().Exists(DataFile("Songs/slow.bin")));
    // Two more seconds would show a wait that was still running and gave up a second time.
    Step(120);
    EXPECT_EQ(ui.notices.size(), 1u) << "one notice";
}

TEST_F(SongControllerTest, AudioThatArrivesLateIsWaitedFor) {
    ScriptedMusicSource late;
    ScopedMusicSource scoped(late);
    WriteSong("late", packedAudio, Encrypted(Midi({{0, 480, 72}})));
    loader->OnLoadResourceDone("late");
    runner.StepSeconds(5.0);
    EXPECT_TRUE(loader->isLoadingMusic);
    EXPECT_FALSE(loader->isLoadBinDone);
    late.ready = true;
    // Two frames leave room for the player to notice the source and for the loader to notice the
    // player.
    Step(2);
    EXPECT_FALSE(loader->isLoadingMusic);
    EXPECT_EQ(game->preparedRuns.size(), 1u);
    EXPECT_TRUE(ui.notices.empty());
}

// Under the songs folder this name would resolve to Songs/../victim.bin, the file placed here. A
// failed load deletes its content file, so the name has to be refused before a path is built from
// it.
TEST_F(SongControllerTest, ANameThatIsNoPlainFileNameIsRefusedAndDeletesNothing) {
    WriteData("victim.bin", std::string("keep me"));
    loader->OnLoadResourceDone("../victim");
    // No frame is stepped: the refusal happens inside the call.
    EXPECT_FALSE(loader->isLoadingMusic);
    EXPECT_EQ(ui.notices, (std::vector<std::string>{"READ_ERROR"}));
    EXPECT_TRUE(files().Exists(DataFile("victim.bin")));
}

} // namespace
} // namespace hr::test
