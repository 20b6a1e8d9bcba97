/*
 * Feeds hand-made SDL events to render::PointerInput and checks what engine::Input then shows the
 * game. The first test sends one event a frame and checks the held state and the position; the
 * second sends whole batches and writes down each frame as a letter. A frame has a fixed order:
 * BeginPoll, Handle for its events, Input::BeginFrame, then the queries. Input is state shared by
 * the whole process, so each case starts with a Reset and each test ends with one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "platform/PointerInput.h"

using engine::Input;
using engine::Vec2;

namespace {

// SDL_Event is a union, so motion and button events fill different members; `button` has no effect
// on a motion event.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
    }
    return e;
}

// SDL gives finger positions as fractions of the window, not in window units. On 160 × 120 pixels
// (0.25, 0.25) becomes (40, 90), with y counted up from the bottom.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

struct Step {
    SDL_Event event;
    bool held;
    Vec2 position;
};

// `window` is the size mouse events are measured in, `pixels` the size the game sees; they differ
// only in the high-density case.
struct PointerCase {
    const char* name;
    Vec2 window, pixels;
    std::vector<Step> steps;  // the pointer after each event and a frame start
};

TEST(PointerInput, MouseAndFirstFingerBecomeThePointerWithYUp) {
    const Vec2 w(160, 120);
    // The mouse's y is flipped in window units and scaled afterwards. At y = 20 of 120 it becomes
    // 120 − 1 − 20 = 99; in the 80 × 60 window it is (60 − 1 − 20) × 2 = 78, where scaling first
    // would give 79. Cases that expect (0, 0) are those whose event must be ignored, so the
    // position stays as Reset left it.
    const PointerCase cases[] = {
        {"left button press, drag, release",
         w,
         w,
         {{Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), true, {10, 99}},
          {Mouse(SDL_MOUSEMOTION, 30, 0), true, {30, 119}},
          {Mouse(SDL_MOUSEBUTTONUP, 30, 119), false, {30, 0}}}},
        {"hover moves without pressing", w, w, {{Mouse(SDL_MOUSEMOTION, 5, 5), false, {5, 114}}}},
        {"the right button is no pointer",
         w,
         w,
         {{Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT), false, {0, 0}}}},
        {"touch's synthetic mouse is ignored",
         w,
         w,
         {{Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), false, {0, 0}}}},
        {"high-density window: window units scale to pixels",
         {80, 60},
         w,
         {{Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), true, {20, 78}}}},
        {"first finger down, a second ignored, the first lifts",
         w,
         w,
         {{Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f), true, {40, 90}},
          {Finger(SDL_FINGERDOWN, 8, 0.75f, 0.75f), true, {40, 90}},
          {Finger(SDL_FINGERMOTION, 8, 0.9f, 0.9f), true, {40, 90}},
          {Finger(SDL_FINGERUP, 8, 0.9f, 0.9f), true, {40, 90}},
          {Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f), true, {80, 60}},
          {Finger(SDL_FINGERUP, 7, 0.5f, 0.0f), false, {80, 120}}}},
    };
    for (const PointerCase& c : cases) {
        Input::Reset();
        // A new one for each case, so that no finger or button followed in one case carries over
        // to the next.
        render::PointerInput pointer;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            pointer.BeginPoll();  // one event a frame
            pointer.Handle(c.steps[i].event, c.window, c.pixels);
            Input::BeginFrame();
            EXPECT_EQ(Input::PointerHeld(), c.steps[i].held) << c.name << ", step " << i;
            EXPECT_EQ(Input::PointerPosition(), c.steps[i].position) << c.name << ", step " << i;
        }
    }
    Input::Reset();
}

// The game sees the pointer once a frame. On a slow frame (a phone, a busy page) a quick tap, or the
// release of one tap and the press of the next, arrive in one batch of events: each press and each
// release must still reach the game, one a frame, in order.
TEST(PointerInput, PressesAndReleasesInOneBatchReachTheGameOneAFrame) {
    const Vec2 w(160, 120);
    const SDL_Event fingerDown = Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f),
                    fingerUp = Finger(SDL_FINGERUP, 3, 0.5f, 0.5f);
    const SDL_Event mouseDown = Mouse(SDL_MOUSEBUTTONDOWN, 80, 60),
                    mouseUp = Mouse(SDL_MOUSEBUTTONUP, 80, 60);
    // In the fourth case the second batch holds a release and a press: its frame shows only R, the
    // press waits for the frame of the empty batch, and the last release follows, which gives
    // PRPR.
    struct BatchCase {
        const char* name;
        std::vector<std::vector<SDL_Event>> batches;  // one a frame
        const char* frames;                           // each frame: P pressed, R released, H held, - none
    } cases[] = {
        {"a tap within one frame", {{fingerDown, fingerUp}, {}, {}}, "PR-"},
        {"a click within one frame", {{mouseDown, mouseUp}, {}}, "PR"},
        {"a slow tap is not held back", {{fingerDown}, {}, {fingerUp}}, "PHR"},
        {"one tap's release and the next one's press",
         {{fingerDown}, {fingerUp, fingerDown}, {}, {fingerUp}},
         "PRPR"},
        {"two whole taps in one frame", {{fingerDown, fingerUp, fingerDown, fingerUp}, {}, {}, {}}, "PRPR"},
    };
    for (const BatchCase& c : cases) {
        Input::Reset();
        render::PointerInput pointer;
        std::string seen;
        // An empty batch is still a frame, and gives events held back earlier their turn. `seen`
        // gets one letter per batch.
        for (const auto& batch : c.batches) {
            pointer.BeginPoll();
            for (const SDL_Event& e : batch) pointer.Handle(e, w, w);
            Input::BeginFrame();
            // Pressed is asked before held, because the pointer is already held in the frame of
            // its press and H would hide the P.
            seen += Input::PointerPressed()    ? 'P'
                    : Input::PointerReleased() ? 'R'
                    : Input::PointerHeld()     ? 'H'
                                               : '-';
        }
        EXPECT_EQ(seen, c.frames) << c.name;
    }
    Input::Reset();
}

}  // namespace
