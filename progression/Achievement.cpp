/*
 * Converts achievements from split CSV fields and back to a row, in the same column order. FromRow
 * parses every field before it checks them from left to right, so the error names the first bad
 * column and no half-filled achievement is returned. Fields after the sixth are ignored.
 */
#include "progression/Achievement.h"

#include "platform/services/Numbers.h"

#include <fmt/format.h>

hr::Result<Achievement> Achievement::FromRow(std::span<const std::string_view> f) {
    if (f.size() < 6)
        return hr::MakeError("Achievement: row has {} fields, 6 needed", f.size());
    auto id = hr::ParseInt(f[0]);
    auto condition = AchievementTypeFromName(f[2]);
    auto conditionValue = hr::ParseInt(f[3]);
    auto earnType = CurrencyFromName(f[4]);
    auto earn = hr::ParseInt(f[5]);
    if (!id)
        return hr::MakeError("Achievement: Id '{}' is not an integer", f[0]);
    if (!condition)
        return hr::MakeError("Achievement: Condition '{}' is not an AchievementType", f[2]);
    // The parse result is tested first, as it may only be dereferenced when it holds a number.
    // Zero is accepted.
    if (!conditionValue || *conditionValue < 0)
        return hr::MakeError("Achievement: ConditionValue '{}' is not a whole number of 0 or more", f[3]);
    if (!earnType)
        return hr::MakeError("Achievement: EarnType '{}' is not a Currency", f[4]);
    if (!earn || *earn < 0)
        return hr::MakeError("Achievement: Earn '{}' is not a whole number of 0 or more", f[5]);
    Achievement a;
    a.Id = *id;
    a.Name = std::string(f[1]);
    a.Condition = *condition;
    a.ConditionValue = *conditionValue;
    a.EarnType = *earnType;
    a.Earn = *earn;
    return a;
}

// Name is written without quoting, so it must hold no comma if FromRow is to read the row back.
std::string Achievement::ToRow() const {
    return fmt::format("{},{},{},{},{},{}", Id, Name, AchievementTypeName(Condition), ConditionValue,
                       CurrencyName(EarnType), Earn);
}
