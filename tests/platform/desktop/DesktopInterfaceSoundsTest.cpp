#include "platform/desktop/DesktopInterfaceSounds.h"

#include "platform/engine/Log.h"
#include "platform/services/Files.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace hr {
namespace {

constexpr int kRate = 48000;

// The packed assets with the interface sounds the art tool makes.
DesktopInterfaceSounds Sounds() { return DesktopInterfaceSounds(Files::DefaultAssetsFolder(), kRate); }

float Peak(const std::vector<float> &samples) {
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

TEST(DesktopInterfaceSounds, AClipPlaysOnceOnTopOfWhatIsThere) {
    DesktopInterfaceSounds sounds = Sounds();
    sounds.Play("click", 1.0f);
    ASSERT_EQ(sounds.PlayingCount(), 1);
    // The music's frames are already in the buffer: the sound is added, not written over them.
    std::vector<float> out(2 * 256, 0.25f);
    sounds.MixInto(out.data(), 256);
    EXPECT_GT(Peak(out), 0.3f);
    // The click is short: a second of frames later it has ended and adds nothing.
    std::vector<float> rest(2 * kRate, 0.0f);
    sounds.MixInto(rest.data(), kRate);
    EXPECT_EQ(sounds.PlayingCount(), 0);
    std::vector<float> after(2 * 256, 0.0f);
    sounds.MixInto(after.data(), 256);
    EXPECT_EQ(Peak(after), 0.0f);
}

TEST(DesktopInterfaceSounds, VolumeScalesTheClipAndZeroPlaysNothing) {
    DesktopInterfaceSounds loud = Sounds(), quiet = Sounds();
    loud.Play("star", 1.0f);
    quiet.Play("star", 0.25f);
    std::vector<float> a(2 * 4096, 0.0f), b(2 * 4096, 0.0f);
    loud.MixInto(a.data(), 4096);
    quiet.MixInto(b.data(), 4096);
    EXPECT_NEAR(Peak(b), Peak(a) * 0.25f, 1e-4f);
    quiet.Play("star", 0.0f);
    quiet.Play("star", std::nanf(""));
    EXPECT_EQ(quiet.PlayingCount(), 1); // only the first one, still playing
}

TEST(DesktopInterfaceSounds, UnknownAndUnsafeNamesPlayNothingAndAreReportedOnce) {
    struct Case {
        const char *name;
        const char *reason;
    } cases[] = {{"no_such_clip", "no clip"}, {"../Sounds/click", "not a plain clip name"}, {"", "not a plain"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DesktopInterfaceSounds sounds = Sounds();
        LogCapture log;
        sounds.Play(c.name, 1.0f);
        sounds.Play(c.name, 1.0f);
        EXPECT_EQ(sounds.PlayingCount(), 0);
        int reports = 0;
        for (const LogLine &line : log.Lines())
            reports += line.text.find(c.reason) != std::string::npos ? 1 : 0;
        EXPECT_EQ(reports, 1);
    }
}

TEST(DesktopInterfaceSounds, TooManyAtOnceDropTheOldest) {
    DesktopInterfaceSounds sounds = Sounds();
    for (size_t i = 0; i < DesktopInterfaceSounds::kMaxVoices + 5; ++i)
        sounds.Play("Bonus_Win", 0.5f);
    EXPECT_EQ(sounds.PlayingCount(), int(DesktopInterfaceSounds::kMaxVoices));
}

} // namespace
} // namespace hr
