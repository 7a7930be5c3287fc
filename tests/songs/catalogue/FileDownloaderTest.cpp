// The song download's packed path: the first song's two files copied from the packed assets into
// the data folder's "Songs" folder, and the notices of the ways it can fail; the local file names.

#include "songs/catalogue/FileDownloader.h"

#include "songs/catalogue/SongItemData.h"
#include "tests/songs/SongsFixture.h"

#include <cerrno>

namespace hr::test {
namespace {

class FileDownloaderTest : public SongsFixture {
protected:
    explicit FileDownloaderTest(const AssetFiles &assets = {}) : SongsFixture(assets) {
        downloader = AddRoot<FileDownloader>("Downloader");
        SongItemData songs;
        songs.LoadData();
    }
    FileDownloader *downloader = nullptr;
};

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
}

TEST_F(FileDownloaderTest, AFileThatCannotBeWrittenShowsTheDiskFullNotice) {
    files().InjectWriteFailure(ENOSPC);
    downloader->DownloadData(0);
    EXPECT_EQ(ui.notices, (std::vector<std::string>{"DISK_FULL"}));
    EXPECT_EQ(ui.loadResourceDoneCalls, 0);
    EXPECT_TRUE(downloader->isDiskFull);
}

TEST_F(FileDownloaderTest, AnIndexOutsideTheCatalogueShowsTheDownloadErrorNotice) {
    for (int index : {-1, static_cast<int>(GSetting::ListSong.size())}) {
        SCOPED_TRACE(index);
        ui.notices.clear();
        downloader->DownloadData(index);
        EXPECT_EQ(ui.notices, (std::vector<std::string>{"DOWNLOAD_ERROR"}));
    }
    EXPECT_EQ(ui.loadResourceDoneCalls, 0);
    EXPECT_FALSE(files().Exists(DataFile("Songs")));
}

TEST_F(FileDownloaderTest, SongFilesAreNamedAfterTheStem) {
    struct Case {
        const char *path, *stem;
    } stems[] = {{"a.mp3", "a"}, {"a.mp3.mp3", "a"}, {"song", "song"}, {"x.mp3z", "xz"}};
    for (const Case &c : stems)
        EXPECT_EQ(FileDownloader::StemOf(c.path), c.stem) << c.path;

    Result<std::string> path = FileDownloader::SongFilePath("a", ".bin");
    ASSERT_TRUE(path) << path.ErrorMessage();
    EXPECT_EQ(*path, DataFile("Songs/a.bin"));
    EXPECT_EQ(FileDownloader::LocalPath(0, ".mp3"), DataFile("Songs/hueroll_first.mp3"));
    for (const char *unsafe : {"../a", "a/b", ""}) {
        SCOPED_TRACE(unsafe);
        EXPECT_FALSE(FileDownloader::SongFilePath(unsafe, ""));
    }
    EXPECT_EQ(FileDownloader::LocalPath(99, ".mp3"), "");
}

const std::string kTinyCatalogue =
    "Level,Path,Name,Price,PriceType,BoxPercent1,BoxPercent2,BoxPercent3,MaxBox,Difficulty,Volume,Theme,Version,"
    "StarBonus1,StarBonus2,StarBonus3,MinChallenge,MaxChallenge,ChallengeStep,TryPlay,Label,LabelEnd,SongUnlock\n"
    "0,tiny.mp3,Tiny,0,NONE,50,50,50,3,EASY,100,0,0,0,0,0,0,0,0,0,,,\n"
    "1,lost.mp3,Lost,0,NONE,50,50,50,3,EASY,100,0,0,0,0,0,0,0,0,0,,,\n";

class FileDownloaderPackedFaultTest : public FileDownloaderTest {
protected:
    FileDownloaderPackedFaultTest()
        : FileDownloaderTest({{"songconfig_coins.csv", kTinyCatalogue},
                              {"Songs/tiny.mp3", std::string(5119, 'a')},
                              {"Songs/tiny.bin", "content"}}) {}
};

TEST_F(FileDownloaderPackedFaultTest, APackedAudioFileTooShortToBeAudioFails) {
    ASSERT_EQ(GSetting::FirstSong, "tiny.mp3");
    downloader->DownloadData(0);
    EXPECT_EQ(ui.notices, (std::vector<std::string>{"DOWNLOAD_ERROR"}));
    EXPECT_EQ(ui.loadResourceDoneCalls, 0);
    EXPECT_TRUE(log.Contains("holds 5119 bytes, fewer than 5120", LogLevel::Error));
}

} // namespace
} // namespace hr::test
