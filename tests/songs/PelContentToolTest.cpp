// The content-team source: the key decoder, the song records made from listed objects, the
// pairing of audio and content files, and the listing against a local server (success in both
// orders, an empty folder, malformed answers, a wrong key, a server error, unsafe file names),
// and the downloader's stall rule stepped frame by frame.

#include "songs/PelContentTool.h"

#include "platform/engine/Log.h"
#include "platform/services/Http.h"
#include "songs/PelContentToolEncryption.h"
#include "songs/PelContentToolUtils.h"
#include "tests/songs/SongsFixture.h"
#include "tests/support/TestHttpServer.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace hr::test {
namespace {

using namespace std::chrono_literals;

// Used both to encrypt the folder and as the tool's key; the two must match or the folder does not
// decode.
constexpr std::string_view kToolKey = "tstkey";
constexpr std::string_view kFolder = "team-folder-7";
// Joined to the object key with nothing in between, so it needs its closing slash.
constexpr std::string_view kPrefix = "https://files.example/";

// Network waits are bounded; no single wait is longer than this.
constexpr auto kMaxWait = 5s;

// Makes a record the way a listing does. A refused key fails the test but yields an empty record,
// so the caller can go on without reading an empty optional. The address in the record depends on
// the linkPrefix set at the time of the call.
PelInfo Info(std::string key, std::string lastUpdated = "") {
    std::optional<PelInfo> info = PelContentTool::ToPelInfo(key, lastUpdated);
    EXPECT_TRUE(info.has_value()) << key;
    return info.value_or(PelInfo{});
}

// A successful listing made by hand, so pairing can be tested without a server or a sort: the
// songs stay in the order given.
PelInfoResult Listed(std::vector<PelInfo> songs) {
    PelInfoResult result;
    result.resultCode = PelContentResultCode::Success;
    result.info = "Success";
    result.linkData = std::move(songs);
    return result;
}

// Points the static PelContentTool at a local server with a key that decodes to kFolder. Tests set
// the answer, start a listing and step frames until the callback comes. The server's handlers run
// on other threads, so the answer and the folder asked for are shared under mutex_.
class PelContentToolTest : public SongsFixture {
protected:
    // Reset comes first, since it would otherwise wipe the settings made after it. The server is a
    // member and already exists when this body runs, so its address can be used here.
    PelContentToolTest() {
        PelContentTool::Reset();
        PelContentTool::UseToolKey(kToolKey);
        PelContentTool::InitKey(PelContentToolEncryption::Encrypt(kFolder, kToolKey));
        PelContentTool::serverURl = server.Url("/api/objects?folder=");
        PelContentTool::linkPrefix = std::string(kPrefix);
    }
    // The tool's settings are static and would carry over into the next test.
    ~PelContentToolTest() override { PelContentTool::Reset(); }

    // Sets the status and body for requests from now on; they stay until the next call, so a test
    // can list several times with different answers.
    void Answer(int status, std::string body) {
        std::lock_guard lock(mutex_);
        status_ = status;
        body_ = std::move(body);
    }
    // Returns a copy made under the lock, because a handler may write the folder at the same time.
    std::string AskedFolder() {
        std::lock_guard lock(mutex_);
        return folder_;
    }

    // Steps frames, letting real time pass between them, until `done` or the bounded wait ends.
    template <class Pred> bool StepUntil(Pred done) {
        // The limit is in real time, not frames, because the answer crosses a real socket. Without
        // the short sleep the loop could run through many frames before the server's thread gets
        // to reply.
        for (auto until = std::chrono::steady_clock::now() + kMaxWait; std::chrono::steady_clock::now() < until;) {
            Step();
            if (done())
                return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
    // Runs one listing to its end. The three extra frames give a wrong second callback a chance to
    // show. After a timeout the returned vector is empty, so callers assert its size before
    // reading the first entry.
    std::vector<PelInfoResult> List() {
        std::vector<PelInfoResult> results;
        PelContentTool::LoadData([&](const PelInfoResult &r) { results.push_back(r); });
        EXPECT_TRUE(StepUntil([&] { return !results.empty(); })) << "no answer within the bounded wait";
        Step(3);
        EXPECT_EQ(results.size(), 1u) << "one callback per listing";
        return results;
    }

    TestHttpServer server{[this](TestHttpServer &, httplib::Server &routes) {
        routes.Get("/api/objects", [this](const httplib::Request &req, httplib::Response &res) {
            // Counted outside the lock; it is atomic because the test thread reads it directly.
            ++hits;
            std::lock_guard lock(mutex_);
            folder_ = req.get_param_value("folder");
            res.status = status_;
            res.set_content(body_, "application/json");
        });
        routes.Get("/stalled", [this](const httplib::Request &, httplib::Response &res) {
            // Announces a body of 1000 bytes but writes none of them to the sink, so the client
            // sees a download that makes no progress.
            res.set_content_provider(1000, "application/octet-stream", [this](size_t, size_t, httplib::DataSink &) {
                server.Hold();
                return false;
            });
        });
    }};
    std::atomic<int> hits{0};

private:
    std::mutex mutex_;
    // With no call to Answer, the server gives a valid, empty listing.
    int status_ = 200;
    std::string body_ = "[]";
    std::string folder_;
};

} // namespace

TEST(PelContentToolEncryption, DecodesWhatItEncodesWithAShortKeyFilledUpWithZeros) {
    std::vector<bool> told;
    const std::string key = PelContentToolEncryption::Encrypt("the-folder", "abcdef");
    // Ten bytes of text come out as 24 characters, the Base64 length of one 16-byte block: 16
    // bytes make six groups of three, the last one padded, and each group becomes four characters.
    EXPECT_EQ(key.size(), 24u);
    EXPECT_EQ(PelContentToolEncryption::Decrypt(key, "abcdef", [&](bool ok) { told.push_back(ok); }), "the-folder");
    // On success the callback is told once, with true.
    EXPECT_EQ(told, std::vector<bool>{true});
    // Key bytes past the 16th are cut: a longer key with the same first 16 bytes decodes alike.
    const std::string longKey = PelContentToolEncryption::Encrypt("x", "0123456789abcdef");
    // The empty callback is allowed: decoding must work when nobody wants to be told.
    EXPECT_EQ(PelContentToolEncryption::Decrypt(longKey, "0123456789abcdefXYZ", {}), "x");
}

TEST(PelContentToolEncryption, AFailureGivesEmptyTextAndTellsFalse) {
    LogCapture log;
    // The list `told` holds the callback's values in order. Text that is not Base64 gives a single
    // false. A wrong key gives true and then false, so a first true is not the final word; the
    // empty result is what both failures share.
    struct Case {
        std::string text;
        std::vector<bool> told;
    } cases[] = {
        {"not base64!", {false}},
        {PelContentToolEncryption::Encrypt("secret-folder", "key111"), {true, false}}, // wrong key
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<bool> told;
        EXPECT_EQ(PelContentToolEncryption::Decrypt(c.text, "key222", [&](bool ok) { told.push_back(ok); }), "");
        EXPECT_EQ(told, c.told);
    }
    EXPECT_TRUE(log.Contains("Decode Exception: ", LogLevel::Warning));
    // The warning may say that decoding failed, but neither the key nor the plain text may reach
    // the log.
    EXPECT_FALSE(log.Contains("key222"));
    EXPECT_FALSE(log.Contains("secret-folder"));
}

// The name is the part after the last slash without its extension, cut at "_" and "-", with blanks
// trimmed and empty pieces skipped. The first piece is the song, the second the singer, and later
// ones are ignored: "Rain_Somebody-Live Mix" gives Rain and Somebody, and "Live Mix" is dropped.
TEST(PelContentToolRecords, TheFileNameGivesTheSongNameAndTheSinger) {
    PelContentTool::Reset();
    PelContentTool::linkPrefix = std::string(kPrefix);
    struct Case {
        const char *key, *songName, *singer;
    } cases[] = {
        {"team/Rain_Somebody-Live Mix.mp3", "Rain", "Somebody"},
        {"intro.mp3", "intro", ""},
        {"a/b/__Sky__-_ Ann _.bin", "Sky", "Ann"},
        {"team/ Hero - Band .mp3", "Hero", "Band"},
        {"team/---.mp3", "---.mp3", ""}, // no piece at all: the file name as it is
        {"team/noext", "noext", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        PelInfo info = Info(c.key, "2026-03-01");
        EXPECT_EQ(info.songName, c.songName);
        EXPECT_EQ(info.singer, c.singer);
        // The address keeps the whole key as it came, folders and spaces included; only the names
        // are trimmed.
        EXPECT_EQ(info.urlSong, std::string(kPrefix) + c.key);
        EXPECT_EQ(info.lastUpdated, "2026-03-01");
    }
    // The pairing test expects bare keys such as "t/Rain.MP3" as addresses, so the prefix set
    // above must not outlive this test.
    PelContentTool::Reset();
}

// Names and extensions are compared without regard to case: "Hero" is found in "hero_v2.bin", and
// "Rain.MP3" counts as audio. The text file is neither audio nor content and starts no pair. The
// pairs keep the order of the audio files.
TEST(PelContentToolRecords, EachAudioFilePairsWithTheFirstContentFileContainingItsName) {
    PelInfoWithContentResult paired = PelContentTool::PairContentFiles(Listed({
        Info("t/Hero.mp3"),
        Info("t/hero_v2.bin"),
        Info("t/Lonely.mp3"), // no content file: dropped
        Info("t/Rain.MP3"),
        Info("t/RAIN.Encrypted"),
        Info("t/notes.txt"),
    }));
    EXPECT_EQ(paired.resultCode, PelContentResultCode::Success);
    ASSERT_EQ(paired.linkData.size(), 2u);
    EXPECT_EQ(paired.linkData[0].songName, "Hero");
    EXPECT_EQ(paired.linkData[0].urlContent, "t/hero_v2.bin");
    EXPECT_EQ(paired.linkData[1].urlSong, "t/Rain.MP3");
    EXPECT_EQ(paired.linkData[1].urlContent, "t/RAIN.Encrypted");

    // A content file earlier in the list whose name contains the audio name wins.
    paired =
        PelContentTool::PairContentFiles(Listed({Info("t/superhero.bin"), Info("t/Hero.mp3"), Info("t/hero.bin")}));
    // "superhero" contains "hero" and comes before the exact match, so the order of the list
    // decides, not the closeness of the name. Sorting the listing differently can therefore change
    // the pairs.
    ASSERT_EQ(paired.linkData.size(), 1u);
    EXPECT_EQ(paired.linkData[0].urlContent, "t/superhero.bin");
}

TEST(PelContentToolRecords, AFailurePassesThroughWithNoList) {
    // The list holds a pair that would match, so an empty result shows that the failure code
    // stopped the pairing and not a lack of songs.
    PelInfoResult failed = Listed({Info("t/Hero.mp3"), Info("t/hero.bin")});
    failed.resultCode = PelContentResultCode::DownloadFailed;
    failed.info = "DownloadFailed: 503";
    PelInfoWithContentResult paired = PelContentTool::PairContentFiles(failed);
    EXPECT_EQ(paired.resultCode, PelContentResultCode::DownloadFailed);
    EXPECT_EQ(paired.info, "DownloadFailed: 503");
    EXPECT_TRUE(paired.linkData.empty());
}

// No sorting type is set, so this is the order after Reset. The server sends Old, New, Mid; the
// expected New, Mid, Old is neither that order, nor its reverse, nor the alphabetical one, so only
// sorting by date passes.
TEST_F(PelContentToolTest, TheFolderIsListedNewestFirst) {
    Answer(200, R"([{"Key":"team/Old_Ann.mp3","LastModified":"2025-01-02T10:00:00Z"},
                   {"Key":"team/New_Bob.mp3","LastModified":"2026-05-01T09:00:00Z"},
                   {"Key":"team/Mid.bin","LastModified":"2025-11-30T00:00:00Z"}])");
    std::vector<PelInfoResult> results = List();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(AskedFolder(), kFolder) << "the decoded game key names the folder";
    EXPECT_EQ(results[0].resultCode, PelContentResultCode::Success);
    EXPECT_EQ(results[0].info, "Success");
    ASSERT_EQ(results[0].linkData.size(), 3u);
    EXPECT_EQ(results[0].linkData[0].songName, "New");
    EXPECT_EQ(results[0].linkData[0].singer, "Bob");
    EXPECT_EQ(results[0].linkData[0].urlSong, "https://files.example/team/New_Bob.mp3");
    EXPECT_EQ(results[0].linkData[1].songName, "Mid");
    EXPECT_EQ(results[0].linkData[2].songName, "Old");
    EXPECT_FALSE(log.Contains(kFolder)) << "the folder is never logged";
}

// The dates work against the names: newest first would put b_song.mp3 (3) ahead of a_song.mp3 (1).
// Finding a_song first therefore shows that the chosen sorting was used and that pairing kept it.
TEST_F(PelContentToolTest, ByNameTheListIsInAscendingOrderAndPaired) {
    PelContentTool::InitSortingType(PelContentSortingType::SortByName);
    Answer(200, R"([{"Key":"t/b_song.mp3","LastModified":"3"},{"Key":"t/a_song.mp3","LastModified":"1"},
                   {"Key":"t/c.mp3","LastModified":"2"},{"Key":"t/a_song.bin","LastModified":"9"},
                   {"Key":"t/b_song.bin","LastModified":"0"}])");
    std::vector<PelInfoWithContentResult> results;
    PelContentTool::LoadDataWithContentFiles([&](const PelInfoWithContentResult &r) { results.push_back(r); });
    ASSERT_TRUE(StepUntil([&] { return !results.empty(); }));
    ASSERT_EQ(results.size(), 1u);
    ASSERT_EQ(results[0].linkData.size(), 2u) << "c.mp3 has no content file";
    EXPECT_EQ(results[0].linkData[0].urlSong, "https://files.example/t/a_song.mp3");
    EXPECT_EQ(results[0].linkData[0].urlContent, "https://files.example/t/a_song.bin");
    EXPECT_EQ(results[0].linkData[1].urlContent, "https://files.example/t/b_song.bin");
}

TEST_F(PelContentToolTest, AnEmptyFolderIsASuccessWithNoSongs) {
    Answer(200, "[]");
    std::vector<PelInfoResult> results = List();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].resultCode, PelContentResultCode::Success);
    EXPECT_TRUE(results[0].linkData.empty());
}

TEST_F(PelContentToolTest, AnAnswerThatIsNoArrayOfObjectsIsServerDataEmpty) {
    // In turn: an object outside an array, plain text, an empty body, an array with one element
    // that is no object, and an array cut short. The fourth shows that one bad element rejects the
    // whole answer, even beside a good one. Each comes with status 200, so the fault lies in the
    // data and not in the download.
    for (const char *body : {R"({"Key":"t/a.mp3"})", "plain text", "", R"([{"Key":"t/a.mp3"}, 7])", "[1, 2"}) {
        SCOPED_TRACE(body);
        Answer(200, body);
        std::vector<PelInfoResult> results = List();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].resultCode, PelContentResultCode::ServerDataEmpty);
        EXPECT_EQ(results[0].info, "ServerDataEmpty");
        EXPECT_TRUE(results[0].linkData.empty());
    }
}

TEST_F(PelContentToolTest, AKeyThatDoesNotDecodeGivesOneWrongKeyAndNoRequest) {
    // Three ways to fail: text that is not Base64, a key encrypted with another tool key, and an
    // empty key.
    for (std::string key :
         {std::string("not base64"), PelContentToolEncryption::Encrypt(kFolder, "other1"), std::string()}) {
        SCOPED_TRACE(key);
        PelContentTool::InitKey(key);
        int calls = 0;
        PelInfoResult got;
        PelContentTool::LoadData([&](const PelInfoResult &r) {
            ++calls;
            got = r;
        });
        // No frame has been stepped yet, so the callback ran inside LoadData itself. Callers must
        // be ready for an answer before LoadData returns. The five frames that follow show that it
        // does not come twice.
        EXPECT_EQ(calls, 1) << "called back at once";
        Step(5);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(got.resultCode, PelContentResultCode::WrongKey);
        EXPECT_EQ(got.info, "WrongKey");
    }
    // A request sent by mistake would be counted on the server's thread, so it gets some real time
    // to arrive before the count is read.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(hits, 0) << "nothing is asked of the service";
}

TEST_F(PelContentToolTest, AServerErrorIsDownloadFailedWithItsReasonButNotTheFolder) {
    Answer(503, "busy");
    std::vector<PelInfoResult> results = List();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].resultCode, PelContentResultCode::DownloadFailed);
    // A search from the end that may only match at position 0 is a test for how the text begins.
    EXPECT_EQ(results[0].info.rfind("DownloadFailed: ", 0), 0u) << results[0].info;
    EXPECT_NE(results[0].info.find("503"), std::string::npos) << results[0].info;
    // The folder is part of the address asked for, so the reason must be built without that
    // address.
    EXPECT_EQ(results[0].info.find(kFolder), std::string::npos) << results[0].info;
}

TEST_F(PelContentToolTest, ObjectsWhoseFileNameIsNotPlainAreDroppedWithALogLine) {
    // In this raw string the JSON escape "\\" stands for one backslash, so that key's file name is
    // "a\..\b.mp3". The names refused are that one, an empty one and "..", while "a..b.mp3" is
    // kept because dots inside a name do no harm to it being plain.
    Answer(200, R"([{"Key":"team/good_one.mp3","LastModified":"2"},{"Key":"team/","LastModified":"3"},
                   {"Key":"team/..","LastModified":"4"},{"Key":"team/a\\..\\b.mp3","LastModified":"5"},
                   {"Key":"deep/er/a..b.mp3","LastModified":"1"}])");
    std::vector<PelInfoResult> results = List();
    ASSERT_EQ(results.size(), 1u);
    ASSERT_EQ(results[0].linkData.size(), 2u);
    // Newest first among the two kept: "2" comes before "1".
    EXPECT_EQ(results[0].linkData[0].urlSong, "https://files.example/team/good_one.mp3");
    EXPECT_EQ(results[0].linkData[1].urlSong, "https://files.example/deep/er/a..b.mp3");
    EXPECT_TRUE(log.Contains("is not a plain file name; dropped", LogLevel::Warning));
}

// The starting address is text without "http", and LoadData must put the service's listing address
// in its place. The empty key ends the load with a wrong key before any request, so the real
// service is not contacted.
TEST_F(PelContentToolTest, AnEmptyListingAddressTakesTheServiceAddress) {
    PelContentTool::serverURl = "folder-only";
    PelContentTool::InitKey("");
    PelContentTool::LoadData({});
    const std::string &url = PelContentTool::serverURl;
    EXPECT_NE(url.find("http"), std::string::npos) << url;
    EXPECT_EQ(url.substr(url.size() - PelContentTool::kListingPath.size()), PelContentTool::kListingPath);
}

// The test counts frames and needs no real waiting, so each Step must stay a single frame for the
// numbers to hold.
TEST_F(PelContentToolTest, AStalledAttemptFailsAfterItsFrameLimitAndIsMadeAgain) {
    PelContentToolUtils *utils = PelContentToolUtils::Instance();
    ASSERT_NE(utils, nullptr);
    Step(); // its first frame: kept across scenes
    EXPECT_EQ(PelContentToolUtils::Instance(), utils) << "one downloader";
    int calls = 0;
    bool gotNone = false;
    std::vector<float> progress;
    // A limit of 1: an attempt fails on the 11th frame without progress; one retry.
    utils->OnDownloadFile(
        server.Url("/stalled"),
        [&](const HttpResponse *request) {
            ++calls;
            gotNone = request == nullptr;
        },
        [&](float p) { progress.push_back(p); }, 1, 1, 0.0f);
    // The first check runs in the asking frame, so the first attempt fails on step 10. The second
    // attempt makes its first check in that same frame and its eleventh on step 20. After 19 steps
    // there must be no answer yet.
    Step(19);
    EXPECT_EQ(calls, 0);
    Step();
    EXPECT_EQ(calls, 1) << "two attempts of 11 checks each, the first check in the asking frame";
    EXPECT_TRUE(gotNone);
    // Progress is reported while waiting, even though no byte of the body arrives.
    EXPECT_FALSE(progress.empty());
    // Thirty more frames are enough for further attempts to stall, so a count still at 1 shows
    // that the retries ended and the callback is not repeated.
    Step(30);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Contains("attempt 2 stalled", LogLevel::Warning));

    // No frame is stepped between the call and the check, so the answer must come inside
    // OnDownloadFile, without using its retries.
    int emptyCalls = 0;
    utils->OnDownloadFile(
        "", [&](const HttpResponse *request) { emptyCalls += request == nullptr; }, {}, 30, 3, 0);
    EXPECT_EQ(emptyCalls, 1) << "an empty address is answered at once with none";
}

} // namespace hr::test
