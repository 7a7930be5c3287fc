/*
 * Pays out achievements against two id lists of the player profile, the unlocked and the received.
 * Claim requires the id in the first and not in the second, marks it received, then grants the
 * reward.
 */
#include "progression/AchievementClaim.h"

#include "core/PlayerData.h"
#include "platform/engine/Log.h"

#include <algorithm>

// Without a profile both this and IsClaimed answer false, so "not claimed" alone does not mean
// claimable.
bool AchievementClaim::IsReached(int id) {
    const PlayerData *profile = PlayerData::Instance;
    return profile && std::ranges::find(profile->UnlockedAchievement, id) != profile->UnlockedAchievement.end();
}

bool AchievementClaim::IsClaimed(int id) {
    const PlayerData *profile = PlayerData::Instance;
    return profile && std::ranges::find(profile->ReceivedAchievement, id) != profile->ReceivedAchievement.end();
}

bool AchievementClaim::Claim(const Achievement &achievement) {
    PlayerData *profile = PlayerData::Instance;
    if (!profile) {
        hr::Log::Error("AchievementClaim: no profile; achievement {} is not claimed", achievement.Id);
        return false;
    }
    if (!IsReached(achievement.Id) || IsClaimed(achievement.Id))
        return false;
    // Marked before the grant, so a claim made while the reward is being paid is refused.
    profile->ReceiveAchievement(achievement.Id);
    switch (achievement.EarnType) {
    case Currency::GOLD:
        // SetIntValue is given the new total, not the gain: with 100 gold and an Earn of 50 it
        // gets 150.
        profile->SetIntValue("PlayerGold", profile->Gold + achievement.Earn);
        break;
    case Currency::DIAMOND:
        profile->SetIntValue("PlayerDiamond", profile->Diamond + achievement.Earn);
        break;
    case Currency::LIVE:
        profile->SetIntValue("PlayerLive", profile->Live + achievement.Earn);
        break;
    case Currency::ROAD:
        profile->UnlockRoad(achievement.Earn);
        break;
    case Currency::BALL:
        profile->UnlockBall(achievement.Earn);
        break;
    default:
        break; // nothing beyond the claim mark
    }
    return true;
}
