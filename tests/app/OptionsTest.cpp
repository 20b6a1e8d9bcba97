/*
 * Checks how app::ParseOptions turns a list of arguments into an Options value, and how it refuses
 * a list it cannot use. The first two tests read good command lines back field by field, once with
 * values as separate arguments and once joined by an equals sign. The last runs a table of bad
 * lines and compares the text of each UsageError with the expected message, character for
 * character.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

namespace {

TEST(Options, EveryFlagIsRead) {
    const app::Options o =
        app::ParseOptions({"--screenshot", "shot.png", "--frames", "240", "--bot", "--trace", "--seed", "7",
                           "--mute", "--fullscreen", "--size", "1280x720", "--data", "/tmp/levels"});
    EXPECT_EQ(o.screenshot, "shot.png");
    EXPECT_EQ(o.frames, 240);
    EXPECT_TRUE(o.bot);
    EXPECT_TRUE(o.trace);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_TRUE(o.mute);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 720);
    EXPECT_EQ(o.data, "/tmp/levels");
    EXPECT_FALSE(o.help);
    EXPECT_FALSE(o.version);

    // An empty command line yields the defaults. Width and height swap places against the 1280x720
    // passed above, so a size that was ignored could not pass for one that was read.
    const app::Options plain = app::ParseOptions({});
    EXPECT_EQ(plain.width, 720);
    EXPECT_EQ(plain.height, 1280) << "phone portrait";
    EXPECT_FALSE(plain.frames);
    EXPECT_TRUE(app::ParseOptions({"--help"}).help);
    EXPECT_TRUE(app::ParseOptions({"--version"}).version);
}

TEST(Options, AValueFollowsItsFlagOrItsEqualsSign) {
    const app::Options o = app::ParseOptions(
        {"--screenshot=shot.png", "--frames=240", "--seed=7", "--size=1280x720", "--save=s", "--log"});
    EXPECT_EQ(o.screenshot, "shot.png");
    EXPECT_EQ(o.frames, 240);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.save, "s");
    EXPECT_TRUE(o.log);
}

// One refused command line with the whole message it must produce. Rewording a message in the
// parser means changing it here too.
struct BadLine {
    std::vector<std::string> args;
    const char* message;
};

TEST(Options, ABadCommandLineNamesWhatIsWrong) {
    // A missing value and an unusable one get different messages: "--frames" followed by "--bot"
    // counts as missing, since the next flag is not taken as the value, while "--save=" has a
    // value that is empty.
    const BadLine cases[] = {
        {{"--fast"}, "unknown flag --fast"},
        {{"level2"}, "unexpected argument \"level2\""},
        {{"--frames"}, "--frames needs a number of frames"},
        {{"--frames", "--bot"}, "--frames needs a number of frames"},
        {{"--frames", "ten"}, "--frames needs a whole number of frames above 0, not \"ten\""},
        {{"--frames", "0"}, "--frames needs a whole number of frames above 0, not \"0\""},
        {{"--frames", "12x"}, "--frames needs a whole number of frames above 0, not \"12x\""},
        {{"--seed", "-1"}, "--seed needs a whole number, not \"-1\""},
        {{"--screenshot"}, "--screenshot needs a file name for the picture"},
        {{"--screenshot", ""}, "--screenshot needs a file name for the picture, not an empty one"},
        {{"--save="}, "--save needs a folder for the save, not an empty one"},
        {{"--frames=ten"}, "--frames needs a whole number of frames above 0, not \"ten\""},
        {{"--data"}, "--data needs a data folder"},
        {{"--size", "720"}, "--size needs a size such as 720x1280, not \"720\""},
        {{"--size", "4x4"}, "--size needs a size such as 720x1280 (16 to 8192 pixels a side), not \"4x4\""},
        {{"--size", "720x99999"},
         "--size needs a size such as 720x1280 (16 to 8192 pixels a side), not \"720x99999\""},
    };
    for (const BadLine& c : cases) {
        try {
            app::ParseOptions(c.args);
            // Reached only if ParseOptions returned normally; without it an accepted bad line
            // would pass unnoticed.
            ADD_FAILURE() << c.message << ": accepted";
        } catch (const app::UsageError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

}  // namespace
