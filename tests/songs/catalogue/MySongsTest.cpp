// The developer's own-song tools on the home screen: importing a picked file pair over the
// Level 0 song, the refusals that leave its files alone, the delete popup, and the browser's
// folder listing and layout.

#include "core/GSetting.h"
#include "core/PlayerData.h"
#include "platform/engine/Node.h"
#include "platform/services/Files.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/UISupport.h"
#include "songs/catalogue/DeleteSong.h"
#include "songs/catalogue/FileDownloader.h"
#include "songs/catalogue/FileObject.h"
#include "songs/catalogue/FileSelector.h"
#include "songs/catalogue/ImportMusic.h"
#include "songs/catalogue/SongItemData.h"
#include "tests/shell/ShellWorld.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace hr::test {
namespace {

// The parent folders are created first because an ofstream cannot open a file in a folder that
// does not exist. Opening truncates, so a file that was already there ends up with the new bytes
// alone, and binary mode keeps them untranslated.
void Write(const std::string &path, const std::string &bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string, so a match with non-empty text also
// proves that the file exists.
std::string Read(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class MySongsTest : public ::testing::Test {
protected:
    // The launch result is stored, not asserted, because gtest's fatal assertions cannot be used
    // in a constructor. The tests on this fixture therefore begin by asserting `launched`.
    MySongsTest() {
        world = std::make_unique<ShellWorld>(data.Path());
        world->MakeReturningPlayer();
        launched = world->Launch();
    }
    // The picked song sits in static members that outlive the fixture, so it is cleared here or
    // the next test would start with this one's pick.
    ~MySongsTest() override {
        FileSelector::selectedSong.clear();
        FileSelector::selectedSongPath.clear();
    }
    // The whole list is searched, so a notice still held from an earlier step matches too. A test
    // that imports twice has to wait for two different texts.
    bool HasNotice(std::string_view text) const {
        const auto &notices = UISupport::Instance->notices;
        return std::find(notices.begin(), notices.end(), std::string(text)) != notices.end();
    }
    // The Level 0 song's two files in the song folder.
    std::string Target(std::string_view ext) const {
        // The index is -1 when no song has level 0, and the cast would turn that into a huge
        // position, so such a song must be in the list before this is called. The file keeps the
        // stem of that song's Path and takes `ext`; a path that SongFilePath refuses comes back as
        // an empty string.
        const int index = SongItemData::GetIndexByLevel(0);
        return FileDownloader::SongFilePath(FileDownloader::StemOf(GSetting::ListSong[static_cast<size_t>(index)].Path),
                                            ext)
            .ValueOr("");
    }
    // Opens the import popup on `audio` and presses its button.
    void Import(const std::string &audio) {
        // The popup gets the pick through these two statics and not as an argument, so they are
        // set before it opens.
        FileSelector::selectedSong = std::filesystem::path(audio).filename().string();
        FileSelector::selectedSongPath = audio;
        UISupport::ShowPopup(UISupport::POPUP_IMPORT_MUSIC, 0.0f);
        // A fatal assertion in here leaves only this helper. The calling test runs on to its own
        // wait for a notice.
        ASSERT_TRUE(world->StepUntil([&] { return world->ui().IsVisible("ImportMusic/Window/4.BtnImport"); }, 2.0));
        world->Step(30); // the window has slid into place
        Status clicked = world->ui().Click("ImportMusic/Window/4.BtnImport");
        ASSERT_TRUE(clicked) << clicked.ErrorMessage();
    }

    // Both folders are declared before the world, so they exist when the constructor needs a path
    // and are removed only after the world is destroyed.
    TempFolder data;
    TempFolder picked; // the player's own folder
    std::unique_ptr<ShellWorld> world;
    bool launched = false;
};

} // namespace

TEST_F(MySongsTest, AnImportCopiesTheUpperCaseMp3AndItsBinOverTheLevelZeroSong) {
    ASSERT_TRUE(launched) << world->Errors();
    // Target uses this index unchecked, so it is verified before the first call.
    ASSERT_GE(SongItemData::GetIndexByLevel(0), 0);
    Write(picked.Path() + "/My Track.MP3", "NEW AUDIO");
    Write(picked.Path() + "/My Track.bin", "NEW CONTENT");
    // With old audio in place the import has to overwrite; a copy that refuses an existing target
    // would fail the check below.
    Write(Target(".mp3"), "OLD AUDIO");
    Import(picked.Path() + "/My Track.MP3");
    ASSERT_TRUE(world->StepUntil([&] { return HasNotice("IMPORT FILE DONE!"); }, 3.0)) << world->Errors();
    EXPECT_EQ(Read(Target(".mp3")), "NEW AUDIO");
    EXPECT_EQ(Read(Target(".bin")), "NEW CONTENT") << "the audio never lands on the content file";
    // Two end states pass: the popup is already gone, or it is still there with its flag cleared.
    // The null test comes first so that the flag is not read through a null pointer.
    EXPECT_EQ(ImportMusic::instance == nullptr || !ImportMusic::instance->isImporting, true);
}

TEST_F(MySongsTest, AnImportWithoutItsContentFileLeavesTheSongAlone) {
    ASSERT_TRUE(launched) << world->Errors();
    Write(picked.Path() + "/Lonely.MP3", "AUDIO");
    Write(Target(".mp3"), "OLD AUDIO");
    Write(Target(".bin"), "OLD CONTENT");
    Import(picked.Path() + "/Lonely.MP3");
    ASSERT_TRUE(world->StepUntil([&] { return HasNotice("MISSING BIN FILE!"); }, 2.0));
    // Thirty more steps after the notice give a late copy time to show, so unchanged contents mean
    // that none was made.
    world->Step(30);
    EXPECT_EQ(Read(Target(".mp3")), "OLD AUDIO");
    EXPECT_EQ(Read(Target(".bin")), "OLD CONTENT");

    // Neither Gone.mp3 nor Gone.bin is written, and the notice names the audio, so a missing audio
    // file is what gets reported when both are absent.
    Import(picked.Path() + "/Gone.mp3");
    EXPECT_TRUE(world->StepUntil([&] { return HasNotice("MISSING MP3 FILE!"); }, 2.0));
}

TEST_F(MySongsTest, AnImportOverAnUnsafeLevelZeroPathTouchesNothing) {
    ASSERT_TRUE(launched) << world->Errors();
    const int index = SongItemData::GetIndexByLevel(0);
    ASSERT_GE(index, 0);
    GSetting::ListSong[static_cast<size_t>(index)].Path = "../escape.mp3";
    // Both picked files exist, which rules out the two missing-file refusals and leaves the target
    // path as the reason.
    Write(picked.Path() + "/x.mp3", "AUDIO");
    Write(picked.Path() + "/x.bin", "CONTENT");
    Import(picked.Path() + "/x.mp3");
    ASSERT_TRUE(world->StepUntil([&] { return HasNotice("FAILED_LOAD_FILE"); }, 2.0));
    EXPECT_FALSE(std::filesystem::exists(data.Path() + "/escape.mp3"));
    EXPECT_FALSE(std::filesystem::exists(data.Path() + "/escape.bin"));
}

TEST_F(MySongsTest, TheDeletePopupRemovesTheSongItShowsEvenAfterTheListMoved) {
    ASSERT_TRUE(launched) << world->Errors();
    ASSERT_GE(GSetting::ListSong.size(), 3u);
    // The popup shows the song at SelectedId, so this is set before it opens.
    GSetting::SelectedId = 1;
    // This is a copy because the rotation and the deletion below move the list's elements; a
    // reference to position 1 would end up naming another song.
    const Song shown = GSetting::ListSong[1];
    const std::string stem = FileDownloader::StemOf(shown.Path);
    const std::string audio = FileDownloader::SongFilePath(stem, ".mp3").ValueOr("");
    const std::string content = FileDownloader::SongFilePath(stem, ".bin").ValueOr("");
    Write(audio, "A");
    Write(content, "C");
    UISupport::ShowPopup(UISupport::POPUP_DELETE_SONG, 0.0f);
    ASSERT_TRUE(world->StepUntil([&] { return world->ui().IsVisible("DeleteSong/Window/4.BtnDelete"); }, 2.0));
    world->Step(30);
    EXPECT_EQ(world->ui().Find("DeleteSong/Window/3.Name")->GetComponent<Text>()->text,
              FileSelector::CutName(shown.Name, DeleteSong::kNameCharacters));
    // The catalogue moves under the open popup (a reload): the shown song is no longer at 1.
    std::rotate(GSetting::ListSong.begin(), GSetting::ListSong.begin() + 1, GSetting::ListSong.end());
    // Rotating [A, B, C] left by one gives [B, C, A]. The shown song B is now at 0 and C at 1, so
    // a delete that trusted the old position would remove C.
    const size_t before = GSetting::ListSong.size();
    const std::string nowAtOne = GSetting::ListSong[1].Path;
    Status clicked = world->ui().Click("DeleteSong/Window/4.BtnDelete");
    ASSERT_TRUE(clicked) << clicked.ErrorMessage();
    // No step runs between the click and this check, so the row has to be gone by the time Click
    // returns.
    ASSERT_EQ(GSetting::ListSong.size(), before - 1);
    EXPECT_LT(SongItemData::GetIndexByPath(shown.Path), 0) << "the shown song is gone";
    EXPECT_GE(SongItemData::GetIndexByPath(nowAtOne), 0) << "the song now at its old place stays";
    EXPECT_FALSE(std::filesystem::exists(audio));
    EXPECT_FALSE(std::filesystem::exists(content));
}

TEST(FileSelectorTexts, NamesAreCutAfterTheirLimitInCharacters) {
    // The dots come on top of the limit: 25 letters cut at 20 give 20 letters plus "...", while
    // exactly 20 letters come back whole.
    EXPECT_EQ(FileSelector::CutName("abcdefghijklmnopqrstuvwxy", 20), "abcdefghijklmnopqrst...");
    EXPECT_EQ(FileSelector::CutName("abcdefghijklmnopqrst", 20), "abcdefghijklmnopqrst");
    // In UTF-8 an é takes two bytes, so a limit of 3 counted in bytes would end in the middle of
    // the second one.
    EXPECT_EQ(FileSelector::CutName("ééééé", 3), "ééé...") << "never inside a character";
    EXPECT_EQ(FileSelector::PathOfAddress("file:///sdcard/My%20Music"), "/sdcard/My Music");
}

TEST_F(MySongsTest, TheBrowserListsFoldersThenMp3FilesAndLaysThemOut) {
    ASSERT_TRUE(launched) << world->Errors();
    const std::string root = picked.Path();
    std::filesystem::create_directories(root + "/Albums");
    // The extension is matched as all lower or all upper case: a.mp3 and b.MP3 are listed below,
    // the mixed c.Mp3 is not.
    for (const char *name : {"a.mp3", "b.MP3", "c.Mp3", "x.bin"})
        Write(root + "/" + name, "x");
    Write(root + "/" + GSetting::ListSong[0].Path, "x"); // already a catalogue song
    Node *window = world->engine().Instantiate("Prefabs/Window/FileSelector", &UISupport::Instance->node());
    ASSERT_NE(window, nullptr);
    world->Step();
    FileSelector *selector = FileSelector::Instance;
    ASSERT_NE(selector, nullptr);
    // Init lists the current folder, so the folder is set first.
    PlayerData::Instance->SetCurrentFolderPath(root);
    selector->Init();
    std::vector<std::string> names;
    for (const FileObjectItem &item : selector->allFileObjectItems)
        names.push_back(item.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"...", "Albums", "a.mp3", "b.MP3"}));
    // There is one row object for each listed item, the "..." row included.
    EXPECT_EQ(GSetting::AllFileObject.size(), 4u);
    // Four rows need less than the minimum height, so the content stays at that minimum.
    EXPECT_FLOAT_EQ(selector->contentParent->SizeDelta().y, FileSelector::kMinContentHeight);

    // Into the folder: the rows go back to the pool and the folder is remembered.
    FileObject *albums = GSetting::AllFileObject[1];
    ASSERT_EQ(albums->itemInfor.Name, "Albums");
    albums->BtnSelect_Click();
    EXPECT_EQ(PlayerData::Instance->CurrentFolderPath, root + "/Albums");
    // Albums is empty, which leaves only the row that leads back.
    ASSERT_EQ(selector->allFileObjectItems.size(), 1u);
    EXPECT_EQ(selector->allFileObjectItems[0].Name, "...");

    // Nine rows: the content grows to 1950 and moves down by 286.
    selector->allFileObjectItems.assign(9, FileObjectItem("row", root, FileObjectType::Folder));
    // The items were put in by hand and only the row building is run, so the layout is tested
    // without nine real folders on disk.
    selector->CreateAllItem();
    EXPECT_FLOAT_EQ(selector->contentParent->SizeDelta().y, 1950);
    EXPECT_FLOAT_EQ(selector->contentParent->node().LocalPosition().y, -286);
}

} // namespace hr::test
