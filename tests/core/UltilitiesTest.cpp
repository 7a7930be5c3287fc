/*
 * Checks the path and folder helpers, first on plain texts and then on a real temporary folder.
 * The fixture supplies that folder and a file service that can be told to fail.
 */
#include "core/Ultilities.h"

#include "tests/core/CoreFixture.h"

#include <cerrno>
#include <filesystem>

namespace hr::test {

class UltilitiesTest : public CoreFixture {};

TEST_F(UltilitiesTest, ParentFolders) {
    EXPECT_EQ(Ultilities::GetParentFolder("/music/rock"), "/music");
    EXPECT_EQ(Ultilities::GetParentFolder("/music/rock/"), "/music");
    EXPECT_EQ(Ultilities::GetParentFolder("/music"), "/");
    // The root and an empty path have no parent, so callers must handle an empty optional.
    EXPECT_EQ(Ultilities::GetParentFolder("/"), std::nullopt);
    EXPECT_EQ(Ultilities::GetParentFolder(""), std::nullopt);
    EXPECT_EQ(Ultilities::GetAndroidExternalStoragePath(), std::nullopt);
}

TEST_F(UltilitiesTest, AFolderThatCannotBeListedIsNotReadable) {
    std::string folder = tmp.Path() + "/songs";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(Ultilities::CanReadDirectory(folder));
    EXPECT_FALSE(Ultilities::CanReadDirectory(tmp.Path() + "/missing"));
    EXPECT_FALSE(Ultilities::CanReadDirectory(files->AssetPath("Localization.csv"))) << "a file is no folder";
    files->InjectListFailure(EACCES); // as a folder without read permission would answer
    EXPECT_FALSE(Ultilities::CanReadDirectory(folder));
    // An injected failure stays in force until it is set back to 0, and the same folder then reads
    // again.
    files->InjectListFailure(0);
    EXPECT_TRUE(Ultilities::CanReadDirectory(folder));
}

} // namespace hr::test
