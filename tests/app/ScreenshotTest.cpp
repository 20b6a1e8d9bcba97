#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "render/Sprites.h"

namespace {

namespace fs = std::filesystem;

// The game's own command line, as CI runs it: four seconds of level 1 with the bot, drawn offscreen
// at 720 × 1280 and written to a PNG. A machine that cannot make a GL context skips the check.
struct ScreenshotTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("skyblade-shot-" + std::to_string(::getpid()));
    render::Pixels picture;

    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        const fs::path png = dir / "frame.png", out = dir / "out.txt";
        // A data folder of its own, so that the stored level is the first; Mesa's driver keeps memory
        // past exit, which a sanitizer build of the game must not count as its leak.
        const std::string command = "XDG_DATA_HOME='" + (dir / "data").string() +
                                    "' ASAN_OPTIONS=detect_leaks=0 '" SKYBLADE_BINARY "' --screenshot '" +
                                    png.string() + "' --frames 240 --bot --seed 5 > '" + out.string() +
                                    "' 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << command;
        if (WEXITSTATUS(status) == 3) GTEST_SKIP() << Read(out);
        ASSERT_EQ(WEXITSTATUS(status), 0) << Read(out);
        EXPECT_NE(Read(out).find("The last frame: " + png.string()), std::string::npos) << Read(out);
        std::string error;
        auto pixels = render::LoadPng(png.string(), error);
        ASSERT_TRUE(pixels) << error;
        picture = std::move(*pixels);
    }
    void TearDown() override { fs::remove_all(dir); }

    static std::string Read(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Pixels in the box (rows from the top) that `test` holds for.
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

TEST_F(ScreenshotTest, ThePictureShowsTheEnemyInTheMiddleAndTheLevelLabelAtTheTop) {
    ASSERT_EQ(picture.width, 720);
    ASSERT_EQ(picture.height, 1280);

    // Not one colour: both the sky's blue and the ground's green are there.
    const int sky = Count(0, 0, 720, 1280, [](float r, float g, float b) { return b > r + 0.15f && b > g; });
    const int ground =
        Count(0, 0, 720, 1280, [](float r, float g, float b) { return g > r + 0.1f && g > b + 0.1f; });
    EXPECT_GT(sky, 720 * 100);
    EXPECT_GT(ground, 720 * 100);

    // The enemy's warm body near the middle of the picture.
    auto warm = [](float r, float g, float b) { return r > g + 0.15f && r > b + 0.25f; };
    EXPECT_GT(Count(260, 440, 460, 840, warm), 200 * 400 / 5) << "a fifth of the middle";

    // The level label: white text in the top band over the middle, and no white in the band's corners.
    auto white = [](float r, float g, float b) { return r > 0.92f && g > 0.92f && b > 0.92f; };
    EXPECT_GT(Count(160, 40, 560, 300, white), 400);
    EXPECT_EQ(Count(0, 40, 100, 300, white) + Count(620, 40, 720, 300, white), 0);
}

}  // namespace
