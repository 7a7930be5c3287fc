#pragma once
// The claim of a reached achievement, from its notice or from its row in the achievement
// window: the id is marked claimed (PlayerData::ReceiveAchievement) and its reward granted, in
// one step, so an achievement pays once whichever of the two is pressed first or however often.
//
// Grants: GOLD, DIAMOND, LIVE add Earn to that balance; ROAD and BALL unlock the item with id
// Earn (an item already owned changes nothing); any other kind only marks the claim.

#include "progression/Achievement.h"

class AchievementClaim {
public:
    // True when this call claimed it (reached, not yet claimed) and granted its reward.
    static bool Claim(const Achievement &achievement);
    [[nodiscard]] static bool IsReached(int id);
    [[nodiscard]] static bool IsClaimed(int id);
    // The kinds shown as a picture without an amount.
    [[nodiscard]] static bool IsSpecial(Currency kind) {
        return kind == Currency::BALL || kind == Currency::ROAD || kind == Currency::SONG;
    }
};
