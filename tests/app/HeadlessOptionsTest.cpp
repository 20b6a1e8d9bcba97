/*
 * Checks how the headless runner reads its command line. Good lines go straight to
 * ParseHeadlessOptions and the fields are compared. Bad lines, --help and --version go through
 * RunHeadless, since there the exit status and the choice of output stream matter as much as the
 * parsing.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/ExitStatus.h"
#include "app/Headless.h"
#include "app/HeadlessOptions.h"
#include "app/Options.h"

namespace {

using Args = std::vector<std::string>;

// The first command line gives each option a value unlike its default, apart from the finger: no
// flag there names one, so it stays the bot, which --novice may go with.
TEST(HeadlessOptionsTest, FlagsAndTheirValues) {
    const app::HeadlessOptions o = app::ParseHeadlessOptions(
        {"--novice", "--levels", "2", "--frames", "600", "--seed", "18446744073709551615", "--log", "--trace",
         "--data", "d", "--save", "s", "--record", "r.jsonl"});
    EXPECT_EQ(o.finger, app::Finger::Bot);
    EXPECT_TRUE(o.novice);
    EXPECT_EQ(o.levels, 2);
    EXPECT_EQ(o.frames, 600);
    // This is 2^64 - 1, the largest unsigned 64-bit value; a parser going through a signed type or
    // a double could not return it exactly.
    EXPECT_EQ(o.seed, 18446744073709551615ULL);  // the whole range of a seed
    EXPECT_TRUE(o.log && o.trace);
    EXPECT_EQ(o.data, "d");
    EXPECT_EQ(o.save, "s");
    EXPECT_EQ(o.record, "r.jsonl");

    EXPECT_EQ(app::ParseHeadlessOptions({"--idle"}).finger, app::Finger::Idle);
    // --trace may go with --replay, while --seed, --record and --save are refused beside it in the
    // bad command lines below.
    EXPECT_EQ(app::ParseHeadlessOptions({"--replay", "r.jsonl", "--trace"}).finger, app::Finger::Replay);
    const app::HeadlessOptions plain = app::ParseHeadlessOptions({});
    EXPECT_EQ(plain.finger, app::Finger::Bot);
    EXPECT_EQ(plain.levels, 0);  // as many as the level list holds
    EXPECT_FALSE(plain.seed);
}

// Every flag with a value takes it after an equals sign too, read as the same value, '=' and all after
// the first.
TEST(HeadlessOptionsTest, AValueFollowsItsFlagOrItsEqualsSign) {
    const app::HeadlessOptions o = app::ParseHeadlessOptions(
        {"--levels=2", "--frames=600", "--seed=7", "--data=d", "--save=s=1", "--record=r.jsonl"});
    EXPECT_EQ(o.levels, 2);
    EXPECT_EQ(o.frames, 600);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.data, "d");
    EXPECT_EQ(o.save, "s=1");
    EXPECT_EQ(o.record, "r.jsonl");
    EXPECT_EQ(app::ParseHeadlessOptions({"--replay=r.jsonl"}).finger, app::Finger::Replay);
}

// `names` is a part of the message that must reach the error stream, long enough to show which
// flag or value was refused. An explicit "--levels 0" is an error even though 0 is the field's
// default, so a caller asks for the whole list by leaving the flag out. Numbers must be read to
// their end: "10x" is refused, not taken as 10.
TEST(HeadlessOptionsTest, ABadCommandLineExitsWithTheUsageAndNamesWhatIsWrong) {
    struct Case {
        Args args;
        const char* names;
    } cases[] = {
        {{"--levels"}, "--levels needs"},
        {{"--levels", "0"}, "--levels needs"},
        {{"--levels", "two"}, "\"two\""},
        {{"--frames", "10x"}, "\"10x\""},
        {{"--frames", "-5"}, "--frames"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "99999999999999999999"}, "--seed"},  // past a seed's range
        {{"--data", "--log"}, "--data needs"},           // a flag is not a folder
        {{"--record"}, "--record needs"},
        // An empty folder would quietly mean the default one.
        {{"--save", ""}, "--save needs a folder for the save, not an empty one"},
        {{"--data", ""}, "--data needs a data folder, not an empty one"},
        {{"--save="}, "--save needs a folder for the save, not an empty one"},
        {{"--levels=two"}, "\"two\""},
        {{"--fast=1"}, "unknown flag --fast"},
        {{"--fast"}, "unknown flag --fast"},
        {{"level3"}, "unexpected argument \"level3\""},
        {{"--bot", "--idle"}, "one finger"},
        {{"--idle", "--novice"}, "--novice"},
        {{"--replay", "r.jsonl", "--seed", "3"}, "--replay"},
        {{"--replay", "r.jsonl", "--record", "again.jsonl"}, "--replay"},
        {{"--save", "s", "--replay", "r.jsonl"}, "--replay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names);
        std::ostringstream out, err;
        // Status 2 is also what the runner gives for bad data, so the usage text looked for below
        // is what marks a command line fault.
        EXPECT_EQ(app::RunHeadless(c.args, out, err), 2);
        EXPECT_NE(err.str().find(c.names), std::string::npos) << err.str();
        EXPECT_NE(err.str().find("Usage: skyblade-headless"), std::string::npos);
        EXPECT_EQ(out.str(), "");  // nothing was played
    }
}

TEST(HeadlessOptionsTest, HelpPrintsEveryFlagAndPlaysNothing) {
    std::ostringstream out, err;
    EXPECT_EQ(app::RunHeadless({"--help"}, out, err), 0);
    for (const char* flag : {"--bot", "--idle", "--levels", "--seed", "--frames", "--log", "--novice",
                             "--data", "--save", "--record", "--replay", "--trace", "--version", "--help"})
        EXPECT_NE(out.str().find(flag), std::string::npos) << flag;
    // A played level prints a line beginning "level 1", so its absence shows that help ended the
    // run before any play. The help text itself must therefore not contain those words.
    EXPECT_EQ(out.str().find("level 1"), std::string::npos);
    EXPECT_EQ(err.str(), "");
    // Both executables end the same ways and say so in the same words.
    EXPECT_NE(out.str().find(app::ExitStatusHelp()), std::string::npos);
    EXPECT_NE(app::Usage().find(app::ExitStatusHelp()), std::string::npos);
}

TEST(HeadlessOptionsTest, VersionPrintsTheBuildsVersionAndPlaysNothing) {
    std::ostringstream out, err;
    EXPECT_EQ(app::RunHeadless({"--version"}, out, err), 0);
    // The whole output is compared, so one line with its newline is all that --version may print.
    EXPECT_EQ(out.str(), std::string("skyblade-headless ") + SKYBLADE_VERSION + "\n");
    EXPECT_EQ(err.str(), "");
}

}  // namespace
