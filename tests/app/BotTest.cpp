#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "actors/EnemyActor.h"
#include "actors/Player.h"
#include "app/Autoplay.h"
#include "app/BotPlan.h"
#include "app/IdleFinger.h"
#include "app/LevelWatch.h"
#include "ecs/World.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/Game.h"
#include "records/Components.h"
#include "records/RuntimeData.h"
#include "records/StaticData.h"
#include "support/LevelFixture.h"

using game::PointType;
using Event = app::LevelWatch::Event;

namespace {

// Plays the level loaded in `w` with `finger` until it is won or lost or `seconds` have passed, watched
// by `watch`, calling `each` after every frame; returns what ended it.
Event Play(fixture::GameWorld& w, app::InputDriver& finger, app::LevelWatch& watch, float seconds,
           const std::function<void()>& each = {}) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        finger.Drive(engine::Time::FrameCount());
        w.Frame();
        const Event event = watch.Watch(1.0f / 60);
        if (each) each();
        if (event != Event::None) return event;
    }
    return Event::None;
}

bool WindingUp(fixture::GameWorld& w) {
    return w.world().Has<game::AttackEvent>(w.enemy(0).Entity);
}

float FighterHeight(fixture::GameWorld& w) {
    return w.player().node().Position().y;
}

TEST(BotTest, EachStrikeCountsOnceWithAComboWindowOrWithout) {
    // One foot of health 3 and nothing else: three strikes kill it, and with it the enemy; the first
    // severs the limb, which the later ones leave as it is.
    for (const bool combo : {true, false}) {
        SCOPED_TRACE(combo ? "combo window" : "no combo window");
        fixture::GameWorld w;
        app::LevelWatch watch;
        w.settings->EnableCombo = combo;
        w.LoadLevel(fixture::LevelBuilder().Enemy(
            {.points = {{.type = PointType::Foot, .health = 3, .cover = true}}}));
        app::Autoplay bot;
        EXPECT_EQ(Play(w, bot, watch, 60), Event::Won);
        EXPECT_EQ(watch.Tally().strikes, 3);
        EXPECT_EQ(watch.Tally().severed, 1);
        EXPECT_EQ(watch.Tally().deaths, 0);
    }
}

TEST(BotTest, AFighterThatCannotStrikeComesThroughTheStrikesWhereAnIdleOneIsStruckDown) {
    struct Case {
        bool bot;
        Event end;
    } cases[] = {{true, Event::None}, {false, Event::Lost}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bot ? "bot" : "idle");
        fixture::GameWorld w;
        fixture::NeverChoosePoints(*w.settings);  // nothing is ever chosen: the enemy strikes on and on
        w.LoadLevel(fixture::LevelBuilder().Enemy({PointType::Foot, PointType::Head}));
        app::Autoplay bot;
        app::IdleFinger idle;
        app::LevelWatch watch;
        // A strike comes at the latest every 1.3 × 3 s of reload, the turn and 1 s of wind-up: in 25 s,
        // at least four.
        EXPECT_EQ(Play(w, c.bot ? static_cast<app::InputDriver&>(bot) : idle, watch, 25), c.end);
        EXPECT_EQ(w.world().Has<game::DeadFlag>(w.playerEntity()), !c.bot);
        EXPECT_EQ(watch.Tally().deaths, c.bot ? 0 : 1);
        if (c.bot)
            EXPECT_GE(watch.Tally().dodges, 4);
        else
            EXPECT_EQ(watch.Tally().dodges, 0);
    }
}

TEST(BotTest, TheBotLaunchesNoAttackThatWouldBringItBackIntoAStrike) {
    // An enemy that turns on the fighter again soon after each strike: an attack launched while it may
    // turn within the wind-up comes back to where its strike was sent.
    fixture::GameWorld w;
    w.settings->EnemyDelayForAttack = 1.5f;
    fixture::LevelBuilder level;
    level.Enemy({.points = {{.type = PointType::LeftHand, .health = 4, .cover = true},
                            {.type = PointType::RightHand, .health = 4, .cover = true}}});
    w.LoadLevel(level);
    app::Autoplay bot;
    app::LevelWatch watch;
    EXPECT_EQ(Play(w, bot, watch, 120), Event::Won);
    EXPECT_EQ(watch.Tally().deaths, 0);
    EXPECT_EQ(watch.Tally().strikes, 8);
}

TEST(BotTest, WhereTheOrbitSpansBandsEveryStrikeFindsTheFighterInAnotherBandThanItWasLaunchedAt) {
    fixture::GameWorld w;
    fixture::NeverChoosePoints(*w.settings);
    fixture::LevelBuilder level;
    level.Enemy({PointType::Foot, PointType::Head}).Edit([](engine::Scene&, game::Game& game) {
        game.SceneData.MinY = 8;  // the low band's top, the middle band and the high band's foot
        game.SceneData.MaxY = 20;
    });
    w.LoadLevel(level);
    w.PlayToPlaying();
    // Far enough out that the enemy, at the foot of the orbit, still turns to face the fighter above it.
    w.PlaceOnOrbit(w.enemy(0).node().Position(), 20, 0, 14);

    app::Autoplay bot;
    app::LevelWatch watch;
    bool windingUp = false, wasLive = false;
    std::optional<int> struck;  // the band of the strike under way
    int strikes = 0;
    Play(w, bot, watch, 30, [&] {
        if (windingUp && !WindingUp(w)) struck = app::StrikeBand(FighterHeight(w));
        windingUp = WindingUp(w);
        const bool live = w.enemy(0).HitTargetCollider->IsActiveAndEnabled();
        if (live && !wasLive && struck) {
            ++strikes;
            EXPECT_NE(app::StrikeBand(FighterHeight(w)), *struck) << "strike " << strikes;
        }
        wasLive = live;
    });
    EXPECT_GE(strikes, 4);
    EXPECT_FALSE(w.world().Has<game::DeadFlag>(w.playerEntity()));
}

TEST(BotTest, TheNoviceLiftsItsFingerLateAndReadsNoWindUp) {
    struct Case {
        bool novice;
        int launchLeast, launchMost;  // frames from the point chosen to the attack launched
        bool movesInTheWindUp;
    } cases[] = {
        {false, 1, 1, true}, {true, 33, 35, false},  // 0.55 s late, and blind until the strike has begun
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.novice ? "novice" : "bot");
        // The launch: from the frame the aim takes a point under the held finger.
        {
            fixture::GameWorld w;
            w.LoadLevel(fixture::LevelBuilder().Enemy({PointType::LeftHand, PointType::RightHand}));
            w.PlayToPlaying();
            app::Autoplay bot({.novice = c.novice, .seed = 3});
            const long kUnseen = -1;  // frame counts start at 0
            long chosen = kUnseen, launched = kUnseen;
            for (int i = 0; i < 20 * 60 && launched == kUnseen; ++i) {
                const long frame = engine::Time::FrameCount();
                bot.Drive(frame);
                w.Frame();
                ecs::World& world = w.world();
                const ecs::Entity fighter = w.playerEntity();
                const bool steering = world.Has<game::PolarCoordinates>(fighter) &&
                                      !world.Has<game::AttackFlag>(fighter) && engine::Input::PointerHeld();
                if (chosen == kUnseen && steering && world.Has<game::SetPointFlag>(fighter)) chosen = frame;
                if (chosen != kUnseen && world.Has<game::AttackFlag>(fighter)) launched = frame;
                // The bot dodges a wind-up first; the novice, blind to it, keeps its launch on its clock.
                if (launched == kUnseen && WindingUp(w) && !c.novice) chosen = kUnseen;
            }
            ASSERT_TRUE(chosen != kUnseen && launched != kUnseen);
            EXPECT_GE(launched - chosen, c.launchLeast);
            EXPECT_LE(launched - chosen, c.launchMost);
        }
        // The wind-up: the bot moves off the spot the enemy's volume is sent to; the novice stays.
        {
            fixture::GameWorld w;
            fixture::NeverChoosePoints(*w.settings);
            w.LoadLevel(fixture::LevelBuilder().Enemy({PointType::Foot, PointType::Head}));
            w.PlayToPlaying();
            app::Autoplay bot({.novice = c.novice, .seed = 3});
            std::optional<engine::Vec3> atCommit, atLaunch;
            bool windingUp = false;
            for (int i = 0; i < 20 * 60 && !atLaunch; ++i) {
                bot.Drive(engine::Time::FrameCount());
                w.Frame();
                const bool now = WindingUp(w);
                if (now && !windingUp) atCommit = w.player().node().Position();
                if (!now && windingUp) atLaunch = w.player().node().Position();
                windingUp = now;
            }
            ASSERT_TRUE(atCommit && atLaunch);
            EXPECT_EQ(glm::length(*atLaunch - *atCommit) > 1, c.movesInTheWindUp);
        }
    }
}

TEST(BotPlanTest, StrikeBandsByHeight) {
    struct Case {
        float height;
        int band;
    } cases[] = {{11.9f, 0}, {12, 0}, {12.1f, 1}, {15.9f, 1}, {16, 0}, {16.1f, 2}};
    for (const Case& c : cases) EXPECT_EQ(app::StrikeBand(c.height), c.band) << c.height;
}

TEST(BotPlanTest, ALaunchedStrikeSendsTheFighterToTheNearestHeightWellClearOfItsBand) {
    app::BotView view;
    view.fighter.orbit = game::PolarCoordinates{
        .Center = {0, 0, 0}, .MaxHeight = 20, .MinHeight = 8, .Radius = 10, .Y = 13, .Angle = 30};
    view.fighter.position = app::OrbitPosition(*view.fighter.orbit, {30, 13});
    view.fighter.volumeCentre = view.fighter.position;
    // Struck at the middle band from 13: down to 12 - 1.5 is nearer than up to 16 + 1.5.
    const app::OrbitSpot launched = app::PlanDodge(view, {.launched = true, .band = 1});
    EXPECT_FLOAT_EQ(launched.height, 10.5f);
    EXPECT_NEAR(app::AngleTo(30, launched.angle), 0, 1e-3);
    // Still winding up: wait in the fighter's own band within reach of its border at 12.
    const app::OrbitSpot waiting = app::PlanDodge(view, {.launched = false});
    EXPECT_GT(waiting.height, 12);
    EXPECT_LE(waiting.height, 12.3f);
}

TEST(BotPlanTest, WithoutABandToCrossTheFighterLeavesTheVolumesReach) {
    app::BotView view;
    view.fighter.orbit = game::PolarCoordinates{
        .Center = {0, 0, 0}, .MaxHeight = 5, .MinHeight = 0, .Radius = 6, .Y = 2, .Angle = 0};
    view.fighter.position = app::OrbitPosition(*view.fighter.orbit, {0, 2});
    view.fighter.volumeCentre = view.fighter.position;
    view.fighter.reach = 0.5f;
    view.enemy.volumes = {{.centre = view.fighter.position, .reach = 1.2f}};
    const app::OrbitSpot spot = app::PlanDodge(view, {.launched = true});
    EXPECT_TRUE(app::ClearOfVolumes(view, spot));
    EXPECT_FALSE(app::ClearOfVolumes(view, {0, 2}));
    // Out of reach is 1.2 + 0.5 and a metre to spare away; no farther than it takes.
    EXPECT_LT(app::OrbitDistance(*view.fighter.orbit, {0, 2}, spot), 2.7f + 0.5f);
}

TEST(BotPlanTest, AngleToTakesTheShortWayRound) {
    struct Case {
        float from, to, turn;
    } cases[] = {{350, 10, 20}, {10, 350, -20}, {-170, 170, -20}, {0, 180, 180}, {-359, 359, -2}};
    for (const Case& c : cases)
        EXPECT_NEAR(app::AngleTo(c.from, c.to), c.turn, 1e-3) << c.from << " to " << c.to;
}

}  // namespace
