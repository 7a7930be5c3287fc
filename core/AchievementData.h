#pragma once
// The 27 progress counters and the achievement catalogue. Every counter the game keeps (songs
// started and finished, stars, gold, unlocks, revives, login days, home visits, event notes) is
// read and set here; each change is written through to the preferences ("achi-" + counter name)
// at once. A change that reaches a catalogue row's threshold unlocks that achievement in the
// profile at once and queues its notice; after all per-frame calls, while notices are allowed
// and none is on screen, the queue becomes one notice (named when it holds one row).
//
// The store also loads the catalogue "achievementconfig.csv" into GSetting::ListAchievement.

#include "core/AchievementType.h"
#include "core/CatalogueFile.h"
#include "platform/engine/Component.h"
#include "progression/Achievement.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class AchievementData : public hr::Component {
public:
    static AchievementData *Instance;

    // The counters in their stored order (SONG_START before SONG_END), all 0 at creation.
    std::vector<std::pair<AchievementType, int>> allAchievement;
    static constexpr std::string_view prefix = "achi-";
    bool isCanShowAchievement = true;
    // A notice is on screen; the notice clears it when it has hidden itself.
    bool isShowing = false;
    std::vector<Achievement> needShowAchievement; // oldest first

    AchievementData();
    ~AchievementData() override;

    // Class-wide, over the live store. Callers add to a counter themselves (set it to its value
    // plus the increment); the store never adds.
    [[nodiscard]] static int GetInt(AchievementType key);
    static void SetInt(AchievementType key, int value);
    static void SetCanShow(bool isCanShow);
    [[nodiscard]] static bool GetCanShow();
    // The notice icon of a counter: its sprite name in the interface atlas.
    [[nodiscard]] static std::string_view GetSprite(AchievementType type);

    [[nodiscard]] static CatalogueFile<Achievement> File();
    void LoadData();
    void WriteDefaultData();
    [[nodiscard]] std::vector<Achievement> LoadDefaultData();
    void SaveData();

    void Load() { LoadFromPrefs(); }
    void InitSave() { SaveToPrefs(); }
    void LoadFromPrefs();
    void SaveToPrefs();
    // [{"type":"PLAY_COUNT","value":"12"}, ...] in the stored order.
    [[nodiscard]] std::string ToJson() const;
    // Reads such an array back; an element that does not read is logged and skipped.
    void FromJson(std::string_view text);

    void ShowAchievementEarn(const Achievement &row);
    // After all per-frame calls: shows the queued notice when allowed.
    void LateUpdate(float deltaTime) override;

private:
    int *Counter(AchievementType key);
};
