// Reminders and the first-game flag: the plan (ids, days, repeats, texts, title), rebuilt from
// scratch by every start-up load in the language of that load, and "IsFirstGame" set by the first
// completed remote load only.

#include "core/Configuration.h"

#include "core/ANALYTIC_STRING.h"
#include "core/LocalizationManager.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/Preferences.h"
#include "songs/catalogue/FileDownloader.h"
#include "tests/core/AppServicesFixture.h"

#include <fmt/format.h>

namespace hr::test {
namespace {

// Tests here read a text table first, then build the plan, then look at the list the notification
// service holds.
class ConfigurationTest : public AppServicesFixture {
protected:
    // Must run before ScheduleNotification, which looks the texts up while it builds the plan and
    // stores the finished strings.
    void ReadTexts(std::string_view language) {
        LocalizationManager::GetDictionary(FileDownloader::LoadLanguageData(), language);
    }
    const std::vector<ScheduledNotification> &Scheduled() { return services->notifications().Scheduled(); }
};

constexpr double kDay = 86400.0;

} // namespace

TEST_F(ConfigurationTest, TheReminderPlanCountsFromTheLatestStart) {
    ReadTexts("English");
    Configuration::ScheduleNotification();
    const double now = runner.clock().NowUtcSeconds();
    // Days are counted from the moment of scheduling, and a repeat of 0 means the reminder fires
    // once. Reminder 4 reuses the text of reminder 1.
    struct Expected {
        int id;
        double firstDays;
        double repeatDays;
        const char *key;
    } plan[] = {{1, 1, 0, "PUSH_1"}, {2, 3, 9, "PUSH_2"}, {3, 6, 9, "PUSH_3"}, {4, 9, 9, "PUSH_1"}};
    // An assertion, because the loop below indexes four entries.
    ASSERT_EQ(Scheduled().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(fmt::format("reminder {}", plan[i].id));
        const ScheduledNotification &n = Scheduled()[i];
        EXPECT_EQ(n.id, plan[i].id);
        // Reminder 2, for example, must fire 3 * 86400 = 259200 seconds after now.
        EXPECT_DOUBLE_EQ(n.fireAtUtcSeconds - now, plan[i].firstDays * kDay);
        EXPECT_DOUBLE_EQ(n.intervalSeconds, plan[i].repeatDays * kDay);
        EXPECT_EQ(n.title, "hueroll") << "the application's display name";
        EXPECT_EQ(n.text, LocalizationManager::GetString(plan[i].key));
        // With no table loaded GetString hands the key back, so the equality above would hold even
        // then. This line rules that out.
        EXPECT_NE(n.text, plan[i].key) << "a text of the table, not its key";
    }

    // A later start rebuilds the plan from then: still four, counted from the new start.
    runner.clock().Advance(2 * kDay);
    Configuration::ScheduleNotification();
    ASSERT_EQ(Scheduled().size(), 4u);
    // Two days have passed and reminder 1 comes a day after the new start, hence 3 days from the
    // old one.
    EXPECT_DOUBLE_EQ(Scheduled()[0].fireAtUtcSeconds, now + 3 * kDay);
    auto kept = LocalNotifications::ReadSchedule(services->files());
    ASSERT_TRUE(kept) << kept.ErrorMessage();
    EXPECT_EQ(kept->size(), 4u) << "what the system keeps while the game is closed";
}

TEST_F(ConfigurationTest, TheTextsAreThoseOfTheLanguageReadBeforeTheLoad) {
    ReadTexts("French");
    Configuration::ScheduleNotification();
    // Copied, so that the comparison after the language change has a fixed text to compare with.
    const std::string french = Scheduled()[1].text;
    ReadTexts("English");
    EXPECT_EQ(Scheduled()[1].text, french) << "a later change of language does not reschedule";
    EXPECT_NE(french, LocalizationManager::GetString("PUSH_2"));
    EXPECT_TRUE(services->notifications().Initialised()) << "set up on the service's first frame";
}

TEST_F(ConfigurationTest, OnlyTheFirstCompletedRemoteLoadIsAFirstGame) {
    Preferences &prefs = services->preferences();
    // The key must be absent at first, or finding 1 afterwards would prove nothing.
    ASSERT_FALSE(prefs.HasKey(Configuration::IsFirstGame));
    configuration->GameLoaded();
    EXPECT_TRUE(configuration->gameloaded);
    // The fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(prefs.GetInt(Configuration::IsFirstGame, -1), 1);
    EXPECT_EQ(prefs.GetInt(ANALYTIC_STRING::SESSION_ID, -1), 1) << "the load is reported to analytics";

    configuration->GameLoaded();
    EXPECT_EQ(prefs.GetInt(Configuration::IsFirstGame, -1), 1);
    // The session number moving to 2 shows that the second load ran, while the flag kept its
    // value.
    EXPECT_EQ(prefs.GetInt(ANALYTIC_STRING::SESSION_ID, -1), 2);
}

} // namespace hr::test
