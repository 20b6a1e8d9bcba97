/*
 * Checks that services reached through static functions do not carry state from one App to the
 * next. Each row of a table pairs a dirty function, which changes one service, with a fresh
 * function, which tells whether the service is in its first state. The loop dirties the service
 * under one App, destroys that App, makes another and asks fresh again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/App.h"
#include "engine/core/Audio.h"
#include "engine/core/BehaviourType.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

struct Settings {};
struct Leftover : Behaviour {};

// Whatever an earlier app or test left in a service, a new app starts from the service's first state.
TEST(ServicesTest, MakingAnAppStartsEveryServiceAfresh) {
    struct Service {
        const char* name;
        std::function<void()> dirty;
        std::function<bool()> fresh;
    };
    // Static, so that its address outlives the row and the lambda that registers it needs no
    // capture.
    static Settings settings;
    uint32_t firstRandom = 0;
    {
        App first;
        // The first number a new App yields is the yardstick for the random row, whose fresh draws
        // one number in turn.
        firstRandom = Random::Next();
    }
    const Service services[] = {
        {"audio",
         [] {
             Audio::SetPlayer([](std::string_view) {});
             Audio::SetMuted(true, false);
         },
         [] { return !Audio::HasPlayer() && !Audio::Muted(); }},
        {"time",
         [] {
             Time::Advance(0.5f);
             Time::SetTimeScale(3);
             Time::SetFixedDeltaTime(0.1f);
         },
         [] {
             // Joined by &&, so one changed value is enough to count as dirty, but all four must
             // be back afterwards.
             return Time::GameTime() == 0 && Time::FrameCount() == 0 && Time::TimeScale() == 1 &&
                    Time::FixedDeltaTime() == 0.02f;
         }},
        {"input",
         [] {
             Input::SetPointer(true, {10, 20});
             Input::BeginFrame();
         },
         [] { return !Input::PointerHeld() && Input::PointerPosition() == Vec2(0); }},
        {"random", [] { Random::Reset(99); }, [&] { return Random::Next() == firstRandom; }},
        {"screen", [] { Screen::SetSize(100, 50); },
         [] {
             return Screen::Width() == Screen::kDefaultWidth && Screen::Height() == Screen::kDefaultHeight;
         }},
        {"prefs",
         [] {
             Prefs::SetDirectory("/nonexistent/skyblade-services-test");
             Prefs::SetInt("CurrentLevel", 7);
         },
         [] { return Prefs::Directory() != "/nonexistent/skyblade-services-test"; }},
        {"log", [] { Log::SetSink([](const std::string&) {}); }, [] { return !Log::Sink(); }},
        {"registry", [] { Registry::Set(&settings); }, [] { return Registry::Get<Settings>() == nullptr; }},
        {"behaviour types", [] { BehaviourTypes::Register<Leftover>("Leftover"); },
         [] { return BehaviourTypes::Find("Leftover") == nullptr; }},
    };
    for (const Service& service : services) {
        SCOPED_TRACE(service.name);
        auto before = std::make_unique<App>();
        service.dirty();
        // Without this a dirty that did nothing would let the final check pass for no reason.
        ASSERT_FALSE(service.fresh()) << "the change did not take";
        // Ends the first App before the second is made, so the two never overlap.
        before.reset();
        App after;
        EXPECT_TRUE(service.fresh());
    }
}

}  // namespace
