// Song downloads and the online catalogues, against an in-process content store on 127.0.0.1:
// the packed first song, the mirror order and retry counts, the stall detector on the wall clock
// and the whole-transfer limit, the minimum audio size, a disk that refuses writes, the pair of files replaced only
// whole, the version bookkeeping, file names from outside, the three refreshes and the
// localization table.

#include "songs/catalogue/FileDownloader.h"

#include "core/AchievementData.h"
#include "core/ShopData.h"
#include "menus/HomeController.h"
#include "platform/services/Http.h"
#include "platform/services/Preferences.h"
#include "platform/services/RecordingAnalyticsSink.h"
#include "shop/InAppPurchaser.h"
#include "songs/catalogue/SongItemData.h"
#include "tests/songs/SongsFixture.h"
#include "tests/support/TestHttpServer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

namespace hr::test {
namespace {

using namespace std::chrono_literals;

constexpr const char *kHeader =
    "Level,Path,Name,Price,PriceType,BoxPercent1,BoxPercent2,BoxPercent3,MaxBox,Difficulty,Volume,Theme,Version,"
    "StarBonus1,StarBonus2,StarBonus3,MinChallenge,MaxChallenge,ChallengeStep,TryPlay,Label,LabelEnd,SongUnlock\n";

// Fills the 23 columns of kHeader in order: the version is the 13th, then come seven zeros and
// three empty fields. Tests compare saved catalogues with these rows character by character, so
// the row must keep the form in which the game writes a song.
std::string Row(int level, const std::string &path, int version) {
    return std::to_string(level) + "," + path + ",Song,0,NONE,50,50,50,3,EASY,100,0," + std::to_string(version) +
           ",0,0,0,0,0,0,0,,,\n";
}

// The device's catalogue: the first song (packed), and two songs that come from the store.
const std::string kCatalogue =
    std::string(kHeader) + Row(0, "first.mp3", 0) + Row(1, "tune.mp3", 3) + Row(2, "other.mp3", 0);
// Both sizes lie above the 5120 bytes that an audio file needs at least, and the two differ in
// length and letter, so a test can tell which copy is on disk.
const std::string kPackedAudio(6000, 'p');
const std::string kStoreAudio(7000, 's');

// The content store behind its mirrors, by the first part of the address path:
// "fail" answers 500, "stall" sends nothing and holds the answer, "paced" sends 1000-byte pieces
// 5 ms apart, "ok" answers at once, "slow" sends 1000-byte pieces 20 ms apart, "trickle" one byte
// every 100 ms. A file the store lacks answers 404. Every request is recorded.
class ContentStore {
public:
    // The server answers on threads of its own while the test puts files and reads requests, so
    // the lock guards both containers. A second Put under the same name replaces the content for
    // later requests.
    void Put(const std::string &name, const std::string &bytes) {
        std::lock_guard lock(mutex_);
        files_[name] = bytes;
    }
    std::vector<std::string> Requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // The address ends in a slash because the downloader appends the file name directly. One test
    // uses this and adds a prefix after the slash to tell its mirrors apart.
    std::string Mirror(const std::string &kind) const { return server_.Url("/" + kind + "/"); }

private:
    // Returns a copy, so the lock is not held while a slow body is sent and a later Put cannot
    // change a body under way.
    std::optional<std::string> Find(const std::string &name) {
        std::lock_guard lock(mutex_);
        auto it = files_.find(name);
        return it == files_.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    // The request is recorded before anything can go wrong, so failed and unknown ones count in
    // the expected lists too. The "fail" kind answers before the file is looked up and gives 500
    // for whatever name is asked.
    void Serve(TestHttpServer &self, const httplib::Request &req, httplib::Response &res) {
        const std::string kind = req.matches[1];
        const std::string name = req.matches[2];
        {
            // The block ends the lock before Find takes the same mutex; a std::mutex must not be
            // locked twice by one thread.
            std::lock_guard lock(mutex_);
            requests_.push_back(kind + "/" + name);
        }
        if (kind == "fail") {
            res.status = 500;
            res.set_content("server fault", "text/plain");
            return;
        }
        std::optional<std::string> bytes = Find(name);
        if (!bytes) {
            res.status = 404;
            return;
        }
        if (kind == "ok") {
            res.set_content(*bytes, "application/octet-stream");
            return;
        }
        if (kind != "stall" && kind != "paced" && kind != "slow" && kind != "trickle") {
            res.status = 404;
            return;
        }
        // The store song of 7000 bytes takes about 35 ms from "paced", and one of 20000 bytes
        // about 0.4 s from "slow". From "trickle" 7000 bytes would need some 700 s, so there a
        // limit has to end the transfer.
        const auto pause = kind == "slow" ? 20ms : kind == "trickle" ? 100ms : 5ms;
        const size_t piece = kind == "trickle" ? 1 : 1000;
        const bool stall = kind == "stall";
        // The provider runs after this method has returned, once per piece, so the lambda owns its
        // copy of the body. The full length is announced ahead, which lets the client work out a
        // share of the whole.
        res.set_content_provider(bytes->size(), "application/octet-stream",
                                 [&self, body = *bytes, pause, piece, stall](size_t offset, size_t,
                                                                             httplib::DataSink &sink) {
                                     if (stall) {
                                         // No byte is written while the answer is held; returning
                                         // false afterwards breaks the response off.
                                         self.Hold();
                                         return false;
                                     }
                                     // Asked before each piece, so a long body does not hold up
                                     // the end of the server.
                                     if (self.Stopping())
                                         return false;
                                     std::this_thread::sleep_for(pause);
                                     // The last piece may be shorter than the others and must not
                                     // read past the end of the body.
                                     const size_t n = std::min<size_t>(piece, body.size() - offset);
                                     sink.write(body.data() + offset, n);
                                     return true;
                                 });
    }

    std::mutex mutex_;
    std::map<std::string, std::string> files_;
    std::vector<std::string> requests_;
    // Declared last on purpose: members are built in order and destroyed in reverse, so the mutex,
    // the files and the request list exist for as long as the server can call Serve.
    TestHttpServer server_{[this](TestHttpServer &self, httplib::Server &routes) {
        // The first group is the mirror kind and the second the rest of the path: /ok/tune.mp3
        // gives "ok" and "tune.mp3".
        routes.Get(R"(/(\w+)/(.+))",
                   [this, &self](const httplib::Request &req, httplib::Response &res) { Serve(self, req, res); });
    }};
};

class FileDownloaderTest : public SongsFixture {
protected:
    explicit FileDownloaderTest(const AssetFiles &assets = {}) : SongsFixture(assets) {
        downloader = AddRoot<FileDownloader>("Downloader");
        // A local object is enough, because loading fills the global song list. The tests and the
        // downloader work with indices into that list.
        SongItemData songs;
        songs.LoadData();
    }
    FileDownloader *downloader = nullptr;
};

// The game's own assets: the packed first song.
TEST_F(FileDownloaderTest, TheFirstSongIsCopiedFromThePackedAssets) {
    ASSERT_EQ(GSetting::FirstSong, "hueroll_first.mp3");
    downloader->DownloadData(SongItemData::GetIndexByPath(GSetting::FirstSong));
    for (const char *ext : {".mp3", ".bin"}) {
        SCOPED_TRACE(ext);
        Result<std::vector<uint8_t>> packed =
            files().ReadBytes(files().AssetPath(std::string("Songs/hueroll_first") + ext));
        Result<std::vector<uint8_t>> local = files().ReadBytes(DataFile(std::string("Songs/hueroll_first") + ext));
        ASSERT_TRUE(packed) << packed.ErrorMessage();
        ASSERT_TRUE(local) << local.ErrorMessage();
        EXPECT_EQ(*local, *packed);
    }
    EXPECT_EQ(ui.loadResourceDoneCalls, 1) << "the scene change goes on";
    EXPECT_TRUE(ui.notices.empty());
    EXPECT_TRUE(log.Contains("Download Okie"));
    EXPECT_EQ(downloader->retryTime, 0);
    // A file fetched for a song carries this ending until the pair is whole; after a finished
    // download none may be left behind.
    EXPECT_FALSE(files().Exists(DataFile("Songs/hueroll_first.mp3.new")));
}

TEST_F(FileDownloaderTest, AFileThatCannotBeWrittenShowsTheDiskFullNotice) {
    files().InjectWriteFailure(ENOSPC);
    // Index 0 is the packed first song, so the write fails while copying from the assets and no
    // mirror is involved.
    downloader->DownloadData(0);
    EXPECT_EQ(ui.notices, (std::vector<std::string>{"DISK_FULL"}));
    EXPECT_EQ(ui.loadResourceDoneCalls, 0);
    EXPECT_TRUE(downloader->isDiskFull);
}

TEST_F(FileDownloaderTest, AnIndexOutsideTheCatalogueShowsTheDownloadErrorNotice) {
    // The two nearest indices outside the list, one below its start and one just past its end.
    for (int index : {-1, static_cast<int>(GSetting::ListSong.size())}) {
        SCOPED_TRACE(index);
        ui.notices.clear();
        downloader->DownloadData(index);
        EXPECT_EQ(ui.notices, (std::vector<std::string>{"DOWNLOAD_ERROR"}));
    }
    EXPECT_EQ(ui.loadResourceDoneCalls, 0);
    // The index is refused before the disk is touched: not even the songs folder is created.
    EXPECT_FALSE(files().Exists(DataFile("Songs")));
}

TEST_F(FileDownloaderTest, SongFilesAreNamedAfterTheStem) {
    // Each ".mp3" in the path is taken out, wherever it stands: "a.mp3.mp3" becomes "a", and
    // "x.mp3z" becomes "xz". A path without it is its own stem.
    struct Case {
        const char *path, *stem;
    } stems[] = {{"a.mp3", "a"}, {"a.mp3.mp3", "a"}, {"song", "song"}, {"x.mp3z", "xz"}};
    for (const Case &c : stems)
        EXPECT_EQ(FileDownloader::StemOf(c.path), c.stem) << c.path;

    Result<std::string> path = FileDownloader::SongFilePath("a", ".bin");
    ASSERT_TRUE(path) << path.ErrorMessage();
    EXPECT_EQ(*path, DataFile("Songs/a.bin"));
    EXPECT_EQ(FileDownloader::LocalPath(0, ".mp3"), DataFile("Songs/hueroll_first.mp3"));
    // A stem with a folder in it, or an empty one, gives an error and no path, so callers must
    // check the result before they use it.
    for (const char *unsafe : {"../a", "a/b", ""}) {
        SCOPED_TRACE(unsafe);
        EXPECT_FALSE(FileDownloader::SongFilePath(unsafe, ""));
    }
    // An index outside the catalogue gives an empty path here, not an error.
    EXPECT_EQ(FileDownloader::LocalPath(99, ".mp3"), "");
}

// Takes the song by value, so the catalogue entry it was copied from keeps its version.
Song WithVersion(Song song, int version) {
    song.Version = version;
    return song;
}

// A catalogue and a packed first song of the test's own, and a content store on 127.0.0.1.
class DownloadTest : public FileDownloaderTest {
protected:
    // The catalogue is loaded in the base constructor, so the assets have to be passed up to it
    // and cannot be written later. Loading this catalogue also makes first.mp3 the first song.
    explicit DownloadTest(const std::string &packedAudio = kPackedAudio)
        : FileDownloaderTest({{"songconfig_coins.csv", kCatalogue},
                              {"Songs/first.mp3", packedAudio},
                              {"Songs/first.bin", "packed content"},
                              {"Localization.csv", "Key,English\nHELLO,Built in\n"}}) {
        // The store has both files of tune.mp3 and of first.mp3, the latter with other bytes than
        // the packed copy, so a test sees which source served it. other.mp3 is absent until a test
        // puts it there.
        store.Put("tune.mp3", kStoreAudio);
        store.Put("tune.bin", "store content");
        store.Put("first.mp3", kStoreAudio);
        store.Put("first.bin", "store content");
        Mirrors("fail", "stall", "paced");
        // Checks a twentieth of a second apart, so a stall is seen within the bounded real wait.
        downloader->stallCheckSeconds = 0.05;
    }
    // The keys give the order in which the mirrors are tried: attempts 0 to 3 go to the first, 4
    // to 6 to the second, 7 and 8 to the third. That makes nine attempts of two requests.
    void Mirrors(const std::string &one, const std::string &two, const std::string &three) {
        Mirrors(Json{{"1", store.Mirror(one)}, {"2", store.Mirror(two)}, {"3", store.Mirror(three)}});
    }
    // The downloader takes its mirrors from the remote table, so a test can change them between
    // two downloads.
    void Mirrors(const Json &mirrors) { remote->RemoteDict[RemoteKey::SongPath] = DumpJson(mirrors); }
    // Steps frames of 1/60 s with a real pause of 1 ms after every second one, so the engine's
    // clock runs ahead of real time while a paced body still moves between two stall checks;
    // until `done` holds or the bounded real wait ends.
    bool StepUntil(const std::function<bool()> &done) {
        const auto until = std::chrono::steady_clock::now() + TestHttpServer::kMaxWait;
        for (int frame = 0; std::chrono::steady_clock::now() < until; ++frame) {
            Step();
            if (done())
                return true;
            // Two frames are about 33 ms of engine time against roughly 1 ms of real time.
            if (frame % 2 == 1)
                std::this_thread::sleep_for(1ms);
        }
        return false;
    }
    // Steps frames with no real pause at all, as the headless game does (its clock runs far ahead
    // of real time), until `done` holds or the bounded real wait ends.
    bool StepUnpacedUntil(const std::function<bool()> &done) {
        for (const auto until = std::chrono::steady_clock::now() + TestHttpServer::kMaxWait;
             std::chrono::steady_clock::now() < until;) {
            Step();
            if (done())
                return true;
        }
        return false;
    }
    // A download ends either in the scene change or in a notice. Neither record is cleared here,
    // so a test that downloads twice must clear what the first one left, or the second wait ends
    // at once.
    bool Ended() const { return ui.loadResourceDoneCalls > 0 || !ui.notices.empty(); }
    bool Download(int index) {
        downloader->DownloadData(index);
        return StepUntil([this] { return Ended(); });
    }
    int Index(const std::string &path) const { return SongItemData::GetIndexByPath(path); }
    // A missing file gives a marker text and no test failure, so the pair can be compared in every
    // frame of a running download.
    std::string Local(const std::string &name) {
        Result<std::string> text = files().ReadText(DataFile("Songs/" + name));
        return text ? *text : std::string("(missing)");
    }
    // 6000 bytes are enough for an audio file, so this pair counts as playable and can be judged
    // by its version.
    void PutOldPair() {
        WriteData("Songs/tune.mp3", std::string(6000, 'o'));
        WriteData("Songs/tune.bin", "old content");
    }
    std::vector<std::string> Repeat(const std::vector<std::string> &pair, int times) {
        std::vector<std::string> all;
        for (int i = 0; i < times; ++i)
            all.insert(all.end(), pair.begin(), pair.end());
        return all;
    }
    // The path must be in the catalogue. The reference points into the global list and is invalid
    // once that list is replaced or grows.
    const Song &Catalogued(const std::string &path) { return GSetting::ListSong[static_cast<size_t>(Index(path))]; }

    ContentStore store;
};

TEST_F(DownloadTest, TheThirdMirrorServesAfterTheFirstFailsAndTheSecondStalls) {
    PutOldPair();
    // The store offers version 4 and the device has 3, so the pair is fetched again although both
    // files are present and long enough.
    GSetting::ListSongOnline = {WithVersion(Catalogued("tune.mp3"), 4)};
    GSetting::SelectedPath = "tune.mp3";
    downloader->PrepareData();
    bool oldPairKept = true;
    // The old pair is compared in each frame before the end, so a file replaced too early shows
    // even if the final state is right.
    ASSERT_TRUE(StepUntil([&] {
        if (!Ended())
            oldPairKept =
                oldPairKept && Local("tune.mp3") == std::string(6000, 'o') && Local("tune.bin") == "old content";
        return Ended();
    })) << "no end within the bounded wait; requests so far: "
        << store.Requests().size();

    // An attempt asks for the content file even when the audio has failed. Four failing attempts,
    // three stalled ones and one that works make eight attempts and 16 requests.
    std::vector<std::string> expected = Repeat({"fail/tune.mp3", "fail/tune.bin"}, 4);
    for (const std::string &r : Repeat({"stall/tune.mp3", "stall/tune.bin"}, 3))
        expected.push_back(r);
    expected.insert(expected.end(), {"paced/tune.mp3", "paced/tune.bin"});
    EXPECT_EQ(store.Requests(), expected);
    EXPECT_EQ(ui.loadResourceDoneCalls, 1);
    EXPECT_TRUE(ui.notices.empty());
    EXPECT_TRUE(oldPairKept) << "the working pair stays until the new one is whole";
    EXPECT_EQ(Local("tune.mp3"), kStoreAudio);
    EXPECT_EQ(Local("tune.bin"), "store content");
    EXPECT_FALSE(files().Exists(DataFile("Songs/tune.mp3.new")));
    EXPECT_FALSE(files().Exists(DataFile("Songs/tune.bin.new")));
    EXPECT_EQ(downloader->retryTime, 0);
    EXPECT_FALSE(downloader->isDownloading);
    EXPECT_TRUE(log.Contains("no progress at 3 checks in a row"));
    // The store's version is this device's now, in memory and in the cached catalogue.
    EXPECT_EQ(Catalogued("tune.mp3").Version, 4);
    // The saved row must carry the new version as well, or a catalogue read back from disk would
    // still name version 3 for the new files.
    EXPECT_NE(ReadData("songconfig.csv").find(Row(1, "tune.mp3", 4)), std::string::npos);
}

TEST_F(DownloadTest, EveryAttemptFailingWalksTheMirrorsFourThreeTwoAndKeepsTheOldPair) {
    PutOldPair();
    // All three mirrors fail in the same way. The prefix after the slash becomes part of the
    // requested name and shows which mirror was asked.
    Mirrors(Json{{"1", store.Mirror("fail") + "one-"},
                 {"2", store.Mirror("fail") + "two-"},
                 {"3", store.Mirror("fail") + "three-"}});
    ASSERT_TRUE(Download(Index("tune.mp3")));

    std::vector<std::string> expected = Repeat({"fail/one-tune.mp3", "fail/one-tune.bin"}, 4);
    for (const std::string &r : Repeat({"fail/two-tune.mp3", "fail/two-tune.bin"}, 3))
        expected.push_back(r);
    for (const std::string &r : Repeat({"fail/three-tune.mp3", "fail/three-tune.bin"}, 2))
        expected.push_back(r);
    EXPECT_EQ(store.Requests(), expected);
    EXPECT_EQ(ui.notices, (std::vector<std::string>{"DOWNLOAD_ERROR"}));
    EXPECT_EQ(ui.loadResourceDoneCalls, 0);
    // Back at 0, so the next download starts again with the first mirror and its full number of
    // attempts.
    EXPECT_EQ(downloader->retryTime, 0);
    // Offline or with the store down, the song that played before still plays.
    EXPECT_EQ(Local("tune.mp3"), std::string(6000, 'o'));
    EXPECT_EQ(Local("tune.bin"), "old content");
    EXPECT_FALSE(files().Exists(DataFile("Songs/tune.mp3.new")));
    // Raising the version without new files would make the old pair pass for current, and the
    // store's copy would not be fetched later.
    EXPECT_EQ(Catalogued("tune.mp3").Version, 3);

    const auto &events = services->analytics().Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "download_failed_new");
    ASSERT_NE(events[0].Find("retry_times"), nullptr);
    // The nine are 4 + 3 + 2, sent as one event at the end and not as one event per attempt.
    EXPECT_EQ(std::get<int64_t>(*events[0].Find("retry_times")), 9);
    EXPECT_EQ(std::get<std::string>(*events[0].Find("url")), "tune.mp3");
}

TEST_F(DownloadTest, TheStallDetectorCountsRealSecondsWithoutAByteNotGameSeconds) {
    Mirrors("stall", "stall", "stall");
    // Three checks without a byte end a request, so the stall is due after 3 * 0.5 = 1.5 s of real
    // time.
    downloader->stallCheckSeconds = 0.5;
    const auto began = std::chrono::steady_clock::now();
    downloader->DownloadData(Index("tune.mp3"));
    ASSERT_TRUE(downloader->isDownloading);
    // Headless, ten game seconds pass in a moment of real time: no stall yet.
    runner.StepSeconds(10);
    const auto stepped = std::chrono::steady_clock::now() - began;
    // On a busy machine the 600 frames may take long enough for a true stall. The checks hold
    // while real time is well short of 1.5 s, so beyond 1.2 s they are skipped and not failed.
    if (stepped < 1200ms) {
        EXPECT_TRUE(downloader->isDownloading) << "game seconds are not the transfer's seconds";
        EXPECT_LT(downloader->countTime, FileDownloader::timeOut);
        EXPECT_FALSE(log.Contains("no progress at 3 checks in a row"));
    }
    // Three checks of real time without a byte end the request; the attempt's second file is
    // asked for at once.
    ASSERT_TRUE(StepUntil([this] { return log.Contains("no progress at 3 checks in a row"); }));
    EXPECT_GE(std::chrono::steady_clock::now() - began, 1500ms) << "three checks half a second apart";
    EXPECT_TRUE(downloader->isDownloading);
    // The stall ends one request and not the attempt: the audio and the content are fetched one
    // after the other. retryTime therefore stays 0 here and becomes 1 once the content request has
    // stalled too.
    ASSERT_TRUE(StepUntil([this] { return store.Requests().size() >= 2; }));
    EXPECT_EQ(store.Requests(), (std::vector<std::string>{"stall/tune.mp3", "stall/tune.bin"}));
    EXPECT_EQ(downloader->retryTime, 0);
    ASSERT_TRUE(StepUntil([this] { return downloader->retryTime == 1; })) << "the attempt failed, the next began";
}

TEST_F(DownloadTest, AHeadlessDownloadFromAQuickMirrorIsNeverTakenForAStall) {
    // The game's clock runs a hundred times ahead of real time here: game seconds would call this
    // body (1000 bytes every 20 ms) stalled many times over.
    store.Put("tune.mp3", std::string(20000, 'x'));
    Mirrors("slow", "slow", "slow");
    // The body comes in 20 pieces, 20 ms apart, so it needs about 0.4 s of real time and is
    // through before the first check one second in.
    downloader->stallCheckSeconds = 1.0;
    downloader->DownloadData(Index("tune.mp3"));
    ASSERT_TRUE(StepUnpacedUntil([this] { return Ended(); }));
    EXPECT_EQ(ui.loadResourceDoneCalls, 1);
    EXPECT_TRUE(ui.notices.empty());
    // One attempt with its two requests: nothing was broken off and asked for again.
    EXPECT_EQ(store.Requests(), (std::vector<std::string>{"slow/tune.mp3", "slow/tune.bin"}));
    EXPECT_FALSE(log.Contains("no progress"));
    EXPECT_EQ(Local("tune.mp3"), std::string(20000, 'x'));
}

TEST_F(DownloadTest, ATransferThatTricklesEndsAtTheWholeTransferLimit) {
    Mirrors("trickle", "trickle", "trickle");
    downloader->stallCheckSeconds = 1.0; // a byte every 0.1 s is never a stall
    // In 0.5 s about five bytes arrive. The audio would need 700 s and even the 13 bytes of the
    // content 1.3 s, so both files of the attempt run into this limit.
    downloader->transferLimitSeconds = 0.5;
    downloader->DownloadData(Index("tune.mp3"));
    ASSERT_TRUE(StepUntil([this] { return downloader->retryTime >= 1; }));
    // The two endings are told apart by the log: the limit reports a timeout, while a stall would
    // report missing progress.
    EXPECT_TRUE(log.Contains("timed out", LogLevel::Warning));
    EXPECT_FALSE(log.Contains("no progress"));
    EXPECT_EQ(Catalogued("tune.mp3").Version, 3) << "nothing of the cut transfer is taken";
}

TEST_F(DownloadTest, ABodyThatKeepsComingIsNeverAStallAndFeedsTheProgressBar) {
    store.Put("tune.mp3", std::string(20000, 'x'));
    Mirrors("slow", "slow", "slow");
    // The checks are 50 ms apart here and a piece comes about every 20 ms, so there is fresh
    // progress between them.
    downloader->DownloadData(Index("tune.mp3"));
    float seen = 0;
    ASSERT_TRUE(StepUntil([&] {
        // The share is sampled in each frame, and 0 and 1 are left out because they do not prove a
        // partial value. Each piece adds 1000 / 20000 = 0.05.
        const float p = downloader->GetProgress();
        if (p > 0 && p < 1)
            seen = p;
        return Ended();
    }));
    EXPECT_EQ(ui.loadResourceDoneCalls, 1);
    EXPECT_GT(seen, 0.0f) << "the bar showed a share of the audio file";
    EXPECT_EQ(store.Requests(), (std::vector<std::string>{"slow/tune.mp3", "slow/tune.bin"}));
    EXPECT_EQ(downloader->GetProgress(), 0.0f) << "no request, no progress";
}

TEST_F(DownloadTest, AnAudioFileUnderTheMinimumSizeFailsTheAttempt) {
    Mirrors("ok", "ok", "ok");
    // One byte below the limit; the second half of the test uses exactly 5120, which is accepted.
    store.Put("tune.mp3", std::string(5119, 'x'));
    ASSERT_TRUE(Download(Index("tune.mp3")));
    EXPECT_EQ(ui.notices, (std::vector<std::string>{"DOWNLOAD_ERROR"}));
    // A complete but short file counts as a failed attempt like any other, so all nine attempts
    // are made, with two requests each.
    EXPECT_EQ(store.Requests().size(), 18u);
    EXPECT_TRUE(log.Contains("holds 5119 bytes, fewer than 5120", LogLevel::Error));
    EXPECT_FALSE(files().Exists(DataFile("Songs/tune.mp3")));

    // The old notice has to go, or Ended would already be true when the second download starts.
    ui.notices.clear();
    store.Put("tune.mp3", std::string(5120, 'x'));
    ASSERT_TRUE(Download(Index("tune.mp3")));
    EXPECT_TRUE(ui.notices.empty());
    EXPECT_EQ(ui.loadResourceDoneCalls, 1);
    EXPECT_EQ(files().Size(DataFile("Songs/tune.mp3")), 5120);
}

TEST_F(DownloadTest, ADiskWithNoSpaceEndsTheDownloadAtOnceAndKeepsTheOldPair) {
    PutOldPair();
    Mirrors("ok", "ok", "ok");
    // The transfers themselves succeed; the failure comes when the fetched bytes are written. It
    // stays in force until it is set back to 0.
    files().InjectWriteFailure(ENOSPC);
    ASSERT_TRUE(Download(Index("tune.mp3")));
    files().InjectWriteFailure(0);
    EXPECT_EQ(ui.notices, (std::vector<std::string>{"DISK_FULL"}));
    // A failed transfer would go on to the next attempt, but a full disk ends the download after
    // the first pair, since another mirror would bring no space.
    EXPECT_EQ(store.Requests(), (std::vector<std::string>{"ok/tune.mp3", "ok/tune.bin"})) << "no further attempt";
    EXPECT_TRUE(log.Contains("No space left on device", LogLevel::Error));
    EXPECT_EQ(Local("tune.mp3"), std::string(6000, 'o'));
    EXPECT_EQ(Local("tune.bin"), "old content");
}

TEST_F(DownloadTest, ALocalFolderServesAsAMirrorThroughFileAddresses) {
    const std::string folder = tmp / "store";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(files().WriteAtomic(folder + "/tune.mp3", kStoreAudio));
    ASSERT_TRUE(files().WriteAtomic(folder + "/tune.bin", std::string_view("local content")));
    // The other two mirrors would fail and leave a request behind, so the empty list at the end
    // shows that the folder served both files at the first attempt.
    Mirrors(Json{{"1", "file://" + folder + "/"}, {"2", store.Mirror("fail")}, {"3", store.Mirror("fail")}});
    ASSERT_TRUE(Download(Index("tune.mp3")));
    EXPECT_EQ(ui.loadResourceDoneCalls, 1);
    EXPECT_EQ(Local("tune.bin"), "local content");
    EXPECT_TRUE(store.Requests().empty());
}

TEST_F(DownloadTest, WhichFilesAreCurrent) {
    PutOldPair();
    // Copies, from which the online lists below are made with versions of their own; the device's
    // catalogue stays at 3.
    Song tune = Catalogued("tune.mp3"); // Version 3
    Song other = Catalogued("other.mp3");
    struct Case {
        const char *name;
        std::vector<Song> online;
        bool wonEventSong;
        std::string audio;
        bool current;
    } cases[] = {
        {"no online catalogue", {}, false, std::string(6000, 'o'), true},
        {"the same version online", {tune}, false, std::string(6000, 'o'), true},
        {"a newer version online", {WithVersion(tune, 4)}, false, std::string(6000, 'o'), false},
        // A song the store does not list has nothing newer to fetch.
        {"not in the online catalogue", {other}, false, std::string(6000, 'o'), true},
        {"a won event song", {WithVersion(tune, 9)}, true, std::string(6000, 'o'), true},
        {"audio one byte short", {}, false, std::string(5119, 'o'), false},
    };
    Mirrors("fail", "fail", "fail");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GSetting::ListSongOnline = c.online;
        profile->UnlockedEventSong.clear();
        // An event song in the profile is taken as current even though the store shows version 9
        // against 3.
        if (c.wonEventSong)
            profile->UnlockedEventSong.push_back(tune);
        // The audio is written anew for each case, so the short file of one case cannot affect
        // another. The content file from PutOldPair stays throughout.
        WriteData("Songs/tune.mp3", c.audio);
        ui.loadResourceDoneCalls = 0;
        ui.notices.clear();
        GSetting::SelectedPath = "tune.mp3";
        const size_t asked = store.Requests().size();
        downloader->PrepareData();
        if (c.current) {
            // Checked without a step: a current pair goes on to the run inside PrepareData itself.
            EXPECT_EQ(ui.loadResourceDoneCalls, 1) << "the run loads at once";
            EXPECT_EQ(store.Requests().size(), asked);
        } else {
            EXPECT_EQ(ui.loadResourceDoneCalls, 0);
            EXPECT_TRUE(StepUntil([this] { return Ended(); }));
            // All mirrors fail here, so a fetch is seen as the full walk of nine attempts with two
            // requests each.
            EXPECT_EQ(store.Requests().size(), asked + 18) << "fetched from the store";
        }
    }
}

TEST_F(DownloadTest, APathThatIsNoPlainFileNameNeverReachesTheDisk) {
    // The backslash separates folders on Windows, so it is refused like the forward slash.
    for (const char *path : {"../evil.mp3", "sub/evil.mp3", "..\\evil.mp3"}) {
        SCOPED_TRACE(path);
        Song song;
        song.Path = path;
        GSetting::ListSong.push_back(song);
        ui.notices.clear();
        downloader->DownloadData(static_cast<int>(GSetting::ListSong.size()) - 1);
        Step(2);
        EXPECT_EQ(ui.notices, (std::vector<std::string>{"DOWNLOAD_ERROR"}));
        // The song is taken out again, so the list has its old length when the next path is added
        // at its end.
        GSetting::ListSong.pop_back();
    }
    EXPECT_TRUE(log.Contains("does not name a plain file; not downloaded", LogLevel::Error));
    EXPECT_TRUE(store.Requests().empty());
    EXPECT_FALSE(std::filesystem::exists(tmp / "evil.mp3"));
    // From the songs folder "../evil.mp3" leads into the data folder, and the line above looks one
    // folder higher still.
    EXPECT_FALSE(std::filesystem::exists(tmp / "data/evil.mp3"));
}

TEST_F(DownloadTest, AnAddressEscapesTheStem) {
    Song song = Catalogued("tune.mp3");
    song.Path = "a b?c#d.mp3";
    GSetting::ListSong.push_back(song);
    // Unescaped, the question mark would begin a query and the number sign a fragment, and the
    // server would be asked for another file. The mirror part of the address is left as it is.
    EXPECT_EQ(downloader->RemotePath(static_cast<int>(GSetting::ListSong.size()) - 1, ".bin"),
              store.Mirror("fail") + "a%20b%3Fc%23d.bin");
    // An ending that belongs to neither of the song's two files gives an empty address.
    EXPECT_EQ(downloader->RemotePath(Index("tune.mp3"), ".txt"), "");
    // The attempt number alone selects the mirror. 4 is the first attempt on the second mirror and
    // 7 the first on the third.
    downloader->retryTime = 4;
    EXPECT_EQ(downloader->RemotePath(Index("tune.mp3"), ".mp3"), store.Mirror("stall") + "tune.mp3");
    downloader->retryTime = 7;
    EXPECT_EQ(downloader->RemotePath(Index("tune.mp3"), ".mp3"), store.Mirror("paced") + "tune.mp3");
}

class PackedFirstSongTest : public DownloadTest {
protected:
    // One byte less than an audio file needs. The size goes through the constructor because the
    // assets must exist before the catalogue is loaded.
    PackedFirstSongTest() : DownloadTest(std::string(5119, 'p')) {}
};

TEST_F(PackedFirstSongTest, APackedAudioFileTooShortToBeAudioSendsTheNextAttemptToTheFirstMirror) {
    ASSERT_EQ(GSetting::FirstSong, "first.mp3");
    // The other two mirrors fail, so the success below can come from the first mirror alone.
    Mirrors("ok", "fail", "fail");
    ASSERT_TRUE(Download(Index("first.mp3")));
    EXPECT_TRUE(log.Contains("holds 5119 bytes, fewer than 5120", LogLevel::Error));
    // The packed copy costs no request, so the list holds just the pair fetched after it was
    // turned down.
    EXPECT_EQ(store.Requests(), (std::vector<std::string>{"ok/first.mp3", "ok/first.bin"}));
    EXPECT_EQ(ui.loadResourceDoneCalls, 1);
    EXPECT_EQ(Local("first.mp3"), kStoreAudio);
}

TEST_F(DownloadTest, ThePackedFirstSongKeepsItsOwnVersionAndLaterTakesTheStoresCopy) {
    Mirrors("ok", "ok", "ok");
    GSetting::ListSongOnline = {WithVersion(Catalogued("first.mp3"), 4)};
    GSetting::SelectedPath = "first.mp3";
    // Neither file is on the device yet, so the packed copy is taken although the store has
    // version 4. Recording version 0 is what lets the next call see that the store is ahead.
    downloader->PrepareData();
    ASSERT_TRUE(StepUntil([this] { return Ended(); }));
    EXPECT_EQ(Local("first.mp3"), kPackedAudio) << "a fresh device plays the packed copy";
    EXPECT_TRUE(store.Requests().empty());
    EXPECT_EQ(Catalogued("first.mp3").Version, 0) << "the packed copy is not the store's version 4";

    // The next play finds the packed pair behind the store and fetches the store's copy.
    ui.loadResourceDoneCalls = 0;
    downloader->PrepareData();
    ASSERT_TRUE(StepUntil([this] { return Ended(); }));
    EXPECT_EQ(store.Requests(), (std::vector<std::string>{"ok/first.mp3", "ok/first.bin"}));
    EXPECT_EQ(Local("first.mp3"), kStoreAudio);
    EXPECT_EQ(Catalogued("first.mp3").Version, 4);

    // And then it is current.
    ui.loadResourceDoneCalls = 0;
    // No frame is stepped: 4 against 4 is current, so the call goes straight on and the number of
    // requests stays at two.
    downloader->PrepareData();
    EXPECT_EQ(ui.loadResourceDoneCalls, 1);
    EXPECT_EQ(store.Requests().size(), 2u);
}

TEST_F(DownloadTest, ARefreshDuringADownloadDoesNotMoveItToAnotherSong) {
    Mirrors("slow", "slow", "slow");
    // 8000 bytes in pieces 20 ms apart take about 160 ms, so the catalogue is replaced while the
    // transfer is still running.
    store.Put("tune.mp3", std::string(8000, 'x'));
    GSetting::ListSongOnline = {WithVersion(Catalogued("tune.mp3"), 5)};
    downloader->DownloadData(Index("tune.mp3"));
    Step();
    // The catalogue is replaced: tune is now at the head.
    std::vector<Song> reordered = {Catalogued("tune.mp3"), Catalogued("first.mp3"), Catalogued("other.mp3")};
    // tune moves from index 1 to 0 and first from 0 to 1. A download that had remembered its index
    // would now give version 5 to first.mp3. The new list is built before this assignment, because
    // Catalogued refers into the old one.
    GSetting::ListSong = reordered;
    ASSERT_TRUE(StepUntil([this] { return Ended(); }));
    EXPECT_EQ(ui.loadResourceDoneCalls, 1);
    EXPECT_EQ(store.Requests(), (std::vector<std::string>{"slow/tune.mp3", "slow/tune.bin"}));
    EXPECT_EQ(GSetting::ListSong[0].Version, 5);
    EXPECT_EQ(Catalogued("first.mp3").Version, 0);
}

TEST_F(DownloadTest, ASecondDownloadReplacesOneStillRunning) {
    Mirrors("stall", "stall", "stall");
    downloader->DownloadData(Index("tune.mp3"));
    // The first download gets a few frames to start and then hangs on a mirror that sends nothing.
    Step(5);
    Mirrors("ok", "ok", "ok");
    store.Put("other.mp3", kStoreAudio);
    store.Put("other.bin", "other content");
    ASSERT_TRUE(Download(Index("other.mp3")));
    // Four more seconds give a leftover of the first download time to show itself as a second
    // scene change, a notice or a file of tune.
    runner.StepSeconds(4);
    EXPECT_EQ(ui.loadResourceDoneCalls, 1);
    EXPECT_TRUE(ui.notices.empty());
    EXPECT_EQ(Local("other.bin"), "other content");
    EXPECT_FALSE(files().Exists(DataFile("Songs/tune.mp3")));
    EXPECT_FALSE(downloader->isDownloading);
}

// ---------------------------------------------------------------------------------------------
// Online catalogues

class CatalogueRefreshTest : public DownloadTest {
protected:
    void Serve(const std::string &name, const std::string &text) { store.Put(name, text); }
    // True means that the refresh has ended, not that it worked: a failure line ends the wait as
    // well, so tests of failures look for that line afterwards. The log is not cleared here, so a
    // second refresh in one test needs a clear first.
    bool Refreshed(std::string_view doneLine) {
        return StepUntil([&] { return log.Contains(doneLine) || log.Contains("Failed:"); });
    }
};

TEST_F(CatalogueRefreshTest, TheMergeKeepsThisDevicesVersionsAndTheStoresOrder) {
    GSetting::ListSong.clear();
    // The path xa.mp3 contains a.mp3, so a lookup by part of the path would mix up versions 3 and
    // 7.
    for (auto [path, version] : {std::pair{"a.mp3", 3}, {"b.mp3", 0}, {"xa.mp3", 7}}) {
        Song s;
        s.Path = path;
        s.Version = version;
        GSetting::ListSong.push_back(s);
    }
    // The store has a at 4 and xa at 8, but the merge keeps 3 and 7, since the files on the device
    // are still those versions. Songs new to the device get 0 whatever the store says, and b is
    // dropped because it is not listed.
    Serve("songs.csv", std::string(kHeader) + Row(-1, "hidden.mp3", 1) + Row(1, "a.mp3", 4) + Row(2, "c.mp3", 1) +
                           Row(3, "xa.mp3", 8));
    // The address holds a space in front and one inside the name; both must be gone before the
    // request, or songs.csv would not be found.
    remote->RemoteDict[RemoteKey::NewSongConfigPath] = " " + store.Mirror("ok") + "songs .csv";
    Song won;
    won.Path = "won.mp3";
    profile->UnlockedEventSong = {won};
    GSetting::SelectedId = 1; // b, which the store no longer lists
    HomeController home;
    downloader->StartRoutine(downloader->GetListSongOnline());
    ASSERT_TRUE(Refreshed("Load List Song Online Done!"));

    std::vector<std::pair<std::string, int>> got;
    for (const Song &s : GSetting::ListSong)
        got.emplace_back(s.Path, s.Version);
    EXPECT_EQ(got, (std::vector<std::pair<std::string, int>>{
                       {"won.mp3", 0}, {"hidden.mp3", 0}, {"a.mp3", 3}, {"c.mp3", 0}, {"xa.mp3", 7}}));
    // Neither the event song at the head nor the song of level -1 becomes the first song; a.mp3 is
    // the first entry after them.
    EXPECT_EQ(GSetting::FirstSong, "a.mp3");
    const auto &unlocked = profile->UnlockedLevel;
    EXPECT_NE(std::find(unlocked.begin(), unlocked.end(), "a.mp3"), unlocked.end());
    EXPECT_EQ(ReadData("songconfig.csv"), std::string(kHeader) + Row(-1, "hidden.mp3", 0) + Row(1, "a.mp3", 3) +
                                              Row(2, "c.mp3", 0) + Row(3, "xa.mp3", 7))
        << "saved before the event songs go in";
    EXPECT_TRUE(files().Exists(DataFile("songconfig_online.csv")));
    // The online list is kept apart from the merged one and holds the four songs of the store,
    // without the event song.
    EXPECT_EQ(GSetting::ListSongOnline.size(), 4u);
    EXPECT_EQ(home.loadSongCalls, (std::vector<bool>{true}));
    // Index 1 now names another song, so the path of the song selected before is what remains of
    // the old choice.
    EXPECT_EQ(downloader->backupSongPath, "b.mp3");
}

TEST_F(CatalogueRefreshTest, ASelectedSongTheStoreStillListsStaysSelected) {
    Serve("songs.csv", std::string(kHeader) + Row(5, "tune.mp3", 9) + Row(6, "other.mp3", 1));
    remote->RemoteDict[RemoteKey::NewSongConfigPath] = store.Mirror("ok") + "songs.csv";
    GSetting::SelectedId = Index("tune.mp3");
    ASSERT_EQ(GSetting::SelectedId, 1);
    downloader->StartRoutine(downloader->GetListSongOnline());
    ASSERT_TRUE(Refreshed("Load List Song Online Done!"));
    // The selection follows the path and not the index: tune moved from 1 to 0, and index 1 is now
    // other.mp3.
    EXPECT_EQ(GSetting::SelectedId, 0);
    // first.mp3 is not in the store's list, so the song at its head takes its place although its
    // level is 5.
    EXPECT_EQ(GSetting::FirstSong, "tune.mp3");
    EXPECT_EQ(GSetting::SelectedPath, "tune.mp3");
    EXPECT_EQ(Catalogued("tune.mp3").Version, 3);
}

TEST_F(CatalogueRefreshTest, AnOnlineCatalogueWithAnUnsafePathChangesNothing) {
    const std::vector<Song> before = GSetting::ListSong;
    const std::string cached = ReadData("songconfig.csv");
    // The first row is valid and the second is not. Had the rows been merged one at a time,
    // fine.mp3 would already be in the list when the bad path is met.
    Serve("songs.csv", std::string(kHeader) + Row(1, "fine.mp3", 1) + Row(2, "../escape.mp3", 1));
    remote->RemoteDict[RemoteKey::NewSongConfigPath] = store.Mirror("ok") + "songs.csv";
    downloader->StartRoutine(downloader->GetListSongOnline());
    ASSERT_TRUE(Refreshed("Load List Song Online Done!"));
    EXPECT_TRUE(log.Contains("Load List Song Online Failed:"));
    EXPECT_EQ(GSetting::ListSong.size(), before.size());
    EXPECT_EQ(ReadData("songconfig.csv"), cached);
    EXPECT_TRUE(GSetting::ListSongOnline.empty()) << "no song is judged against half a catalogue";
    EXPECT_FALSE(files().Exists(DataFile("songconfig_online.csv"))) << "a catalogue that failed is not kept";
}

TEST_F(CatalogueRefreshTest, AFailedOnlineSongCatalogueLeavesTheLastGoodOneOnDisk) {
    Serve("songs.csv", std::string(kHeader) + Row(1, "fine.mp3", 1));
    remote->RemoteDict[RemoteKey::NewSongConfigPath] = store.Mirror("ok") + "songs.csv";
    downloader->StartRoutine(downloader->GetListSongOnline());
    ASSERT_TRUE(Refreshed("Load List Song Online Done!"));
    const std::string good = ReadData("songconfig_online.csv");
    // Without this the Done line of the first refresh would end the next wait before anything was
    // fetched.
    log.Clear();
    // The level is no number and the row has three fields of 23, so the whole catalogue is
    // rejected and the file of the good download must stay as it is.
    Serve("songs.csv", std::string(kHeader) + "x,bad.mp3,Song\n");
    downloader->StartRoutine(downloader->GetListSongOnline());
    ASSERT_TRUE(Refreshed("Load List Song Online Done!"));
    EXPECT_TRUE(log.Contains("Load List Song Online Failed:"));
    EXPECT_EQ(ReadData("songconfig_online.csv"), good);
}

TEST_F(CatalogueRefreshTest, TheLaunchRefreshStartsAllThreeAndTheJsonRouteNeedsNoRequest) {
    struct Case {
        const char *name;
        std::string songConfig;
        size_t songs;
    } cases[] = {
        {"valid JSON", R"({"songs": [{"Level": 1, "Path": "json.mp3", "Version": 2}]})", 1},
        {"not JSON", "{{", 0},
    };
    Serve("shop.csv", "Id,Name,EarnType,Earn,PriceType,Price,ShopType\n1,Ball,BALL,1,NONE,0,BALL\n");
    Serve("achievements.csv", "Id,Name,Condition,ConditionValue,EarnType,Earn\n1,Share,SHARE_SONG,1,GOLD,100\n");
    remote->RemoteDict[RemoteKey::ShopConfigPath] = store.Mirror("ok") + "shop.csv";
    remote->RemoteDict[RemoteKey::AchievementConfigPath] = store.Mirror("ok") + "achievements.csv";
    // With this set, the songs come from the JSON text in the remote table, while the shop and the
    // achievements are still fetched from their addresses.
    remote->RemoteDict[RemoteKey::ActiveJsonSongConfig] = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        remote->RemoteDict[RemoteKey::SongConfig] = c.songConfig;
        downloader->GetOnlineConfigFile();
        // Read without a step. The second case runs after the first, so its 0 also shows that a
        // text which does not parse empties the list left from before.
        EXPECT_EQ(GSetting::ListSongOnline.size(), c.songs) << "the JSON route is done at once";
        EXPECT_TRUE(StepUntil([&] {
            return log.Contains("Load List Shop Online Done!") && log.Contains("Load List Achievement Online Done!");
        }));
    }
    // The refreshes run side by side: their requests come in either order.
    std::vector<std::string> asked = store.Requests();
    std::sort(asked.begin(), asked.end());
    // Two cases with one request each for the shop and the achievements make four, and none of
    // them is for songs.
    EXPECT_EQ(asked,
              (std::vector<std::string>{"ok/achievements.csv", "ok/achievements.csv", "ok/shop.csv", "ok/shop.csv"}));
    // The song joined the catalogue in the first case with version 0 and not the store's 2, and
    // the broken text of the second case did not remove it.
    EXPECT_EQ(Catalogued("json.mp3").Version, 0);
}

TEST_F(CatalogueRefreshTest, TheShopRefreshGivesTheFreeBalls) {
    // Two balls cost nothing, the ones with the Earn values 4 and 7. Ball 2 costs gold, and 5 is
    // free but a road, so neither may be given.
    const std::string shop = "Id,Name,EarnType,Earn,PriceType,Price,ShopType\n"
                             "1,Paid,BALL,2,GOLD,500,BALL\n"
                             "2,Free,BALL,4,NONE,0,BALL\n"
                             "3,Also free,BALL,7,NONE,0,BALL\n"
                             "4,Road,ROAD,5,NONE,0,ROAD\n";
    Serve("shop.csv", shop);
    remote->RemoteDict[RemoteKey::ShopConfigPath] = store.Mirror("ok") + "shop.csv";
    InAppPurchaser purchases;
    struct Case {
        const char *stored;
        std::vector<int> ownedBefore;
        const char *after;
        std::vector<int> owned;
        int selected;
    } cases[] = {
        // A new profile owns the default ball alone; the other free ball comes later.
        {"", {}, "4", {4}, 4},
        {"1", {1}, "1|4|7", {1, 4, 7}, 1},
        {"7|1", {7, 1}, "7|1|4", {7, 1, 4}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        log.Clear();
        // The refresh changes the stored text and the list in memory, so both start from the same
        // state and both are checked afterwards.
        services->preferences().SetString("UnlockedBall", c.stored);
        profile->UnlockedBall = c.ownedBefore;
        // Ball 1 stays selected where the profile owns it. The new profile does not, so its
        // selection moves to the default ball 4.
        profile->SetCurrBall(1);
        InAppPurchaser::listProduct = {"stale"};
        downloader->StartRoutine(downloader->GetListShopOnline());
        ASSERT_TRUE(Refreshed("Load List Shop Online Done!"));
        EXPECT_EQ(std::count(InAppPurchaser::listProduct.begin(), InAppPurchaser::listProduct.end(), "stale"), 0)
            << "the product list is rebuilt";
        // Owned balls keep their order and the missing ones are appended: "7|1" gains 4 alone,
        // because 7 is already there.
        EXPECT_EQ(services->preferences().GetString("UnlockedBall"), c.after);
        EXPECT_EQ(profile->UnlockedBall, c.owned);
        EXPECT_EQ(profile->CurrBall, c.selected);
        EXPECT_EQ(GSetting::DefaultBall, 4);
        EXPECT_EQ(GSetting::ListShopItem.size(), 4u);
        // Unlike the songs, the shop keeps no separate online file; the cached catalogue itself
        // takes the new content.
        EXPECT_FALSE(files().Exists(DataFile("shopconfig_online.csv")));
        EXPECT_EQ(ShopData::File().LoadData().size(), 4u) << "the cached catalogue is the store's";
    }
}

TEST_F(CatalogueRefreshTest, TheAchievementRefreshReplacesTheCatalogueAndAFailedOneKeepsIt) {
    const std::string text = "Id,Name,Condition,ConditionValue,EarnType,Earn\n"
                             "1,Share,SHARE_SONG,1,GOLD,100\n"
                             "2,Score,GET_SCORE,1000,GOLD,100\n";
    Serve("achievements.csv", text);
    remote->RemoteDict[RemoteKey::AchievementConfigPath] = store.Mirror("ok") + "achievements.csv";
    downloader->StartRoutine(downloader->GetListAchievementOnline());
    ASSERT_TRUE(Refreshed("Load List Achievement Online Done!"));
    EXPECT_TRUE(log.Contains("Load List Achievement Online Done! 2 - 2"));
    EXPECT_EQ(GSetting::ListAchievement.size(), 2u);
    EXPECT_EQ(AchievementData::File().LoadData().size(), 2u) << "the cached catalogue is the store's";
    EXPECT_FALSE(files().Exists(DataFile("achievementconfig_online.csv")));

    log.Clear();
    remote->RemoteDict[RemoteKey::AchievementConfigPath] = store.Mirror("fail") + "achievements.csv";
    downloader->StartRoutine(downloader->GetListAchievementOnline());
    ASSERT_TRUE(Refreshed("Load List Achievement Online Done!"));
    EXPECT_TRUE(log.Contains("Load List Achievement Online Failed:"));
    // A failed refresh leaves the two entries in place: the list is not emptied before the answer
    // has arrived and been read.
    EXPECT_EQ(GSetting::ListAchievement.size(), 2u);
}

// ---------------------------------------------------------------------------------------------
// Localization

class LanguageTest : public DownloadTest {
protected:
    // The device has a v1 table and no stored version, which reads as 0, while the store holds v2.
    // Each test starts from this gap.
    LanguageTest() {
        remote->RemoteDict[RemoteKey::LanguagePath] = store.Mirror("ok") + "Localization.csv";
        store.Put("Localization.csv", "Key,English\nHELLO,Hello v2\n");
        WriteData("Localization.csv", "Key,English\nHELLO,Hello v1\n");
    }
    int StoredVersion() { return services->preferences().GetInt("LanguageVersion", 0); }
    // Ends on success and on failure alike, so a test has to check which of the two lines was
    // written.
    bool Settled() {
        return StepUntil([this] {
            return log.Contains("Download Localization done") || log.Contains("Download Localization Failed");
        });
    }
};

TEST_F(LanguageTest, ANewerVersionIsFetchedInTheBackgroundWhileThePresentTableServes) {
    // The call returns the table that is present and starts the fetch behind it, so the new text
    // is seen by a later call and not by this one.
    EXPECT_EQ(FileDownloader::LoadLanguageData(), "Key,English\nHELLO,Hello v1\n");
    ASSERT_TRUE(Settled());
    EXPECT_EQ(StoredVersion(), 1);
    EXPECT_EQ(FileDownloader::LoadLanguageData(), "Key,English\nHELLO,Hello v2\n");
    // A few frames in which a second request, if the call above had started one, could reach the
    // store.
    Step(3);
    EXPECT_EQ(store.Requests().size(), 1u) << "a current table is not fetched again";
}

TEST_F(LanguageTest, TheVersionIsStoredOnlyOnceTheTableIsWritten) {
    struct Case {
        const char *name;
        std::function<void()> fault;
    } cases[] = {
        {"no space left", [this] { files().InjectWriteFailure(ENOSPC); }},
        {"a server fault",
         [this] { remote->RemoteDict[RemoteKey::LanguagePath] = store.Mirror("fail") + "Localization.csv"; }},
        {"an empty answer",
         [this] {
             // The case before left the address on the failing mirror, so it is set back here. The
             // cases after this one change the store's content and rely on the address set now.
             remote->RemoteDict[RemoteKey::LanguagePath] = store.Mirror("ok") + "Localization.csv";
             store.Put("Localization.csv", "");
         }},
        // Answers with status 200 that are no table: every text of the game would be gone.
        {"random bytes", [this] { store.Put("Localization.csv", std::string("\x8f\x01\xff,\x00\x13\n\x07", 9)); }},
        {"an HTML page",
         [this] { store.Put("Localization.csv", "<!DOCTYPE html>\n<html><body>Key,English</body></html>\n"); }},
        {"a table with its header alone", [this] { store.Put("Localization.csv", "Key,English,French\n"); }},
        {"a table without the default language", [this] { store.Put("Localization.csv", "Key,French\nHELLO,Salut\n"); }},
        {"a system file through a file address",
         [this] { remote->RemoteDict[RemoteKey::LanguagePath] = "file:///etc/passwd"; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        c.fault();
        EXPECT_EQ(FileDownloader::LoadLanguageData(), "Key,English\nHELLO,Hello v1\n");
        ASSERT_TRUE(Settled());
        // Lifted before the next case, whose own fault must be the reason for its failure and not
        // a write that still fails.
        files().InjectWriteFailure(0);
        EXPECT_TRUE(log.Contains("Download Localization Failed"));
        EXPECT_EQ(StoredVersion(), 0) << "the next check tries again";
        // The old table is untouched, so an answer is judged before it replaces anything on disk.
        EXPECT_EQ(ReadData("Localization.csv"), "Key,English\nHELLO,Hello v1\n");
    }
}

TEST_F(LanguageTest, WithoutADownloadedTableTheBuiltInOneServesAndTheTableIsFetched) {
    ASSERT_TRUE(files().Delete(DataFile("Localization.csv")));
    // The stored version says that the table is current, but the file is gone. The missing file
    // alone has to start a fetch, or the built-in table would go on serving.
    services->preferences().SetInt("LanguageVersion", 1);
    const std::string builtIn = FileDownloader::LoadLanguageData();
    EXPECT_NE(builtIn.find("Key"), std::string::npos);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(ReadData("Localization.csv"), "Key,English\nHELLO,Hello v2\n");
}

} // namespace
} // namespace hr::test
