/*
 * Checks how file names in the program's own spelling are mapped onto a real folder tree, and the
 * file calls built on that mapping. Each test makes a TempProgramFolder, which serves as the
 * program folder that names are resolved against.
 */
#include "platform/fs/path_resolver.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

using platform::fs::Resolve;

TEST(PathResolver, MatchesEitherSeparatorAndAnyCase) {
    test_support::TempProgramFolder folder;
    folder.WriteText("ui/hotkey.BIN", "x");
    auto path = Resolve("UI\\HotKey.bin");
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, folder.Path() / "ui" / "hotkey.BIN");
    EXPECT_TRUE(platform::fs::Exists("Ui/HOTKEY.bin"));
}

TEST(PathResolver, KeepsTheGivenSpellingOfMissingParts) {
    test_support::TempProgramFolder folder;
    folder.WriteText("ui/a.bin", "x");
    auto path = Resolve("UI\\New\\File.bin");
    ASSERT_TRUE(path);
    // The existing folder supplies its real spelling "ui", while the parts not found keep theirs,
    // so a new file gets the name the caller chose.
    EXPECT_EQ(*path, folder.Path() / "ui" / "New" / "File.bin");
}

TEST(PathResolver, NeverLeavesTheProgramFolder) {
    test_support::TempProgramFolder folder;
    // "a/../b" would stay inside the folder, yet it is refused like the rest.
    for (const char* bad : {"../x", "UI\\..\\..\\x", "/etc/passwd", "\\x", "C:\\x", "", "a/../b"}) {
        EXPECT_FALSE(Resolve(bad)) << bad;
    }
    EXPECT_EQ(platform::fs::OpenFile("../escape.txt", "wb"), nullptr);
}

TEST(PathResolver, SeesFilesCreatedAfterAListingWasCached) {
    test_support::TempProgramFolder folder;
    folder.WriteText("Env/one.bin", "1");
    // This lookup gets the folder listed before the second file exists.
    EXPECT_TRUE(platform::fs::Exists("env/ONE.bin"));
    folder.WriteText("Env/Two.bin", "2");
    EXPECT_TRUE(platform::fs::Exists("env/two.BIN"));
}

TEST(PathResolver, ReadsAndWritesWholeFiles) {
    test_support::TempProgramFolder folder;
    const uint8_t data[] = {1, 2, 3};
    ASSERT_TRUE(platform::fs::CreateDirectory("Save"));
    ASSERT_TRUE(platform::fs::WriteFile("save\\f.bin", data));
    std::vector<uint8_t> back;
    ASSERT_TRUE(platform::fs::ReadFile("SAVE/F.BIN", back));
    EXPECT_EQ(back, std::vector<uint8_t>({1, 2, 3}));
    // The last argument is a size limit: three bytes do not fit in two.
    EXPECT_FALSE(platform::fs::ReadFile("SAVE/F.BIN", back, 2));
    EXPECT_EQ(platform::fs::FileSize("save/f.bin"), 3);
    EXPECT_TRUE(platform::fs::RemoveFile("save/f.bin"));
    // A missing file gives -1, which keeps it apart from an empty one.
    EXPECT_EQ(platform::fs::FileSize("save/f.bin"), -1);
}
