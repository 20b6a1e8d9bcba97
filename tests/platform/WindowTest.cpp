/*
 * These tests push SDL events into the queue and check what the window reports after it is polled.
 * PollEvents takes in the waiting events and returns false once the window is to quit; key
 * presses, the back key and the loss of focus are reported until the next poll. The pointer is
 * read through the engine's input after one frame of the app, and the screen size is taken over by
 * the poll itself.
 */
#include "GlFixture.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"

namespace {

struct WindowTest : GlFixture {
    // Quitting is for good, so each case gets a window of its own.
    void Reopen() {
        // The target and the renderer are let go before the window they were made with. Only the
        // window is opened again, so a test cannot draw after this call.
        target.reset();
        renderer.reset();
        window.reset();
        std::string error;
        window = render::Window::Open({.hidden = true, .vsync = false, .allowOffscreen = true}, error);
        ASSERT_TRUE(window) << error;
    }
};

struct QuitCase {
    const char* name;
    SDL_Event event;
    // What the first poll must report: quits means that PollEvents returns false, back that
    // BackPressed is true.
    bool quits, back;
};

SDL_Event Key(SDL_Keycode key, SDL_Scancode code = SDL_SCANCODE_UNKNOWN) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = code;
    return e;
}

TEST_P(WindowTest, ClosingQuitsEscapeAndBackAreReportedForThePause) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    const QuitCase cases[] = {
        {"a letter", Key(SDLK_a, SDL_SCANCODE_A), false, false},
        {"escape", Key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE), false, true},
        {"the phone's back key", Key(SDLK_AC_BACK, SDL_SCANCODE_AC_BACK), false, true},
        {"the window closed", quit, true, false},
    };
    for (const QuitCase& c : cases) {
        Reopen();
        // SDL_PushEvent takes a pointer to a non-const event, and the cases are const. It returns
        // 1 when the event was queued, 0 when it was filtered out.
        SDL_Event e = c.event;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        EXPECT_EQ(window->PollEvents(), !c.quits) << c.name;
        EXPECT_EQ(window->BackPressed(), c.back) << c.name;
        // The poll stands first so that it runs in the quitting case too; the check after it
        // relies on this second poll having happened.
        EXPECT_TRUE(window->PollEvents() || c.quits) << c.name;
        EXPECT_FALSE(window->BackPressed()) << c.name << ": until the next poll only";
    }
    Reopen();
    // No event is pushed here: the call alone must make the next poll return false.
    window->Quit();
    EXPECT_FALSE(window->PollEvents()) << "the game quits from its pause";
}

TEST_P(WindowTest, MouseEventsReachThePointerAndTheScreenHasTheWindowsSize) {
    EXPECT_EQ(engine::Screen::Width(), kWidth);
    EXPECT_EQ(engine::Screen::Height(), kHeight);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 20;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    EXPECT_TRUE(window->PollEvents());
    app->Frame(1.0f / 60);
    EXPECT_TRUE(engine::Input::PointerPressed());
    // SDL counts y from the top and the engine from the bottom, so row 20 of 120 becomes 120 - 1 -
    // 20 = 99.
    EXPECT_EQ(engine::Input::PointerPosition(), engine::Vec2(10, kHeight - 1 - 20));
}

// The game makes its app after opening the window, and a new app starts the screen size afresh.
TEST_P(WindowTest, TheScreenTakesTheWindowsSizeAgainAfterANewApp) {
    // The old app is destroyed before the new one is made; assigning directly would build the
    // second while the first still lived.
    app.reset();
    app = std::make_unique<engine::App>();
    // Makes sure that the size was really lost, or the checks after the poll would prove nothing.
    // No resize event is pushed, so the poll has to set the size unasked.
    ASSERT_NE(engine::Screen::Width(), kWidth);
    EXPECT_TRUE(window->PollEvents());
    EXPECT_EQ(engine::Screen::Width(), kWidth);
    EXPECT_EQ(engine::Screen::Height(), kHeight);
}

SDL_Event WindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // SDL stores the kind of window event in a single byte, hence the cast from the enum.
    e.window.event = static_cast<Uint8>(id);
    return e;
}

SDL_Event AppEvent(SDL_EventType type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

struct FocusStep {
    const char* name;
    SDL_Event event;
    bool lost;
};

// The steps run in order on one window with one event per poll, so a report that outlived its poll
// would show up in the step after it, where lost is false.
TEST_P(WindowTest, LosingTheFocusIsReportedGettingItBackIsNot) {
    const FocusStep steps[] = {
        {"focus lost", WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), true},
        {"minimised", WindowEvent(SDL_WINDOWEVENT_MINIMIZED), true},
        {"focus back: the pause waits for a tap", WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), false},
        {"restored", WindowEvent(SDL_WINDOWEVENT_RESTORED), false},
        {"the app goes to the background", AppEvent(SDL_APP_WILLENTERBACKGROUND), true},
        {"and comes back", AppEvent(SDL_APP_DIDENTERFOREGROUND), false},
        {"the browser hides the tab", WindowEvent(SDL_WINDOWEVENT_HIDDEN), true},
        {"and shows it again: the pause waits for a tap", WindowEvent(SDL_WINDOWEVENT_SHOWN), false},
    };
    for (const FocusStep& step : steps) {
        SDL_Event e = step.event;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        EXPECT_TRUE(window->PollEvents()) << step.name;
        EXPECT_EQ(window->LostFocus(), step.lost) << step.name;
    }
    // The steps include four losses of focus, and none of them may have stopped or slowed the time
    // scale.
    EXPECT_EQ(engine::Time::TimeScale(), 1) << "the window leaves the game's clock to the game";
}

TEST_P(WindowTest, KeysPressedAreKnownUntilTheNextPoll) {
    SDL_Event m = Key(SDLK_m, SDL_SCANCODE_M);
    ASSERT_EQ(SDL_PushEvent(&m), 1) << SDL_GetError();
    EXPECT_TRUE(window->PollEvents());
    EXPECT_TRUE(window->Pressed(SDLK_m));
    EXPECT_FALSE(window->Pressed(SDLK_a));
    // Nothing was pushed since the last poll, so this one only has to forget the key.
    EXPECT_TRUE(window->PollEvents());
    EXPECT_FALSE(window->Pressed(SDLK_m));
}

INSTANTIATE_TEST_SUITE_P(Apis, WindowTest, ::testing::Values(Api::Core), ApiName);

}  // namespace
