#pragma once
// UiArt: the interface pictures. Three atlases, in the render data's atlas form:
//   "Atlases/UI"     the application-wide interface atlas: currency and reward icons, stars,
//                    buttons and panels (sliced), achievement badges, ball tiles, road pictures
//   "Atlases/Home"   the home screen's atlas: tab bar, tab icons and separators, song-row badges
//                    and labels, song pictures per theme, ball-tile borders, road tiles
//   "Atlases/Event"  the music event's popup pictures
// and the single textures "Textures/UI/avatar_holder", "Textures/UI/logo", "Textures/UI/splash"
// and "Textures/UI/tutorial". Sliced sprites carry their border in the atlas file.

#include "platform/engine/Result.h"

#include <array>

class ArtWriter;
class Lettering;
struct Color;

class UiArt {
public:
    [[nodiscard]] static hr::Status WriteAll(ArtWriter &writer, const Lettering &letters,
                                             const std::array<Color, 4> &runColors);
};
