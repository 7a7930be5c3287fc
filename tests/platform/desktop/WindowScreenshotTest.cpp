// Reads what the window test's run left behind (CMakeLists.txt: desktop_window_run): the last
// frame as PNG and the run's log. The run drew with Mesa's software renderer under Xvfb.

#include "platform/render/Texture.h"
#include "platform/services/Files.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>
#include <set>
#include <string>

namespace hr {
namespace {

std::string WindowDir() {
    const char *dir = std::getenv("HUEROLL_WINDOW_DIR");
    return dir ? dir : "";
}

// The mean colour of the rows and columns between the given fractions of the picture.
glm::vec4 MeanColour(const Texture &t, float x0, float x1, float y0, float y1) {
    glm::vec4 sum(0.0f);
    int n = 0;
    for (int y = int(y0 * float(t.Height())); y < int(y1 * float(t.Height())); ++y)
        for (int x = int(x0 * float(t.Width())); x < int(x1 * float(t.Width())); ++x, ++n)
            sum += t.GetPixel(x, y);
    return n ? sum / float(n) : sum;
}

TEST(WindowScreenshot, TheLastFrameShowsARoadUnderASky) {
    const std::string dir = WindowDir();
    ASSERT_FALSE(dir.empty()) << "HUEROLL_WINDOW_DIR is not set";
    Files files(dir + "/check", dir);
    Result<std::vector<uint8_t>> png = files.ReadBytes(dir + "/window.png");
    ASSERT_TRUE(png) << png.ErrorMessage();
    Result<Texture> shot = Texture::DecodePng(*png, "window.png");
    ASSERT_TRUE(shot) << shot.ErrorMessage();
    // The window was 540 x 960: the capture is the whole drawable, one pixel per pixel.
    EXPECT_EQ(shot->Width(), 540);
    EXPECT_EQ(shot->Height(), 960);

    // Not a blank or flat frame: a drawn scene has many colours.
    std::set<uint32_t> colours;
    const auto &px = shot->Pixels();
    for (size_t i = 0; i + 3 < px.size(); i += 4)
        colours.insert(uint32_t(px[i]) << 16 | uint32_t(px[i + 1]) << 8 | px[i + 2]);
    EXPECT_GT(colours.size(), 500u);

    // The road (the lower middle of the picture, in front of the camera) is not the sky (the
    // band above the horizon). Both are the night palette's blues, so the margin is modest; an
    // undrawn road or sky gives a difference near 0.
    const glm::vec4 road = MeanColour(*shot, 0.3f, 0.7f, 0.78f, 0.9f);
    const glm::vec4 sky = MeanColour(*shot, 0.1f, 0.9f, 0.21f, 0.26f);
    const float difference = std::abs(road.r - sky.r) + std::abs(road.g - sky.g) + std::abs(road.b - sky.b);
    EXPECT_GT(difference, 0.1f) << "road (" << road.r << ", " << road.g << ", " << road.b << ") sky (" << sky.r << ", "
                                 << sky.g << ", " << sky.b << ")";
}

TEST(WindowScreenshot, TheRunReportsItsFrameRate) {
    const std::string dir = WindowDir();
    ASSERT_FALSE(dir.empty()) << "HUEROLL_WINDOW_DIR is not set";
    Files files(dir + "/check", dir);
    Result<std::string> log = files.ReadText(dir + "/data/log.txt");
    ASSERT_TRUE(log) << log.ErrorMessage();
    const size_t at = log->rfind("frames per second");
    ASSERT_NE(at, std::string::npos) << "the run wrote no frame rate";
    const size_t begin = log->rfind('\n', at);
    const size_t end = log->find('\n', at);
    const std::string line = log->substr(begin == std::string::npos ? 0 : begin + 1, end - begin - 1);
    std::cout << "Under Mesa's software renderer: " << line << "\n";
    EXPECT_EQ(line.find("on ''"), std::string::npos) << "no renderer name: " << line;
}

TEST(WindowScreenshot, TheAudioDeviceWasPulledThroughTheRun) {
    // The stand-in sound card wrote what it took: stereo floats at the device's rate. The run
    // lasted until 5 s of the song had played; a device that stopped pulling (a callback that
    // failed, a device never unpaused) leaves less than one.
    const std::string dir = WindowDir();
    ASSERT_FALSE(dir.empty()) << "HUEROLL_WINDOW_DIR is not set";
    Files files(dir + "/check", dir);
    const int64_t bytes = files.Size(dir + "/audio.raw");
    ASSERT_GE(bytes, 0) << "no audio was written";
    constexpr int64_t kOneSecond = 48000 * 2 * int64_t(sizeof(float));
    EXPECT_GT(bytes, kOneSecond);
    Result<std::string> log = files.ReadText(dir + "/data/log.txt");
    ASSERT_TRUE(log) << log.ErrorMessage();
    EXPECT_NE(log->find("DesktopAudio: 'disk'"), std::string::npos);
}

} // namespace
} // namespace hr
