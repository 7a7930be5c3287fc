// The leaderboard window of the home screen, opened from a song row's ranking button: the
// friends board with medals and pictures, the global tab without a service, closing and opening
// again, the player's own score line and the rank texts of the achievement window's header.

#include "menus/LeaderboardUI.h"

#include "core/CoreUser.h"
#include "core/GSetting.h"
#include "core/LocalizationManager.h"
#include "core/PlayerData.h"
#include "menus/HomeController.h"
#include "menus/LeaderboardObject.h"
#include "platform/engine/Node.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/services/Http.h"
#include "platform/services/LocalSocialLogin.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/AchievementUI.h"
#include "shell/UISupport.h"
#include "tests/shell/ShellWorld.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestHttpServer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>

namespace hr::test {
namespace {

// Board ids are a song's file name without its extension: the first song is stored as
// hueroll_first.mp3, and a score saved for morning_run.mp3 is read on the board morning_run.
constexpr const char *kBoard = "hueroll_first"; // the first song's board

// The entry gets one score, on kBoard, and no rank. Tests that need the Total board write to
// `scores` afterwards.
UserEntry Player(std::string auId, std::string name, int score, std::string photoUrl = {}) {
    UserEntry entry;
    entry.auId = std::move(auId);
    entry.name = std::move(name);
    entry.photoUrl = std::move(photoUrl);
    entry.scores[kBoard] = score;
    return entry;
}

// A picture server: "/pic/<n>" answers a small PNG once the test releases it, "/big" a body
// over the picture limit.
class PictureServer {
public:
    // The handlers run on server threads while the test steps frames on its own, so the two sides
    // share nothing but the two atomics.
    PictureServer()
        : server_([this](TestHttpServer &self, httplib::Server &routes) {
              routes.Get(R"(/pic/(\d+))", [this, &self](const httplib::Request &req, httplib::Response &res) {
                  // Counted before the wait below, so that a request shows up in Asked() while its
                  // answer is still held back.
                  ++asked_;
                  const auto until = std::chrono::steady_clock::now() + TestHttpServer::kMaxWait;
                  // The wait ends on the release, on the server's shutdown or at the deadline.
                  // Without the check of Stopping(), a test that failed before Release() would
                  // hold up the shutdown for the whole kMaxWait.
                  while (!released_ && !self.Stopping() && std::chrono::steady_clock::now() < until)
                      std::this_thread::sleep_for(std::chrono::milliseconds(1));
                  // The size tells the pictures apart: number 0 is 2x2 pixels, number 3 is 5x5. A
                  // test can read from a texture's width whose picture a row got.
                  const int side = 2 + std::stoi(req.matches[1]);
                  // Four bytes for each pixel, so the 2x2 picture takes 16 bytes.
                  std::vector<uint8_t> rgba(static_cast<size_t>(side * side * 4), 200);
                  res.set_content(*Texture::EncodePng(side, side, rgba, "picture"), "image/png");
              });
              // This route neither waits for the release nor adds to `asked_`, so Asked() counts
              // just the numbered pictures.
              routes.Get("/big", [](const httplib::Request &, httplib::Response &res) {
                  // Ten bytes past the limit are enough to be refused for the size.
                  res.set_content(std::string(static_cast<size_t>(LeaderboardUI::kMaxPictureBytes) + 10, 'x'),
                                  "image/png");
              });
          }) {}
    std::string Url(const std::string &path) const { return server_.Url(path); }
    // Frees the waiting requests and lets later ones through without a wait. There is no way back,
    // so a test that wants to hold pictures again needs a new server.
    void Release() { released_ = true; }
    // The pictures asked for so far, once at least `atLeast` requests have come (or the wait
    // ran out). The game asks only while frames are stepped, so no request arrives meanwhile
    // that the frames did not make.
    int Asked(int atLeast) const {
        const auto until = std::chrono::steady_clock::now() + TestHttpServer::kMaxWait;
        while (asked_ < atLeast && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The extra 20 ms give a surplus request time to arrive. Without it the count would be
        // read the moment it reached `atLeast`, and a request too many would go unnoticed.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return asked_;
    }

private:
    std::atomic<bool> released_{false};
    std::atomic<int> asked_{0};
    // Declared last, so it is built after the two atomics and destroyed before them; the handlers
    // use both.
    TestHttpServer server_;
};

class LeaderboardUITest : public ::testing::Test {
protected:
    // The order matters: the world has to be launched before the Instance pointers are read, and
    // the login has to be set before the song list is built.
    LeaderboardUITest() {
        world = std::make_unique<ShellWorld>(data.Path());
        world->MakeReturningPlayer();
        // A fatal ASSERT cannot be used in a constructor, so a failed launch is recorded here and
        // the constructor runs on.
        EXPECT_TRUE(world->Launch());
        home = HomeController::Instance;
        window = LeaderboardUI::Instance;
        core = CoreUser::instance;
        // The day's gift is taken: its window would open over the list half a second on.
        PlayerData::Instance->SetIntValue("DailyGiftReceived", PlayerData::Instance->DailyGiftUnlocked);
        world->services().socialLogin().SetLoggedIn(true);
        home->LoadSong(false); // the rows show their ranking buttons for a logged-in player
    }

    // The player and four friends on the first song's board.
    void FiveOnTheBoard(const std::function<std::string(int)> &picture = {}) {
        // The player is kept apart from the friends, so the window has to merge the two to rank
        // them.
        core->user = Player("me", "Me", 300, picture ? picture(2) : std::string());
        core->friendList = {Player("a", "Ann", 900, picture ? picture(0) : std::string()),
                            Player("b", "Bo", 500, picture ? picture(1) : std::string()),
                            Player("c", "Cy", 100, picture ? picture(3) : std::string()),
                            Player("d", "Di", 50, picture ? picture(4) : std::string())};
    }

    // A failed ASSERT leaves just this helper; the calling test goes on with its next line.
    void OpenFromTheFirstRow() {
        Status tapped = world->ui().Click("song-0/BtnRanking");
        ASSERT_TRUE(tapped) << tapped.ErrorMessage();
    }

    static std::string TextOf(const Text *text) { return text ? text->text : std::string("<none>"); }
    static std::string SpriteOf(const Image *image) {
        return image && image->sprite ? image->sprite->name : std::string();
    }
    // The picture of a button is looked up on the button's own node.
    static std::string SpriteOf(const Button *button) {
        return button ? SpriteOf(button->node().GetComponent<Image>()) : std::string();
    }

    int CountLines(std::string_view fragment) const {
        return static_cast<int>(
            std::count_if(world->log().Lines().begin(), world->log().Lines().end(),
                          [&](const LogLine &line) { return line.text.find(fragment) != std::string::npos; }));
    }

    // Steps frames until `done` (real time: the pictures come from a server thread).
    bool StepUntilReal(const std::function<bool()> &done) {
        for (auto until = std::chrono::steady_clock::now() + TestHttpServer::kMaxWait;
             std::chrono::steady_clock::now() < until;) {
            world->Step();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    // Declared before `world`, so the folder is removed after the world that keeps its data there
    // is gone.
    TempFolder data;
    std::unique_ptr<ShellWorld> world;
    HomeController *home = nullptr;
    LeaderboardUI *window = nullptr;
    CoreUser *core = nullptr;
};

} // namespace

TEST_F(LeaderboardUITest, FiveFriendsShowMedalsThenNumbersAndAskTheirPicturesATenthOfASecondApart) {
    PictureServer pictures;
    FiveOnTheBoard([&](int rank) { return pictures.Url("/pic/" + std::to_string(rank)); });
    ASSERT_NE(window, nullptr);
    OpenFromTheFirstRow();
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(window->selectedBoardId, kBoard);
    EXPECT_EQ(TextOf(window->lbTitle), "Sunny Roll");
    EXPECT_FALSE(UISupport::Instance->header->ActiveSelf()) << "the currency head gives way";
    // btn_bg_6 marks the chosen tab and btn_bg_8 the other one; pressing the global tab swaps
    // them.
    EXPECT_EQ(SpriteOf(window->btnFriend), "btn_bg_6");
    EXPECT_EQ(SpriteOf(window->btnGlobal), "btn_bg_8");

    // Fatal, because the loops below index the rows up to 4.
    ASSERT_EQ(window->allItems.size(), 5u);
    // The order expected is by score, highest first, with the player's 300 between the 500 of Bo
    // and the 100 of Cy.
    const char *names[] = {"Ann", "Bo", "Me", "Cy", "Di"};
    const int scores[] = {900, 500, 300, 100, 50};
    const char *medals[] = {"medal_gold", "medal_silver", "medal_bronze"};
    const float w = GSetting::WidthRatio;
    const float viewHeight = RectTransform::Of(*window->viewPort).Size().y;
    // Rows stand 220 units apart, scaled by the width ratio. Five of them need 1100 at a ratio of
    // 1, but the content is not made lower than the viewport.
    const float height = std::max(viewHeight, 5 * 220 * w);
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const LeaderboardObject *row = window->allItems[i];
        EXPECT_EQ(TextOf(row->lbName), names[i]);
        EXPECT_EQ(TextOf(row->lbScore), "Score: " + std::to_string(scores[i]));
        // A row shows either a medal or a number: the medal for the first three places, the number
        // from the fourth on.
        EXPECT_EQ(row->sprTop->node().ActiveSelf(), i < 3);
        EXPECT_EQ(row->lbId->node().ActiveSelf(), i >= 3);
        if (i < 3)
            EXPECT_EQ(SpriteOf(row->sprTop), medals[i]);
        else
            EXPECT_EQ(TextOf(row->lbId), std::to_string(i + 1) + ".");
        // Positions count from the content's middle and a row is 200 high, so the first centre
        // lies half a row below the top edge. With a height of 1100 and a ratio of 1 the rows
        // stand at 450, 230, 10, -210 and -430.
        EXPECT_FLOAT_EQ(row->node().LocalPosition().y, (height - 200 * w) / 2 - static_cast<float>(i) * 220 * w);
        EXPECT_EQ(SpriteOf(row->sprAvatar), "avatar_holder") << "the placeholder until the picture comes";
    }
    EXPECT_TRUE(world->ui().IsVisible("LeaderboardUI/Window/Scroll/Viewport/Content/item-4/Name"));

    // Picture requests: row i asks i x 0.1 s after the layout (frames of 1/60 s).
    struct Check {
        // A tenth of a second is 6 frames, so rows 1 to 4 are due at frames 6, 12, 18 and 24. The
        // checks at 9, 15, 21 and 27 lie three frames past each, where a frame of rounding does
        // not change the count. The one at 40 shows that no sixth request follows.
        int frames; // since the layout
        int asked;
    } checks[] = {{1, 1}, {9, 2}, {15, 3}, {21, 4}, {27, 5}, {40, 5}};
    int stepped = 0;
    for (const Check &c : checks) {
        SCOPED_TRACE(c.frames);
        // The table holds totals, so just the difference is stepped: 8 frames to get from 1 to 9.
        world->Step(c.frames - stepped);
        stepped = c.frames;
        // The server still holds its answers here, so the rows ask on time without waiting for the
        // pictures of the rows above.
        EXPECT_EQ(pictures.Asked(c.asked), c.asked);
    }
    pictures.Release();
    auto allShown = [&] {
        // The sprite's name changes from avatar_holder to avatar once the downloaded picture is in
        // place.
        return std::all_of(window->allItems.begin(), window->allItems.end(),
                           [](const LeaderboardObject *row) { return SpriteOf(row->sprAvatar) == "avatar"; });
    };
    ASSERT_TRUE(StepUntilReal(allShown));
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const Image *pic = window->allItems[i]->sprAvatar;
        ASSERT_TRUE(pic->sprite && pic->sprite->texture);
        EXPECT_EQ(pic->sprite->texture->Width(), 2 + static_cast<int>(i)) << "each row its own player's picture";
    }
}

TEST_F(LeaderboardUITest, TheGlobalTabWaitsWithItsLoadingIndicatorAndLeavesTheRowsAsTheyAre) {
    FiveOnTheBoard();
    OpenFromTheFirstRow();
    world->Step(20);
    // A copy of the row pointers: comparing it later shows that the same row objects stay, in the
    // same order.
    const std::vector<LeaderboardObject *> before = window->allItems;
    EXPECT_FALSE(window->objLoading->ActiveSelf());
    // The second press has to leave the same state as the first, so the tab does not act as a
    // toggle.
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        ASSERT_TRUE(world->ui().Click("LeaderboardUI/Window/Tabs/BtnGlobal"));
        EXPECT_TRUE(window->objLoading->ActiveSelf());
        // A list that is present but empty means the global board was opened and has no entries;
        // no list at all means it was not opened since the window was shown.
        ASSERT_TRUE(window->globalList.has_value());
        EXPECT_TRUE(window->globalList->empty());
        EXPECT_EQ(window->allItems, before);
        // The pointers alone would not show a row that was filled again with another entry.
        EXPECT_EQ(TextOf(window->allItems[0]->lbName), "Ann");
        EXPECT_EQ(SpriteOf(window->btnGlobal), "btn_bg_6");
        EXPECT_EQ(SpriteOf(window->btnFriend), "btn_bg_8");
    }
    ASSERT_TRUE(world->ui().Click("LeaderboardUI/Window/Tabs/BtnFriend"));
    EXPECT_FALSE(window->objLoading->ActiveSelf());
    EXPECT_EQ(window->allItems.size(), 5u);
    EXPECT_EQ(SpriteOf(window->btnFriend), "btn_bg_6");
}

TEST_F(LeaderboardUITest, ClosingGivesTheRowsBackAndAReopeningStartsTheGlobalBoardAfresh) {
    FiveOnTheBoard();
    OpenFromTheFirstRow();
    world->Step(20);
    ASSERT_TRUE(world->ui().Click("LeaderboardUI/Window/Tabs/BtnGlobal"));
    // Closed from the waiting global tab, so the closing has to clear the loading indicator and
    // the global list as well as the rows.
    ASSERT_TRUE(world->ui().Click("LeaderboardUI/Window/0.BtnClose"));
    world->Step(20);
    EXPECT_FALSE(window->IsShown());
    EXPECT_TRUE(window->allItems.empty());
    EXPECT_FALSE(window->globalList.has_value());
    EXPECT_FALSE(window->objLoading->ActiveSelf());
    EXPECT_TRUE(UISupport::Instance->header->ActiveSelf());
    EXPECT_EQ(window->selectedBoardId, kBoard) << "the board and the friends stay";
    EXPECT_EQ(window->friendList.size(), 5u);
    // The count covers the rows created so far, so the same limit after the second opening shows
    // that closing returned them.
    EXPECT_LE(world->engine().Pools().CreatedCount(LeaderboardUI::kItemTemplate), LeaderboardUI::kPooledRows);

    OpenFromTheFirstRow();
    world->Step(20);
    EXPECT_FALSE(window->globalList.has_value());
    EXPECT_EQ(window->allItems.size(), 5u);
    EXPECT_LE(world->engine().Pools().CreatedCount(LeaderboardUI::kItemTemplate), LeaderboardUI::kPooledRows)
        << "the rows come back from the pool";
    // The back key closes it the same way.
    world->run().input().PressBack();
    world->Step(20);
    EXPECT_FALSE(window->IsShown());
    EXPECT_TRUE(window->allItems.empty());
    EXPECT_TRUE(UISupport::Instance->header->ActiveSelf());
}

TEST_F(LeaderboardUITest, TheOwnScoreLineReadsZeroWhereNothingIsKnown) {
    // Saved under the file name with its extension, while the second case asks for the board
    // without it.
    PlayerData::Instance->SetSongScore("morning_run.mp3", 100, 3, 1234);
    struct Case {
        // A song's line comes from the saved scores and needs no player record: the second case
        // has none and still reads 1234. The line of Total comes from the player's record. In the
        // last case that record holds 5 points on the first song's board, which do not count for
        // Total.
        const char *what;
        std::string board;
        std::optional<UserEntry> user;
        std::string title, score;
    } cases[] = {
        {"a song never finished", kBoard, std::nullopt, "Sunny Roll", "Score : 0"},
        {"a song's best score", "morning_run", std::nullopt, "Morning Run", "Score : 1234"},
        {"a board whose song is not in the catalogue", "gone.ogg", std::nullopt, "gone.ogg", "Score : 0"},
        {"the total without a player", "Total", std::nullopt, LocalizationManager::GetString("LEADERBOARD"),
         "Score : 0"},
        {"the total of a player with none", "Total", Player("me", "Me", 5),
         LocalizationManager::GetString("LEADERBOARD"), "Score : 0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        core->user = c.user;
        core->friendList.clear();
        window->Init(c.board);
        EXPECT_EQ(TextOf(window->lbTitle), c.title);
        EXPECT_EQ(TextOf(window->lbMyScore), c.score);
        EXPECT_TRUE(window->allItems.empty()) << "no records, no rows";
        // Closed again, so that each case opens the window anew.
        window->BtnCloseSub_Click();
    }
    core->user = Player("me", "Me", 5);
    // The counterpart of the last case: the same player, now with a total on record.
    core->user->scores["Total"] = 77;
    window->Init("Total");
    EXPECT_EQ(TextOf(window->lbMyScore), "Score : 77");
    EXPECT_EQ(world->Errors(), "");
}

TEST_F(LeaderboardUITest, TheAchievementHeaderGetsTheGlobalAndFriendsRankTexts) {
    ASSERT_NE(AchievementUI::Instance, nullptr);
    struct Case {
        const char *what;
        // Of the ranks tried, just 999 gets a plus; 1000 and 5 are shown as they are.
        int64_t rank;
        bool withUser;
        // Needs `withUser`, because the listed entry is a copy of the player's record. Its rank,
        // 12, wins over the 999 passed in.
        std::optional<int64_t> listed; // the player's entry in the global list
        std::string global, friends;
    } cases[] = {
        {"the deepest known rank", 999, true, std::nullopt, "999+", "2"},
        {"one deeper", 1000, true, std::nullopt, "1000", "2"},
        {"the player's own entry in the list", 999, true, 12, "12", "2"},
        {"no player record", 5, false, std::nullopt, "5", "-"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        core->user.reset();
        core->friendList = {Player("a", "Ann", 0)};
        // Replaces the whole map, so the kBoard score that Player() wrote is gone and Total is the
        // one board left. Ann's 900 against the player's 300 makes the player second among
        // friends.
        core->friendList[0].scores = {{"Total", 900}};
        if (c.withUser) {
            core->user = Player("me", "Me", 0);
            core->user->scores = {{"Total", 300}};
        }
        // Cleared for each case; otherwise the lines of the case before would satisfy the log
        // checks.
        world->log().Clear();
        window->AchievementPreLoad();
        EXPECT_EQ(window->selectedBoardId, "Total");
        EXPECT_TRUE(window->objLoading->ActiveSelf());
        EXPECT_TRUE(world->log().Contains("AchievementPreLoad 1"));
        if (c.listed) {
            UserEntry own = *core->user;
            own.ranks["Total"] = *c.listed;
            // The entry goes in between the two calls: AchievementPreLoad creates the list, and
            // AchievementPreDataDone looks for the player in it.
            window->globalList->push_back(own);
        }
        window->AchievementPreDataDone(c.rank);
        EXPECT_TRUE(world->log().Contains("AchievementPreLoad 5"));
        // The global rank text comes first, the friends one second.
        EXPECT_EQ(AchievementUI::Instance->rankingTexts, (std::vector<std::string>{c.global, c.friends}));
    }
}

TEST_F(LeaderboardUITest, APictureFromOutsideIsFetchedOnlyFromTheWebOnlyForItsOwnRowAndOnlyIfSmall) {
    PictureServer pictures;
    // The first board's pictures are held back while the rows go to another board's players.
    FiveOnTheBoard([&](int rank) { return pictures.Url("/pic/" + std::to_string(rank)); });
    OpenFromTheFirstRow();
    // The fifth row asks at about frame 24, so after 40 frames the five requests are out and
    // waiting.
    world->Step(40);
    ASSERT_EQ(pictures.Asked(5), 5);
    // Of the three new players two have an address that is not of the web, and the third has a
    // picture over the limit, so none of them may get a picture.
    core->user = Player("me", "Me", 300, "file:///etc/passwd");
    core->friendList = {Player("a", "Ann", 900, pictures.Url("/big")), Player("b", "Bo", 500, "ftp://host/pic.png")};
    world->log().Clear();
    // Pressing the tab fills the rows again from the player and friends as they now stand.
    ASSERT_TRUE(world->ui().Click("LeaderboardUI/Window/Tabs/BtnFriend"));
    world->Step(40);
    // Released after the rows have changed hands; earlier, the pictures would still have matched
    // their rows.
    pictures.Release();
    ASSERT_TRUE(StepUntilReal([&] {
        // Waits for the five outdated answers and the refusal of the big one. Checking the rows
        // sooner would find the placeholder merely because nothing had arrived yet.
        return CountLines("came for a row that shows another player") == 5 &&
               world->log().Contains("/big", LogLevel::Warning);
    }));
    ASSERT_EQ(window->allItems.size(), 3u);
    for (const LeaderboardObject *row : window->allItems) {
        SCOPED_TRACE(row->itemInfor.name);
        EXPECT_EQ(SpriteOf(row->sprAvatar), "avatar_holder");
    }
    EXPECT_TRUE(world->log().Contains("came for a row that shows another player"));
    EXPECT_TRUE(world->log().Contains("'file:///etc/passwd' of 'Me' is not a web address", LogLevel::Warning));
    EXPECT_TRUE(world->log().Contains("'ftp://host/pic.png' of 'Bo' is not a web address", LogLevel::Warning));
}

} // namespace hr::test
