// The pictures, materials and sounds the art tool wrote into the packed assets, loaded the way
// the game loads them: by path through the resource cache.

#include "core/GSetting.h"
#include "platform/render/Material.h"
#include "platform/render/ResourceCache.h"
#include "platform/render/Skybox.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/Texture.h"
#include "platform/services/AudioFile.h"
#include "platform/services/Files.h"
#include "songs/audio/SoundManager.h"

#include <cmath>
#include <fmt/format.h>
#include <gtest/gtest.h>

namespace hr {
namespace {

// File names count balls from 0 to 11, while the atlas sprites count them from 1 to 12.
constexpr int kBalls = 12; // the shop's balls
constexpr int kThemes = 7; // GSetting::MaxThemeId
// The order matters: the seam check below picks faces by index, with 0 the front, 3 the right and
// 4 the up face.
constexpr const char *kFaces[] = {"front", "back", "left", "right", "up", "down"};

// Googletest builds a new fixture for each test, so every test starts with its own cache on the
// packed assets folder.
class ArtAssets : public testing::Test {
protected:
    ResourceCache cache{Files::DefaultAssetsFolder()};
};

// Averages the colour with alpha as the weight, so the clear area round a sprite does not pull the
// result away from the ball. One opaque red texel beside a fully transparent one gives plain red,
// not half red. A texture with no opacity at all gives black, which avoids a division by zero.
glm::vec3 MeanColour(const Texture &t) {
    glm::vec3 sum(0.0f);
    float weight = 0;
    for (int y = 0; y < t.Height(); ++y)
        for (int x = 0; x < t.Width(); ++x) {
            const glm::vec4 p = t.GetPixel(x, y);
            sum += glm::vec3(p) * p.a;
            weight += p.a;
        }
    return weight > 0 ? sum / weight : sum;
}

TEST_F(ArtAssets, EveryBallHasATextureAndTwoFlatSpritesPerRunColour) {
    for (int ball = 0; ball < kBalls; ++ball)
        for (int colour = 0; colour < 4; ++colour) {
            SCOPED_TRACE(fmt::format("ball {} colour {}", ball, colour));
            const std::string stem = fmt::format("ball_{}_{}", ball, colour);
            const auto texture = cache.LoadTexture("Textures/Ball/" + stem);
            // Asserted before the sizes are read, because a missing file would otherwise mean a
            // null dereference. This ends the whole test at the first missing texture, and the
            // trace names the ball and colour.
            ASSERT_TRUE(texture);
            // Wrapped round a sphere: twice as wide as tall, so texels stay square at the equator.
            EXPECT_EQ(texture->Width(), 2 * texture->Height());
            for (const char *kind : {"_f", "_l"}) {
                const auto sprite = cache.LoadSprite("Textures/BallSprite/" + stem + kind);
                ASSERT_TRUE(sprite && sprite->texture) << kind;
                EXPECT_EQ(sprite->texture->Width(), sprite->texture->Height());
            }
        }
}

// Telling balls apart by colour is the whole game: every ball's picture must read as its own run
// colour, closer to it than to any of the other three, whatever its pattern.
TEST_F(ArtAssets, EveryBallLooksLikeItsOwnRunColourAboveAllOthers) {
    // Runs before GSetting::Colors is read in the loops below.
    GSetting::Init();
    for (int ball = 0; ball < kBalls; ++ball)
        for (int colour = 0; colour < 4; ++colour) {
            SCOPED_TRACE(fmt::format("ball {} colour {}", ball, colour));
            const std::string stem = fmt::format("ball_{}_{}", ball, colour);
            // The sphere texture and both flat sprites are judged separately, so one wrong picture
            // cannot hide behind two good ones. That makes 12 * 4 * 3 = 144 pictures.
            for (const std::string &path : {"Textures/Ball/" + stem, "Textures/BallSprite/" + stem + "_f",
                                            "Textures/BallSprite/" + stem + "_l"}) {
                const auto texture = cache.LoadTexture(path);
                ASSERT_TRUE(texture) << path;
                const glm::vec3 mean = MeanColour(*texture);
                int nearest = -1;
                // Larger than any distance that can occur: two unit vectors are at most 2 apart,
                // so the first colour compared replaces it.
                float best = 1e9f;
                for (int c = 0; c < 4; ++c) {
                    // Compared by direction (hue and saturation), not brightness: shading darkens
                    // a ball without changing what colour it is.
                    const glm::vec3 run = glm::vec3(GSetting::Colors[size_t(c)]);
                    // Normalising drops brightness: (0.8, 0.2, 0.2) and its darker half (0.4, 0.1,
                    // 0.1) both come out near (0.94, 0.24, 0.24). The small offset keeps a black
                    // colour from being normalised as a zero vector, which would give NaN and make
                    // each comparison with best false.
                    const float d = glm::length(glm::normalize(mean + 1e-4f) - glm::normalize(run + 1e-4f));
                    if (d < best)
                        best = d, nearest = c;
                }
                EXPECT_EQ(nearest, colour) << path;
            }
        }
}

// Themes are numbered from 1 here. For each one the faces are loaded and checked for size first,
// because the seam loop uses the front's width as the index limit for all the faces it reads.
TEST_F(ArtAssets, SkiesHaveSixFacesOfOneSizeThatMeetAtTheirEdges) {
    for (int theme = 1; theme <= kThemes; ++theme) {
        SCOPED_TRACE(theme);
        std::shared_ptr<Texture> faces[6];
        for (int f = 0; f < 6; ++f) {
            faces[f] = cache.LoadTexture(fmt::format("Textures/SkyBox/{}_{}", theme, kFaces[f]));
            ASSERT_TRUE(faces[f]) << kFaces[f];
            EXPECT_EQ(faces[f]->Width(), faces[f]->Height());
            EXPECT_EQ(faces[f]->Width(), faces[0]->Width());
        }
        // The front's right edge runs into the right face's left edge, and the front's top edge
        // into the up face's bottom edge (the layout the renderer draws them in).
        const int n = faces[0]->Width();
        // Sums of the colour distance, alpha included, between texels that touch across an edge.
        // Column n - 1 of the front meets column 0 of the right face, and row 0 of the front meets
        // row n - 1 of the up face.
        float sideSeam = 0, topSeam = 0;
        for (int i = 0; i < n; ++i) {
            sideSeam += glm::length(faces[0]->GetPixel(n - 1, i) - faces[3]->GetPixel(0, i));
            topSeam += glm::length(faces[0]->GetPixel(i, 0) - faces[4]->GetPixel(i, n - 1));
        }
        // The limit is on the average along the edge, so a few differing texels pass while a
        // visible step along the whole seam fails. With 512 texels, a single one that is off by
        // 1.0 adds only about 0.002.
        EXPECT_LT(sideSeam / float(n), 0.03f);
        EXPECT_LT(topSeam / float(n), 0.03f);
    }
    const auto sky = cache.LoadMaterial("Materials/SkyBox/Sky");
    ASSERT_TRUE(sky);
    // Goes through the material the way the skybox gets its faces, so a texture missing from the
    // material fails here even if its file exists.
    for (const auto &face : Skybox::FacesOf(sky.get()))
        EXPECT_TRUE(face);
    EXPECT_TRUE(cache.LoadTexture("Textures/SkyBox/black"));
}

TEST_F(ArtAssets, MaterialsTheGameNamesLoadWithTheirTextures) {
    for (const char *path :
         {"Materials/Road/Road_0", "Materials/Road/Road_1", "Materials/Road/Road_2", "Materials/Road/Road_3",
          "Materials/Road/Road_4", "Materials/Road/RoadCG", "Materials/Ball", "Materials/Gate", "Materials/WhiteGate",
          "Materials/Box", "Materials/Particle", "Materials/Spark", "Materials/Trail", "Materials/Shadow",
          "Materials/Arrow", "Materials/Note"}) {
        SCOPED_TRACE(path);
        const auto material = cache.LoadMaterial(path);
        ASSERT_TRUE(material);
        EXPECT_TRUE(material->mainTexture());
    }
    // Kept out of the list above because it is checked by its colour and not by a main texture.
    // White has equal red and blue, so the strict comparison rejects it.
    const auto gold = cache.LoadMaterial("Materials/Gold");
    ASSERT_TRUE(gold);
    EXPECT_GT(gold->color().r, gold->color().b); // gold, not the default white
    // Different roads look different: the shop sells them as such.
    EXPECT_NE(MeanColour(*cache.LoadTexture("Textures/Road/road_0")),
              MeanColour(*cache.LoadTexture("Textures/Road/road_2")));
}

// Collects the expected sprite names for each atlas, first the fixed ones and then the numbered
// families, and looks them all up at the end. A new sprite that a screen asks for by name belongs
// in these lists.
TEST_F(ArtAssets, AtlasesHoldTheSpritesTheScreensAskFor) {
    struct Atlas {
        const char *path;
        std::vector<std::string> names;
    };
    // The loops below append by position: index 0 must stay the UI atlas and index 1 the Home
    // atlas.
    std::vector<Atlas> atlases = {
        {"Atlases/UI",
         {"icon_gold",
          "icon_gold_x2",
          "icon_gold_x3",
          "icon_diamond",
          "icon_diamond_x2",
          "icon_diamond_x3",
          "icon_diamond_x4",
          "icon_live",
          "icon_live_x2",
          "icon_live_x3",
          "icon_infinity",
          "icon_vip",
          "24H",
          "VIP",
          "icon_note",
          "icon_video",
          "icon_giftbox",
          "icon_earn_road",
          "icon_earn_song",
          "icon_earn_ball",
          "star_end_win",
          "star_end_lose",
          "star_home_gray",
          "star_home_bright",
          "btn_bg_0",
          "btn_bg_1",
          "btn_bg_6",
          "btn_bg_8",
          "check",
          "transparent",
          "gold_chest",
          "diamond_chest",
          "road_border",
          "icon_sound",
          "icon_sound_off",
          "icon_music",
          "icon_music_off",
          "icon_vibrate",
          "icon_vibrate_off",
          "icon_cd",
          "icon_folder",
          "icon_folder_back",
          "btn_global_sale",
          "btn_special_offer",
          "btn_unlocked",
          "mistery_box",
          "medal_gold",
          "medal_silver",
          "medal_bronze"}},
        {"Atlases/Home",
         {"btn_home_left",
          "btn_home_center",
          "btn_home_right",
          "btn_home_left_click",
          "btn_home_center_click",
          "btn_home_right_click",
          "icon_music_active",
          "icon_music_deactive",
          "icon_shop_active",
          "icon_shop_deactive",
          "icon_setting_active",
          "icon_setting_deactive",
          "ball_border",
          "ball_border_active",
          "song_note_event",
          "song_unlock",
          "song_lock",
          "song_unlock_event",
          "song_challenge",
          "song_challenge_title",
          "label_hot",
          "label_new",
          "song_event_song_0"}},
        {"Atlases/Event", {"bg_popup_note_event_normal"}},
    };
    // The ids have gaps, so they are listed one by one instead of counted.
    for (int id : {0, 1, 3, 4, 5, 7, 8, 13, 14, 17, 19, 20, 21})
        atlases[0].names.push_back(fmt::format("achi_{}", id));
    // Some of the diamond names are already in the fixed list; a repeated name is just looked up
    // twice.
    for (int k = 1; k <= 7; ++k) {
        atlases[0].names.push_back(fmt::format("gold_daily_x{}", k));
        atlases[0].names.push_back(fmt::format("icon_diamond_x{}", k));
    }
    for (int ball = 1; ball <= kBalls; ++ball)
        atlases[0].names.push_back(fmt::format("ball_{}", ball));
    // Each road needs a sprite in both atlases, under a different name in each.
    for (int road = 0; road < 5; ++road) {
        atlases[0].names.push_back(fmt::format("road_buy_{}", road));
        atlases[1].names.push_back(fmt::format("road_{}", road));
    }
    for (int line = 1; line <= 4; ++line)
        atlases[1].names.push_back(fmt::format("line_{}", line));
    // Starts at 0, unlike the skies, so there are eight song sprites for seven themes.
    for (int theme = 0; theme <= kThemes; ++theme)
        atlases[1].names.push_back(fmt::format("song_{}", theme));

    for (const Atlas &a : atlases) {
        SCOPED_TRACE(a.path);
        const auto atlas = cache.LoadAtlas(a.path);
        ASSERT_TRUE(atlas);
        for (const std::string &name : a.names) {
            const auto sprite = atlas->GetSprite(name);
            ASSERT_TRUE(sprite) << name;
            EXPECT_GT(sprite->rect.width, 0) << name;
            // A sliced sprite's border leaves a middle to stretch.
            EXPECT_LT(sprite->border.x + sprite->border.z, sprite->rect.width) << name;
            // The borders x and z share the width, y and w the height. The comparison is strict:
            // borders of 20 and 20 on a side of 40 fail, as nothing is left between them. A sprite
            // without borders passes as long as its size is above zero.
            EXPECT_LT(sprite->border.y + sprite->border.w, sprite->rect.height) << name;
        }
    }
    const auto buttons = cache.LoadAtlas("Atlases/UI");
    // Used without null checks because the loop above has already asserted this atlas and this
    // sprite; a failed assertion there would have left the test.
    EXPECT_TRUE(buttons->GetSprite("btn_bg_6")->IsSliced());
    EXPECT_TRUE(cache.LoadTexture("Textures/UI/avatar_holder"));
}

// Needs no resource cache, since it reads the files' audio information directly from the assets
// folder. The names come from SoundManager's own table, so a sound added there is checked without
// a change here.
TEST(ArtSounds, EveryInterfaceSoundTheGamePlaysIsAShortClip) {
    for (std::string_view name : SoundManager::soundDict) {
        SCOPED_TRACE(name);
        Result<AudioFileInfo> info =
            ReadAudioFileInfo(Files::DefaultAssetsFolder() + "/Sounds/" + std::string(name) + ".mp3");
        ASSERT_TRUE(info) << info.ErrorMessage();
        // The lower bound catches a clip that is empty or nearly so, and the upper one a long
        // recording stored under an interface sound's name.
        EXPECT_GT(info->LengthSeconds(), 0.03);
        EXPECT_LT(info->LengthSeconds(), 2.0);
    }
}

} // namespace
} // namespace hr
