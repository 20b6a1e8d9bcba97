#include "app/Autoplay.h"

#include <cmath>
#include <optional>
#include <vector>

#include "actors/EnemyActor.h"
#include "app/BotPlan.h"
#include "app/BotView.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"

namespace app {

namespace {

// A novice notices a thing this long after it happens (seconds).
constexpr float kNoviceLag = 0.55f;
// A novice drags slowly: at most this share of a full deflection.
constexpr float kNoviceDrag = 0.45f;
// A novice lifts its finger now and then, for this long, every so many seconds.
constexpr float kNoviceLift = 0.2f;
constexpr float kNoviceLiftEvery[] = {0.8f, 2.2f};
// How shaky the novice's aim is: the spot it steers at is off by up to this much.
constexpr float kNoviceAngleJitter = 6;
constexpr float kNoviceHeightJitter = 0.5f;
// Full deflection while the spot is farther than this (world units); proportionally less nearer.
constexpr float kFullDeflectionAt = 0.5f;
// A spot counts as reached within this (world units); one reached without the aim taking a point is
// tried no more, after this long (seconds).
constexpr float kReached = 0.3f;
constexpr float kGiveUpSpot = 0.6f;
// The aim is planned again this often (seconds): the enemy and its points move.
constexpr float kReplan = 0.25f;
// An attack is launched only while the enemy has at least this much of its reload left (seconds): it
// cannot turn on the fighter during the wind-up and the start of the dash.
constexpr float kSafeReload = 0.5f;
// A strike whose volumes never show is taken as over after this long (seconds).
constexpr float kLongestStrike = 2.5f;

// The bot's own random numbers (splitmix64), kept apart from the game's stream.
struct Dice {
    uint64_t state;
    float Between(float low, float high) {
        uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        z ^= z >> 31;
        return low + (high - low) * static_cast<float>(z >> 40) / static_cast<float>(1 << 24);
    }
};

}  // namespace

struct Autoplay::Mind {
    AutoplayOptions options;
    Dice dice;
    float now = 0;  // seconds

    // The finger: where it landed on the joystick while it is down.
    bool down = false;
    engine::Vec2 landing{0};

    // The aim being steered at, and the spots that did not line it up with this enemy.
    std::optional<AimPlan> aim;
    float aimPlannedAt = -1;
    std::optional<float> reachedAt;
    std::vector<OrbitSpot> tried;
    engine::Ref<game::EnemyActor> enemy;

    // The enemy's strike as the bot has followed it.
    bool sawCommitted = false;
    std::optional<float> launchedAt;
    int launchedBand = 0;
    bool sawVolumeLive = false;

    // When the bot first saw what it reacts to (the novice reacts late).
    std::optional<float> chosenSince, comboSince, buttonSince;
    // The novice's next idle lift of its finger.
    float nextLiftAt = 0;

    explicit Mind(AutoplayOptions o) : options(o), dice{o.seed ^ 0x5eedb07ULL} {}

    void Drive(long frame);
    void Play(const BotView& view, long frame);
    void FollowStrike(const BotView& view);
    bool Threatened() const;
    bool MayLaunch(const BotView& view) const;
    /// Steers the aim onto a point; false when no spot serves.
    bool Aim(const BotView& view, bool keepClear);
    void SteerTo(const BotView& view, OrbitSpot spot);
    bool Noticed(std::optional<float>& since, bool seen);
    bool Fidget();

    engine::Vec2 Centre() const { return {engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f}; }
    void Lift(engine::Vec2 at) {
        down = false;
        engine::Input::SetPointer(false, at);
    }
    void Lift() { Lift(down ? landing : Centre()); }
    // A press every `period` frames, held for the first half of it.
    void Tap(long frame, engine::Vec2 at, int period) {
        down = false;
        engine::Input::SetPointer(frame % period < period / 2, at);
    }
    void Hold(engine::Vec2 direction, float range) {
        if (!down) {  // the joystick centres where the finger lands: no deflection in that frame
            down = true;
            landing = Centre();
            engine::Input::SetPointer(true, landing);
            return;
        }
        engine::Input::SetPointer(true, landing + direction * range);
    }
};

Autoplay::Autoplay(AutoplayOptions options) : mind_(std::make_unique<Mind>(options)) {}
Autoplay::~Autoplay() = default;
Autoplay::Autoplay(Autoplay&&) noexcept = default;
Autoplay& Autoplay::operator=(Autoplay&&) noexcept = default;

void Autoplay::Drive(long frame) {
    mind_->Drive(frame);
}

void Autoplay::Mind::Drive(long frame) {
    now = engine::Time::RealtimeSinceStartup();  // reactions take real time, whatever the frame rate
    const BotView view = BotView::Look();
    const bool ended = view.state == game::GameState::Win || view.state == game::GameState::Lose;
    const bool button = Noticed(buttonSince, ended && view.nextButton.has_value());
    switch (view.state) {
        case game::GameState::Before:
        case game::GameState::PreStart:
            return Tap(frame, Centre(), 10);
        case game::GameState::Playing:
            return Play(view, frame);
        case game::GameState::Win:
        case game::GameState::Lose:
            return button ? Tap(frame, *view.nextButton, 20) : Lift(view.nextButton.value_or(Centre()));
        default:
            return Lift();
    }
}

// Whether a thing seen now has been seen long enough to act on: at once for the bot, after its lag
// for the novice. `since` remembers when it was first seen and forgets it once it is gone.
bool Autoplay::Mind::Noticed(std::optional<float>& since, bool seen) {
    if (!seen) {
        since.reset();
        return false;
    }
    if (!since) since = now;
    return !options.novice || now - *since >= kNoviceLag;
}

// A new player lifts its finger often, whatever it is doing: for a moment every second or two.
bool Autoplay::Mind::Fidget() {
    if (nextLiftAt == 0) nextLiftAt = now + dice.Between(kNoviceLiftEvery[0], kNoviceLiftEvery[1]);
    if (now < nextLiftAt) return false;
    if (now < nextLiftAt + kNoviceLift) return true;
    nextLiftAt = now + dice.Between(kNoviceLiftEvery[0], kNoviceLiftEvery[1]);
    return false;
}

void Autoplay::Mind::Play(const BotView& view, long frame) {
    const SeenFighter& fighter = view.fighter;
    if (view.enemy.actor != enemy) {  // a new enemy: what failed against the last one may serve here
        enemy = view.enemy.actor;
        tried.clear();
        aim.reset();
        sawCommitted = false;
        launchedAt.reset();
    }
    FollowStrike(view);

    if (Noticed(comboSince, fighter.comboOpen)) return Tap(frame, Centre(), options.novice ? 14 : 4);
    // Until the intro ends in the orbit, a finger kept on the screen launches nothing: an attack
    // launched now would take up the orbit wherever its dash has carried the fighter.
    if (!fighter.orbit && !fighter.attacking && !fighter.dead) return Hold({0, 0}, view.stickRange);
    if (!fighter.steerable) return Lift();
    if (options.novice && Fidget()) return Lift();
    // A strike coming: across a band and out of its reach. Where there is no band to cross, the fighter
    // fights on from spots out of its reach (an attack ends where it began).
    const bool threatened = Threatened();
    if (threatened && BandsToCross(view))
        return SteerTo(view, PlanDodge(view, {launchedAt.has_value(), launchedBand}));
    const bool clear = !threatened || ClearOfVolumes(view, SpotNow(*fighter.orbit));
    if (Noticed(chosenSince, fighter.pointChosen) && clear && MayLaunch(view))
        return Lift();  // the lifted finger launches the attack
    if (fighter.pointChosen && clear) return Hold({0, 0}, view.stickRange);
    if (!Aim(view, threatened))
        threatened ? SteerTo(view, PlanDodge(view, {launchedAt.has_value(), launchedBand}))
                   : Hold({0, 0}, view.stickRange);
}

// Reads the enemy's strike: its commitment and wind-up, then the launch, then the volumes going live and
// off again.
void Autoplay::Mind::FollowStrike(const BotView& view) {
    const SeenEnemy& e = view.enemy;
    if (sawCommitted && !e.committed && e.engaged) {
        launchedAt = now;
        launchedBand = StrikeBand(view.fighter.position.y);
        sawVolumeLive = false;
    }
    sawCommitted = e.committed;
    if (!launchedAt) return;
    bool live = false;
    for (const SeenVolume& volume : e.volumes) live = live || volume.live;
    const bool over = (sawVolumeLive && !live) || now - *launchedAt > kLongestStrike || !e.engaged;
    sawVolumeLive = sawVolumeLive || live;
    if (over) launchedAt.reset();
}

bool Autoplay::Mind::Threatened() const {
    // The novice does not read the wind-up: it sees the strike once launched, and then late.
    if (options.novice) return launchedAt && now - *launchedAt >= kNoviceLag;
    return sawCommitted || launchedAt;
}

// An attack holds the fighter at its launch spot for its wind-up and brings it back there at its end,
// where an enemy that turned on it meanwhile has sent its strike. The bot launches only while the enemy
// cannot turn on it that soon; the novice launches whenever it can.
bool Autoplay::Mind::MayLaunch(const BotView& view) const {
    const SeenEnemy& e = view.enemy;
    if (options.novice || !e.engaged || e.committed || launchedAt) return true;
    return e.reloadLeft && *e.reloadLeft >= kSafeReload;
}

bool Autoplay::Mind::Aim(const BotView& view, bool keepClear) {
    const game::PolarCoordinates& orbit = *view.fighter.orbit;
    const bool lost = aim && !aim->point;  // its point is gone
    if (!aim || lost || now - aimPlannedAt >= kReplan) {
        aim = PlanAim(view, tried, keepClear);
        aimPlannedAt = now;
        if (aim && options.novice) {
            aim->spot.angle += dice.Between(-kNoviceAngleJitter, kNoviceAngleJitter);
            aim->spot.height += dice.Between(-kNoviceHeightJitter, kNoviceHeightJitter);
        }
        if (!aim && !tried.empty()) {  // every spot tried: try them all again
            tried.clear();
            aim = PlanAim(view, tried, keepClear);
        }
    }
    if (!aim) return false;

    // A spot reached that does not line the aim up is left for another.
    if (OrbitDistance(orbit, SpotNow(orbit), aim->spot) < kReached) {
        if (!reachedAt) reachedAt = now;
        if (now - *reachedAt >= kGiveUpSpot) {
            tried.push_back(aim->spot);
            aim.reset();
            reachedAt.reset();
        }
    } else {
        reachedAt.reset();
    }
    if (aim) SteerTo(view, aim->spot);
    return aim.has_value();
}

void Autoplay::Mind::SteerTo(const BotView& view, OrbitSpot spot) {
    const game::PolarCoordinates& orbit = *view.fighter.orbit;
    const float arc = AngleTo(orbit.Angle, spot.angle) * 3.14159265f / 180 * orbit.Radius;
    // dragging right lowers the angle; dragging up raises the fighter
    engine::Vec2 direction{-arc, spot.height - orbit.Y};
    direction /= kFullDeflectionAt;
    const float length = glm::length(direction);
    const float most = options.novice ? kNoviceDrag : 1.0f;
    if (length > most) direction *= most / length;
    Hold(direction, view.stickRange);
}

}  // namespace app
