/*
 * Checks how a material is read from JSON and how its texture and colour slots behave. FromJson
 * receives the parsed text, a resource path used for the name and for errors, and a loader that it
 * calls for the textures. Here the loader is a fake that needs no files and hands back shared
 * textures, so a test can compare pointers. The main texture and the main colour have their own
 * accessors, while other slots are reached by name.
 */
#include "platform/render/Material.h"

#include "platform/render/Texture.h"

#include <gtest/gtest.h>
#include <map>

namespace hr {
namespace {

// Hands out one texture per path and remembers what was asked.
struct FakeTextures {
    // Holds failed requests too, so an empty list proves that the loader was never called.
    std::vector<std::string> asked;
    std::map<std::string, std::shared_ptr<Texture>> made;
    // The returned function keeps a pointer to this object, so the object must outlive every use
    // of the loader.
    Material::TextureLoader Loader() {
        return [this](std::string_view path) -> std::shared_ptr<Texture> {
            asked.emplace_back(path);
            if (path == "Textures/missing")
                return nullptr;
            // The lookup inserts an empty entry for a new path, filled just below with a single
            // white pixel. Later requests for the path get the same texture.
            auto &t = made[std::string(path)];
            if (!t)
                t = std::make_shared<Texture>(std::string(path), 1, 1, std::vector<uint8_t>(4, 255));
            return t;
        };
    }
};

// Only for well-formed text; the error cases below are valid JSON with the wrong shape.
Json Parse(std::string_view text) { return ParseJson(text, "test").Value(); }

TEST(Material, ReadsColoursOffsetsAndTextures) {
    FakeTextures textures;
    auto material = Material::FromJson(Parse(R"({
        "shader": "Unlit/Road",
        "mainTexture": "Textures/Road/road_2",
        "mainTextureOffset": [0, 0.375], "mainTextureScale": [1, 4],
        "color": [0.5, 0.25, 1],
        "emissionColor": [1, 0, 0, 0.5],
        "textures": {"_FrontTex": "Textures/SkyBox/1_front", "_BackTex": "Textures/missing"},
        "colors": {"_TintColor": [0, 1, 0, 1]}
    })"),
                                       "Materials/Road/Road_2", textures.Loader());
    ASSERT_TRUE(material) << material.ErrorMessage();
    // The name is the last part of the resource path.
    EXPECT_EQ(material->name(), "Road_2");
    EXPECT_EQ(material->shader(), "Unlit/Road");
    EXPECT_EQ(material->mainTexture(), textures.made["Textures/Road/road_2"]);
    EXPECT_EQ(material->mainTextureOffset(), glm::vec2(0, 0.375f));
    // The main texture's keys in the file land in the slot named _MainTex, so both ways of reading
    // agree.
    EXPECT_EQ(material->GetTextureScale("_MainTex"), glm::vec2(1, 4));
    EXPECT_EQ(material->color(), glm::vec4(0.5f, 0.25f, 1, 1)); // alpha 1 when left out
    EXPECT_EQ(material->GetColor("_EmissionColor"), glm::vec4(1, 0, 0, 0.5f));
    EXPECT_EQ(material->GetColor("_TintColor"), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(material->GetTexture("_FrontTex"), textures.made["Textures/SkyBox/1_front"]);
    // A texture that does not load leaves its slot, empty.
    EXPECT_TRUE(material->HasTexture("_BackTex"));
    // HasTexture tells whether the slot exists and GetTexture what it holds, so a null texture
    // alone does not mean the slot is absent.
    EXPECT_EQ(material->GetTexture("_BackTex"), nullptr);
    // Slots never set read as their neutral values.
    EXPECT_EQ(material->GetTextureOffset("_DetailTex"), glm::vec2(0));
    EXPECT_EQ(material->GetTextureScale("_DetailTex"), glm::vec2(1));
    // The second argument is returned when the colour was never set.
    EXPECT_EQ(material->GetColor("_Unset", glm::vec4(7)), glm::vec4(7));
}

TEST(Material, EmptyFileIsAPlainWhiteMaterial) {
    FakeTextures textures;
    auto material = Material::FromJson(Parse("{}"), "Materials/plain", textures.Loader());
    ASSERT_TRUE(material);
    EXPECT_EQ(material->shader(), "Standard");
    EXPECT_EQ(material->color(), glm::vec4(1));
    EXPECT_EQ(material->mainTexture(), nullptr);
    EXPECT_TRUE(textures.asked.empty());
}

TEST(Material, WrongShapesAreErrorsNamingTheKey) {
    // Each text has one wrong value, and the message must name its key, even inside the nested
    // textures and colors maps. 1e300 is a valid double but too large for a float, so it counts as
    // not finite.
    struct Case {
        const char *json;
        const char *expected;
    } cases[] = {
        {R"([1, 2])", "must hold a JSON object"},
        {R"({"shader": 3})", "'shader' must be a shader name"},
        {R"({"mainTexture": 5})", "'mainTexture' must be a resource path"},
        {R"({"color": "red"})", "'color' must be a list of 3 to 4 numbers"},
        {R"({"color": [1, 1]})", "'color' must be a list of 3 to 4 numbers"},
        {R"({"emissionColor": [1, 1, "x"]})", "'emissionColor' must hold finite numbers"},
        {R"({"color": [1e300, 0, 0]})", "'color' must hold finite numbers"},
        {R"({"mainTextureOffset": [0]})", "'mainTextureOffset' must be a list of 2 numbers"},
        {R"({"mainTextureScale": {"x": 1}})", "'mainTextureScale' must be a list of 2 numbers"},
        {R"({"textures": ["a"]})", "'textures' must map slot names to paths"},
        {R"({"textures": {"_UpTex": 1}})", "'_UpTex' must be a resource path"},
        {R"({"colors": {"_Tint": [2]}})", "'_Tint' must be a list of 3 to 4 numbers"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        FakeTextures textures;
        auto material = Material::FromJson(Parse(c.json), "Materials/m", textures.Loader());
        ASSERT_FALSE(material);
        // The resource path must be in the message as well, to show which material file is at
        // fault.
        EXPECT_NE(material.ErrorMessage().find("Material: 'Materials/m'"), std::string::npos)
            << material.ErrorMessage();
        EXPECT_NE(material.ErrorMessage().find(c.expected), std::string::npos) << material.ErrorMessage();
    }
}

TEST(Material, SettersKeepSlotsApart) {
    Material m;
    m.SetTextureOffset("_MainTex", {0, 0.5f});
    m.SetTextureOffset("_DetailTex", {0.25f, 0});
    // Writes the same slot as the first call, so 0.75 replaces 0.5 and the _DetailTex offset stays
    // as it was.
    m.SetMainTextureOffset({0, 0.75f});
    EXPECT_EQ(m.mainTextureOffset(), glm::vec2(0, 0.75f));
    EXPECT_EQ(m.GetTextureOffset("_DetailTex"), glm::vec2(0.25f, 0));
    // Setting an offset makes the slot without giving it a texture.
    EXPECT_EQ(m.mainTexture(), nullptr);
    EXPECT_EQ(m.TextureSlotNames(), (std::vector<std::string>{"_MainTex", "_DetailTex"}));
    m.SetColor("_EmissionColor", {1, 1, 0, 1});
    // Without a name this sets the main colour, and the emission colour set just before must
    // survive it.
    m.SetColor({0, 0, 1, 1});
    EXPECT_EQ(m.color(), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(m.GetColor("_EmissionColor"), glm::vec4(1, 1, 0, 1));
}

} // namespace
} // namespace hr
