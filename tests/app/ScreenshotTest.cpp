#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/Sprites.h"

namespace {

namespace fs = std::filesystem;

// The game's own command line, as CI runs it: level 1 drawn offscreen at 720 × 1280 and written to a
// PNG. A machine that cannot make a GL context skips the check.
struct ScreenshotTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("skyblade-shot-" + std::to_string(::getpid()));
    render::Pixels picture;

    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    // Runs the game with `flags` and reads its picture; false when the machine has no GL context.
    bool Shoot(const std::string& flags) {
        const fs::path png = dir / "frame.png", out = dir / "out.txt";
        // A data folder of its own, so that the stored level is the first; Mesa's driver keeps memory
        // past exit, which a sanitizer build of the game must not count as its leak.
        const std::string command = "XDG_DATA_HOME='" + (dir / "data").string() +
                                    "' ASAN_OPTIONS=detect_leaks=0 '" SKYBLADE_BINARY "' --screenshot '" +
                                    png.string() + "' " + flags + " > '" + out.string() + "' 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status)) << command;
        if (WEXITSTATUS(status) == 3) return false;
        EXPECT_EQ(WEXITSTATUS(status), 0) << Read(out);
        EXPECT_NE(Read(out).find("The last frame: " + png.string()), std::string::npos) << Read(out);
        std::string error;
        auto pixels = render::LoadPng(png.string(), error);
        EXPECT_TRUE(pixels) << error;
        if (pixels) picture = std::move(*pixels);
        return true;
    }
    void TearDown() override { fs::remove_all(dir); }

    static std::string Read(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Pixels in the box (rows from the top) that `test` holds for.
    static bool IsSky(float r, float g, float b) { return b > r + 0.15f && b > g; }
    static bool IsGround(float r, float g, float b) { return g > r + 0.1f && g > b + 0.1f; }
    // The enemy's warm body.
    static bool IsWarm(float r, float g, float b) { return r > g + 0.15f && r > b + 0.25f; }

    template <class Test>
    int Count(int x0, int y0, int x1, int y1, Test test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p = &picture.rgba[static_cast<size_t>((y * picture.width + x) * 4)];
                n += test(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f) ? 1 : 0;
            }
        return n;
    }
};

TEST_F(ScreenshotTest, TheMenuShowsTheEnemyInTheMiddleAndTheLevelLabelAtTheTop) {
    if (!Shoot("--frames 60 --seed 5")) GTEST_SKIP() << "no GL context here";
    ASSERT_EQ(picture.width, 720);
    ASSERT_EQ(picture.height, 1280);

    // Not one colour: both the sky's blue and the ground's green are there.
    EXPECT_GT(Count(0, 0, 720, 1280, IsSky), 720 * 100);
    EXPECT_GT(Count(0, 0, 720, 1280, IsGround), 720 * 100);
    EXPECT_GT(Count(260, 440, 460, 840, IsWarm), 200 * 400 / 5) << "the enemy: a fifth of the middle";

    // The level label: white text in the top band over the middle, and none at the band's left end (a
    // debug build shows its debug buttons at the right).
    auto white = [](float r, float g, float b) { return r > 0.92f && g > 0.92f && b > 0.92f; };
    EXPECT_GT(Count(160, 40, 560, 300, white), 400);
    EXPECT_EQ(Count(0, 40, 100, 300, white), 0);
}

TEST_F(ScreenshotTest, WithTheBotPlayingTheEnemyStaysInTheMiddle) {
    if (!Shoot("--frames 240 --bot --seed 5")) GTEST_SKIP() << "no GL context here";
    EXPECT_GT(Count(0, 0, 720, 1280, IsSky), 720 * 100);
    EXPECT_GT(Count(0, 0, 720, 1280, IsGround), 720 * 100);
    // The enemy's body, as much as the fighter in front of it and a strike's flash leave of it, lies
    // about the middle of the picture.
    long warm = 0, columns = 0;
    for (int y = 0; y < 1280; ++y)
        for (int x = 0; x < 720; ++x) {
            const unsigned char* p = &picture.rgba[static_cast<size_t>((y * picture.width + x) * 4)];
            if (IsWarm(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f)) ++warm, columns += x;
        }
    ASSERT_GT(warm, 720 * 1280 / 50);
    EXPECT_GT(columns / warm, 720 / 3);
    EXPECT_LT(columns / warm, 720 * 2 / 3);
}

}  // namespace
