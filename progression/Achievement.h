#pragma once
// One row of the achievement catalogue "achievementconfig.csv" (columns Id,Name,Condition,
// ConditionValue,EarnType,Earn): reached when the counter `Condition` is set to ConditionValue or
// more. Its display name is the localization key "ACHI_" + Id; Name is for the editors.

#include "core/AchievementType.h"
#include "platform/engine/Result.h"
#include "shop/Currency.h"

#include <span>
#include <string>
#include <string_view>

struct Achievement {
    int Id = 0;
    std::string Name;
    AchievementType Condition = AchievementType::FIRST_CONNECT_SOCIAL;
    int ConditionValue = 0;
    Currency EarnType = Currency::NONE;
    int Earn = 0;

    static constexpr std::string_view kHeader = "Id,Name,Condition,ConditionValue,EarnType,Earn";

    // The row of one CSV line split at ","; an error names the column that is missing or wrong.
    [[nodiscard]] static hr::Result<Achievement> FromRow(std::span<const std::string_view> fields);
    [[nodiscard]] std::string ToRow() const;
};
