#include "platform/services/Files.h"

#include "tests/support/TempFolder.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace hr {

TEST(Files, PlainFileNames) {
    struct Case {
        std::string name;
        bool plain;
    } cases[] = {
        {"song.mp3", true},       {"a..b.mp3", true},      {"with space.bin", true},
        {"Überlied.mp3", true},   {"", false},             {".", false},
        {"..", false},            {"../x", false},         {"a/b", false},
        {"/etc/passwd", false},   {"a\\b", false},         {std::string("a\0b", 3), false},
        {std::string(255, 'x'), true}, {std::string(256, 'x'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Files::IsPlainFileName(c.name), c.plain);
    }
}

TEST(Files, AtomicWriteReplacesWholeFileAndInjectedFailureKeepsTheOld) {
    test::TempFolder tmp;
    Files files(tmp.Path(), tmp.Path());
    std::string path = files.DataPath("catalogue.csv");
    ASSERT_TRUE(files.WriteAtomic(path, std::string_view("old")));
    files.InjectWriteFailure(ENOSPC);
    Status s = files.WriteAtomic(path, std::string_view("new"));
    ASSERT_FALSE(s);
    EXPECT_NE(s.ErrorMessage().find("No space left"), std::string::npos) << s.ErrorMessage();
    EXPECT_EQ(files.LastWriteErrno(), ENOSPC);
    files.InjectWriteFailure(0);
    EXPECT_EQ(files.ReadText(path).Value(), "old");
    EXPECT_FALSE(files.Exists(path + ".tmp"));
}

TEST(Files, SafeJoinRefusesOutsideNames) {
    test::TempFolder tmp;
    Files files(tmp.Path(), tmp.Path());
    EXPECT_TRUE(files.SafeJoin("Songs", "a.mp3"));
    auto bad = files.SafeJoin("Songs", "../a.mp3");
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.ErrorMessage().find("not a plain file name"), std::string::npos);
    EXPECT_EQ(Files::LastPathPart("https://host/x/y/song.mp3"), "song.mp3");
}

} // namespace hr
