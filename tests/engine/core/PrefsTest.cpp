#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct PrefsTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("skyblade-prefs-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        Prefs::Reset();
        Prefs::SetDirectory((dir / "skyblade").string());
    }
    void TearDown() override {
        Prefs::Reset();
        fs::remove_all(dir);
    }
    fs::path File() const { return dir / "skyblade" / "prefs.json"; }
    void Write(const std::string& text) {
        fs::create_directories(File().parent_path());
        std::ofstream(File()) << text;
    }
    std::string Read() const {
        std::ifstream in(File());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(PrefsTest, SavedValuesComeBackAfterARestart) {
    EXPECT_EQ(Prefs::GetInt("CurrentLevel", 0), 0);
    EXPECT_FALSE(Prefs::HasKey("CurrentLevel"));
    Prefs::SetInt("CurrentLevel", 4);
    Prefs::SetInt("Other", -2);
    ASSERT_TRUE(Prefs::Save());
    EXPECT_FALSE(fs::exists(File().string() + ".tmp"));

    Prefs::SetDirectory((dir / "skyblade").string());  // read again, as a new run would
    EXPECT_EQ(Prefs::GetInt("CurrentLevel", 0), 4);
    EXPECT_EQ(Prefs::GetInt("Other", 0), -2);
    Prefs::DeleteKey("Other");
    EXPECT_FALSE(Prefs::HasKey("Other"));
    EXPECT_EQ(Prefs::GetInt("Other", 9), 9);
}

TEST_F(PrefsTest, ACorruptFileReadsAsEmptyWithOneLogLineAndIsLeftAlone) {
    const std::string corrupt[] = {
        "{\"CurrentLevel\": 3", "[1, 2]", "{\"CurrentLevel\": \"three\"}", "{\"A\": 1, \"B\": 1.5}", "",
        // Numbers the store cannot hold are not narrowed into others.
        "{\"A\": 1, \"CurrentLevel\": 18446744073709551615}", "{\"A\": 1, \"CurrentLevel\": 4294967296}",
        "{\"A\": 1, \"CurrentLevel\": -2147483649}", "{\"A\": 1, \"CurrentLevel\": 1e400}",
        "{\"A\": 1, \"CurrentLevel\": 1e300}", "{\"A\": " + std::string(10000, '[') + "}"};
    for (const std::string& text : corrupt) {
        Write(text);
        Prefs::SetDirectory((dir / "skyblade").string());
        LogCapture log;
        EXPECT_EQ(Prefs::GetInt("CurrentLevel", 7), 7) << text;
        EXPECT_FALSE(Prefs::HasKey("A")) << text;  // nothing half-read
        EXPECT_EQ(log.Lines().size(), 1u) << text;
        EXPECT_EQ(Read(), text);  // a read never rewrites the file
    }
}

TEST_F(PrefsTest, TheLimitsOfTheIntegerRangeAreKept) {
    Write("{\"Low\": -2147483648, \"High\": 2147483647}");
    EXPECT_EQ(Prefs::GetInt("Low"), INT32_MIN);
    EXPECT_EQ(Prefs::GetInt("High"), INT32_MAX);
}

// Several processes saving over and over while this one reads: every read finds a whole file, and the
// folder ends with the store alone (no temp file left behind).
TEST_F(PrefsTest, ProcessesSavingAtOnceNeverLeaveAPartOfAFile) {
    constexpr int kWriters = 4, kSaves = 150;
    Prefs::SetInt("CurrentLevel", 0);
    ASSERT_TRUE(Prefs::Save());
    std::vector<pid_t> writers;
    for (int w = 0; w < kWriters; ++w) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            bool ok = true;
            for (int i = 0; i < kSaves; ++i) {
                Prefs::SetInt("CurrentLevel", w * 1000 + i);
                Prefs::SetInt("Writer" + std::to_string(w), i);
                ok = Prefs::Save() && ok;
            }
            ::_exit(ok ? 0 : 1);
        }
        writers.push_back(pid);
    }
    int reads = 0, broken = 0;
    auto anyRunning = [&] {
        for (pid_t pid : writers)
            if (::waitpid(pid, nullptr, WNOHANG) == 0) return true;
        return false;
    };
    while (anyRunning() || reads == 0) {
        std::string text = Read();
        ++reads;
        auto json = nlohmann::json::parse(text, nullptr, false);
        if (json.is_discarded() || !json.contains("CurrentLevel")) ++broken;
    }
    EXPECT_EQ(broken, 0) << "of " << reads << " reads";
    std::vector<std::string> files;
    for (auto& entry : fs::directory_iterator(File().parent_path())) files.push_back(entry.path().filename());
    EXPECT_EQ(files, std::vector<std::string>{"prefs.json"});
    Prefs::SetDirectory((dir / "skyblade").string());
    EXPECT_TRUE(Prefs::HasKey("CurrentLevel"));
}

TEST_F(PrefsTest, AFileThatCannotBeWrittenKeepsTheValuesInMemory) {
    Write("{\"CurrentLevel\": 1}");
    Prefs::SetDirectory((dir / "skyblade" / "prefs.json").string());  // a file where the folder should be
    Prefs::SetInt("CurrentLevel", 2);
    LogCapture log;
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(Prefs::GetInt("CurrentLevel", 0), 2);
}

// The hook is where a browser copies the save folder to its storage: it must find the new file in
// place, and a save that wrote nothing must not run it.
TEST_F(PrefsTest, TheSavedHookRunsAfterAWrittenSaveOnly) {
    std::vector<std::string> seen;
    Prefs::SetSavedHook([&] { seen.push_back(Read()); });
    Prefs::SetInt("CurrentLevel", 3);
    ASSERT_TRUE(Prefs::Save());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find("\"CurrentLevel\": 3"), std::string::npos) << seen[0];

    Prefs::SetDirectory((dir / "skyblade" / "prefs.json").string());  // a file where the folder should be
    LogCapture log;
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(seen.size(), 1u);
}

TEST(PrefsDirectory, FollowsXdgDataHomeThenHome) {
    Prefs::Reset();
    std::string oldXdg = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    EXPECT_EQ(Prefs::FilePath(), "/tmp/xdg/skyblade/prefs.json");
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    setenv("HOME", getenv("HOME") ? getenv("HOME") : "/root", 1);
    EXPECT_EQ(Prefs::Directory(), std::string(getenv("HOME")) + "/.local/share/skyblade");
    if (oldXdg.empty())
        unsetenv("XDG_DATA_HOME");
    else
        setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
}

TEST(Random, RepeatsForASeedAndKeepsItsRanges) {
    Random::Reset(42);
    std::vector<uint32_t> first;
    for (int i = 0; i < 5; ++i) first.push_back(Random::Next());
    Random::Reset(42);
    for (uint32_t v : first) EXPECT_EQ(Random::Next(), v);
    Random::Reset(43);
    EXPECT_NE(Random::Next(), first[0]);

    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);  // the top is excluded
        seen.insert(v);
        float f = Random::Range(0.7f, 1.3f);
        ASSERT_GE(f, 0.7f);
        ASSERT_LE(f, 1.3f);
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
    EXPECT_EQ(Random::Range(-3, -2), -3);
}

}  // namespace
