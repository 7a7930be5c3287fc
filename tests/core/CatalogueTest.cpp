// The shop and achievement catalogue loaders: the cached file, the built-in fallback, the
// rewrite, and the start-up adjustments of the shop.

#include "core/AchievementData.h"
#include "core/GSetting.h"
#include "core/ShopData.h"
#include "shell/InitController.h"
#include "tests/core/CoreFixture.h"

#include <cerrno>
#include <set>

namespace hr::test {
namespace {

// Five rows here against two in the diamond catalogue, so the size of the loaded list alone tells
// which one was read. The rows cover free and paid balls, a road, an advert row and a fractional
// price.
const std::string kShopCoins = "Id,Name,EarnType,Earn,PriceType,Price,ShopType\n"
                               "1,Classic,BALL,1,NONE,0,BALL\n"
                               "2,Lemon,BALL,2,GOLD,500,BALL\n"
                               "3,Road,ROAD,1,NONE,0,ROAD\n"
                               "4,Free Gold,GOLD,50,ADS,1,TREASURE\n"
                               "5,Pack,GOLD,3000,USD,4.99,TREASURE\n";
const std::string kShopDiamonds = "Id,Name,EarnType,Earn,PriceType,Price,ShopType\n"
                                  "1,Classic,BALL,1,NONE,0,BALL\n"
                                  "6,Gems,DIAMOND,20,USD,1.99,TREASURE\n";
// Served under both achievement names, so the expected achievements don't depend on whether
// diamonds are on.
const std::string kAchievementsCoins = "Id,Name,Condition,ConditionValue,EarnType,Earn\n"
                                       "1,Five plays,PLAY_COUNT,5,GOLD,100\n"
                                       "2,Ten plays,PLAY_COUNT,10,GOLD,200\n";

// The tests never hand remote or init to the loaders, yet both take part: values merged into
// remote change which built-in catalogue is chosen, and init's loaded flags show that a load has
// finished.
class CatalogueTest : public CoreFixture {
protected:
    CatalogueTest() {
        UseAssets({{"shopconfig_coins.csv", kShopCoins},
                   {"shopconfig.csv", kShopDiamonds},
                   {"achievementconfig_coins.csv", kAchievementsCoins},
                   {"achievementconfig.csv", kAchievementsCoins}});
    }
    RemoteCfg remote;
    InitController init;
    ShopData shop;
    AchievementData achievements;
};

} // namespace

TEST_F(CatalogueTest, WithoutACachedFileTheCoinsCatalogueIsCopiedAndRead) {
    shop.LoadData();
    EXPECT_EQ(ReadData("shopconfig.csv"), kShopCoins) << "copied unchanged";
    ASSERT_EQ(GSetting::ListShopItem.size(), 5u);
    // The last row is checked field by field because it has the fractional price, which must
    // survive as 4.99 while Earn accepts whole numbers only.
    const ShopItem &pack = GSetting::ListShopItem[4];
    EXPECT_EQ(pack.Id, 5);
    EXPECT_EQ(pack.Name, "Pack");
    EXPECT_EQ(pack.EarnType, Currency::GOLD);
    EXPECT_FLOAT_EQ(pack.Earn, 3000);
    EXPECT_EQ(pack.PriceType, Currency::USD);
    EXPECT_FLOAT_EQ(pack.Price, 4.99f);
    EXPECT_EQ(pack.ShopType, ShopType::TREASURE);
    EXPECT_TRUE(init.loadedShopData);
    EXPECT_TRUE(log.Contains("Loaded 5 shop item"));

    achievements.LoadData();
    EXPECT_EQ(ReadData("achievementconfig.csv"), kAchievementsCoins);
    ASSERT_EQ(GSetting::ListAchievement.size(), 2u);
    EXPECT_EQ(GSetting::ListAchievement[1].Condition, AchievementType::PLAY_COUNT);
    EXPECT_TRUE(init.loadedAchievementData);
}

// The name shopconfig.csv is used twice: as the packed diamond catalogue and as the cached copy in
// the data folder. Diamonds change only the source, from shopconfig_coins.csv to shopconfig.csv;
// the cached copy keeps its name either way.
TEST_F(CatalogueTest, DiamondsOnReadTheDiamondCatalogue) {
    remote.MergePreKeys({{"ActiveDiamond", "1"}}, "");
    shop.LoadData();
    EXPECT_EQ(ReadData("shopconfig.csv"), kShopDiamonds);
    EXPECT_EQ(GSetting::ListShopItem.size(), 2u);
}

TEST_F(CatalogueTest, AnUnusableCachedFileIsReplacedByTheBuiltInOne) {
    // One bad row condemns the whole cached file. In the first case four good rows precede the bad
    // price, so keeping the readable part would leave 4 items instead of the built-in 5. The cut
    // row splits into 1, A, BALL, 1 and NO, which is 5 fields where the header has 7. The limit
    // 2147483647 is the largest 32-bit int, so 2147483648 is the first Earn refused. The last case
    // passes its length, 7, because the literal holds a zero byte that would otherwise end the
    // string early.
    struct Case {
        const char *what;
        std::string cached;
        const char *logged;
    } cases[] = {
        {"price of the fifth row is no number",
         "Id,Name,EarnType,Earn,PriceType,Price,ShopType\n1,A,BALL,1,NONE,0,BALL\n2,B,BALL,2,GOLD,5,BALL\n"
         "3,C,BALL,3,GOLD,5,BALL\n4,D,BALL,4,GOLD,5,BALL\n5,E,BALL,5,GOLD,cheap,BALL\n",
         "Price 'cheap' is not a number"},
        {"a row cut short by a crash", "Id,Name,EarnType,Earn,PriceType,Price,ShopType\n1,A,BALL,1,NO",
         "row has 5 fields"},
        {"a currency in the wrong case", "Id,Name,EarnType,Earn,PriceType,Price,ShopType\n1,A,gold,1,NONE,0,BALL\n",
         "EarnType 'gold' is not a Currency"},
        {"a price that is no finite number",
         "Id,Name,EarnType,Earn,PriceType,Price,ShopType\n1,A,BALL,1,GOLD,inf,BALL\n", "Price 'inf' is not a number"},
        // Numbers outside the whole-number range of a balance or an id (a hostile catalogue).
        {"a ball row giving ball -3", "Id,Name,EarnType,Earn,PriceType,Price,ShopType\n1,A,BALL,-3,NONE,0,BALL\n",
         "Earn '-3' is not a whole number from 0 to 2147483647"},
        {"an earn past the largest int",
         "Id,Name,EarnType,Earn,PriceType,Price,ShopType\n1,A,GOLD,2147483648,USD,0.99,TREASURE\n",
         "Earn '2147483648' is not a whole number"},
        {"a ball given by a fraction", "Id,Name,EarnType,Earn,PriceType,Price,ShopType\n1,A,BALL,2.5,NONE,0,BALL\n",
         "Earn '2.5' is not a whole number"},
        {"a negative price", "Id,Name,EarnType,Earn,PriceType,Price,ShopType\n1,A,BALL,1,GOLD,-500,BALL\n",
         "Price '-500' is not a number from 0 to 2147483647"},
        {"a price past the largest int", "Id,Name,EarnType,Earn,PriceType,Price,ShopType\n1,A,BALL,1,GOLD,3e9,BALL\n",
         "Price '3e9' is not a number from 0 to 2147483647"},
        {"an id past the largest int",
         "Id,Name,EarnType,Earn,PriceType,Price,ShopType\n99999999999,A,BALL,1,NONE,0,BALL\n",
         "Id '99999999999' is not an integer"},
        {"an empty file", "", "holds no catalogue row"},
        {"the header alone", "Id,Name,EarnType,Earn,PriceType,Price,ShopType\n", "holds no catalogue row"},
        {"an empty second line", "Id,Name,EarnType,Earn,PriceType,Price,ShopType\n\n1,A,BALL,1,NONE,0,BALL\n",
         "holds no catalogue row"},
        {"binary garbage", std::string("\x01\x02,\xff\n\x00\x05", 7), "line 2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Several cases expect the same text, such as "holds no catalogue row", so a line left
        // from an earlier case could satisfy a later one if the log weren't cleared.
        log.Clear();
        WriteData("shopconfig.csv", c.cached);
        shop.LoadData();
        EXPECT_EQ(GSetting::ListShopItem.size(), 5u) << "the built-in rows, none of the cached ones";
        EXPECT_EQ(ReadData("shopconfig.csv"), kShopCoins) << "the cached file is overwritten";
        EXPECT_TRUE(log.Contains(c.logged, LogLevel::Warning));
        EXPECT_TRUE(init.loadedShopData);
    }
}

// PLAY_TIME stands in the third row, after two valid ones, so the loader has already accepted rows
// when it fails.
TEST_F(CatalogueTest, AnUnknownConditionReplacesTheAchievementCatalogue) {
    WriteData("achievementconfig.csv", "Id,Name,Condition,ConditionValue,EarnType,Earn\n"
                                       "1,A,PLAY_COUNT,1,GOLD,1\n2,B,PLAY_COUNT,2,GOLD,1\n3,C,PLAY_TIME,3,GOLD,1\n");
    achievements.LoadData();
    EXPECT_EQ(GSetting::ListAchievement.size(), 2u);
    // The size can't tell the outcomes apart, since two cached rows were good and the built-in
    // catalogue also has two. The name can: "A" would mean that the cached rows were kept.
    EXPECT_EQ(GSetting::ListAchievement[0].Name, "Five plays") << "rows read before the failure are dropped";
    EXPECT_EQ(ReadData("achievementconfig.csv"), kAchievementsCoins);
    EXPECT_TRUE(log.Contains("Condition 'PLAY_TIME' is not an AchievementType", LogLevel::Warning));
}

TEST_F(CatalogueTest, AGoodCachedFileIsReadToItsFirstEmptyLine) {
    // The blank line is itself a carriage return and line feed, so it counts as empty only once
    // the carriage return is dropped. Reading must stop there: "not,a,row" has 3 fields and would
    // get the whole file replaced.
    WriteData("shopconfig.csv", "Id,Name,EarnType,Earn,PriceType,Price,ShopType\r\n"
                                "7,Seven,BALL,7,NONE,0,BALL\r\n8,Eight,BALL,8,GOLD,10,BALL\r\n\r\nnot,a,row\n");
    shop.LoadData();
    ASSERT_EQ(GSetting::ListShopItem.size(), 2u);
    // ShopType is the last column, so a carriage return left on the line would end up in this
    // field and make it unreadable.
    EXPECT_EQ(GSetting::ListShopItem[1].ShopType, ShopType::BALL) << "line ends read as a reader of lines reads";
    // Row 7 is a ball priced NONE and gives ball 7, so loading a cached file also sets the default
    // ball.
    EXPECT_EQ(GSetting::DefaultBall, 7);
}

TEST_F(CatalogueTest, ABrokenBuiltInRowIsSkippedAndTheRestLoads) {
    UseAssets({{"shopconfig_coins.csv", "Id,Name,EarnType,Earn,PriceType,Price,ShopType\n1,A,BALL,1,NONE,0,BALL\n"
                                        "2,B,BALL,x,GOLD,5,BALL\n\n3,C,ROAD,1,NONE,0,ROAD\n"}});
    shop.LoadData();
    ASSERT_EQ(GSetting::ListShopItem.size(), 2u);
    EXPECT_EQ(GSetting::ListShopItem[1].Id, 3);
    EXPECT_TRUE(log.Contains("line 3: ShopItem: Earn 'x' is not a whole number from 0 to 2147483647; row skipped", LogLevel::Error));
}

// With neither a cached nor a built-in catalogue the load still completes: the list is empty, the
// flag is set and the default ball falls back to 1.
TEST_F(CatalogueTest, NoBuiltInCatalogueLeavesAnEmptyListAndTheCachedFileAlone) {
    UseAssets({});
    shop.LoadData();
    EXPECT_TRUE(GSetting::ListShopItem.empty());
    EXPECT_FALSE(files->Exists(DataFile("shopconfig.csv"))) << "nothing is written over a catalogue";
    EXPECT_TRUE(init.loadedShopData) << "the launch is never left waiting";
    EXPECT_EQ(GSetting::DefaultBall, 1);
}

TEST_F(CatalogueTest, SaveRewritesTheWholeFileOrLeavesTheOldOne) {
    shop.LoadData();
    GSetting::ListShopItem = {ShopItem{9, "Nine", Currency::GOLD, 100, Currency::USD, 0.99f, ShopType::TREASURE}};
    shop.SaveData();
    EXPECT_EQ(ReadData("shopconfig.csv"), "Id,Name,EarnType,Earn,PriceType,Price,ShopType\n"
                                          "9,Nine,GOLD,100,USD,0.99,TREASURE\n");

    // Makes writes fail as if the disk were full. Passing 0 below ends this, which the achievement
    // save at the end of the test needs in order to succeed.
    files->InjectWriteFailure(ENOSPC);
    GSetting::ListShopItem[0].Name = "Changed";
    shop.SaveData();
    files->InjectWriteFailure(0);
    EXPECT_NE(ReadData("shopconfig.csv").find("Nine"), std::string::npos) << "a failed write keeps the old file";
    // The failed save must also leave no temporary file next to the catalogue.
    EXPECT_FALSE(files->Exists(DataFile("shopconfig.csv.tmp")));
    EXPECT_TRUE(log.Contains("No space left on device", LogLevel::Error));

    // Saving an empty list must not reduce the file to its header, because a header alone is
    // refused as a cached catalogue.
    GSetting::ListShopItem.clear();
    shop.SaveData();
    EXPECT_NE(ReadData("shopconfig.csv").find("Nine"), std::string::npos) << "an empty list writes nothing";

    GSetting::ListAchievement = {Achievement{4, "Logins", AchievementType::LOGIN_DAY, 3, Currency::DIAMOND, 15}};
    achievements.SaveData();
    EXPECT_EQ(ReadData("achievementconfig.csv"),
              "Id,Name,Condition,ConditionValue,EarnType,Earn\n4,Logins,LOGIN_DAY,3,DIAMOND,15\n");
}

// An amount is replaced only if the row is priced in ADS and gives GOLD, DIAMOND or LIVE. Row 1
// goes from 50 to 100 golds, while row 5, also 50 gold but priced in USD, stays as it is. Nothing
// is merged into remote here, so 100, 3 and 5 are the values it starts with.
TEST_F(CatalogueTest, AdvertRowsTakeTheirAmountsFromTheRemoteValuesInMemoryOnly) {
    WriteData("shopconfig.csv", "Id,Name,EarnType,Earn,PriceType,Price,ShopType\n"
                                "1,G,GOLD,50,ADS,1,TREASURE\n2,D,DIAMOND,1,ADS,1,TREASURE\n"
                                "3,L,LIVE,1,ADS,1,TREASURE\n4,Ball,BALL,4,ADS,1,BALL\n5,Paid,GOLD,50,USD,1,TREASURE\n");
    // Taken before the load, so the comparison at the end shows that the adjusted names and
    // amounts weren't written back.
    std::string cached = ReadData("shopconfig.csv");
    shop.LoadData();
    const auto &rows = GSetting::ListShopItem;
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].Name, "100 Golds");
    EXPECT_FLOAT_EQ(rows[0].Earn, 100);
    EXPECT_EQ(rows[1].Name, "3 Diamons");
    EXPECT_FLOAT_EQ(rows[1].Earn, 3);
    EXPECT_EQ(rows[2].Name, "5 Lives");
    EXPECT_EQ(rows[3].Name, "Ball") << "advert rows of other kinds keep their own";
    EXPECT_FLOAT_EQ(rows[3].Earn, 4);
    EXPECT_EQ(rows[4].Name, "Paid");
    EXPECT_EQ(ReadData("shopconfig.csv"), cached);
}

TEST_F(CatalogueTest, TheDefaultBallIsTheFirstFreeBall) {
    // The result is the row's Earn, not its Id: the first case has Id 1 and Earn 4 and expects 4.
    // In the second the ball costs gold and the free row is a road, so neither counts and the
    // fallback 1 applies, as it does for no rows.
    struct Case {
        std::vector<ShopItem> rows;
        int ball;
    } cases[] = {
        {{ShopItem{1, "a", Currency::BALL, 4, Currency::NONE, 0, ShopType::BALL},
          ShopItem{2, "b", Currency::BALL, 0, Currency::NONE, 0, ShopType::BALL}},
         4},
        {{ShopItem{1, "a", Currency::BALL, 6, Currency::GOLD, 5, ShopType::BALL},
          ShopItem{2, "road", Currency::ROAD, 3, Currency::NONE, 0, ShopType::ROAD}},
         1},
        {{}, 1},
    };
    for (const Case &c : cases) {
        // Neither a ball from the rows nor the fallback, so a call that left the setting alone
        // would fail. Without it, the 1 from the second case would hide that in the third.
        GSetting::DefaultBall = 99;
        ShopData::SetDefaultBall(c.rows);
        EXPECT_EQ(GSetting::DefaultBall, c.ball);
    }
}

// The packed catalogues themselves: every row of both variants reads, ids are unique, the
// default ball and road are free, and prices rise within each kind.
class PackedCatalogueTest : public CoreFixture {};

TEST_F(PackedCatalogueTest, EveryRowOfBothVariantsReads) {
    RemoteCfg remote;
    for (int diamonds = 0; diamonds <= 1; ++diamonds) {
        SCOPED_TRACE(diamonds ? "diamonds on" : "diamonds off");
        // The same remote object serves both passes, so the second merge has to override the 0 set
        // by the first.
        remote.MergePreKeys({{"ActiveDiamond", std::to_string(diamonds)}}, "");
        // Reads the built-in catalogue directly instead of through LoadData, so no cached file and
        // no advert adjustment comes between the packed rows and the checks.
        std::vector<ShopItem> shop = ShopData::File().LoadDefaultData();
        std::vector<Achievement> achievements = AchievementData::File().LoadDefaultData();
        EXPECT_GE(shop.size(), 20u);
        EXPECT_GE(achievements.size(), 20u);
        std::set<int> ids;
        for (const ShopItem &row : shop) {
            EXPECT_TRUE(ids.insert(row.Id).second) << "duplicate shop id " << row.Id;
            // With diamonds off, no row may give or cost them.
            if (!diamonds) {
                EXPECT_NE(row.EarnType, Currency::DIAMOND) << row.Name;
                EXPECT_NE(row.PriceType, Currency::DIAMOND) << row.Name;
            }
        }
        ShopData::SetDefaultBall(shop);
        EXPECT_EQ(GSetting::DefaultBall, 1);
        // Ids need to be unique within one catalogue only; a shop row and an achievement may share
        // a number.
        ids.clear();
        for (const Achievement &row : achievements)
            EXPECT_TRUE(ids.insert(row.Id).second) << "duplicate achievement id " << row.Id;
    }
    // The log isn't cleared between the passes, so this one check covers both variants.
    EXPECT_FALSE(log.Contains("", LogLevel::Warning)) << "a packed row did not read";
}

} // namespace hr::test

namespace hr::test {
namespace {

// SONG is a readable currency, so unlike an unknown condition it costs only its own row and the
// cached file stays in use. Id 3 in second place proves this, because the built-in rows have ids 1
// and 2.
TEST_F(CatalogueTest, ASongRewardRowIsLeftOutWithALogLine) {
    WriteData("achievementconfig.csv", "Id,Name,Condition,ConditionValue,EarnType,Earn\n"
                                       "1,A,PLAY_COUNT,1,GOLD,1\n2,B,PLAY_COUNT,2,SONG,3\n3,C,PLAY_COUNT,3,BALL,2\n");
    achievements.LoadData();
    ASSERT_EQ(GSetting::ListAchievement.size(), 2u) << "a song reward names no song";
    EXPECT_EQ(GSetting::ListAchievement[0].Id, 1);
    EXPECT_EQ(GSetting::ListAchievement[1].Id, 3);
    EXPECT_TRUE(log.Contains("achievement 2 rewards a SONG", LogLevel::Warning));
}

} // namespace
} // namespace hr::test
