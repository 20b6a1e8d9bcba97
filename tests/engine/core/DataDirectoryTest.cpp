/*
 * Checks where the game looks for its data folder. One test compares the ordered list of
 * candidates for given program paths and XDG lists, one lets the test program find the real data,
 * and one sets a folder by hand. A folder set by hand holds for the whole process, so a test that
 * sets one has to clear it again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/data/DataDirectory.h"

namespace {

namespace fs = std::filesystem;

struct LookupCase {
    const char* name;
    const char* executable;
    const char* xdgDataDirs;
    std::vector<fs::path> expected;
};

TEST(DataDirectoryTest, LooksBesideTheProgramThenInItsShareFolderThenInTheXdgFolders) {
    const LookupCase cases[] = {
        {"an installed program, no XDG list: the standard one",
         "/opt/game/bin/game",
         nullptr,
         {"/opt/game/bin/data", "/opt/game/bin/../share/game", "/usr/local/share/game", "/usr/share/game"}},
        {"an empty XDG list counts as unset",
         "/usr/bin/game",
         "",
         {"/usr/bin/data", "/usr/bin/../share/game", "/usr/local/share/game", "/usr/share/game"}},
        {"the XDG list in its order; empty and relative entries skipped",
         "/b/game",
         "/x/share::rel/share:/y",
         {"/b/data", "/b/../share/game", "/x/share/game", "/y/game"}},
        {"the program's place unknown: only the XDG list", "", "/x", {"/x/game"}},
    };
    // Paths compare as written, not resolved: /opt/game/bin/../share/game has to keep its dots,
    // and /opt/game/share/game would not equal it.
    for (const LookupCase& c : cases)
        EXPECT_EQ(engine::DataDirectoryCandidates(c.executable, "game", c.xdgDataDirs), c.expected) << c.name;
}

TEST(DataDirectoryTest, AProgramInTheBuildTreeFindsTheRepositoryData) {
    // Nothing set: the test program itself looks, as the game does.
    engine::SetDataDirectory("");
    EXPECT_TRUE(fs::is_regular_file(fs::path(engine::DataDirectory()) / "levels.json"))
        << engine::DataDirectory();
}

TEST(DataDirectoryTest, AFolderSetWinsUntilItIsCleared) {
    // Read before the override, so the last check can tell that clearing brings back the same
    // search result.
    const std::string found = engine::DataDirectory();
    engine::SetDataDirectory("/somewhere/else");
    EXPECT_EQ(engine::DataDirectory(), "/somewhere/else");
    engine::SetDataDirectory("");
    EXPECT_EQ(engine::DataDirectory(), found);
}

}  // namespace
