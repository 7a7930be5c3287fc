/*
 * Feeds small hand-written CSV tables to LocalizationManager and checks the texts that come back,
 * then does the same with the packed table. GetDictionary picks the column of a language and
 * replaces the whole map, GetString reads from that map, and labels and subscribers are told after
 * each read. The table is state shared through the live manager, so a lookup reflects the latest
 * read. The remaining tests cover which table FileDownloader supplies and whether the packed one
 * is complete.
 */
#include "core/Language.h"
#include "core/LocalizationManager.h"
#include "core/LocalizedText.h"
#include "core/PlayerData.h"
#include "core/TextResource.h"
#include "platform/engine/Node.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/ui/Text.h"
#include "songs/catalogue/FileDownloader.h"
#include "tests/core/CoreFixture.h"

#include <memory>

namespace hr::test {
namespace {

// The static calls work on the live manager, which is this member; tests also look into its map
// and its list of columns.
class LocalizationTest : public CoreFixture {
protected:
    LocalizationManager manager;
};

// The doubled backslash puts a backslash and an n into the cell, not a line break. In QUOTED the
// outer quotes protect a comma and each inner pair stands for one quote, so the English cell reads
// ,"word". EMPTY has an English cell with nothing in it, while SHORT has no cell after its key.
const char *kTable = "Key,English,French\n"
                     "HELLO,Hello,Bonjour\n"
                     "TWO_LINES,first\\nsecond,premier\\nsecond\n"
                     "QUOTED,\",\"\"word\"\"\",\"virgule, \"\"mot\"\"\"\n"
                     "EMPTY,,vide\n"
                     "SHORT\n"
                     "\n";

} // namespace

TEST_F(LocalizationTest, BeforeAnyTableKeysComeBackUnchanged) {
    // No table has been read yet, so the underscore stays; after a read that lacks the key it
    // becomes a blank.
    EXPECT_EQ(LocalizationManager::GetString("READ_ERROR"), "READ_ERROR");
    LocalizationManager::GetDictionary("Key,English\nOTHER,x\n", "English");
    EXPECT_EQ(LocalizationManager::GetString("READ_ERROR"), "READ ERROR") << "missing: blanks for underscores";
}

TEST_F(LocalizationTest, ColumnsByLanguageWithEnglishAsTheFallback) {
    struct Case {
        const char *language;
        const char *hello;
        // The header of the column expected to be used: German has none, so English is.
        const char *key;
    } cases[] = {
        {"French", "Bonjour", "French"},
        {"German", "Hello", "English"},
        {"English", "Hello", "English"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        LocalizationManager::GetDictionary(kTable, c.language);
        EXPECT_EQ(LocalizationManager::GetString("HELLO"), c.hello);
        EXPECT_EQ(LocalizationManager::GetString("Key"), c.key) << "the header row maps Key to its column";
    }
    // The header row as it stands, the key column included.
    EXPECT_EQ(manager.supportedList, (std::vector<std::string>{"Key", "English", "French"}));
}

TEST_F(LocalizationTest, CellsKeepLineBreaksCommasQuotesAndEmptiness) {
    LocalizationManager::GetDictionary(kTable, "English");
    EXPECT_EQ(LocalizationManager::GetString("TWO_LINES"), "first\nsecond");
    EXPECT_EQ(LocalizationManager::GetString("QUOTED"), ",\"word\"");
    // The cell exists, so its empty text is returned and the key is not used in its place.
    EXPECT_EQ(LocalizationManager::GetString("EMPTY"), "") << "an empty translation is a translation";
    EXPECT_EQ(LocalizationManager::GetString("SHORT"), "SHORT") << "a row without its cell is skipped";
    LocalizationManager::GetDictionary(kTable, "French");
    EXPECT_EQ(LocalizationManager::GetString("QUOTED"), "virgule, \"mot\"");
}

TEST_F(LocalizationTest, BrokenTablesReadWhatTheyCan) {
    // A table without an English or a chosen column, a repeated key, an unterminated quote and
    // CRLF line ends: reading goes on and says what it met.
    LocalizationManager::GetDictionary("Key,Spanish\nHELLO,Hola\n", "French");
    // Spanish is not taken as a substitute, so the key itself comes back.
    EXPECT_EQ(LocalizationManager::GetString("HELLO"), "HELLO");
    EXPECT_TRUE(log.Contains("neither a 'French' nor an 'English' column", LogLevel::Warning));

    // Starts with a UTF-8 byte order mark, which must not become part of the first header. The
    // last hex escape ends before the K, as K is not a hex digit.
    LocalizationManager::GetDictionary("\xEF\xBB\xBFKey,English\r\nA,first\r\nA,second\r\nB,\"open, never closed\r\n"
                                       "C,fine\r\n",
                                       "English");
    // The first of two equal keys wins.
    EXPECT_EQ(LocalizationManager::GetString("A"), "first");
    EXPECT_TRUE(log.Contains("key 'A' appears twice", LogLevel::Warning));
    // The open quote ends with its line; otherwise it would swallow the row of C.
    EXPECT_EQ(LocalizationManager::GetString("B"), "open, never closed");
    EXPECT_EQ(LocalizationManager::GetString("C"), "fine") << "no carriage return left in a cell";

    LocalizationManager::GetDictionary("", "English");
    // A was "first" a moment ago: reading an empty table drops the old texts.
    EXPECT_EQ(LocalizationManager::GetString("A"), "A");
}

TEST_F(LocalizationTest, AnEmptyLanguageMeansTheProfilesLanguage) {
    // Has to exist before the read, which takes the language from the live profile when none is
    // named.
    PlayerData profile;
    profile.Language = Language::French;
    LocalizationManager::GetDictionary(kTable, "");
    EXPECT_EQ(LocalizationManager::GetString("HELLO"), "Bonjour");
}

TEST_F(LocalizationTest, EveryReadTellsTheLabelsOnceAndADestroyedLabelIsNotCalled) {
    HeadlessRunner run;
    LocalizationManager::GetDictionary(kTable, "English");
    Node *node = run.engine().CreateNode("Title");
    // Added before the label, which writes its text into this component as soon as it is created.
    auto *shown = node->AddComponent<Text>();
    auto *label = node->AddComponent<LocalizedText>("HELLO");
    EXPECT_EQ(shown->text, "Hello") << "shown when created";
    LocalizationManager::GetDictionary(kTable, "French");
    EXPECT_EQ(shown->text, "Bonjour");
    // Takes effect at once, in the language already loaded, without another read.
    label->ChangeKey("TWO_LINES");
    EXPECT_EQ(shown->text, "premier\nsecond");

    // A label from a template names its key in its text.
    Node *other = run.engine().CreateNode("Other");
    // Set before the label is added, because a label created without a key takes the key from the
    // text it finds and then overwrites that text.
    other->AddComponent<Text>()->text = "QUOTED";
    auto *fromTemplate = other->AddComponent<LocalizedText>();
    EXPECT_EQ(fromTemplate->key, "QUOTED");
    EXPECT_EQ(other->GetComponent<Text>()->text, "virgule, \"mot\"");

    int calls = 0;
    auto subscription = manager.SubscribeLanguageChange([&] { ++calls; });
    node->Destroy();
    // Lets the engine finish removing the node before the next read tells the labels.
    run.Step();
    LocalizationManager::GetDictionary(kTable, "English");
    // One read since subscribing, so one call.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(other->GetComponent<Text>()->text, ",\"word\"") << "the live label follows";
}

TEST_F(LocalizationTest, ASubscriptionMayOutliveItsManager) {
    LocalizationManager::Subscription kept;
    {
        LocalizationManager other; // not the live instance; its subscribers are its own
        // The subscription is moved out of the block, while its manager is destroyed at the
        // closing brace.
        kept = other.SubscribeLanguageChange([] {});
    }
    kept.Reset(); // nothing left to unsubscribe from; no crash
    SUCCEED();
}

TEST_F(LocalizationTest, LanguageDataPrefersTheDownloadedTable) {
    std::string builtIn = TextResource::Load("Localization").ValueOr("");
    ASSERT_FALSE(builtIn.empty());
    EXPECT_EQ(FileDownloader::LoadLanguageData(), builtIn);
    // Goes into the data folder, where a downloaded table is looked for before the packed one.
    WriteData("Localization.csv", "");
    EXPECT_EQ(FileDownloader::LoadLanguageData(), builtIn) << "an empty download is not a table";
    WriteData("Localization.csv", "Key,English\nX,y\n");
    EXPECT_EQ(FileDownloader::LoadLanguageData(), "Key,English\nX,y\n");
}

// The packed table: a column for every offered language, and every key the player data uses
// translated in all of them.
TEST_F(LocalizationTest, ThePackedTableTranslatesEveryKeyInEveryOfferedLanguage) {
    std::string table = TextResource::Load("Localization").ValueOr("");
    std::vector<std::string> keys = {"Day",    "Days",   "DISK_FULL", "DATA_NOT_KEPT", "DOWNLOAD_ERROR",
                                     "READ_ERROR", "PUSH_1", "PUSH_2",    "PUSH_3"};
    RemoteCfg remote;
    for (const char *diamonds : {"0", "1"}) {
        // Both settings are tried so that the achievements either of them yields are covered. A
        // key that occurs under both is merely checked twice.
        remote.MergePreKeys({{"ActiveDiamond", diamonds}}, "");
        for (const Achievement &row : AchievementData::File().LoadDefaultData())
            keys.push_back("ACHI_" + std::to_string(row.Id));
    }
    // Nine keys are listed by hand, so at least 22 must come from the achievements. An empty list
    // would otherwise pass unnoticed.
    ASSERT_GT(keys.size(), 30u);
    for (Language language : kOfferedLanguages) {
        std::string name(LanguageName(language));
        SCOPED_TRACE(name);
        LocalizationManager::GetDictionary(table, name);
        // If the column were missing, the fallback would answer "English" here.
        EXPECT_EQ(LocalizationManager::GetString("Key"), name) << "the language has its own column";
        for (const std::string &key : keys) {
            SCOPED_TRACE(key);
            // Searched in the map itself, because GetString answers for a missing key too and
            // would hide the gap.
            auto it = manager.localizedText->find(key);
            // Stops before the iterator is dereferenced below.
            ASSERT_NE(it, manager.localizedText->end());
            EXPECT_FALSE(it->second.empty());
        }
    }
    EXPECT_EQ(manager.localizedText->at("READ_ERROR").find('\n') != std::string::npos, true);
    // Every line contains the empty text, so this asks whether there was any warning at all, such
    // as one about a repeated key or a missing column.
    EXPECT_FALSE(log.Contains("", LogLevel::Warning));
}

} // namespace hr::test
