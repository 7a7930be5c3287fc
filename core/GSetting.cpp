/*
 * Puts the shared run-time fields back to their starting values and converts colours from the 0 to
 * 255 scale. Init writes the fields directly and can be called again.
 */
#include "core/GSetting.h"

// Channels are divided without clamping: 141 becomes about 0.553.
glm::vec4 GSetting::GetRGBColor(float r, float g, float b, float a) { return {r / 255, g / 255, b / 255, a / 255}; }

void GSetting::Init() {
    StartPlayTime = 0;
    IsFirstPlay = false;
    GameMode = ::GameMode::NORMAL;
    LineMode = ::LineMode::THREE;
    SongLength = 0;
    // Drops the borrowed pointers without deleting the rows.
    AllFileObject.clear();
    ColorCount = 4;
    Colors = {GetRGBColor(141, 19, 250, 255), GetRGBColor(245, 223, 15, 255), GetRGBColor(57, 219, 242, 255),
              GetRGBColor(246, 50, 127, 255)};
    // Copied after Colors is filled, so both hold the same four colours.
    ListColor.assign(Colors.begin(), Colors.end());
    RunColorTrapSpeed = 10;
    IsTryPlay = false;
    TryPlayCount = 0;
    Intensity = 1;
    IsNeedShowTreasureShop = false;
    ShadownAlpha = 0.5f;
    SpecialBalls.clear();
    ListGlobalSale.clear();
    ListSpecialOffer.clear();
    IsShowChallengeFirstLoginDay = false;
    IsCanShowForceUpdate = true;
    EventSongUnlocking.reset();
}
