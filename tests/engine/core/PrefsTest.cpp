#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/UserFolders.h"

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

// A damaged store is moved aside with its bytes as they were, said once on the error stream, and only
// then does the store start afresh: the next save cannot write over what the player may want back.
TEST_F(PrefsTest, ADamagedFileIsKeptAsideSaidOnceAndTheStoreStartsAfresh) {
    std::string random(512, '\0');
    for (size_t i = 0; i < random.size(); ++i) random[i] = static_cast<char>((i * 7919 + 13) % 256);
    const std::string damaged[] = {
        "{\"CurrentLevel\": 3", "[1, 2]", "{\"CurrentLevel\": \"three\"}", "{\"A\": 1, \"B\": 1.5}", "",
        "{\"CurrentLevel\": 3.5}", "{\"CurrentLevel\": \"3\"}", random,
        // A store is a few keys long; one of ten megabytes is not ours, valid JSON or not.
        "{\"CurrentLevel\": 3, \"Pad\": \"" + std::string(10 << 20, 'x') + "\"}",
        // Numbers the store cannot hold are not narrowed into others.
        "{\"A\": 1, \"CurrentLevel\": 18446744073709551615}", "{\"A\": 1, \"CurrentLevel\": 4294967296}",
        "{\"A\": 1, \"CurrentLevel\": -2147483649}", "{\"A\": 1, \"CurrentLevel\": 1e400}",
        "{\"A\": 1, \"CurrentLevel\": 1e300}", "{\"A\": " + std::string(10000, '[') + "}"};
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text.substr(0, 40));
        fs::remove_all(dir);
        Write(text);
        Prefs::SetDirectory((dir / "skyblade").string());
        std::vector<std::string> errors;
        Log::SetErrorSink([&errors](const std::string& line) { errors.push_back(line); });
        EXPECT_EQ(Prefs::GetInt("CurrentLevel", 7), 7);
        EXPECT_FALSE(Prefs::HasKey("A"));  // nothing half-read
        Prefs::SetInt("CurrentLevel", 1);
        EXPECT_TRUE(Prefs::Save());
        Log::SetErrorSink(nullptr);

        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("kept as " + File().string() + ".damaged"), std::string::npos) << errors[0];
        std::ifstream aside(File().string() + ".damaged", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), text);
        EXPECT_EQ(nlohmann::json::parse(Read())["CurrentLevel"], 1);
    }
}

TEST_F(PrefsTest, ASecondDamagedFileIsKeptBesideTheFirst) {
    for (const char* text : {"first", "second"}) {
        Write(text);
        Prefs::SetDirectory((dir / "skyblade").string());
        LogCapture log;
        Prefs::HasKey("CurrentLevel");
    }
    std::ifstream first(File().string() + ".damaged"), second(File().string() + ".damaged-2");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), "first");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(second), {}), "second");
}

// A save killed midway leaves its temp file; the next start removes the old ones, and only those: a
// save in progress elsewhere, a store kept aside and other files stay.
TEST_F(PrefsTest, TempFilesOfKilledSavesAreRemovedAtTheFirstRead) {
    Write("{\"CurrentLevel\": 2}");
    const fs::path folder = File().parent_path();
    const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const char* name : {"prefs.json.a1B2c3", "prefs.json.ZZZZZZ", "prefs.json.fresh1",
                             "prefs.json.damaged", "prefs.json.old", "notes.txt"}) {
        std::ofstream(folder / name) << "{";
        if (std::string(name) != "prefs.json.fresh1") fs::last_write_time(folder / name, hourAgo);
    }
    Prefs::SetDirectory(folder.string());
    EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 2);
    std::set<std::string> left;
    for (auto& entry : fs::directory_iterator(folder)) left.insert(entry.path().filename());
    EXPECT_EQ(left, (std::set<std::string>{"prefs.json", "prefs.json.fresh1", "prefs.json.damaged",
                                           "prefs.json.old", "notes.txt"}));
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

// However many saves fail, the player hears of it once; each failure is kept for the run's end.
TEST_F(PrefsTest, AFailedSaveIsSaidOnceAndKeepsTheValuesInMemory) {
    Write("{\"CurrentLevel\": 1}");
    Prefs::SetDirectory((dir / "skyblade" / "prefs.json").string());  // a file where the folder should be
    std::vector<std::string> errors;
    Log::SetErrorSink([&errors](const std::string& line) { errors.push_back(line); });
    LogCapture log;
    Prefs::SetInt("CurrentLevel", 2);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_FALSE(Prefs::Save());
    Log::SetErrorSink(nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("progress not saved"), std::string::npos) << errors[0];
    ASSERT_TRUE(Prefs::SaveError());
    EXPECT_NE(Prefs::SaveError()->find("Not a directory"), std::string::npos) << *Prefs::SaveError();
    EXPECT_EQ(log.Lines().size(), 2u) << "each failure in the log";
    EXPECT_EQ(Prefs::GetInt("CurrentLevel", 0), 2);

    Prefs::SetDirectory((dir / "elsewhere").string());
    EXPECT_TRUE(Prefs::Save());
    EXPECT_FALSE(Prefs::SaveError()) << "a save that went through clears it";
}

// A full disk, played by a file size limit of one byte in a process of its own: the write fails, the
// old store stays whole and no temp file is left.
TEST_F(PrefsTest, ASaveOnAFullDiskFailsAndLeavesTheOldStore) {
    Write("{\"CurrentLevel\": 1}");
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit oneByte{1, 1};
        ::setrlimit(RLIMIT_FSIZE, &oneByte);
        Log::SetErrorSink([](const std::string&) {});
        Prefs::SetInt("CurrentLevel", 2);
        const bool failed = !Prefs::Save() && Prefs::SaveError() &&
                            Prefs::SaveError()->find("cannot write") != std::string::npos;
        ::_exit(failed ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Read(), "{\"CurrentLevel\": 1}");
    std::vector<std::string> files;
    for (auto& entry : fs::directory_iterator(File().parent_path())) files.push_back(entry.path().filename());
    EXPECT_EQ(files, std::vector<std::string>{"prefs.json"});
}

TEST_F(PrefsTest, AReadOnlyFolderFailsTheSave) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
    Write("{\"CurrentLevel\": 1}");
    fs::permissions(File().parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    Log::SetErrorSink([](const std::string&) {});
    Prefs::SetInt("CurrentLevel", 2);
    EXPECT_FALSE(Prefs::Save());
    Log::SetErrorSink(nullptr);
    fs::permissions(File().parent_path(), fs::perms::owner_all);
    EXPECT_TRUE(Prefs::SaveError());
    EXPECT_EQ(Read(), "{\"CurrentLevel\": 1}");
}

// Each kind of thing in its own folder: the save with the data, the sound with the config, the log
// and the last run's picture with the state; a relative variable is ignored for the place under $HOME.
TEST(UserFolders, FollowTheirXdgVariableThenHome) {
    struct Case {
        const char* variable;
        std::string (*folder)();
        const char* underHome;
    } cases[] = {{"XDG_DATA_HOME", UserDataFolder, "/.local/share/skyblade"},
                 {"XDG_CONFIG_HOME", UserConfigFolder, "/.config/skyblade"},
                 {"XDG_STATE_HOME", UserStateFolder, "/.local/state/skyblade"}};
    const std::string home = getenv("HOME") ? getenv("HOME") : "/root";
    setenv("HOME", home.c_str(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable);
        const char* before = getenv(c.variable);
        const std::string old = before ? before : "";
        setenv(c.variable, "/tmp/xdg", 1);
        EXPECT_EQ(c.folder(), "/tmp/xdg/skyblade");
        setenv(c.variable, "relative/ignored", 1);
        EXPECT_EQ(c.folder(), home + c.underHome);
        if (before)
            setenv(c.variable, old.c_str(), 1);
        else
            unsetenv(c.variable);
    }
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
    Settings::Reset();
    EXPECT_EQ(Prefs::FilePath(), UserDataFolder() + "/prefs.json");
    EXPECT_EQ(Settings::FilePath(), UserConfigFolder() + "/settings.json");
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
