/*
 * Builds and tears down the world that the run tests share, and offers the steps they are made of.
 * The constructor sets up settings, services, textures and the launch's objects, but loads no
 * scene; a test calls LoadGame, then PrepareRoad, then TapPlay. The destructor removes the nodes
 * first and then the objects they may use, in reverse order of creation. The GSetting values are
 * static, so they are reset at both ends.
 */
#include "tests/run/RunFixture.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/services/Files.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "run/GameController.h"
#include "run/ball/BallController.h"
#include "run/ball/StaticBall.h"
#include "run/road/InfiniteRun.h"
#include "shell/GameBehaviours.h"

#include <fmt/format.h>

namespace hr::test {
namespace {

HeadlessOptions Options() {
    HeadlessOptions o;
    o.assetsFolder = Files::DefaultAssetsFolder();
    return o;
}

// Clearing the song list matters to the tests: the constructor then adds its one song at index 0,
// which is both the selected id and the entry that tests edit as ListSong[0].
void ResetSettings() {
    GSetting::IsRelease = true;
    GSetting::IsGodMode = false;
    GSetting::IsDisableEndlessMode = true;
    GSetting::IsFirstPlay = false;
    GSetting::IsTryPlay = false;
    GSetting::IsActiveTouchTip = false;
    GSetting::SelectedId = 0;
    GSetting::ListSong.clear();
    GSetting::SongLength = 60;
    GSetting::Init();
}

} // namespace

RunFixture::RunFixture() : runner(Options()) {
    Log::SetConsoleLevel(LogLevel::Error);
    ResetSettings();
    // The set keeps pointers to the runner's clock and random source, so it must not outlive the
    // runner. Sharing them puts the services on the same stepped time as the frames.
    services = std::make_unique<ServiceSet>(ServiceSetDef{.dataFolder = tmp.Path() + "/data",
                                                          .assetsFolder = Files::DefaultAssetsFolder(),
                                                          .clock = &runner.clock(),
                                                          .random = &runner.random(),
                                                          .memoryPreferences = true});
    services->Install();
    services->AttachTo(runner.engine());
    // Four ball looks that differ: the same-colour rule compares these texture objects.
    const uint32_t colors[] = {0xff0000ffu, 0x00ff00ffu, 0x0000ffffu, 0xffff00ffu};
    for (int i = 0; i < 4; ++i) {
        art.WritePng(fmt::format("Textures/Ball/ball_0_{}.png", i), 2, 2, colors[i]);
        art.WritePng(fmt::format("Textures/BallSprite/ball_0_{}_f.png", i), 2, 2, colors[i]);
        art.WritePng(fmt::format("Textures/BallSprite/ball_0_{}_l.png", i), 2, 2, colors[i]);
    }
    // Makes the images written above loadable by path, so it must be in place before a scene asks
    // for them.
    resources = std::make_unique<Resources::Scope>(art.Path());
    RegisterGameBehaviours(runner.engine().Behaviours());
    remote = std::make_unique<RemoteCfg>();
    analytics = std::make_unique<AnalyticHelper>();
    ui = std::make_unique<UISupport>();
    prefabs = std::make_unique<PrefabSupport>();
    for (int i = 0; i < 4; ++i) {
        // Resource paths carry no file extension, unlike the names the images were written under.
        prefabs->ballTextures.push_back(fmt::format("Textures/Ball/ball_0_{}", i));
        prefabs->sprBallF.push_back(fmt::format("Textures/BallSprite/ball_0_{}_f", i));
        prefabs->sprBallL.push_back(fmt::format("Textures/BallSprite/ball_0_{}_l", i));
    }
    achievements = std::make_unique<AchievementData>();
    profile = std::make_unique<PlayerData>();
    musicNode = runner.engine().CreateNode("Music");
    // Without this, loading "2.Game" would take the music node away with the old scene and leave
    // the music pointer dangling.
    runner.engine().KeepAcrossScenes(musicNode);
    music = musicNode->AddComponent<SuperpoweredSDK>();
    Song song;
    song.Path = "test_song.mp3";
    song.Name = "Test Song";
    GSetting::ListSong.push_back(song);
}

RunFixture::~RunFixture() {
    // The nodes go while the services and singletons still exist, and the step after it lets the
    // engine finish their removal. The music node is not among the scene's roots, so it needs its
    // own Destroy.
    for (Node *root : runner.engine().CurrentScene().Roots())
        root->Destroy();
    musicNode->Destroy();
    runner.Step();
    profile.reset();
    achievements.reset();
    prefabs.reset();
    ui.reset();
    analytics.reset();
    remote.reset();
    resources.reset();
    services.reset();
    ResetSettings();
    Log::SetConsoleLevel(LogLevel::Info);
}

// A failed check here returns from this method only, so a caller that goes on would dereference a
// null controller through game(), ball() or road().
void RunFixture::LoadGame() {
    runner.engine().LoadScene("2.Game");
    runner.Step();
    // The HUD parts the tests read, where the template's interface types are not readable yet.
    if (Node *hud = runner.engine().FindNode("GameController/HUD")) {
        // The second argument is a null pointer that is never read; it only tells the lambda which
        // component type to use. A path that is not found is skipped, and a component already
        // there is kept, so nothing is added twice.
        auto ensure = [hud]<class T>(const char *path, T *) {
            if (Node *n = hud->Find(path); n && !n->GetComponent<T>())
                n->AddComponent<T>();
        };
        for (const char *path : {"scoreLb", "lbScoreStatus", "goldBar/Value", "misteryBar/Value", "noteBar/Value"})
            ensure(path, static_cast<Text *>(nullptr));
        for (const char *path : {"btnPlay", "Tutorial/btnGo"})
            ensure(path, static_cast<Button *>(nullptr));
        for (const char *path : {"progressBar/fill", "fadeEndGameEffect", "Tutorial", "Tutorial/Picture"})
            ensure(path, static_cast<Image *>(nullptr));
    }
    ASSERT_NE(GameController::Instance, nullptr) << "the game scene has a run controller";
    ASSERT_NE(BallController::Instance, nullptr);
    ASSERT_NE(InfiniteRun::Instance, nullptr);
    // Gives the components added above a frame of their own, and the road one more before its
    // round cover is checked.
    runner.Step();
    ASSERT_NE(InfiniteRun::Instance->roundSupport, nullptr) << "the game scene has a round cover";
    ASSERT_NE(InfiniteRun::Instance->roundSupport->GetComponent<Image>(), nullptr);
}

std::vector<NoteData> RunFixture::RoadSong() {
    std::vector<NoteData> notes;
    // Index 4 marks a segment break and index 1 an item, so the notes at 10 and 20 split the road
    // and only the one at 30 puts something on it.
    for (auto [time, index] : {std::pair{10.0f, 4}, {20.0f, 4}, {30.0f, 1}}) {
        NoteData n;
        n.timeAppear = time;
        n.stringIndex = index;
        notes.push_back(n);
    }
    return notes;
}

bool RunFixture::PrepareRoad() {
    // A refused song returns at once, without running a frame.
    if (!game().PrepareGamePlay(RoadSong(), {}, {}))
        return false;
    // The road is built over a few frames.
    return StepUntil([&] { return game().IsPlayShown(); }, 30);
}

// These three dereference the scene's singletons unchecked, so they may be called only after
// LoadGame has succeeded.
GameController &RunFixture::game() const { return *GameController::Instance; }
BallController &RunFixture::ball() const { return *BallController::Instance; }
InfiniteRun &RunFixture::road() const { return *InfiniteRun::Instance; }

// The road distance and the world position move ahead together: for 10, the point is 10 past
// currPosition and 10 further along z, one unit below the ball. The lane number does not shift the
// position sideways.
CSplinePoint RunFixture::PointAhead(float distance, int line, glm::vec4 zoneColor) const {
    CSplinePoint p;
    p.roadId = 7;
    p.line = line;
    p.distance = road().currPosition + distance;
    p.position = ball().node().Position() + glm::vec3(0, -1, distance);
    p.listColor = {zoneColor};
    // The zone colour stays first and is skipped here, so each colour appears once in the list.
    for (const glm::vec4 &c : GSetting::Colors)
        if (c != zoneColor)
            p.listColor.push_back(c);
    return p;
}

// The engine owns the returned node, so the caller must not delete it. The sideways shift moves
// only the world position, and the point's lane stays 1.
Node *RunFixture::PlaceStaticBall(glm::vec4 color, bool fake, float sideways) {
    Node *item = runner.engine().CreateNode("7-staticball", road().obstascleParent);
    item->SetTag("StaticBall");
    auto *sb = item->AddComponent<StaticBall>();
    // The point is complete before Init is called, so the ball is set up with its final place and
    // colours.
    sb->point = PointAhead(0, 1, color);
    sb->point.position.x += sideways;
    sb->Init(1, fake);
    return item;
}

void RunFixture::TapPlay() {
    glm::vec2 centre(Screen::Current().Width() / 2.0f, Screen::Current().Height() / 2.0f);
    runner.Tap(centre);
}

} // namespace hr::test
