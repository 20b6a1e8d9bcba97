#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Headless.h"
#include "app/HeadlessCapture.h"
#include "support/RunProgram.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

using fixture::Headless;
using fixture::Ran;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

size_t CountOf(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

int StoredLevel(const std::string& folder) {
    return nlohmann::json::parse(ReadFile(folder + "/prefs.json"))["CurrentLevel"].get<int>();
}

// The player's own save at level 4, in a data folder of the test's own that the runs see as the user's.
struct PlayersFilesTest : ::testing::Test {
    fixture::TempFolder home{"players-home"};
    fixture::ScopedEnv data{"XDG_DATA_HOME", home.FileOf("data")};
    fixture::ScopedEnv state{"XDG_STATE_HOME", home.FileOf("state")};
    fixture::ScopedEnv config{"XDG_CONFIG_HOME", home.FileOf("config")};
    const std::string saved = "{\n  \"CurrentLevel\": 4\n}\n";
    std::string File() const { return home.FileOf("data/skyblade/prefs.json"); }
    void SetUp() override {
        fs::create_directories(home.FileOf("data/skyblade"));
        WriteFile(File(), saved);
    }
    // The game's executable with `flags`, with no display unless `offscreen`.
    fixture::ProgramRun Game(const std::string& flags, bool offscreen) const {
        const std::string where =
            offscreen ? "SDL_VIDEODRIVER=offscreen " : "env -u DISPLAY -u WAYLAND_DISPLAY ";
        return fixture::RunProgram(where + "'" SKYBLADE_BINARY "' " + flags, home.Path());
    }
};

TEST_F(PlayersFilesTest, ABotRunLeavesThePlayersSaveAsItWas) {
    const Ran headless = Headless({"--levels", "1", "--seed", "1"});
    ASSERT_EQ(headless.status, 0) << headless.err;
    EXPECT_NE(headless.out.find("from level 1, seed 1"), std::string::npos) << headless.out;
    EXPECT_NE(headless.out.find("1 won"), std::string::npos) << headless.out;
    EXPECT_EQ(ReadFile(File()), saved);

    // The window's bot, drawn offscreen, through the first level's win.
    const fixture::ProgramRun window = Game("--bot --frames 900 --seed 1", true);
    if (window.status != 3) {
        EXPECT_EQ(window.status, 0) << window.err;
        EXPECT_NE(window.out.find("Level02"), std::string::npos) << window.out << " the bot won level 1";
        EXPECT_EQ(ReadFile(File()), saved);
    }
#if !defined(__SANITIZE_ADDRESS__)
    // As ./play.sh without a display: every level played by the bot. Too slow for a sanitizer build.
    const fixture::ProgramRun fallback = Game("--seed 1", false);
    EXPECT_EQ(fallback.status, 0) << fallback.err;
    EXPECT_NE(fallback.out.find("6 won"), std::string::npos) << fallback.out;
    EXPECT_EQ(ReadFile(File()), saved);
    // Its picture is a throwaway: in the state folder, not beside the save.
    EXPECT_NE(fallback.out.find("The last frame: " + home.FileOf("state/skyblade/last-run.png")),
              std::string::npos)
        << fallback.out;
#endif
    // Only a save named on the command line is played on.
    const Ran named = Headless({"--levels", "1", "--seed", "1", "--save", home.FileOf("data/skyblade")});
    ASSERT_EQ(named.status, 0) << named.err;
    EXPECT_NE(named.out.find("from level 5"), std::string::npos) << named.out;
    EXPECT_EQ(StoredLevel(home.FileOf("data/skyblade")), 5);
}

// What a damaged save held stays beside it, the player is told once, and the game starts at level 1;
// the first win then writes a fresh save without touching the one kept aside.
TEST_F(PlayersFilesTest, ADamagedSaveIsKeptAsideSaidOnceAndOnlyThenStartedAfresh) {
    std::string random(300, '\0');
    for (size_t i = 0; i < random.size(); ++i) random[i] = static_cast<char>((i * 131 + 7) % 256);
    const std::string damaged[] = {"{\"CurrentLevel\": 3", random, "{\"CurrentLevel\": 3.5}",
                                   "{\"CurrentLevel\": \"3\"}",
                                   "{\"CurrentLevel\": 3, \"Pad\": \"" + std::string(10 << 20, ' ') + "\"}"};
    const std::string save = home.FileOf("data/skyblade");
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text.substr(0, 30));
        fs::remove_all(save);
        fs::create_directories(save);
        WriteFile(File(), text);
        const Ran ran = Headless({"--save", save, "--frames", "10"});
        ASSERT_EQ(ran.status, 0) << ran.err;
        EXPECT_EQ(CountOf(ran.err, "\n"), 1u) << ran.err;
        EXPECT_NE(
            ran.err.find(File() + " is damaged and cannot be read; it is kept as " + File() + ".damaged"),
            std::string::npos)
            << ran.err;
        EXPECT_NE(ran.out.find("from level 1,"), std::string::npos) << ran.out;
        EXPECT_EQ(ReadFile(File() + ".damaged"), text);
    }
    const Ran won = Headless({"--save", save, "--levels", "1"});
    ASSERT_EQ(won.status, 0) << won.err;
    EXPECT_EQ(won.err, "");
    EXPECT_EQ(StoredLevel(save), 1);
    EXPECT_EQ(ReadFile(File() + ".damaged"), damaged[std::size(damaged) - 1]);
}

// A save that cannot be written is said once however many wins fail, the summary says the progress
// is lost, and the run ends with a status of its own.
TEST_F(PlayersFilesTest, AFailedSaveIsSaidOnceAndEndsTheRunWithItsOwnStatus) {
    const std::string file = home.FileOf("not-a-folder");
    WriteFile(file, "");
    std::vector<std::string> folders = {file};
    if (::geteuid() != 0) {  // root writes into a read-only folder
        const std::string readOnly = home.FileOf("read-only");
        fs::create_directories(readOnly);
        ::chmod(readOnly.c_str(), 0555);
        folders.push_back(readOnly);
    }
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        const Ran ran = Headless({"--save", folder, "--levels", "2"});
        EXPECT_EQ(ran.status, 4) << ran.err;
        EXPECT_NE(ran.out.find("2 won"), std::string::npos) << ran.out;
        EXPECT_EQ(CountOf(ran.err, "progress not saved"), 1u) << ran.err;
        EXPECT_NE(ran.out.find("\nProgress was not saved: "), std::string::npos) << ran.out;
    }
    const Ran help = Headless({"--help"});
    EXPECT_NE(help.out.find("4  it played, but the progress could not be saved"), std::string::npos);
}

// The stored level at the ends of its range: shown from level 1 below, played at the top without
// overflowing, and a win never lowers what was stored.
TEST_F(PlayersFilesTest, AStoredLevelAtTheEndsOfItsRangeIsShownAndRaisedSoundly) {
    struct Case {
        int stored;
        const char* first;
        int afterWin;
    } cases[] = {{-5, "from level 1,", 1},
                 {2147483646, "from level 2147483647,", 2147483646},
                 {2147483647, "from level 2147483647,", 2147483647}};
    const std::string save = home.FileOf("data/skyblade");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        WriteFile(File(), "{\"CurrentLevel\": " + std::to_string(c.stored) + "}");
        const Ran ran = Headless({"--save", save, "--levels", "1"});
        ASSERT_EQ(ran.status, 0) << ran.err;
        EXPECT_NE(ran.out.find(c.first), std::string::npos) << ran.out;
        EXPECT_NE(ran.out.find("1 won"), std::string::npos) << ran.out;
        EXPECT_EQ(StoredLevel(save), c.afterWin);
    }
}

// A save killed midway leaves its temp file; the next run clears the old ones.
TEST_F(PlayersFilesTest, TempFilesOfKilledSavesAreGoneAfterTheNextStart) {
    const std::string save = home.FileOf("data/skyblade");
    const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const char* name : {"prefs.json.k1LLed", "prefs.json.Q2w3E4"}) {
        WriteFile(save + "/" + name, "{\"CurrentLevel\": ");
        fs::last_write_time(save + "/" + name, hourAgo);
    }
    ASSERT_EQ(Headless({"--save", save, "--frames", "1"}).status, 0);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(save)) left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"prefs.json"});
    EXPECT_EQ(ReadFile(File()), saved);
}

// The window game keeps the engine log out of the terminal, in its file, unless --log asks for it.
TEST_F(PlayersFilesTest, TheWindowsLogGoesToItsFileUnlessAskedForOnTheTerminal) {
    const fixture::ProgramRun quiet = Game("--frames 5", true);
    if (quiet.status == 3) GTEST_SKIP() << "no GL context here";
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    // The boot starts the social network's SDK, which says so in the log.
    EXPECT_EQ((quiet.out + quiet.err).find("social: "), std::string::npos) << quiet.out << quiet.err;
    EXPECT_NE(ReadFile(home.FileOf("state/skyblade/skyblade.log")).find("social: "), std::string::npos);

    const fixture::ProgramRun loud = Game("--frames 5 --log", true);
    ASSERT_EQ(loud.status, 0) << loud.err;
    EXPECT_NE(loud.out.find("social: "), std::string::npos) << loud.out;
}

// A picture that cannot be written whole is a failure, not "The last frame: /dev/full".
TEST_F(PlayersFilesTest, APictureThatCannotBeWrittenFailsTheRun) {
    const fixture::ProgramRun full = Game("--screenshot /dev/full --frames 5", true);
    if (full.status == 3) GTEST_SKIP() << "no GL context here";
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.err.find("/dev/full: cannot be written"), std::string::npos) << full.err;
    EXPECT_EQ(full.out.find("The last frame"), std::string::npos) << full.out;
}

}  // namespace
