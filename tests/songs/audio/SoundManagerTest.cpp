// Interface sounds: the clips of the keys on four rotating channels at the interface volume, the
// sound switch, and a music player that no interface sound touches.

#include "songs/audio/SoundManager.h"

#include "platform/services/HeadlessInterfaceSounds.h"
#include "platform/services/HeadlessMusicSource.h"
#include "songs/audio/AudioPlayer.h"
#include "songs/audio/SuperpoweredSDK.h"
#include "tests/songs/SongsFixture.h"

namespace hr::test {
namespace {

// The tests look at two sides of a sound: the request that reached the headless service, and the
// channel bookkeeping of the manager and AudioPlayer.
class SoundManagerTest : public SongsFixture {
protected:
    SoundManagerTest() {
        sounds = AddRoot<SoundManager>("Sounds");
        Step(); // Start registers the clips
    }
    HeadlessInterfaceSounds &played() { return services->interfaceSounds(); }
    SoundManager *sounds = nullptr;
};

TEST_F(SoundManagerTest, EveryKeyPlaysItsClipAtTheInterfaceVolume) {
    struct Case {
        SoundKey key;
        const char *clip;
    } cases[] = {{SoundKey::LOADING, "loading"},
                 {SoundKey::WIN, "Bonus_Win"},
                 {SoundKey::BUY, "buy_sound"},
                 {SoundKey::CLICK, "click"},
                 {SoundKey::DIE, "die-explosion"},
                 {SoundKey::MISTERY_OPEN, "mystery_open_2"},
                 {SoundKey::POPUP_OPEN, "popup_open"},
                 {SoundKey::STAR_COLLECT, "star"},
                 {SoundKey::CHALLENGE_COMPLETE, "MissionCompleted"}};
    // A value chosen for this test shows that each request carries soundVolume itself.
    sounds->soundVolume = 0.3f;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.clip);
        // Requests pile up, so they are cleared for each key; index 0 is then the request of this
        // key.
        played().Clear();
        SoundManager::Play(c.key);
        ASSERT_EQ(played().Requests().size(), 1u);
        EXPECT_EQ(played().Requests()[0].name, c.clip);
        EXPECT_FLOAT_EQ(played().Requests()[0].volume, 0.3f);
    }
}

TEST_F(SoundManagerTest, FiveSoundsCycleThroughTheFourChannels) {
    const SoundKey keys[] = {SoundKey::CLICK, SoundKey::BUY, SoundKey::DIE, SoundKey::STAR_COLLECT,
                             SoundKey::POPUP_OPEN};
    std::vector<int> channels;
    for (SoundKey key : keys) {
        // channel names the one that the next sound will take. Read before each Play it gives 0,
        // 1, 2, 3, 0, and after five sounds it stands at 5 mod 4 = 1.
        channels.push_back(sounds->channel);
        SoundManager::Play(key);
    }
    EXPECT_EQ(channels, (std::vector<int>{0, 1, 2, 3, 0}));
    EXPECT_EQ(sounds->channel, 1);
    EXPECT_EQ(AudioPlayer::ChannelClip(0), "popup_open") << "the fifth sound took channel 0 over";
    EXPECT_EQ(AudioPlayer::ChannelClip(1), "buy_sound");
    EXPECT_EQ(AudioPlayer::ChannelClip(2), "die-explosion");
    EXPECT_EQ(AudioPlayer::ChannelClip(3), "star");
    EXPECT_EQ(played().Requests().size(), 5u) << "each sound is heard, on top of the others";
}

TEST_F(SoundManagerTest, WithSoundSwitchedOffNothingPlaysAndTheChannelStays) {
    // The switch is looked up in the profile at play time. A sound that is not heard takes no
    // channel, so the rotation is where it was when the switch comes back on.
    profile->IsSoundOn = false;
    SoundManager::Play(SoundKey::CLICK);
    SoundManager::Play(SoundKey::BUY);
    EXPECT_TRUE(played().Requests().empty());
    EXPECT_EQ(sounds->channel, 0);
}

TEST_F(SoundManagerTest, InterfaceSoundsLeaveTheMusicAlone) {
    SuperpoweredSDK *music = AddRoot<SuperpoweredSDK>("Music");
    const std::string song = files().AssetPath("Songs/hueroll_first.mp3");
    // The headless source ends the load within the call, so the player can be asserted ready
    // without a frame.
    music->LoadMusic(song, false, false);
    ASSERT_TRUE(music->IsReady());

    // Paused on the pause popup, stopped on the results: a click changes neither.
    music->SetPosition(12.5, true);
    for (int i = 0; i < 3; ++i)
        SoundManager::Play(SoundKey::CLICK);
    // Ten frames give a disturbed player time to show it: the position would leave 12.5 if the
    // music had started to run.
    Step(10);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_DOUBLE_EQ(music->GetPosition(), 12.5);
    EXPECT_TRUE(music->IsReady());
    EXPECT_EQ(services->music().ClipPath(), song);

    // A stop over zero seconds silences and rewinds but lets the song play on, so PauseMusic is
    // what brings playback to a halt.
    music->SmoothStop(0.0f);
    music->PauseMusic();
    SoundManager::Play(SoundKey::BUY);
    Step();
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(music->GetVolume(), 0.0f);
    // Three clicks and one purchase were requested, which proves that the sounds did play while
    // the music stayed untouched.
    EXPECT_EQ(played().Requests().size(), 4u);
}

TEST_F(SoundManagerTest, StartingTheManagerLoadsNothingIntoTheMusicPlayer) {
    // A second manager's start (it destroys itself) and the first one's never ask the player.
    SuperpoweredSDK *music = AddRoot<SuperpoweredSDK>("Music");
    music->LoadMusic(files().AssetPath("Songs/hueroll_first.mp3"), false, false);
    AddRoot<SoundManager>("Sounds2");
    // The frames let the second manager start, find the instance taken and have its node removed.
    Step(2);
    EXPECT_TRUE(music->IsReady());
    EXPECT_EQ(SoundManager::instance, sounds);
    EXPECT_EQ(runner.engine().FindNode("Sounds2"), nullptr);
    // The first manager's node sits in the kept scene, apart from the current scene in which it
    // was created.
    EXPECT_EQ(runner.engine().KeptScene().Find("Sounds"), &sounds->node());
}

} // namespace
} // namespace hr::test
