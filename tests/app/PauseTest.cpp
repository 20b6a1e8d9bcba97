#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "actors/Player.h"
#include "app/GameRunner.h"
#include "engine/core/Audio.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Prefs.h"
#include "engine/core/Registry.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "platform/Screenshot.h"
#include "platform/Sprites.h"
#include "records/RuntimeData.h"
#include "screens/PauseScreen.h"
#include "screens/UI.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec2;

// The shipped game in its first level on a phone-sized screen, with a save of its own, played through
// the pointer as a finger would.
struct PauseTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("skyblade-pause-" + std::to_string(::getpid()));
    std::unique_ptr<app::GameRunner> runner;

    void SetUp() override {
        fs::remove_all(dir);
        runner = std::make_unique<app::GameRunner>([&] {
            engine::Prefs::SetDirectory(dir.string());
            engine::Screen::SetSize(720, 1280);
        });
        Frames(5);
    }
    void TearDown() override {
        runner.reset();
        engine::Time::SetTimeScale(1);
        engine::Audio::Reset();
        fs::remove_all(dir);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) runner->Frame(1.0f / 60);
    }
    void Press(Vec2 at) {
        engine::Input::SetPointer(true, at);
        Frames(1);
    }
    void Lift(Vec2 at) {
        engine::Input::SetPointer(false, at);
        Frames(1);
    }
    void Tap(Vec2 at) {
        Press(at);
        Lift(at);
    }
    // Taps the button where it shows; a button out of sight cannot be tapped.
    void TapOn(engine::Button& button) {
        ASSERT_TRUE(button.node().ActiveInHierarchy()) << button.node().Name() << " is not showing";
        Tap(button.rect().ScreenRect().Center());
    }
    static Vec2 Centre() { return {360, 640}; }

    game::PauseScreen& pause() {
        game::PauseScreen* p = game::PauseScreen::Alive();
        if (!p) throw std::runtime_error("the UI has no pause screen");
        return *p;
    }
    game::RuntimeData& runtime() { return *engine::Registry::Get<game::RuntimeData>(); }
    bool ButtonShows() { return pause().PauseButton->node().ActiveInHierarchy(); }
    bool OverlayShows() { return pause().Overlay->ActiveInHierarchy(); }

    // Taps through the menu and the intro until the level plays.
    void PlayToPlaying() {
        for (int i = 0; i < 600 && runtime().GameState != game::GameState::Playing; ++i) {
            Tap(Centre());
            Frames(10);
        }
        ASSERT_EQ(runtime().GameState, game::GameState::Playing);
        Frames(30);
    }
};

TEST_F(PauseTest, ThePauseButtonStopsTheGameAtThePressAndOnlyResumeStartsItAgain) {
    EXPECT_FALSE(ButtonShows()) << "the menu waits for a tap anyway";
    PlayToPlaying();
    ASSERT_TRUE(ButtonShows());
    const Vec2 button = pause().PauseButton->rect().ScreenRect().Center();
    Press(button);
    EXPECT_TRUE(OverlayShows()) << "the press alone pauses";
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    EXPECT_FALSE(engine::Registry::Get<game::UI>()->Joystick->IsPressed()) << "the press is not the stick's";
    Lift(button);

    // A finger dragged over the overlay and lifted neither moves the fighter nor launches anything.
    const float time = engine::Time::GameTime();
    const engine::Vec3 fighter = runtime().Player->node().Position();
    Press({100, 300});
    for (int i = 0; i < 60; ++i) {
        engine::Input::SetPointer(true, {100.0f + 8 * i, 300.0f + 4 * i});
        Frames(1);
    }
    Lift({580, 540});
    Frames(120);
    EXPECT_TRUE(OverlayShows()) << "a tap beside the buttons does not resume";
    EXPECT_FALSE(ButtonShows());
    EXPECT_EQ(engine::Time::GameTime(), time);
    EXPECT_EQ(runtime().Player->node().Position(), fighter);
    EXPECT_EQ(runtime().GameState, game::GameState::Playing);

    TapOn(*pause().ResumeButton);
    EXPECT_FALSE(OverlayShows());
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    Frames(30);
    EXPECT_GT(engine::Time::GameTime(), time);
    EXPECT_TRUE(ButtonShows());
}

// As the window opens it when it loses the focus: coming back alone does not resume, a tap on Resume
// does.
TEST_F(PauseTest, OpenedFromOutsideItWaitsForTheTapOnResume) {
    PlayToPlaying();
    pause().Open();
    pause().Open();  // lost twice before coming back: still one pause
    Frames(300);
    EXPECT_TRUE(OverlayShows());
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    // A player coming back taps anywhere, most likely the middle: that resumes, it never restarts.
    Tap(Centre());
    EXPECT_FALSE(OverlayShows());
    EXPECT_EQ(engine::Time::TimeScale(), 1) << "the scale from before the pause, not 0 from the second";
    EXPECT_EQ(runtime().GameState, game::GameState::Playing);
}

TEST_F(PauseTest, RestartLevelPlaysTheSameLevelFromItsMenu) {
    PlayToPlaying();
    const std::string level = runner->App().Scenes().ActiveScene().Name();
    TapOn(*pause().PauseButton);
    TapOn(*pause().RestartButton);
    Frames(5);
    EXPECT_FALSE(OverlayShows());
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_EQ(runner->App().Scenes().ActiveScene().Name(), level);
    EXPECT_EQ(runtime().GameState, game::GameState::Before);
    EXPECT_FALSE(ButtonShows());
}

TEST_F(PauseTest, TheSoundButtonSwitchesTheStoredChoiceTheMKeyUses) {
    PlayToPlaying();
    TapOn(*pause().PauseButton);
    const engine::Text& label = *pause().SoundLabel;
    EXPECT_EQ(label.text, "Sound: on");
    TapOn(*pause().SoundButton);
    EXPECT_TRUE(engine::Audio::Muted());
    EXPECT_EQ(label.text, "Sound: off");
    engine::Audio::LoadSetting();
    EXPECT_TRUE(engine::Audio::Muted()) << "kept for the next start";
    engine::Audio::SetMuted(false, true);  // the M key meanwhile
    Frames(1);
    EXPECT_EQ(label.text, "Sound: on");
    EXPECT_TRUE(OverlayShows()) << "switching the sound does not resume";
}

TEST_F(PauseTest, TheOpenPauseDrawsItsButtonsOverTheDimmedLevel) {
#if defined(__SANITIZE_ADDRESS__)
    // Mesa's driver keeps allocations past exit, which would fail this leak-checked program.
    GTEST_SKIP() << "a sanitizer build leaves GL alone here";
#endif
    PlayToPlaying();
    TapOn(*pause().PauseButton);
    const fs::path png = dir / "pause.png";
    fs::create_directories(dir);
    std::string error;
    if (!render::ScreenshotOffscreen(runner->App(), png.string(), error)) GTEST_SKIP() << error;
    auto picture = render::LoadPng(png.string(), error);
    ASSERT_TRUE(picture) << error;
    // To look at the overlay: SKYBLADE_KEEP_PICTURE=/tmp/pause.png build/release/app_tests
    // --gtest_filter=Pause*
    if (const char* keep = std::getenv("SKYBLADE_KEEP_PICTURE"))
        fs::copy_file(png, keep, fs::copy_options::overwrite_existing);
    // The three buttons' yellow, each a band across the middle; nothing of it above the title.
    auto yellowRows = [&](int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < picture->width; ++x) {
                const unsigned char* p = &picture->rgba[static_cast<size_t>((y * picture->width + x) * 4)];
                n += p[0] > 200 && p[1] > 150 && p[1] < 220 && p[2] < 90 ? 1 : 0;
            }
        return n;
    };
    const int rows = picture->height;
    EXPECT_GT(yellowRows(rows * 44 / 100, rows * 80 / 100), 3 * 300 * 60) << "Resume, Restart, Sound";
    EXPECT_EQ(yellowRows(0, rows * 25 / 100), 0);
}

}  // namespace
