#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/SoundCue.h"
#include "engine/core/App.h"
#include "engine/core/Audio.h"
#include "engine/core/Node.h"
#include "engine/render/ParticleEffect.h"

using namespace engine;

namespace {

// An app whose sound player writes down the cues it is asked for.
struct SoundCueTest : ::testing::Test {
    App app;
    std::vector<std::string> played;

    void SetUp() override {
        Audio::SetPlayer([this](std::string_view cue) { played.emplace_back(cue); });
    }
    void Frame() { app.Frame(1.0f / 60); }

    // A cue on a node built inactive, as a scene file builds it, then switched on.
    SoundCue& Cue(const char* name, SoundCue::When when, bool withEffect, bool playOnAwake = false) {
        Node& n = Node::Create(name);
        n.SetActive(false);
        if (withEffect) {
            auto& effect = n.Add<ParticleEffect>();
            effect.playOnAwake = playOnAwake;
            effect.loop = false;
            effect.duration = 0.1f;
        }
        auto& cue = n.Add<SoundCue>();
        cue.cue = name;
        cue.when = when;
        n.SetActive(true);
        return cue;
    }
};

TEST_F(SoundCueTest, AnEnabledCuePlaysEachTimeItsNodeIsShown) {
    SoundCue& cue = Cue("win", SoundCue::When::Enabled, false);
    Frame();
    EXPECT_EQ(played, std::vector<std::string>{"win"});
    cue.node().SetActive(false);
    Frame();
    cue.node().SetActive(true);
    Frame();
    EXPECT_EQ(played, (std::vector<std::string>{"win", "win"}));
}

TEST_F(SoundCueTest, AnEffectCuePlaysWhenItsEffectStartsAndNotForAPlayThatGoesOn) {
    SoundCue& cue = Cue("dash", SoundCue::When::EffectStarts, true);
    auto& effect = *cue.node().Get<ParticleEffect>();
    Frame();
    EXPECT_TRUE(played.empty()) << "nothing started";
    effect.Play();
    Frame();
    effect.Play();  // still playing: it goes on, no new start
    Frame();
    EXPECT_EQ(played, std::vector<std::string>{"dash"});
    for (int i = 0; i < 30; ++i) Frame();  // the effect's cycle ends
    effect.Play();
    effect.Stop();
    effect.Play();  // two starts within one frame are heard once
    Frame();
    EXPECT_EQ(played, (std::vector<std::string>{"dash", "dash"}));
}

TEST_F(SoundCueTest, EffectsPlayingWithTheSceneMakeNoSound) {
    Cue("ambience", SoundCue::When::EffectStarts, true, true);
    Frame();
    Frame();
    EXPECT_TRUE(played.empty());
}

TEST_F(SoundCueTest, AnEffectHiddenAsItsSceneStartsSoundsAtEachShowing) {
    // A warning that plays on awake, put away before its scene's first frame, shown now and then.
    SoundCue& cue = Cue("windup", SoundCue::When::EffectStarts, true, true);
    cue.node().SetActive(false);
    Frame();
    for (size_t showing = 1; showing <= 2; ++showing) {
        cue.node().SetActive(true);
        Frame();
        EXPECT_EQ(played, std::vector<std::string>(showing, "windup"));
        cue.node().SetActive(false);
        Frame();
    }
}

}  // namespace
