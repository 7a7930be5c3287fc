/*
 * Draws the interface's pictures in code and packs them into the UI, Home and Event atlases, plus
 * a few standalone textures. The Add functions fill an AtlasBuilder with named pictures, composed
 * from shapes, IconArt symbols and lettering, with later drawing covering earlier. UiArt::WriteAll
 * fills one builder completely, writes it, and goes on to the next, so a failure ends the run
 * before the later atlases are drawn. Coordinates are pixels with y growing downward.
 */
#include "tools/artmaker/UiArt.h"

#include "tools/artmaker/ArtWriter.h"
#include "tools/artmaker/AtlasBuilder.h"
#include "tools/artmaker/BallArt.h"
#include "tools/artmaker/IconArt.h"
#include "tools/artmaker/Lettering.h"
#include "tools/artmaker/Palette.h"
#include "tools/artmaker/RoadArt.h"
#include "tools/artmaker/Shape.h"
#include "tools/artmaker/SkyArt.h"

#include <cmath>
#include <fmt/format.h>
#include <functional>
#include <glm/geometric.hpp>

using namespace Shape;

namespace {

// The icon canvas and its centre belong together. Many shapes below also use literal coordinates
// laid out for 128 pixels, so changing the size means redrawing those too.
constexpr int kIcon = 128;
constexpr glm::vec2 kMid(64.0f, 64.0f);

// Runs `draw` at once on a new square canvas, so callbacks may capture locals by reference. With
// another `size` the callback has to use its own centre: kMid is the middle of a 128 pixel canvas
// only.
Image IconOf(const std::function<void(Image &)> &draw, int size = kIcon) {
    Image image(size, size);
    draw(image);
    return image;
}

// `count` copies of an icon in a small pile: one, two side by side, three in a triangle, more in
// rows of a pyramid.
Image Pile(int count, const std::function<void(Image &, glm::vec2, float)> &draw) {
    Image image(kIcon, kIcon);
    std::vector<glm::vec2> spots;
    float size = 76;
    // Zero and negative counts also land here and show a single icon.
    if (count <= 1) {
        spots = {kMid};
        size = 96;
    } else if (count == 2) {
        spots = {{46, 72}, {82, 56}};
        size = 72;
    } else if (count == 3) {
        spots = {{40, 80}, {88, 80}, {64, 46}};
        size = 64;
    } else {
        // A pyramid: the narrowest bottom row that holds them all, filled from the bottom up.
        int bottom = 1;
        // A pyramid with n at the bottom holds n(n+1)/2 icons. For 7, a base of 3 holds 6 and is
        // too small, so the base becomes 4, the icons shrink to 116 / 4 = 29 pixels, and the rows
        // are 4 and 3.
        while (bottom * (bottom + 1) / 2 < count)
            ++bottom;
        size = 116.0f / float(bottom);
        int left = count;
        for (int row = 0, inRow = bottom; left > 0; ++row, --inRow) {
            // The top row may be short of its share; centring on `here` rather than `inRow` keeps
            // it in the middle. Five icons give a row of 3 and a row of 2. Steps of 0.92 and 0.72
            // of the size make neighbours and rows overlap slightly.
            const int here = std::min(left, inRow);
            for (int i = 0; i < here; ++i)
                spots.push_back({64.0f + (float(i) - float(here - 1) * 0.5f) * size * 0.92f,
                                 122.0f - size * 0.5f - float(row) * size * 0.72f});
            left -= here;
        }
    }
    // Spots are listed from the bottom row up, so higher icons are drawn over the ones beneath
    // them.
    for (glm::vec2 p : spots)
        draw(image, p, size);
    return image;
}

// A round medal with a symbol: the achievement badges.
Image Medal(Color ring, const std::function<void(Image &)> &symbol) {
    Image image(kIcon, kIcon);
    // 6 and 122 are the top and bottom of the circle: 64 - 58 and 64 + 58. The dark disc and its
    // rim are raised by one pixel, and the symbol goes on last, so it has to fit within a radius
    // of about 46 around (64, 63).
    IconArt::Body(image, Circle(kMid, 58), ring, 6, 122, 5);
    image.Fill(Circle(kMid + glm::vec2(0, -1), 46), Palette::kNight);
    image.Fill(Ring(kMid + glm::vec2(0, -1), 46, 3), ring.Shade(0.4f));
    symbol(image);
    return image;
}

// The word is drawn after the heart and 4 pixels above its centre.
Image HeartWithWord(const Lettering &letters, std::string_view word) {
    Image image(kIcon, kIcon);
    IconArt::Heart(image, kMid, 110);
    letters.Draw(image, word, kMid + glm::vec2(0, -4), 26, Palette::kWhite, 3, Palette::kHeartDeep);
    return image;
}

// A picture of a song of `theme`: the theme's sky over a glowing note.
Image SongPicture(int theme, int width, int height) {
    Image image(width, height);
    image.Generate([&](glm::vec2 p) {
        // The horizon lies three quarters of the way down. The top row looks up at 0.75 * 1.4 =
        // 1.05 and the bottom row down at -0.35, while x runs from -0.75 to 0.75.
        const float elevation = (float(height) * 0.75f - p.y) / float(height) * 1.4f;
        return SkyArt::Sky(theme, glm::vec3((p.x - float(width) * 0.5f) / float(width) * 1.5f, elevation, 1.0f));
    });
    // Glow and note are sized from the height, so the 256x160 rows and the 640x400 popups show the
    // same composition. The glow must be filled before the note, or it would veil it.
    const glm::vec2 c(float(width) * 0.5f, float(height) * 0.48f);
    image.Fill(Circle(c, float(height) * 0.36f), Palette::kWhite.WithAlpha(0.12f), float(height) * 0.2f);
    IconArt::Note(image, c, float(height) * 0.55f, Palette::kWhite);
    return image;
}

void AddIcons(AtlasBuilder &ui, const Lettering &letters, const std::array<Color, 4> &runColors) {
    ui.Add("icon_gold", Pile(1, IconArt::Coin));
    ui.Add("icon_gold_x2", Pile(2, IconArt::Coin));
    ui.Add("icon_gold_x3", Pile(3, IconArt::Coin));
    // Wrapped in lambdas to fit Pile's three-argument callback. Heart is also called with a colour
    // further down, and a std::function cannot fill in a default argument or choose an overload by
    // itself.
    auto gem = [](Image &i, glm::vec2 c, float s) { IconArt::Gem(i, c, s); };
    auto heart = [](Image &i, glm::vec2 c, float s) { IconArt::Heart(i, c, s); };
    ui.Add("icon_diamond", Pile(1, gem));
    ui.Add("icon_live", Pile(1, heart));
    ui.Add("icon_live_x2", Pile(2, heart));
    ui.Add("icon_live_x3", Pile(3, heart));
    // The x1 names repeat the single icons: icon_diamond_x1 is the same picture as icon_diamond,
    // and gold_daily_x1 the same as icon_gold. Both names are part of the atlas.
    for (int k = 1; k <= 7; ++k) {
        ui.Add(fmt::format("icon_diamond_x{}", k), Pile(k, gem));
        ui.Add(fmt::format("gold_daily_x{}", k), Pile(k, IconArt::Coin));
    }
    ui.Add("gold_chest", IconOf([](Image &i) { IconArt::Chest(i, kMid, 112, Color::Hex(0xB0642A), Palette::kGold); }));
    ui.Add("diamond_chest",
           IconOf([](Image &i) { IconArt::Chest(i, kMid, 112, Palette::kDusk.Shade(0.1f), Palette::kDiamond); }));
    ui.Add("icon_infinity", IconOf([](Image &i) {
               IconArt::Heart(i, kMid, 110);
               IconArt::Infinity(i, kMid + glm::vec2(0, -4), 62, Palette::kWhite);
           }));
    ui.Add("24H", HeartWithWord(letters, "24H"));
    // One drawing serves two names, so a change here shows in both "VIP" and "icon_vip".
    auto vip = [&letters](Image &i) {
        IconArt::Crown(i, kMid + glm::vec2(0, -16), 92);
        letters.Draw(i, "VIP", kMid + glm::vec2(0, 36), 28, Palette::kWhite, 3, Palette::kGoldDeep.Shade(-0.3f));
    };
    ui.Add("VIP", IconOf(vip));
    ui.Add("icon_vip", IconOf(vip));
    ui.Add("icon_note", IconOf([](Image &i) { IconArt::Note(i, kMid, 104, Palette::kPink); }));
    ui.Add("icon_video", IconOf([](Image &i) { IconArt::Video(i, kMid, 110); }));
    ui.Add("icon_noads", IconOf([](Image &i) {
               IconArt::Video(i, kMid, 110);
               IconArt::Strike(i, kMid, 110);
           }));
    ui.Add("icon_giftbox", IconOf([](Image &i) { IconArt::Gift(i, kMid, 110, Palette::kPink, Palette::kGold); }));
    ui.Add("mistery_box", IconOf([&letters](Image &i) {
               IconArt::Gift(i, kMid, 110, Palette::kDusk.Shade(0.15f), Palette::kDiamond);
               letters.Draw(i, "?", kMid + glm::vec2(0, 18), 32, Palette::kWhite, 3, Palette::kInk);
           }));
    ui.Add("icon_earn_ball", BallArt::FlatSprite(0, runColors[0], false, kIcon));
    // The road preview is clipped to rounded corners by using it as the colour of a rounded shape.
    ui.Add("icon_earn_road", [] {
        Image road = RoadArt::Preview(0, 112, 112);
        Image framed(kIcon, kIcon);
        // Drawn 3 pixels lower than the picture, so a dark edge stays visible underneath it.
        framed.Fill(RoundRect(kMid + glm::vec2(0, 3), {56, 56}, 18), Palette::kInk);
        Image inside(kIcon, kIcon);
        // The 112 pixel road sits at (128 - 112) / 2 = 8 on a full-size canvas. That way the fill
        // below can sample it at the same pixel it paints, without an offset.
        inside.Draw(road, 8, 8);
        framed.Fill(RoundRect(kMid, {56, 56}, 18), [&](glm::vec2 p) { return inside.Sample(p); });
        return framed;
    }());
    ui.Add("icon_earn_song", IconOf([](Image &i) {
               IconArt::Disc(i, kMid, 112);
               IconArt::Note(i, kMid + glm::vec2(4, 2), 56, Palette::kWhite);
           }));
    ui.Add("icon_sound", IconOf([](Image &i) { IconArt::Speaker(i, kMid, 104, Palette::kMist, false); }));
    ui.Add("icon_sound_off", IconOf([](Image &i) { IconArt::Speaker(i, kMid, 104, Palette::kGray, true); }));
    ui.Add("icon_music", IconOf([](Image &i) { IconArt::Note(i, kMid, 100, Palette::kMist); }));
    // The strike has to follow the note so that it crosses over it.
    ui.Add("icon_music_off", IconOf([](Image &i) {
               IconArt::Note(i, kMid, 100, Palette::kGray);
               IconArt::Strike(i, kMid, 100);
           }));
    ui.Add("icon_vibrate", IconOf([](Image &i) { IconArt::Phone(i, kMid, 110, Palette::kMist, false); }));
    ui.Add("icon_vibrate_off", IconOf([](Image &i) { IconArt::Phone(i, kMid, 110, Palette::kGray, true); }));
    ui.Add("icon_cd", IconOf([](Image &i) { IconArt::Disc(i, kMid, 110); }));
    ui.Add("icon_folder", IconOf([](Image &i) { IconArt::Folder(i, kMid, 110, false); }));
    ui.Add("icon_folder_back", IconOf([](Image &i) { IconArt::Folder(i, kMid, 110, true); }));
    ui.Add("check", IconOf([](Image &i) { IconArt::Check(i, kMid, 110); }));
    // Everyday button faces for the templates.
    ui.Add("icon_play", IconOf([](Image &i) { IconArt::Play(i, kMid, 110, Palette::kWhite); }));
    ui.Add("icon_share", IconOf([](Image &i) { IconArt::Share(i, kMid, 100, Palette::kWhite); }));
    ui.Add("icon_settings", IconOf([](Image &i) { IconArt::Gear(i, kMid, 104, Palette::kMist); }));
    ui.Add("icon_person", IconOf([](Image &i) { IconArt::Person(i, kMid, 104, Palette::kMist); }));
    ui.Add("icon_bell", IconOf([](Image &i) { IconArt::Bell(i, kMid, 104, Palette::kGold); }));
    ui.Add("icon_close", IconOf([](Image &i) {
               IconArt::Body(i, Circle(kMid, 50), Palette::kHeart, 14, 114, 5);
               i.Fill(Union(Segment({46, 46}, {82, 82}, 13), Segment({82, 46}, {46, 82}, 13)), Palette::kWhite);
           }));
    ui.Add("icon_plus", IconOf([](Image &i) {
               IconArt::Body(i, Circle(kMid, 50), Palette::kGreen, 14, 114, 5);
               i.Fill(Union(Segment({64, 40}, {64, 88}, 14), Segment({40, 64}, {88, 64}, 14)), Palette::kWhite);
           }));
    ui.Add("icon_pause", IconOf([](Image &i) {
               i.Fill(Union(RoundRect({48, 64}, {11, 34}, 6), RoundRect({80, 64}, {11, 34}, 6)), Palette::kWhite);
           }));
    ui.Add("icon_home", IconOf([](Image &i) {
               // The roof ends at y = 60 and the walls start at 52, so the union has no gap.
               // Growing the outline by 3 moves its extent from 22..108 to 19..111, the two
               // numbers passed to Body.
               const Sdf house = Union(Polygon({{64, 22}, {108, 60}, {20, 60}}), RoundRect({64, 80}, {32, 28}, 4));
               IconArt::Body(i, Offset(house, 3), Palette::kMist, 19, 111, 4);
               // The door spans y 76 to 108 and so stands on the bottom line of the walls.
               i.Fill(RoundRect({64, 92}, {10, 16}, 3), Palette::kDusk);
           }));
    ui.Add("icon_replay", IconOf([](Image &i) {
               // The arc covers 290 degrees and leaves a gap of 70; the triangle on the left,
               // pointing down, turns it into an arrow.
               i.Fill(Arc(kMid, 36, 14, -120, 170), Palette::kWhite);
               i.Fill(Polygon({{20, 60}, {48, 60}, {34, 84}}), Palette::kWhite);
           }));
}

void AddStarsAndBadges(AtlasBuilder &ui) {
    // These stars have their own canvas sizes, so their centres are written out as half of 160 or
    // 64 instead of kMid.
    ui.Add("star_end_win", IconOf([](Image &i) { IconArt::Star(i, {80, 80}, 150, Palette::kGold); }, 160));
    ui.Add("star_end_lose", IconOf([](Image &i) { IconArt::Star(i, {80, 80}, 150, Palette::kGrayDeep); }, 160));
    ui.Add("star_home_bright", IconOf([](Image &i) { IconArt::Star(i, {32, 32}, 60, Palette::kGold); }, 64));
    ui.Add("star_home_gray", IconOf([](Image &i) { IconArt::Star(i, {32, 32}, 60, Palette::kGray); }, 64));

    struct Badge {
        // Becomes the number in the sprite name "achi_<id>". The ids have gaps, so they cannot be
        // replaced by the position in the list.
        int id;
        Color ring;
        std::function<void(Image &)> symbol;
    };
    // The centre of Medal's inner disc, which is raised by one pixel as well; the two offsets have
    // to change together.
    const glm::vec2 c = kMid + glm::vec2(0, -1);
    const std::vector<Badge> badges = {
        {0, Palette::kGreen, [c](Image &i) { IconArt::Bell(i, c, 60, Palette::kGold); }},
        {1, Palette::kGold,
         [c](Image &i) {
             IconArt::Star(i, c + glm::vec2(-22, 6), 30, Palette::kGold);
             IconArt::Star(i, c + glm::vec2(22, 6), 30, Palette::kGold);
             IconArt::Star(i, c + glm::vec2(0, -10), 36, Palette::kGold);
         }},
        {3, Palette::kDiamond,
         [c](Image &i) {
             for (int k = 0; k < 5; ++k) {
                 // 1.2566 is a fifth of a full turn and -1.5708 a quarter turn back, so the first
                 // star sits at the top, at (0, -22) from the centre, and the others follow at
                 // equal steps.
                 const float a = float(k) * 1.2566f - 1.5708f;
                 IconArt::Star(i, c + 22.0f * glm::vec2(std::cos(a), std::sin(a)), 22, Palette::kGold);
             }
         }},
        {4, Palette::kHeart,
         [c](Image &i) {
             IconArt::Heart(i, c, 56);
             i.Fill(Arc(c, 30, 6, 200, 330), Palette::kWhite);
         }},
        {5, Palette::kPink, [c](Image &i) { IconArt::Play(i, c + glm::vec2(4, 0), 60, Palette::kWhite); }},
        {7, Palette::kLavender,
         [c](Image &i) {
             // Draw takes the top left corner, so half the sprite's size is subtracted: the 64
             // pixel ball goes to (32, 31).
             i.Draw(BallArt::FlatSprite(0, Palette::RunColors()[2], false, 64), int(c.x) - 32, int(c.y) - 32);
         }},
        {8, Palette::kLavender,
         [c](Image &i) { i.Draw(RoadArt::Preview(0, 60, 60).Resized(60, 60), int(c.x) - 30, int(c.y) - 30); }},
        {13, Palette::kDiamondDeep, [c](Image &i) { IconArt::Person(i, c, 60, Palette::kMist); }},
        {14, Palette::kGreen, [c](Image &i) { IconArt::Share(i, c, 56, Palette::kWhite); }},
        {17, Palette::kGold, [c](Image &i) { IconArt::Trophy(i, c, 62); }},
        {19, Palette::kPink, [c](Image &i) { IconArt::Padlock(i, c, 56, true, Palette::kGold); }},
        {20, Palette::kGold, [c](Image &i) { IconArt::Coin(i, c, 56); }},
        {21, Palette::kHeart, [c](Image &i) { IconArt::Heart(i, c, 58, Palette::kHeart.Shade(0.1f)); }},
    };
    // The symbols run here, inside Medal, after the ring and the dark disc are in place.
    for (const Badge &b : badges)
        ui.Add(fmt::format("achi_{}", b.id), Medal(b.ring, b.symbol));

    // The leaderboard's first three places: a disc of the place's metal on two ribbons.
    auto placeMedal = [](Color metal) {
        Image image(kIcon, kIcon);
        // The ribbons come first: they reach down to y = 60, and the disc, which begins at y = 40,
        // covers their lower ends.
        image.Fill(Polygon({{34, 4}, {56, 4}, {74, 60}, {52, 60}}), Palette::kHeart);
        image.Fill(Polygon({{94, 4}, {72, 4}, {54, 60}, {76, 60}}), Palette::kDiamondDeep);
        IconArt::Body(image, Circle({64, 82}, 42), metal, 40, 124, 5);
        IconArt::Star(image, {64, 82}, 46, metal.Shade(0.3f));
        return image;
    };
    ui.Add("medal_gold", placeMedal(Palette::kGold));
    ui.Add("medal_silver", placeMedal(Color::Hex(0xC9CCD9)));
    ui.Add("medal_bronze", placeMedal(Color::Hex(0xD08A4E)));
}

void AddButtonsAndPanels(AtlasBuilder &ui, const Lettering &letters) {
    // Wider than the corner radius of 30, so the rounded corners lie within the borders and the
    // middle that is left has straight edges: 96 - 36 - 36 = 24 pixels across. A larger radius
    // needs a larger border.
    const glm::vec4 buttonBorder(36, 40, 36, 36);
    ui.Add("btn_bg_0", IconArt::Panel({96, 96}, 30, Palette::kPink), buttonBorder);
    ui.Add("btn_bg_1", IconArt::Panel({96, 96}, 30, Palette::kDusk), buttonBorder);
    ui.Add("btn_bg_6", IconArt::Panel({96, 96}, 30, Palette::kLavender.Shade(0.2f)), buttonBorder);
    ui.Add("btn_bg_8", IconArt::Panel({96, 96}, 30, Palette::kNight), buttonBorder);
    ui.Add("btn_green", IconArt::Panel({96, 96}, 30, Palette::kGreen), buttonBorder);
    ui.Add("btn_pink", IconArt::Panel({96, 96}, 30, Palette::kPink), buttonBorder);
    ui.Add("btn_blue", IconArt::Panel({96, 96}, 30, Palette::kDiamondDeep), buttonBorder);
    ui.Add("btn_gold", IconArt::Panel({96, 96}, 30, Palette::kGold), buttonBorder);
    ui.Add("btn_gray", IconArt::Panel({96, 96}, 30, Palette::kGray), buttonBorder);
    // Added without a border, unlike the plain buttons, because the padlock is part of the picture
    // and would be distorted by stretching.
    ui.Add("btn_unlocked", [] {
        Image image = IconArt::Panel({96, 96}, 30, Palette::kGreen);
        IconArt::Padlock(image, {48, 44}, 54, true, Palette::kGold);
        return image;
    }());
    ui.Add("btn_global_sale", [&letters] {
        Image image(kIcon, kIcon);
        // Star here is the outline from Shape, used as the edge of a seal; IconArt::Star, used
        // elsewhere, paints a finished star.
        IconArt::Body(image, Offset(Star(kMid, 58, 46, 12), 3), Palette::kHeart, 4, 124, 5);
        letters.Draw(image, "%", kMid + glm::vec2(0, -2), 40, Palette::kWhite, 3, Palette::kHeartDeep);
        return image;
    }());
    ui.Add("btn_special_offer", [] {
        Image image(kIcon, kIcon);
        IconArt::Body(image, Circle(kMid, 58), Palette::kGold, 6, 122, 5);
        IconArt::Gift(image, kMid, 80, Palette::kPink, Palette::kWhite);
        return image;
    }());

    // Has to cover the largest corner used with it, the popup's radius of 44. It leaves 128 - 48 -
    // 48 = 32 pixels across between the borders.
    const glm::vec4 panelBorder(48, 52, 48, 48);
    ui.Add("panel", IconArt::Panel({128, 128}, 40, Palette::kNight), panelBorder);
    ui.Add("panel_light", IconArt::Panel({128, 128}, 40, Palette::kMist), panelBorder);
    ui.Add(
        "popup_bg",
        [] {
            Image image = IconArt::Panel({128, 128}, 44, Palette::kDusk);
            // The outline is 122 pixels high on a panel of 128, so it stops 6 pixels short of the
            // bottom edge.
            image.Draw(IconArt::Frame({128, 122}, 42, 4, Palette::kLavender.WithAlpha(0.8f)), 0, 0);
            return image;
        }(),
        panelBorder);
    // With a radius of 15 in a height of 32 the ends are nearly half circles. The borders leave 32
    // columns and just 2 rows between them.
    ui.Add("bar_bg", IconArt::Panel({64, 32}, 15, Palette::kInk, false), glm::vec4(16, 15, 16, 15));
    ui.Add("bar_fill", IconArt::Panel({64, 32}, 15, Palette::kPink, false), glm::vec4(16, 15, 16, 15));
    // The revive offer's full-screen backdrop: the night deepening toward the bottom with a soft
    // glow behind the countdown, translucent so the stopped road shows through.
    ui.Add("bg_continue", [] {
        // A small picture is enough for a full screen, since it holds nothing but smooth
        // gradients.
        Image image(135, 240);
        image.Generate([](glm::vec2 p) {
            const float down = p.y / 240.0f;
            // 1 at (67.5, 100) and 0 from 90 pixels away; the max keeps it from turning negative
            // beyond that. Squaring softens the rim: at 45 pixels the share of dusk is 0.5 * 0.5 *
            // 0.8 = 0.2.
            const float glow = std::max(0.0f, 1.0f - glm::length((p - glm::vec2(67.5f, 100.0f)) / 90.0f));
            // Alpha is set on the finished mix, so the translucency is the same over the whole
            // picture.
            return Mix(Mix(Palette::kNight, Palette::kInk, down), Palette::kDusk, glow * glow * 0.8f).WithAlpha(0.94f);
        });
        return image;
    }());
    ui.Add("white", Image(8, 8, Palette::kWhite));
    ui.Add("transparent", Image(8, 8, Color{1, 1, 1, 0}));
    ui.Add("circle", IconOf([](Image &i) { i.Fill(Circle({32, 32}, 30), Palette::kWhite); }, 64));
    ui.Add("shadow", [] {
        Image image(128, 64);
        image.Fill(Ellipse({64, 32}, {56, 24}), Palette::kShadow.WithAlpha(0.6f), 20);
        return image;
    }());
    ui.Add("road_border", IconArt::Frame({176, 176}, 28, 8, Palette::kGold), glm::vec4(40, 40, 40, 40));
}

void AddHome(AtlasBuilder &home, const Lettering &letters) {
    const glm::vec4 tabBorder(32, 36, 32, 32);
    auto tab = [](Color base, int roundLeft, int roundRight) {
        Image image(96, 96);
        const float depth = 6;
        // Chooses square or rounded corners for each pixel by the half it lies in. Both variants
        // use the same rectangle, and the radius of 30 is well below the half width of 47, so they
        // agree along the middle and no seam shows. The flags are captured by value, so the shape
        // does not depend on the lambda's parameters staying alive.
        const Sdf shape = [=](glm::vec2 p) {
            // Rounded only on the outer side of the bar's end pieces.
            const float r = 30;
            const glm::vec2 centre(48, 45);
            const glm::vec2 half(47, 44);
            const bool leftSide = p.x < centre.x;
            if ((leftSide && roundLeft) || (!leftSide && roundRight))
                return RoundRect(centre, half, r)(p);
            return RoundRect(centre, half, 0)(p);
        };
        IconArt::Body(image, shape, base, 1, 90, depth);
        return image;
    };
    home.Add("btn_home_left", tab(Palette::kNight, 1, 0), tabBorder);
    home.Add("btn_home_center", tab(Palette::kNight, 0, 0), tabBorder);
    home.Add("btn_home_right", tab(Palette::kNight, 0, 1), tabBorder);
    // The "click" set repeats the three shapes in a lighter colour with the same border, so
    // swapping a tab's sprite leaves its outline in place.
    home.Add("btn_home_left_click", tab(Palette::kDusk.Shade(0.15f), 1, 0), tabBorder);
    home.Add("btn_home_center_click", tab(Palette::kDusk.Shade(0.15f), 0, 0), tabBorder);
    home.Add("btn_home_right_click", tab(Palette::kDusk.Shade(0.15f), 0, 1), tabBorder);
    home.Add("icon_music_active", IconOf([](Image &i) { IconArt::Note(i, kMid, 100, Palette::kPink); }));
    home.Add("icon_music_deactive", IconOf([](Image &i) { IconArt::Note(i, kMid, 100, Palette::kLavender); }));
    home.Add("icon_shop_active", IconOf([](Image &i) { IconArt::Bag(i, kMid, 100, Palette::kPink); }));
    home.Add("icon_shop_deactive", IconOf([](Image &i) { IconArt::Bag(i, kMid, 100, Palette::kLavender); }));
    home.Add("icon_setting_active", IconOf([](Image &i) { IconArt::Gear(i, kMid, 100, Palette::kPink); }));
    home.Add("icon_setting_deactive", IconOf([](Image &i) { IconArt::Gear(i, kMid, 100, Palette::kLavender); }));
    for (int k = 1; k <= 4; ++k) {
        Image line(8, 96);
        // Odd numbers are the strong lines (alpha 0.8), even ones the faint lines (0.3).
        line.Fill(Segment({4, 12}, {4, 84}, 3), Palette::kLavender.WithAlpha(k % 2 == 1 ? 0.8f : 0.3f));
        home.Add(fmt::format("line_{}", k), std::move(line));
    }
    // Both ball borders share the canvas, corner radius and slice border; the active one differs
    // in colour and in a stroke of 9 instead of 6, so switching does not change the tile's size.
    home.Add("ball_border", IconArt::Frame({176, 176}, 36, 6, Palette::kDusk.Shade(0.2f)), glm::vec4(44, 44, 44, 44));
    home.Add("ball_border_active", IconArt::Frame({176, 176}, 36, 9, Palette::kPink), glm::vec4(44, 44, 44, 44));
    RoadArt::AddTiles(home);

    home.Add("song_lock", IconOf([](Image &i) { IconArt::Padlock(i, kMid, 100, false, Palette::kLavender); }));
    home.Add("song_unlock", IconOf([](Image &i) { IconArt::Padlock(i, kMid, 100, true, Palette::kGold); }));
    home.Add("song_unlock_event", IconOf([](Image &i) { IconArt::Padlock(i, kMid, 100, true, Palette::kDiamond); }));
    home.Add("song_note_event", IconOf([](Image &i) {
                 IconArt::Note(i, kMid + glm::vec2(-6, 4), 96, Palette::kDiamond);
                 IconArt::Star(i, kMid + glm::vec2(32, -32), 44, Palette::kGold);
             }));
    home.Add("song_challenge", IconOf([](Image &i) { IconArt::Trophy(i, kMid, 104); }));
    home.Add("song_challenge_title", IconArt::Panel({96, 64}, 18, Palette::kGoldDeep), glm::vec4(28, 24, 28, 20));
    home.Add("label_hot", IconArt::Tag(letters, "HOT", Palette::kHeart, {112, 48}));
    home.Add("label_new", IconArt::Tag(letters, "NEW", Palette::kGreen, {112, 48}));
    // Themes start at 1, so song_0 borrows the picture of theme 1 and the loop yields eight
    // entries, song_0 to song_7.
    for (int theme = 0; theme <= SkyArt::kThemeCount; ++theme)
        home.Add(fmt::format("song_{}", theme), SongPicture(theme == 0 ? 1 : theme, 256, 160));
    home.Add("song_event_song_0", SongPicture(6, 256, 160));
    // A locked song's row: the picture of theme 1 in dim greys.
    home.Add("song_disable", [] {
        Image image = SongPicture(1, 256, 160);
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) {
                const Color c = image.At(x, y);
                // The weights add up to 1 and give the perceived brightness, which is then dimmed
                // to 60 percent. White becomes 0.6 with a blue of 0.66, so the slight blue tint
                // cannot push a channel past 1.
                const float grey = (0.3f * c.r + 0.59f * c.g + 0.11f * c.b) * 0.6f;
                image.Set(x, y, Color{grey, grey, grey * 1.1f, c.a});
            }
        return image;
    }());
    home.Add("song_event_winter", SongPicture(4, 256, 160));
}

void AddEvent(AtlasBuilder &event) {
    // The same composition as the song rows at 2.5 times the size; theme 4 is also the one behind
    // song_event_winter.
    auto background = [](int theme) { return SongPicture(theme, 640, 400); };
    event.Add("bg_popup_note_event_normal", background(1));
    event.Add("bg_popup_note_event_winter", background(4));
}

hr::Status WriteTextures(ArtWriter &writer, const Lettering &letters, const std::array<Color, 4> &runColors) {
    Image avatar(128, 128);
    avatar.Fill(Circle({64, 64}, 62), Palette::kDusk);
    // The shoulders' ellipse reaches y = 146, past the disc and the canvas, so the figure is cut
    // to the disc. Head and shoulders stay apart: the head ends at 72 and the shoulders begin at
    // 78.
    avatar.Fill(Intersect(Circle({64, 64}, 62), Union(Circle({64, 50}, 22), Ellipse({64, 112}, {40, 34}))),
                Palette::kLavender);
    if (hr::Status s = writer.WriteImage("Textures/UI/avatar_holder", avatar); !s)
        return s;

    Image logo(512, 256);
    // Four balls of 96 pixels side by side fill x from 64 to 448, which leaves 64 free on both
    // sides of the 512 pixel logo.
    for (int k = 0; k < 4; ++k)
        logo.Draw(BallArt::FlatSprite(0, runColors[size_t(k)], false, 96), 64 + k * 96, 20);
    letters.Draw(logo, "HUEROLL", {256, 180}, 58, Palette::kWhite, 5, Palette::kInk);
    if (hr::Status s = writer.WriteImage("Textures/UI/logo", logo); !s)
        return s;

    Image splash(540, 960);
    splash.Generate([](glm::vec2 p) {
        // The horizon is at y = 700 of 960. The top row looks up at about 0.95 and the bottom row
        // down at about -0.35.
        return SkyArt::Sky(1, glm::vec3((p.x - 270.0f) / 540.0f, (700.0f - p.y) / 960.0f * 1.3f, 1.0f));
    });
    if (hr::Status s = writer.WriteImage("Textures/UI/splash", splash); !s)
        return s;

    // The first-game card: a finger sliding the ball sideways along the road.
    Image tutorial = RoadArt::Preview(0, 512, 512);
    // Puts the 120 pixel ball's centre at (256, 360), the height at which the arrows below are
    // drawn.
    tutorial.Draw(BallArt::FlatSprite(0, runColors[0], false, 120), 196, 300);
    // `side` mirrors one arrow to the left and right. Its shaft starts 80 pixels from the centre,
    // 20 beyond the ball's edge, and the head reaches 22 past `tip`, to 172.
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec2 tip(256 + side * 150, 360);
        tutorial.Fill(Union(Segment({256 + side * 80, 360}, tip, 12),
                            Polygon({tip + glm::vec2(side * 22, 0), tip + glm::vec2(-side * 6, -22),
                                     tip + glm::vec2(-side * 6, 22)})),
                      Palette::kWhite);
    }
    // The fingertip, centred 90 pixels below the ball's centre, with a fainter ring around it.
    tutorial.Fill(Circle({256, 450}, 26), Palette::kWhite.WithAlpha(0.85f));
    tutorial.Fill(Ring({256, 450}, 40, 6), Palette::kWhite.WithAlpha(0.5f));
    return writer.WriteImage("Textures/UI/tutorial", tutorial);
}

} // namespace

// Adding has to be finished before a builder's Write, so the ball and road pictures join the UI
// atlas ahead of that call.
hr::Status UiArt::WriteAll(ArtWriter &writer, const Lettering &letters, const std::array<Color, 4> &runColors) {
    AtlasBuilder ui;
    AddIcons(ui, letters, runColors);
    AddStarsAndBadges(ui);
    AddButtonsAndPanels(ui, letters);
    BallArt::AddTiles(ui, runColors);
    RoadArt::AddPictures(ui);
    if (hr::Status s = ui.Write(writer, "Atlases/UI"); !s)
        return s;

    AtlasBuilder home;
    AddHome(home, letters);
    if (hr::Status s = home.Write(writer, "Atlases/Home"); !s)
        return s;

    AtlasBuilder event;
    AddEvent(event);
    if (hr::Status s = event.Write(writer, "Atlases/Event"); !s)
        return s;
    return WriteTextures(writer, letters, runColors);
}
