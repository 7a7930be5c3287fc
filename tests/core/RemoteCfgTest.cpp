/*
 * Checks the table of tunable game values on its way from built-in defaults to the typed getters.
 * Building a RemoteCfg fills the table from the defaults and lets preferences named rc_ plus the
 * key override them; fetched texts are merged in later and saved back under the same names. The
 * getters are static and read the one live instance, so a test stores its overrides first, then
 * builds the table, and ends it before building the next. A load counts as finished on the Update
 * after the fetch has answered, whether it succeeded or failed.
 */
#include "core/RemoteCfg.h"

#include "core/Configuration.h"
#include "core/TextResource.h"
#include "platform/services/Json.h"
#include "tests/core/CoreFixture.h"

#include <variant>

#include <cmath>
#include <limits>

namespace hr::test {
namespace {

// The table is built inside the tests and not here, because its constructor reads the preferences
// and some tests have to fill them first.
class RemoteCfgTest : public CoreFixture {};

// Every key with its type and built-in value. Text values of the form "base:x" stand for the
// content store's base address followed by x; "resource:x" for the built-in text "Text/x".
struct DefaultCase {
    RemoteKey key;
    // The alternative held gives the expected type as well as the value, so the spelling of a
    // literal counts: 65 marks an integer key, 0.0f a float key.
    RemoteValue value;
};

// A new key with a built-in value needs a row here, and both counts of 119 in the first test
// raised. Rows must not repeat a key, because a duplicate would keep the count right while another
// key went unchecked. The "mirrors" of SongPath is a marker that the test handles in a branch of
// its own, not a text the getter returns.
const DefaultCase kDefaults[] = {
    {RemoteKey::ConfigPath, std::string("base:test/")},
    {RemoteKey::DataPath, std::string("base:Qir/Anime/")},
    {RemoteKey::SongPath, std::string("mirrors")},
    {RemoteKey::SongConfigPath, std::string("base:songconfig.csv")},
    {RemoteKey::ShopConfigPath, std::string("base:shopconfig.csv")},
    {RemoteKey::AchievementConfigPath, std::string("base:test/achievementconfig.csv")},
    {RemoteKey::ActiveJsonSongConfig, 0},
    {RemoteKey::SongConfig, std::string("resource:SongConfig")},
    {RemoteKey::LanguagePath, std::string("base:Localization.csv")},
    {RemoteKey::LanguageVersion, 1},
    {RemoteKey::ActiveDiamond, 0},
    {RemoteKey::ActiveMusicEvent, 0},
    {RemoteKey::MusicEventAfterUnlockedLevelCount, 3},
    {RemoteKey::NoteEventStartTime, std::string("2020-01-01T00:00:00.000Z")},
    {RemoteKey::NoteEventEndTime, std::string("2020-02-01T00:00:00.000Z")},
    {RemoteKey::NoteEvent, std::string("resource:NoteEvent")},
    {RemoteKey::SongEvent, std::string("resource:SongEvent")},
    {RemoteKey::ActiveTryPlayEventSong, 1},
    {RemoteKey::ActivePopularSong, 0},
    {RemoteKey::EndlessSpeedIncrease, 0.2f},
    {RemoteKey::ActiveEndlessMode, 0},
    {RemoteKey::FingerSensitivity, 1.5f},
    {RemoteKey::FingerSpeed, 25.0f},
    {RemoteKey::CameraFollowSpeed, 0.025f},
    {RemoteKey::CameraPosX, 0.0f},
    {RemoteKey::CameraPosY, 11.0f},
    {RemoteKey::CameraPosZ, -23.0f},
    {RemoteKey::CameraRotX, 15.0f},
    {RemoteKey::CameraViewField, 65},
    {RemoteKey::LiveRecoveryMinutes, 2},
    {RemoteKey::Ad_DelayBeforeFirstFS, 30},
    {RemoteKey::Ad_DelayBetweenFS, 30},
    {RemoteKey::Ad_MaxGamesBetweenFS, 10},
    {RemoteKey::Ad_DelayBetweenRVAndFS, 30},
    {RemoteKey::OpenAllLevels, 0},
    {RemoteKey::ContinuePassByShowAds, 3},
    {RemoteKey::ShowAdsEndGame, 0},
    {RemoteKey::Continues, std::string("2|5|11|15|25")},
    {RemoteKey::MaxLive, 9},
    {RemoteKey::ContinueWaitTime, 3},
    {RemoteKey::StartShowContinueOnlyDiamond, 3},
    {RemoteKey::ActiveShowContinueOnlyAdsBeforeShowContinueOnlyDiamond, 0},
    {RemoteKey::ShowContinueWithoutDiamond, 1},
    {RemoteKey::ActiveDirectContinue, 1},
    {RemoteKey::MinTimeDirectContinue, 5.0f},
    {RemoteKey::TimeUndeadDirectContinue, 2.0f},
    {RemoteKey::DelayShowNothanks, 1.0f},
    {RemoteKey::ContinueStyle, 1},
    {RemoteKey::ActiveTryPlay, 1},
    {RemoteKey::TryPlayPerAds, 1},
    {RemoteKey::DayResetFreeDiamond, 1},
    {RemoteKey::DayResetFreeGold, 1},
    {RemoteKey::DiamondDailyStart, 5},
    {RemoteKey::DiamondDailyStep, 1},
    {RemoteKey::DiamondDailyFiveStart, 15},
    {RemoteKey::DiamondDailyFiveEnd, 20},
    {RemoteKey::AdsOpenMisteryBox, 1},
    {RemoteKey::DoubleMisteryBox, 1},
    {RemoteKey::PreviewMisteryBox, 0},
    {RemoteKey::InitGold, 150},
    {RemoteKey::InitDiamond, 5},
    {RemoteKey::InitLive, 15},
    {RemoteKey::AdsDiamond, 3},
    {RemoteKey::AdsGold, 100},
    {RemoteKey::AdsLive, 5},
    {RemoteKey::MisteryRateGold, 70},
    {RemoteKey::MisteryRateDiamond, 0},
    {RemoteKey::MisteryRateLive, 20},
    {RemoteKey::MisteryRateNote, 50},
    {RemoteKey::MisteryMinGold, 50},
    {RemoteKey::MisteryMaxGold, 100},
    {RemoteKey::MisteryMinDiamond, 0},
    {RemoteKey::MisteryMaxDiamond, 0},
    {RemoteKey::MisteryMinLive, 2},
    {RemoteKey::MisteryMaxLive, 5},
    {RemoteKey::MisteryMinNote, 2},
    {RemoteKey::MisteryMaxNote, 5},
    {RemoteKey::RateAtPlayCount, 30},
    {RemoteKey::RateAtScore, 1000},
    {RemoteKey::RateAtSecondScore, 2000},
    {RemoteKey::NoAdsWhenEarnMisteryBox, 1},
    {RemoteKey::NoAdsWhenReviveAds, 1},
    {RemoteKey::GlobalSales, std::string("[]")},
    {RemoteKey::SpecialOffers, std::string("[]")},
    {RemoteKey::SaleAutoShow, 1},
    {RemoteKey::SaleAutoShowDay, 1},
    {RemoteKey::LastVersion, std::string("")},
    {RemoteKey::ForceUpdate, 0},
    {RemoteKey::ChallengeAutoShow, 1},
    {RemoteKey::ChallengeReward1, 80},
    {RemoteKey::ChallengeReward2, 100},
    {RemoteKey::ChallengeReward3,
     std::string(R"([{ "EarnType": "GOLD", "Earn": 150 }, { "EarnType": "LIVE", "Earn": 10 }])")},
    {RemoteKey::ActiveWhiteGate, 0},
    {RemoteKey::FullScreenContinueBG, 1},
    {RemoteKey::CameraDistance, 25.0f},
    {RemoteKey::CameraAngle, 25.0f},
    {RemoteKey::CurvationX, 10.0f},
    {RemoteKey::CurvationY, 30.0f},
    {RemoteKey::CurvationZ, 10.0f},
    {RemoteKey::ActiveTouchTip, 0},
    {RemoteKey::RenderDistance, 300},
    {RemoteKey::FogEndDistance, 300},
    {RemoteKey::IronSourceSegment, std::string("")},
    {RemoteKey::iOSSuperpoweredDelay, 0.125f},
    {RemoteKey::ActiveVibrateEarn, 0},
    {RemoteKey::ActiveVibrateDie, 0},
    {RemoteKey::ActiveVibrateJump, 0},
    {RemoteKey::EarnVibrateTime, 50},
    {RemoteKey::DieVibrateTime, 300},
    {RemoteKey::ActiveLongVibrate, 0},
    {RemoteKey::MaxTimeBetweenNoteToDectectLongVibrate, 0.5f},
    {RemoteKey::MinNoteToPlayLongVibrate, 3},
    {RemoteKey::IronSourceKey, std::string("**")},
    {RemoteKey::ActiveHomeBackgroundMusic, 0},
    {RemoteKey::ActiveHotTag, 0},
    {RemoteKey::ActiveSongDifficult, 1},
    {RemoteKey::ActiveSongUnlock, 0},
    {RemoteKey::ActiveHomeMusicCD, 0},
    {RemoteKey::ActiveBall3DFake, 0},
};

// The 5 and 9 are the lengths of the two marks: "base:songconfig.csv" becomes the base address
// followed by songconfig.csv. No slash is added, so the address has to end in one. A resource that
// cannot be loaded becomes a text of its own, so the comparison fails instead of matching an empty
// value.
std::string Expand(const std::string &text) {
    if (text.starts_with("base:"))
        return RemoteCfg::BaseAddress() + text.substr(5);
    if (text.starts_with("resource:"))
        return TextResource::Load("Text/" + text.substr(9)).ValueOr("<no resource>");
    return text;
}

} // namespace

TEST_F(RemoteCfgTest, EveryKeyHasItsBuiltInTypeAndValue) {
    RemoteCfg remote;
    // 119 keys have a value; NewSongConfigPath is the one without.
    EXPECT_EQ(std::size(kDefaults), 119u);
    // Equal sizes and a successful lookup for each row together show that the table holds no key
    // the list leaves out.
    EXPECT_EQ(remote.RemoteDict.size(), 119u);
    for (const DefaultCase &c : kDefaults) {
        SCOPED_TRACE(std::string(RemoteKeyName(c.key)));
        auto it = remote.RemoteDict.find(c.key);
        ASSERT_NE(it, remote.RemoteDict.end());
        ASSERT_EQ(it->second.index(), c.value.index()) << "type";
        // The cast relies on RemoteValueType listing its types in the order of the variant's
        // alternatives.
        EXPECT_EQ(RemoteCfg::TypeOf(c.key), static_cast<RemoteValueType>(c.value.index()));
        if (const int *i = std::get_if<int>(&c.value)) {
            EXPECT_EQ(RemoteCfg::GetInt(c.key), *i);
        } else if (const float *f = std::get_if<float>(&c.value)) {
            EXPECT_FLOAT_EQ(RemoteCfg::GetFloat(c.key), *f);
        } else if (c.key == RemoteKey::SongPath) {
            // SongPath is a JSON object with mirrors "1" to "3", which share one address by
            // default. Comparing parsed JSON leaves spacing and key order out of it.
            hr::Json mirrors = RemoteCfg::GetJson(c.key);
            std::string base = RemoteCfg::BaseAddress() + "Qir/Anime/";
            EXPECT_EQ(mirrors, (hr::Json{{"1", base}, {"2", base}, {"3", base}}));
        } else {
            EXPECT_EQ(RemoteCfg::GetString(c.key), Expand(std::get<std::string>(c.value)));
        }
    }
    EXPECT_FALSE(log.Contains("RemoteCfg", LogLevel::Warning)) << "a default was not read cleanly";
    EXPECT_TRUE(RemoteCfg::BaseAddress().ends_with("/"));
}

TEST_F(RemoteCfgTest, BuiltInDocumentsAreJson) {
    RemoteCfg remote;
    for (RemoteKey key : {RemoteKey::SongConfig, RemoteKey::NoteEvent, RemoteKey::SongEvent,
                          RemoteKey::ChallengeReward3, RemoteKey::GlobalSales, RemoteKey::SpecialOffers}) {
        SCOPED_TRACE(std::string(RemoteKeyName(key)));
        hr::Json node = RemoteCfg::GetJson(key);
        EXPECT_FALSE(node.is_null());
    }
    EXPECT_EQ(RemoteCfg::GetJson(RemoteKey::NoteEvent).size(), 3u) << "the music event has three steps";
    EXPECT_TRUE(RemoteCfg::GetJson(RemoteKey::SongConfig).contains("songs"));
    EXPECT_EQ(RemoteCfg::GetIntArray(RemoteKey::Continues, '|', 0), (std::vector<int>{2, 5, 11, 15, 25}));
}

TEST_F(RemoteCfgTest, TheKeyWithoutValueLogsAndGivesEmptyText) {
    RemoteCfg remote;
    // The key is known and has a type, yet holds nothing in the table, so reading it puts an error
    // in the log and gives the caller an empty text.
    EXPECT_EQ(RemoteCfg::GetString(RemoteKey::NewSongConfigPath), "");
    EXPECT_TRUE(log.Contains("NewSongConfigPath", LogLevel::Error));
}

TEST_F(RemoteCfgTest, GettersOfAnotherTypeLogAndGiveEmptyValues) {
    RemoteCfg remote;
    EXPECT_EQ(RemoteCfg::GetInt(RemoteKey::Continues), 0);
    // Numbers are not converted either: the integer 9 read as a float gives 0, not 9.0. A caller
    // has to use the getter of the key's own type.
    EXPECT_FLOAT_EQ(RemoteCfg::GetFloat(RemoteKey::MaxLive), 0.0f);
    EXPECT_EQ(RemoteCfg::GetString(RemoteKey::EndlessSpeedIncrease), "");
    EXPECT_TRUE(log.Contains("RemoteCfg::GetInt: 'Continues' holds a text", LogLevel::Error));
    EXPECT_TRUE(log.Contains("RemoteCfg::GetString: 'EndlessSpeedIncrease' holds a float", LogLevel::Error));
}

TEST_F(RemoteCfgTest, PreferenceOverridesCountOnlyWithTheKeysOwnType) {
    prefs->SetInt("rc_MaxLive", 12);             // right type: taken
    prefs->SetString("rc_InitGold", "400");      // text for an integer: ignored
    prefs->SetInt("rc_EndlessSpeedIncrease", 3); // integer for a float: ignored
    prefs->SetFloat("rc_FingerSpeed", 30.5f);    // right type: taken
    prefs->SetFloat("rc_LastVersion", 2.0f);     // float for a text: ignored
    prefs->SetString("rc_Continues", "1|2");     // right type: taken
    prefs->SetInt("rc_ActiveDiamond", 2);        // on/off keys are on only at exactly 1
    RemoteCfg remote;
    EXPECT_EQ(RemoteCfg::GetInt(RemoteKey::MaxLive), 12);
    EXPECT_EQ(RemoteCfg::GetInt(RemoteKey::InitGold), 150);
    EXPECT_FLOAT_EQ(RemoteCfg::GetFloat(RemoteKey::EndlessSpeedIncrease), 0.2f);
    EXPECT_FLOAT_EQ(RemoteCfg::GetFloat(RemoteKey::FingerSpeed), 30.5f);
    EXPECT_EQ(RemoteCfg::GetString(RemoteKey::LastVersion), "");
    EXPECT_EQ(RemoteCfg::GetString(RemoteKey::Continues), "1|2");
    EXPECT_EQ(RemoteCfg::GetInt(RemoteKey::ActiveDiamond), 2);
    EXPECT_FALSE(RemoteCfg::GetBool(RemoteKey::ActiveDiamond));
    EXPECT_TRUE(log.Contains("override rc_InitGold is not an integer; ignored", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("override rc_LastVersion is not a text; ignored", LogLevel::Warning));
}

TEST_F(RemoteCfgTest, AStoredOverrideThatIsNoFiniteNumberIsIgnoredForTheBuiltIn) {
    // NaN and infinity are stored with the right type, so a type check alone would let them
    // through; a separate check for finite values has to refuse them.
    prefs->SetFloat("rc_FingerSpeed", std::numeric_limits<float>::quiet_NaN());
    prefs->SetFloat("rc_EndlessSpeedIncrease", std::numeric_limits<float>::infinity());
    RemoteCfg remote;
    EXPECT_TRUE(std::isfinite(RemoteCfg::GetFloat(RemoteKey::FingerSpeed)));
    EXPECT_FLOAT_EQ(RemoteCfg::GetFloat(RemoteKey::EndlessSpeedIncrease), 0.2f);
    EXPECT_TRUE(log.Contains("override rc_FingerSpeed is not a finite number", LogLevel::Warning));
}

TEST_F(RemoteCfgTest, MergeSkipsWhatDoesNotParseAndKeepsTheRest) {
    RemoteCfg remote;
    // The key's own type decides how a text is read, not its looks: "2.0" stays a text for
    // LastVersion, while "12.5" is refused for the integer InitGold. One bad entry does not stop
    // the merge. Of the eight, MaxLive, LastVersion, NewSongConfigPath and FingerSpeed are taken,
    // which makes the 4 returned. NewSongConfigPath has no built-in value and gets its first one
    // here.
    int taken = remote.MergePreKeys(
        {
            {"MaxLive", "12"},
            {"EndlessSpeedIncrease", "fast"}, // not a float: the default stays
            {"NoSuchKey", "1"},               // not a key
            {"LastVersion", "2.0"},
            {"InitGold", "12.5"}, // not an integer
            {"NewSongConfigPath", "https://example.invalid/songs.csv"},
            {"FingerSpeed", "31"},
            {"CameraPosX", "nan"}, // a float, but no number a camera can stand at
        },
        "");
    EXPECT_EQ(taken, 4);
    EXPECT_EQ(RemoteCfg::GetInt(RemoteKey::MaxLive), 12);
    EXPECT_FLOAT_EQ(RemoteCfg::GetFloat(RemoteKey::EndlessSpeedIncrease), 0.2f);
    EXPECT_EQ(RemoteCfg::GetString(RemoteKey::LastVersion), "2.0");
    EXPECT_EQ(RemoteCfg::GetInt(RemoteKey::InitGold), 150);
    EXPECT_EQ(RemoteCfg::GetString(RemoteKey::NewSongConfigPath), "https://example.invalid/songs.csv");
    EXPECT_FLOAT_EQ(RemoteCfg::GetFloat(RemoteKey::FingerSpeed), 31.0f);
    EXPECT_TRUE(log.Contains("'EndlessSpeedIncrease' = 'fast' is not a float", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("'NoSuchKey' is not a remote key", LogLevel::Warning));

    // A prefix names the keys of a group of values.
    EXPECT_EQ(remote.MergePreKeys({{"Live", "20"}}, "Max"), 1);
    EXPECT_EQ(RemoteCfg::GetInt(RemoteKey::MaxLive), 20);
}

TEST_F(RemoteCfgTest, BadRemoteTextsGiveEmptyResultsAndALogLine) {
    RemoteCfg remote;
    // Both keys hold texts, so the merge takes both without looking inside; a broken document or
    // list shows up only when a getter reads it.
    EXPECT_EQ(remote.MergePreKeys({{"GlobalSales", "[{broken"}, {"Continues", "2|x|5"}}, ""), 2);
    EXPECT_TRUE(RemoteCfg::GetJson(RemoteKey::GlobalSales).is_null());
    EXPECT_TRUE(log.Contains("'GlobalSales' is not JSON", LogLevel::Error));
    // The item that is no integer is left out and the others keep their order, so three items give
    // two. Code that indexes into the list cannot rely on its built-in length.
    EXPECT_EQ(RemoteCfg::GetIntArray(RemoteKey::Continues, '|', 0), (std::vector<int>{2, 5}));
    EXPECT_TRUE(log.Contains("item 'x'", LogLevel::Warning));
    EXPECT_TRUE(RemoteCfg::GetStringArray(RemoteKey::Continues).empty());
}

TEST_F(RemoteCfgTest, SavedTableReadsBackWithItsTypes) {
    {
        // The inner block ends this table before `again` is built. With both alive, the second
        // would stay empty and the getters would go on reading the first, so the reload would not
        // be tested.
        RemoteCfg remote;
        ASSERT_EQ(remote.MergePreKeys({{"MaxLive", "11"}, {"CameraPosY", "12.5"}, {"LastVersion", "3.1"}}, ""), 3);
        // Values have to be stored in their own type, since an override of another type is ignored
        // when the next table is built.
        remote.SaveToPrefs();
    }
    EXPECT_EQ(prefs->GetInt("rc_MaxLive", 0), 11);
    EXPECT_FLOAT_EQ(prefs->GetFloat("rc_CameraPosY", 0), 12.5f);
    EXPECT_EQ(prefs->GetString("rc_LastVersion", ""), "3.1");
    EXPECT_FALSE(prefs->HasKey("rc_NewSongConfigPath")) << "a key without a value is not written";
    RemoteCfg again;
    EXPECT_EQ(RemoteCfg::GetInt(RemoteKey::MaxLive), 11);
    EXPECT_FLOAT_EQ(RemoteCfg::GetFloat(RemoteKey::CameraPosY), 12.5f);
    EXPECT_EQ(RemoteCfg::GetString(RemoteKey::LastVersion), "3.1");
}

TEST_F(RemoteCfgTest, LocalFetchEndsTheLoadOnTheNextFrame) {
    Configuration configuration;
    RemoteCfg remote;
    remote.LoadRemoteConfig();
    EXPECT_FALSE(RemoteCfg::loaded) << "the end of a load is signalled by the frame after it";
    EXPECT_TRUE(log.Contains("Fetch completed successfully!"));
    EXPECT_TRUE(log.Contains("Start Event Time: 2020-01-01T00:00:00.000Z"));
    remote.Update(1.0f / 60);
    EXPECT_TRUE(RemoteCfg::loaded);
    EXPECT_TRUE(configuration.gameloaded);
    EXPECT_FALSE(prefs->HasKey("rc_MaxLive")) << "a fetch without values saves nothing";
}

namespace {

// Answers a fetch with a prepared result. It calls done inside Fetch, so the answer arrives before
// Fetch returns, and it keeps the result, so a repeated fetch gets the same one.
class ValuesFetch final : public RemoteConfigFetch {
public:
    explicit ValuesFetch(FetchResult result) : result_(std::move(result)) {}
    void Fetch(Done done) override { done(result_); }

private:
    FetchResult result_;
};

} // namespace

TEST_F(RemoteCfgTest, FetchedValuesAreSavedBeforeTheLoadEnds) {
    ValuesFetch values({FetchStatus::Completed, {{"MaxLive", "14"}, {"Bogus", "1"}}});
    // A copy of the installed set with one member changed, so the other services stay as they
    // were. The set holds a plain pointer to `values`, which has to outlive the load.
    Services set = Services::Get();
    set.remoteConfigFetch = &values;
    Services::Install(set);
    RemoteCfg remote;
    remote.LoadRemoteConfig();
    EXPECT_TRUE(remote.isSavePref);
    remote.Update(1.0f / 60);
    // Bogus is no key and is skipped like other unknown names, without keeping MaxLive from being
    // saved.
    EXPECT_EQ(prefs->GetInt("rc_MaxLive", 0), 14);
    EXPECT_TRUE(RemoteCfg::loaded);
}

TEST_F(RemoteCfgTest, AFailedOrMissingFetchStillEndsTheLoad) {
    ValuesFetch failed({FetchStatus::Faulted, {}});
    Services set = Services::Get();
    set.remoteConfigFetch = &failed;
    Services::Install(set);
    {
        RemoteCfg remote;
        remote.LoadRemoteConfig();
        remote.Update(0.016f);
        EXPECT_TRUE(RemoteCfg::loaded);
        EXPECT_TRUE(log.Contains("Fetch encountered an error."));
    }
    // With no fetch installed there is no answer to wait for, and the next Update ends the load
    // just the same, so startup does not depend on the service being there.
    set.remoteConfigFetch = nullptr;
    Services::Install(set);
    RemoteCfg remote;
    // `loaded` is static and was left true by the table above. Building a new one has to clear it,
    // or the last check would pass without a load.
    EXPECT_FALSE(RemoteCfg::loaded) << "a new table starts unloaded";
    remote.LoadRemoteConfig();
    remote.Update(0.016f);
    EXPECT_TRUE(RemoteCfg::loaded);
}

TEST_F(RemoteCfgTest, LoadedStaysFalseWhileNoFetchEnds) {
    RemoteCfg remote;
    // LoadRemoteConfig is not called here. Frames alone, 600 / 60 = 10 s of them, must not set
    // `loaded`: Update does not give up waiting within that time.
    for (int frame = 0; frame < 600; ++frame) // ten seconds of frames
        remote.Update(1.0f / 60);
    EXPECT_FALSE(RemoteCfg::loaded);
}

TEST_F(RemoteCfgTest, ASecondInstanceStaysEmpty) {
    RemoteCfg first;
    RemoteCfg second;
    // The first table keeps its place as the one the static getters read. The second is left
    // empty, so its RemoteDict must not be taken for the current values.
    EXPECT_EQ(RemoteCfg::instance, &first);
    EXPECT_TRUE(second.RemoteDict.empty());
}

} // namespace hr::test
