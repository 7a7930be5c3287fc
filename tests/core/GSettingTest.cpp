/*
 * Checks that GSetting::Init restores the values of a run and fills the colour list, while
 * switches set earlier keep their values. The fixture has already run Init once, so the call in
 * the test is a repeat.
 */
#include "core/GSetting.h"

#include "tests/core/CoreFixture.h"

namespace hr::test {

class GSettingTest : public CoreFixture {};

TEST_F(GSettingTest, InitSetsTheRunColoursAndLeavesTheBuildSwitches) {
    // Values that differ from those the fixture sets, so that an Init which reset them would be
    // noticed.
    GSetting::IsRelease = true;
    GSetting::IsGodMode = true;
    GSetting::MaxThemeId = 9;
    GSetting::IsCanShowForceUpdate = false;
    GSetting::IsTryPlay = true;
    GSetting::Init();
    EXPECT_TRUE(GSetting::IsRelease);
    EXPECT_TRUE(GSetting::IsGodMode);
    EXPECT_EQ(GSetting::MaxThemeId, 9);
    // Unlike the switches above, this flag and IsTryPlay are overwritten.
    EXPECT_TRUE(GSetting::IsCanShowForceUpdate);
    EXPECT_FALSE(GSetting::IsTryPlay);

    EXPECT_EQ(GSetting::ColorCount, 4);
    ASSERT_EQ(GSetting::ListColor.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(GSetting::ListColor[static_cast<size_t>(i)], GSetting::Colors[static_cast<size_t>(i)]);
    EXPECT_FLOAT_EQ(GSetting::Colors[0].r, 141.0f / 255);
    EXPECT_FLOAT_EQ(GSetting::Colors[3].g, 50.0f / 255);
    EXPECT_FLOAT_EQ(GSetting::Colors[2].a, 1.0f);

    GSetting::Init(); // a second Init does not grow the mirror
    EXPECT_EQ(GSetting::ListColor.size(), 4u);
}

} // namespace hr::test
