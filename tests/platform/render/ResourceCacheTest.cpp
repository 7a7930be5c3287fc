/*
 * Checks how a resource cache turns extensionless asset paths into shared objects, against small
 * asset folders built on disk. The usual order is to write files, construct a cache over the
 * folder, load by path, and then compare the returned pointers or the captured log. Identity is
 * judged by pointer equality, so a result kept in a local is also what keeps that object alive
 * through an unload. Failed loads give null plus a log line, which is why a log capture has to be
 * open before the load it watches. The last case goes through the static front, where nested
 * scopes install a cache and put the previous one back.
 */
#include "platform/render/ResourceCache.h"

#include "platform/engine/Log.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/Material.h"
#include "platform/render/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/TextAsset.h"
#include "platform/render/Texture.h"
#include "tests/platform/render/AssetFixture.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace hr {
namespace {

using test::AssetFolder;

// Lines of the log that mention `fragment`.
int LinesMentioning(const LogCapture &log, std::string_view fragment) {
    int count = 0;
    // Counts lines, not occurrences: a line that holds the fragment twice still adds one. That
    // suits the told-once checks, which ask how many messages were written.
    for (const LogLine &line : log.Lines())
        if (line.text.find(fragment) != std::string::npos)
            ++count;
    return count;
}

TEST(ResourceCache, SamePathGivesTheSameObject) {
    AssetFolder assets;
    assets.WritePng("Textures/Ball/ball_0.png", 2, 2, 0xff0000ffu);
    assets.WritePng("Textures/Ball/ball_1.png", 2, 2, 0xff0000ffu); // same pixels, another ball
    // The material names its texture the way a caller of Load would, relative to the assets folder
    // and without the ending, so both requests can meet at one cache entry.
    assets.WriteText("Materials/Road/Road_0.json", R"({"mainTexture": "Textures/Ball/ball_0"})");
    ResourceCache cache(assets.Path());

    auto first = cache.Load<Texture>("Textures/Ball/ball_0");
    // ASSERT rather than EXPECT, because the lines below dereference the pointer and a null one
    // would crash the run instead of failing this case.
    ASSERT_TRUE(first);
    EXPECT_EQ(first, cache.Load<Texture>("Textures/Ball/ball_0"));
    EXPECT_EQ(first->Path(), "Textures/Ball/ball_0");
    EXPECT_EQ(first->Name(), "ball_0");
    // Equal pictures under two paths are two textures: identity is the path's, not the pixels'.
    EXPECT_NE(first, cache.Load<Texture>("Textures/Ball/ball_1"));
    // A sprite and a material naming the path share its texture.
    auto sprite = cache.Load<Sprite>("Textures/Ball/ball_0");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->texture, first);
    EXPECT_EQ(sprite, cache.Load<Sprite>("Textures/Ball/ball_0"));
    // A sprite loaded straight from an image covers the whole picture, here 2x2 pixels from the
    // corner 0, 0.
    EXPECT_EQ(sprite->rect, (SpriteRect{0, 0, 2, 2}));
    auto material = cache.Load<Material>("Materials/Road/Road_0");
    ASSERT_TRUE(material);
    EXPECT_EQ(material->mainTexture(), first);
    EXPECT_EQ(material, cache.Load<Material>("Materials/Road/Road_0"));
}

TEST(ResourceCache, MissingResourceIsNullAndLoggedOnce) {
    AssetFolder assets;
    ResourceCache cache(assets.Path());
    // Opened before the first load, since the warning is written only on that one and the repeat
    // is silent.
    LogCapture log;
    EXPECT_EQ(cache.Load<Texture>("Textures/SkyBox/9_front"), nullptr);
    EXPECT_EQ(cache.Load<Texture>("Textures/SkyBox/9_front"), nullptr);
    EXPECT_EQ(LinesMentioning(log, "Textures/SkyBox/9_front"), 1);
    EXPECT_TRUE(log.Contains("Resources::Load: texture 'Textures/SkyBox/9_front' is not available", LogLevel::Warning));

    // Each missing path and kind is told once; a sprite of a missing image is told as its texture.
    EXPECT_EQ(cache.Load<Sprite>("Textures/BallSprite/ball_0_0_f"), nullptr);
    EXPECT_EQ(cache.Load<Sprite>("Textures/BallSprite/ball_0_0_f"), nullptr);
    EXPECT_EQ(LinesMentioning(log, "ball_0_0_f"), 1);
    EXPECT_EQ(cache.Load<Material>("Materials/Road/Road_9"), nullptr);
    EXPECT_EQ(cache.Load<TextAsset>("Text/none"), nullptr);
    // One line each for the sky box texture, the sprite's image, the material and the text asset:
    // 4 in total, although six loads failed.
    EXPECT_EQ(log.Lines().size(), 4u);

    // A file that appears later is found: only the telling is once.
    assets.WritePng("Textures/SkyBox/9_front.png", 1, 1);
    // Would fail if the cache stored the earlier null as the answer for this path, so a miss must
    // go back to the disk each time.
    EXPECT_TRUE(cache.Load<Texture>("Textures/SkyBox/9_front"));
}

TEST(ResourceCache, RefusesPathsThatLeaveTheAssets) {
    AssetFolder assets;
    // A real image next to the assets folder: none of these may reach it.
    const std::vector<uint8_t> png = test::EncodePng(1, 1, {1, 2, 3, 4});
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the cache could look for it.
    std::ofstream(assets.Outside() + "/outside.png", std::ios::binary)
        .write(reinterpret_cast<const char *>(png.data()), static_cast<std::streamsize>(png.size()));
    ResourceCache cache(assets.Path());
    // Each entry is a different shape of refused path: a leading parent step, one hidden mid-path,
    // an absolute path, an empty one, a dot segment, a doubled slash and backslashes. A doubled
    // slash is refused even though it would stay within the folder.
    const char *paths[] = {"../outside", "Textures/../../outside", "/etc/hostname", "",
                           "./outside",  "Textures//ball",         "a\\..\\outside"};
    for (const char *path : paths) {
        SCOPED_TRACE(path);
        // A fresh capture per path, so a warning from an earlier round cannot satisfy the check.
        // The text after the colon matters: a merely missing file is also reported as not
        // available.
        LogCapture log;
        EXPECT_EQ(cache.Load<Texture>(path), nullptr);
        EXPECT_TRUE(log.Contains("is not available: the path", LogLevel::Warning));
    }
    // The explicit length 12 keeps the NUL and the letter after it. Built from the bare literal,
    // the string would end at "Textures/a", 10 characters, and no longer hold the NUL being
    // tested.
    const std::string withNul("Textures/a\0b", 12);
    EXPECT_EQ(cache.Load<Texture>(withNul), nullptr);
}

TEST(ResourceCache, BadFilesAreNullAndSayWhy) {
    AssetFolder assets;
    // The four files fail at different depths: bytes that are no image, JSON cut off mid-list,
    // valid JSON with the wrong type, and the right type with a value out of range.
    assets.WriteText("Textures/broken.png", "not a png at all");
    assets.WriteText("Materials/bad.json", R"({"color": [1, 0, )");
    assets.WriteText("Materials/wrong.json", R"({"color": "red"})");
    assets.WriteText("Animators/bad.json", R"({"states": [{"name": "a", "length": -1}]})");
    ResourceCache cache(assets.Path());
    // The loads are wrapped in functions so they run inside the loop, after that round's log
    // capture exists. Calling them while the table is built would write the warnings too early to
    // be seen. The wrapper also gives three different asset types one signature.
    struct Case {
        const char *path;
        std::function<bool()> loads;
        const char *why;
    } cases[] = {
        {"Textures/broken", [&] { return !!cache.Load<Texture>("Textures/broken"); }, "not a readable PNG image"},
        {"Materials/bad", [&] { return !!cache.Load<Material>("Materials/bad"); }, "ParseJson"},
        {"Materials/wrong", [&] { return !!cache.Load<Material>("Materials/wrong"); }, "'color' must be a list"},
        {"Animators/bad", [&] { return !!cache.Load<AnimatorController>("Animators/bad"); },
         "'length' must be seconds"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        LogCapture log;
        EXPECT_FALSE(c.loads());
        EXPECT_TRUE(log.Contains(c.path, LogLevel::Warning));
        EXPECT_TRUE(log.Contains(c.why, LogLevel::Warning));
    }
}

TEST(ResourceCache, TextAssetsTryTheirEndingsInOrder) {
    AssetFolder assets;
    // Two files share one resource path and differ only in ending, so the text that comes back
    // shows which ending was tried first: the CSV wins over the JSON.
    assets.WriteText("Config/songs.json", "[]");
    assets.WriteText("Config/songs.csv", "Path,Name\n");
    assets.WriteText("Config/notes.txt", "plain");
    ResourceCache cache(assets.Path());
    auto songs = cache.Load<TextAsset>("Config/songs");
    ASSERT_TRUE(songs);
    EXPECT_EQ(songs->text, "Path,Name\n");
    EXPECT_EQ(songs->name, "songs");
    ASSERT_TRUE(cache.Load<TextAsset>("Config/notes"));
    EXPECT_EQ(cache.Load<TextAsset>("Config/notes")->text, "plain");
}

TEST(ResourceCache, LoadsAtlasesAndControllers) {
    AssetFolder assets;
    // An atlas is a pair of files under one path: the image holds the pixels and the JSON the
    // named rects within it.
    assets.WritePng("Atlases/UI.png", 64, 32);
    assets.WriteText("Atlases/UI.json", R"({"sprites": [{"name": "btnPlay", "rect": [0, 0, 32, 16]}]})");
    assets.WriteText("Animators/Box.json",
                     R"({"defaultState": "closed", "states": [{"name": "closed", "length": 0},
                                                              {"name": "box_open", "length": 0.5}]})");
    ResourceCache cache(assets.Path());
    auto atlas = cache.Load<SpriteAtlas>("Atlases/UI");
    ASSERT_TRUE(atlas);
    ASSERT_TRUE(atlas->GetSprite("btnPlay"));
    // The atlas gets its sheet through the same cache, so asking for the path as a texture returns
    // the very object its sprites draw from.
    EXPECT_EQ(atlas->GetSprite("btnPlay")->texture, cache.Load<Texture>("Atlases/UI"));
    auto controller = cache.Load<AnimatorController>("Animators/Box");
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->DefaultState(), "closed");
    ASSERT_TRUE(controller->FindState("box_open"));
    EXPECT_FLOAT_EQ(controller->FindState("box_open")->lengthSeconds, 0.5f);
}

TEST(ResourceCache, UnloadKeepsWhatIsHeld) {
    AssetFolder assets;
    assets.WritePng("Textures/a.png", 1, 1);
    assets.WritePng("Textures/b.png", 1, 1);
    assets.WriteText("Materials/m.json", R"({"mainTexture": "Textures/b"})");
    ResourceCache cache(assets.Path());
    auto held = cache.Load<Texture>("Textures/a");
    // Only a weak pointer is kept, so the strong one Load returned dies with this statement and
    // the cache is left as an owner. The material loaded next becomes the other.
    std::weak_ptr<Texture> b = cache.Load<Texture>("Textures/b");
    std::weak_ptr<Material> m = cache.Load<Material>("Materials/m");
    // Three entries, not four: loading the material reused the texture b that was already cached.
    EXPECT_EQ(cache.CachedCount(), 3);

    // The material is held by nobody, and with it goes the texture only it held.
    EXPECT_EQ(cache.UnloadUnused(), 2);
    EXPECT_TRUE(b.expired());
    EXPECT_TRUE(m.expired());
    EXPECT_EQ(cache.CachedCount(), 1);
    EXPECT_EQ(cache.Load<Texture>("Textures/a"), held); // still the same object
}

TEST(ResourceCache, FollowsTheEnginesAssetsFolder) {
    AssetFolder assets;
    assets.WritePng("Textures/t.png", 3, 1);
    // The runner is created first, because a cache constructed without a folder takes the
    // engine's.
    HeadlessRunner run(HeadlessOptions{.assetsFolder = assets.Path()});
    ResourceCache cache;
    EXPECT_EQ(cache.AssetsFolder(), assets.Path());
    ASSERT_TRUE(cache.Load<Texture>("Textures/t"));
    EXPECT_EQ(cache.Load<Texture>("Textures/t")->Width(), 3);
}

TEST(Resources, LoadsThroughTheInstalledCache) {
    AssetFolder assets;
    assets.WritePng("Textures/t.png", 1, 1);
    {
        // With no scope alive the load still returns null instead of crashing, but it is logged as
        // an error, not as the warning a missing file gets.
        LogCapture log;
        EXPECT_EQ(Resources::Load<Texture>("Textures/t"), nullptr);
        EXPECT_TRUE(log.Contains("no resource cache is installed", LogLevel::Error));
    }
    {
        Resources::Scope outer(assets.Path());
        auto t = Resources::Load<Texture>("Textures/t");
        ASSERT_TRUE(t);
        EXPECT_EQ(t, outer.cache().Load<Texture>("Textures/t"));
        {
            Resources::Scope inner(assets.Path());
            // Since t is still held, its address cannot be reused, so a different pointer really
            // means a second object loaded from the same file.
            EXPECT_NE(Resources::Load<Texture>("Textures/t"), t); // a cache of its own
        }
        // Ending the inner scope puts the outer cache back with its entries intact, so t is found
        // again below.
        EXPECT_EQ(Resources::Current(), &outer.cache());
        EXPECT_EQ(Resources::Load<Texture>("Textures/t"), t);
        // Without this reset the texture would still be in use and the unload below would drop
        // nothing.
        t.reset();
        EXPECT_EQ(Resources::UnloadUnusedAssets(), 1);
    }
    EXPECT_EQ(Resources::Current(), nullptr);
}

} // namespace
} // namespace hr
