/*
 * Checks when the social and analytics SDKs become initialised: the call itself changes nothing
 * visible, and the next app.Frame settles the attempt and runs the callback, even for a failed
 * one. The fixture's Init counts callbacks in completions and keeps what IsInitialized said during
 * the latest. Other tests cover the visibility callback, Reset and the clean state under a new
 * App.
 */
#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/sdk/SocialSdk.h"

using namespace engine;

namespace {

struct SdkTest : ::testing::Test {
    App app;
    LogCapture log;
    int completions = 0;
    bool initializedInCallback = false;
    void Init() {
        SocialSdk::Init([this] {
            ++completions;
            // Read inside the callback, since a read after the frame could not tell whether the
            // flag was set before or after it ran.
            initializedInCallback = SocialSdk::IsInitialized();
        });
    }
};

TEST_F(SdkTest, SocialInitCompletesOneFrameAfterTheCall) {
    app.Frame(0.02f);  // the call falls between frames, as from a behaviour's Awake or Update
    EXPECT_FALSE(SocialSdk::IsInitialized());
    Init();
    EXPECT_FALSE(SocialSdk::IsInitialized());
    EXPECT_EQ(completions, 0);
    app.Frame(0.02f);
    EXPECT_TRUE(SocialSdk::IsInitialized());
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(initializedInCallback);
    app.Frame(0.02f);
    EXPECT_EQ(completions, 1);
    SocialSdk::ActivateApp();
    // Compares the whole log, so the order counts and the frames between may add no line of their
    // own.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"social: Init", "social: ActivateApp"}));
}

TEST_F(SdkTest, FailedInitRunsTheCallbackAndStaysUninitialised) {
    SocialSdk::FailNextInit();
    Init();
    app.Frame(0.02f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(initializedInCallback);
    EXPECT_FALSE(SocialSdk::IsInitialized());
    Init();  // a later attempt succeeds
    app.Frame(0.02f);
    EXPECT_EQ(completions, 2);
    EXPECT_TRUE(SocialSdk::IsInitialized());
}

TEST_F(SdkTest, VisibilityCallbacksAndReset) {
    std::vector<bool> seen;
    SocialSdk::Init(nullptr, [&](bool shown) { seen.push_back(shown); });
    app.Frame(0.02f);
    SocialSdk::SimulateVisibility(false);
    EXPECT_EQ(seen, std::vector<bool>{false});
    SocialSdk::Reset();
    EXPECT_FALSE(SocialSdk::IsInitialized());
    // Had Reset kept the callback, this would append true to seen.
    SocialSdk::SimulateVisibility(true);
    EXPECT_EQ(seen, std::vector<bool>{false});
}

TEST_F(SdkTest, AnalyticsInitialisesOneFrameAfterTheCall) {
    AnalyticsSdk::Initialize();
    EXPECT_FALSE(AnalyticsSdk::IsInitialized());
    app.Frame(0.02f);
    EXPECT_TRUE(AnalyticsSdk::IsInitialized());
    EXPECT_TRUE(log.Contains("analytics: Initialize"));
}

// Not a SdkTest, because that fixture's App would live through the whole test and this one needs
// two in turn.
TEST(SdkApps, ANewAppStartsUninitialised) {
    {
        App app;
        SocialSdk::Init(nullptr);
        AnalyticsSdk::Initialize();
        app.Frame(0.02f);
        ASSERT_TRUE(SocialSdk::IsInitialized());
    }
    App app;
    EXPECT_FALSE(SocialSdk::IsInitialized());
    EXPECT_FALSE(AnalyticsSdk::IsInitialized());
}

}  // namespace
