/*
 * Checks the sky and fog that a run shows for its song's theme. RunSky writes six single-colour
 * faces per theme and creates one GameSupport before any game scene is loaded; each case then sets
 * the theme, loads the scene and reads the current render settings. The horizon colour is also
 * tested alone on a small texture made in memory.
 */
#include "run/GameSupport.h"

#include "core/GSetting.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Resources.h"
#include "platform/render/Texture.h"
#include "run/GameController.h"
#include "tests/run/RunFixture.h"

#include <fmt/format.h>

namespace hr::test {
namespace {

// Each theme's sky in a colour of its own, as the art tool makes them; a GameSupport kept across
// scenes, as the launch scene holds it.
class RunSky : public RunFixture {
protected:
    // Colour puts theme x 30 into one byte, so the number of themes must stay at 8 or below (8 x
    // 30 = 240).
    static constexpr int kThemes = 7;

    RunSky() {
        for (int theme = 1; theme <= kThemes; ++theme)
            for (const char *face : {"front", "back", "left", "right", "up", "down"})
                art.WritePng(fmt::format("Textures/SkyBox/{}_{}.png", theme, face), 2, 2, Colour(theme));
        GSetting::MaxThemeId = kThemes;
        skyNode = runner.engine().CreateNode("GameSupport");
        skyNode->AddComponent<GameSupport>();
        runner.Step();
    }
    // Runs before the base destructor, while the engine is still alive. The sky node outlives
    // scene changes, so it is destroyed here by name, and the static recording flag is cleared so
    // that it cannot reach the next test.
    ~RunSky() override {
        skyNode->Destroy();
        runner.Step();
        GSetting::IsActiveCgRecord = false;
    }

    // Red, green, blue and alpha from the top byte down: theme 3 gives 0x5a4080ff. Horizon must
    // state the same colour as fractions, since a face of one colour has that colour as its mean.
    static uint32_t Colour(int theme) { return static_cast<uint32_t>(theme * 30) << 24 | 0x4080ffu; }
    static glm::vec4 Horizon(int theme) { return {theme * 30 / 255.0f, 0x40 / 255.0f, 0x80 / 255.0f, 1.0f}; }

    // Empties the current scene between cases so the next LoadGame starts afresh. The sky node
    // must survive this, as the next case expects the same GameSupport.
    void Leave() {
        for (Node *root : runner.engine().CurrentScene().Roots())
            root->Destroy();
        runner.Step();
    }

    Node *skyNode = nullptr;
};

// Themes 0 and 9 fall back to sky 1, and 7 is the last with a sky of its own. Theme 104 shows sky
// 4, so being above the last theme does not by itself mean the fallback.
TEST_F(RunSky, TheRunsFirstFrameShowsTheSongThemesSkyWithFogOfItsHorizon) {
    struct Case {
        int theme, sky;
    } cases[] = {{3, 3}, {0, 1}, {kThemes + 2, 1}, {104, 4}, {kThemes, kThemes}};
    for (const Case &c : cases) {
        SCOPED_TRACE(fmt::format("theme {}", c.theme));
        GSetting::ListSong[0].Theme = c.theme;
        LoadGame();
        ASSERT_EQ(GameSupport::Instance, skyNode->GetComponent<GameSupport>()) << "one GameSupport for the program";
        const RenderSettings &look = RenderSettings::Current();
        ASSERT_NE(look.skybox, nullptr);
        EXPECT_EQ(look.skybox->GetTexture("_FrontTex"),
                  Resources::Load<Texture>(fmt::format("Textures/SkyBox/{}_front", c.sky)));
        EXPECT_EQ(look.skybox->GetTexture("_DownTex"),
                  Resources::Load<Texture>(fmt::format("Textures/SkyBox/{}_down", c.sky)));
        EXPECT_TRUE(look.fog.enabled);
        // One step of an 8-bit channel is about 0.0039, so this tolerance still catches a colour
        // that is off by one.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(look.fog.color[i], Horizon(c.sky)[i], 1e-3) << "channel " << i;
        Leave();
    }
}

TEST_F(RunSky, TheRecordingLookHasNoFog) {
    GSetting::IsActiveCgRecord = true;
    LoadGame();
    EXPECT_FALSE(RenderSettings::Current().fog.enabled);
}

TEST(GameSupportHorizon, IsTheMeanOfTheFacesMiddleRow) {
    // Rows from the top: sky blue, then red and green at the horizon, then ground black.
    std::vector<uint8_t> rgba = {0, 0, 255, 255, 0, 0, 255, 255,  //
                                 255, 0, 0, 255, 0, 255, 0, 255,  //
                                 0, 0, 0, 255, 0, 0, 0, 255};
    Texture face("3_front", 2, 3, rgba);
    // Only the middle of the three rows counts: the mean of red and green is (0.5, 0.5, 0). Any
    // share of the blue row above would show in the blue channel.
    std::optional<glm::vec4> c = GameSupport::HorizonColor(&face);
    ASSERT_TRUE(c.has_value());
    EXPECT_NEAR(c->r, 0.5f, 1e-3);
    EXPECT_NEAR(c->g, 0.5f, 1e-3);
    EXPECT_NEAR(c->b, 0.0f, 1e-3);
    EXPECT_FALSE(GameSupport::HorizonColor(nullptr).has_value());
}

} // namespace
} // namespace hr::test
