/*
 * Builds sprite atlases from JSON text and an in-memory sheet, and checks the sprites, sizes and
 * messages that come out. Two helpers carry the cases: one makes a blank texture of a chosen size,
 * the other parses the text and hands both to the atlas reader. Reading returns either an atlas or
 * an error message, while a lookup of an unknown name returns null and logs. Rects are given in
 * pixels from the top left of the sheet, but UV coordinates run upwards, so the expected numbers
 * flip vertically.
 */
#include "platform/render/SpriteAtlas.h"

#include "platform/engine/Log.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

namespace hr {
namespace {

// Four bytes per pixel, all 255, so a 4x4 sheet takes 64 bytes. No PNG is decoded, as only the
// size matters to these cases.
std::shared_ptr<Texture> Sheet(int width, int height) {
    return std::make_shared<Texture>("ui", width, height,
                                     std::vector<uint8_t>(static_cast<size_t>(width * height * 4), 255));
}

// The text must be valid JSON, because Value() is taken from the parse without a check. Only
// errors found by the atlas itself come back in the Result.
Result<SpriteAtlas> Read(std::string_view json, std::shared_ptr<Texture> texture) {
    return SpriteAtlas::FromJson(ParseJson(json, "test").Value(), "Atlases/UI", std::move(texture));
}

TEST(SpriteAtlas, FindsSpritesByName) {
    auto texture = Sheet(256, 128);
    auto atlas = Read(R"({"sprites": [
        {"name": "btnPlay", "rect": [0, 0, 128, 64]},
        {"name": "panel", "rect": [128, 64, 64, 64], "border": [8, 4, 8, 4], "pivot": [0, 1], "pixelsPerUnit": 64}
    ]})",
                      texture);
    ASSERT_TRUE(atlas) << atlas.ErrorMessage();
    EXPECT_EQ(atlas->name(), "UI");
    EXPECT_EQ(atlas->SpriteCount(), 2);

    auto play = atlas->GetSprite("btnPlay");
    ASSERT_TRUE(play);
    EXPECT_EQ(play->name, "btnPlay");
    EXPECT_EQ(play->texture, texture);
    // With no pivot given, a sprite is centred on its rect.
    EXPECT_EQ(play->pivot, glm::vec2(0.5f));
    EXPECT_FALSE(play->IsSliced());
    // The top-left quarter of the sheet: V runs up, so it is the upper half of the coordinates.
    EXPECT_EQ(play->UvRect(), glm::vec4(0, 0.5f, 0.5f, 1));
    // With no pixelsPerUnit in the entry, 100 pixels make one unit: 128 / 100 = 1.28 and 64 / 100
    // = 0.64.
    EXPECT_EQ(play->WorldSize(), glm::vec2(1.28f, 0.64f));

    auto panel = atlas->GetSprite("panel");
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->IsSliced());
    EXPECT_EQ(panel->border, glm::vec4(8, 4, 8, 4));
    EXPECT_EQ(panel->pivot, glm::vec2(0, 1));
    // U runs from 128 / 256 = 0.5 to 192 / 256 = 0.75. Pixel rows 64 to 128 become V 1 - 128 / 128
    // = 0 up to 1 - 64 / 128 = 0.5.
    EXPECT_EQ(panel->UvRect(), glm::vec4(0.5f, 0, 0.75f, 0.5f)); // the bottom row of the sheet
    EXPECT_EQ(panel->WorldSize(), glm::vec2(1, 1));
}

TEST(SpriteAtlas, MissingNameIsNullAndToldOnce) {
    auto atlas = Read(R"({"sprites": [{"name": "a", "rect": [0, 0, 1, 1]}]})", Sheet(4, 4));
    ASSERT_TRUE(atlas);
    // Opened after the atlas is read, so the single line counted below can only come from the two
    // lookups.
    LogCapture log;
    EXPECT_EQ(atlas->GetSprite("icon_gold"), nullptr);
    EXPECT_EQ(atlas->GetSprite("icon_gold"), nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("atlas 'UI' has no sprite 'icon_gold'", LogLevel::Warning));
}

TEST(SpriteAtlas, NameListedTwiceKeepsTheLaterSprite) {
    // Here the capture comes before the read, since the duplicate is reported while the entries
    // are being read, not on lookup.
    LogCapture log;
    auto atlas = Read(R"({"sprites": [{"name": "a", "rect": [0, 0, 1, 1]}, {"name": "b", "rect": [1, 0, 1, 1]},
                                      {"name": "a", "rect": [2, 0, 2, 2]}]})",
                      Sheet(4, 4));
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->SpriteCount(), 2);
    EXPECT_EQ(atlas->GetSprite("a")->rect, (SpriteRect{2, 0, 2, 2}));
    EXPECT_EQ(atlas->Sprites().front()->name, "a"); // in its first place
    EXPECT_TRUE(log.Contains("sprite 'a' is listed twice", LogLevel::Warning));
}

TEST(SpriteAtlas, BadEntriesAreErrors) {
    // Each rect is tried on a 4x4 sheet. The rect [3, 0, 2, 1] starts inside but ends at 3 + 2 =
    // 5. The border values 1 and 2 would each fit a 2-pixel rect alone; their sum of 3 does not. A
    // nameless entry is reported by its index, counted from 0.
    struct Case {
        const char *json;
        const char *expected;
    } cases[] = {
        {R"({})", "'sprites' must be a list"},
        {R"({"sprites": [{"rect": [0, 0, 1, 1]}]})", "sprite 0 has no name"},
        {R"({"sprites": [{"name": "a"}]})", "sprite 'a' has no 'rect'"},
        {R"({"sprites": [{"name": "a", "rect": [0, 0, 1]}]})", "'rect' must be a list of 4 numbers"},
        {R"({"sprites": [{"name": "a", "rect": [3, 0, 2, 1]}]})", "does not lie inside the 4x4 texture"},
        {R"({"sprites": [{"name": "a", "rect": [0, 0, 0, 1]}]})", "does not lie inside"},
        {R"({"sprites": [{"name": "a", "rect": [0, 0, 2, 2], "border": [1, 0, 2, 0]}]})", "does not fit its 2x2 rect"},
        {R"({"sprites": [{"name": "a", "rect": [0, 0, 2, 2], "pixelsPerUnit": 0}]})", "pixelsPerUnit must be above 0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        auto atlas = Read(c.json, Sheet(4, 4));
        ASSERT_FALSE(atlas);
        EXPECT_NE(atlas.ErrorMessage().find("SpriteAtlas: 'Atlases/UI'"), std::string::npos);
        EXPECT_NE(atlas.ErrorMessage().find(c.expected), std::string::npos) << atlas.ErrorMessage();
    }
    // There is no entry here to blame, yet reading without a texture is still an error.
    EXPECT_FALSE(Read(R"({"sprites": []})", nullptr));
}

} // namespace
} // namespace hr
