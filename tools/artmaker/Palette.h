#pragma once
// Palette: the one set of colours every picture of the game is drawn from. The four run colours
// come from the game's own settings (GSetting::Colors), so a ball texture always matches the
// colour the game gives it; the rest is the interface's palette.

#include "tools/artmaker/Color.h"

#include <array>

namespace Palette {

// The run colours, in GSetting::Colors order (index = the texture's colour index).
std::array<Color, 4> RunColors();

inline constexpr Color kInk = Color::Hex(0x1B1640);      // deepest background
inline constexpr Color kNight = Color::Hex(0x2A2260);    // panels
inline constexpr Color kDusk = Color::Hex(0x40348C);     // raised panels, tab backs
inline constexpr Color kLavender = Color::Hex(0x8F83E8); // quiet accents, inactive icons
inline constexpr Color kMist = Color::Hex(0xE9E6FF);     // light text and outlines
inline constexpr Color kWhite = Color::Hex(0xFFFFFF);
inline constexpr Color kShadow = Color::Hex(0x0B0820, 0.45f);

inline constexpr Color kGold = Color::Hex(0xFFC531);
inline constexpr Color kGoldDeep = Color::Hex(0xE08A00);
inline constexpr Color kDiamond = Color::Hex(0x49D9FF);
inline constexpr Color kDiamondDeep = Color::Hex(0x2C7DF0);
inline constexpr Color kHeart = Color::Hex(0xFF4D6D);
inline constexpr Color kHeartDeep = Color::Hex(0xC81E4E);
inline constexpr Color kGreen = Color::Hex(0x35D48A);
inline constexpr Color kGreenDeep = Color::Hex(0x169C62);
inline constexpr Color kPink = Color::Hex(0xFF5FA8);
inline constexpr Color kPinkDeep = Color::Hex(0xD12E7E);
inline constexpr Color kOrange = Color::Hex(0xFF8A3D);
inline constexpr Color kGray = Color::Hex(0x7D7A99);
inline constexpr Color kGrayDeep = Color::Hex(0x4E4B6B);

} // namespace Palette
