/*
 * Plays a headless run frame by frame and prints what came of it. The constructor sets up the
 * engine's services, the finger and the optional recorder. Each Step() lets the finger set the
 * pointer, runs one game frame, records the input, and then asks the level watch whether a level
 * ended. A finished level is printed and added to the totals before the watch starts a fresh
 * tally. Finish() steps until the levels, the frames or the input run out, then prints the closing
 * lines once.
 */
#include "app/HeadlessRun.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <ostream>

#include "app/Autoplay.h"
#include "app/IdleFinger.h"
#include "app/PlayedLevel.h"
#include "app/ScratchSave.h"
#include "app/Trace.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/data/DataDirectory.h"
#include "engine/data/Json.h"
#include "records/Levels.h"
#include "records/Progress.h"
#include "records/RuntimeData.h"

namespace app {

namespace {

// The same step goes to the game and to the level watch, so the seconds in the printed lines are
// game time and do not depend on how fast the run goes.
constexpr float kFrameTime = 1.0f / 60.0f;
// Without a frame limit, a run may take this many frames for each level asked (five minutes of play).
constexpr long kFramesPerLevel = 5 * 60 * 60;
// A finger that keeps losing the same level gives up there: the run cannot go on past it.
constexpr int kDeathsBeforeGivingUp = 5;

// Only exactly 1 takes the singular: 0 gives "0 strikes", 1 gives "1 strike".
std::string Count(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// One decimal place, so 41.23 gives "41.2 s"; snprintf cuts a longer text to the buffer instead of
// running past it.
std::string Seconds(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(seconds));
    return text;
}

// Shared by the level lines, the "Stopped in" line and the summary, so a change of wording here
// shows in all three.
std::string Happenings(const LevelTally& t) {
    return Count(t.strikes, "strike", "strikes") + ", " + Count(t.severed, "part severed", "parts severed") +
           ", " + Count(t.dodges, "dodge", "dodges");
}

// "level 3 (Level03): won in 41.2 s, 9 strikes, 2 parts severed, 2 dodges[, 1 death]"
std::string LevelLine(const LevelTally& t, bool won) {
    std::string line = "level " + std::to_string(t.level) + " (" + t.scene +
                       "): " + (won ? "won in " : "lost after ") + Seconds(t.seconds) + ", " + Happenings(t);
    // Deaths add up over the attempts at a level, so a level won at the second try reads "won in
    // ..." and ends with ", 1 death".
    if (t.deaths > 0) line += ", " + Count(t.deaths, "death", "deaths");
    return line;
}

// The start level is stored from 0 and printed from 1. Three levels from stored level 0 with seed
// 0 give "skyblade-headless: the bot plays 3 levels from level 1, seed 0." The novice wording is
// reached only when the bot holds the finger.
std::string FirstLine(const HeadlessOptions& o, const std::string& what, int startLevel, uint64_t seed) {
    const std::string who = o.finger == Finger::Replay ? "replaying " + o.replay + ": "
                            : o.finger == Finger::Idle ? "an idle finger plays "
                            : o.novice                 ? "the bot plays like a new player: "
                                                       : "the bot plays ";
    return "skyblade-headless: " + who + what + " from level " + std::to_string(startLevel + 1) + ", seed " +
           std::to_string(seed) + ".";
}

}  // namespace

// Remembers the log sinks as they were before the run and puts them back at its end; the other
// services are reset, not returned to earlier values. HeadlessRun declares it before the scratch
// save and the runner, so it is destroyed after them, and the game closes with the run's services
// still in place. It also cleans up when the constructor throws halfway, because members already
// built are destroyed.
class HeadlessRun::ServicesBack {
  public:
    ServicesBack() : sink_(engine::Log::Sink()), errorSink_(engine::Log::ErrorSink()) {}
    ~ServicesBack() {
        engine::Log::SetSink(sink_);
        engine::Log::SetErrorSink(errorSink_);
        engine::SetDataDirectory("");
        engine::Prefs::Reset();
        engine::Input::Reset();
        engine::Screen::Reset();
    }

  private:
    std::function<void(const std::string&)> sink_, errorSink_;
};

HeadlessRun::HeadlessRun(const HeadlessOptions& options, std::ostream& out, std::ostream& err)
    : options_(options), out_(out), servicesBack_(std::make_unique<ServicesBack>()) {
    if (!options_.data.empty()) engine::SetDataDirectory(options_.data);
    std::unique_ptr<ReplayInput> replay;
    if (options_.finger == Finger::Replay) {
        replay = std::make_unique<ReplayInput>(options_.replay);
    }
    // Only a save named on the command line is played on and kept: the bot's wins are not the player's.
    if (replay || options_.save.empty()) scratch_ = std::make_unique<ScratchSave>();
    // A replay's recorded seed wins over the command line's, since other random numbers would not
    // fit the recorded input. Without either, the seed is 0, so two plain runs start alike.
    const uint64_t seed = replay ? replay->Start().seed : options_.seed.value_or(0);
    levels_ = options_.levels;
    int startLevel = 0;

    // The setup reads and fills locals by reference, so it has to run inside the runner's
    // constructor: the lines below already use levels_ and startLevel. The save folder is set
    // before the progress is touched, and a replay's level is stored before PlayedLevel() is asked
    // for the start level.
    runner_ = std::make_unique<GameRunner>([&] {
        // the log on the run's own stream, in order with its lines; unheard without --log
        engine::Log::SetSink([this](const std::string& line) {
            if (options_.log) out_ << line << '\n';
        });
        engine::Log::SetErrorSink([&err](const std::string& line) { err << line << '\n'; });
        engine::Prefs::SetDirectory(scratch_ ? scratch_->Path() : options_.save);
        if (replay) {
            game::Progress::SetCurrentLevel(replay->Start().level);
            engine::Screen::SetSize(replay->Start().screenWidth, replay->Start().screenHeight);
        }
        engine::Random::Reset(seed);
        // The level list is counted after the data folder has been chosen above, so another data
        // folder brings its own number of levels.
        if (levels_ == 0)
            levels_ =
                static_cast<int>(game::Levels::Load(engine::DataDirectory() + "/levels.json").Scenes.size());
        startLevel = game::Progress::PlayedLevel();
        const std::string what = replay ? Count(static_cast<int>(replay->Frames().size()), "frame", "frames")
                                        : Count(levels_, "level", "levels");
        out_ << FirstLine(options_, what, startLevel, seed) << '\n';
    });

    // Three levels without a frame limit give 3 * 18000 = 54000 frames. This needs levels_ as the
    // setup above left it, or a run over the whole list would get a limit of 0.
    frameLimit_ = options_.frames > 0 ? options_.frames : kFramesPerLevel * levels_;
    if (replay) {
        // A replay without a limit lasts as long as its recording. A larger limit does not stretch
        // it, because Step() also stops when the input is used up.
        if (options_.frames == 0) frameLimit_ = static_cast<long>(replay->Frames().size());
        finger_ = std::move(replay);
    } else if (options_.finger == Finger::Idle) {
        finger_ = std::make_unique<IdleFinger>();
    } else {
        finger_ = std::make_unique<Autoplay>(AutoplayOptions{options_.novice, seed});
    }
    // Created last, because the file's first line holds the start level and the screen size that
    // the setup settled.
    if (!options_.record.empty())
        recorder_.emplace(options_.record,
                          RecordStart{seed, startLevel, engine::Screen::Width(), engine::Screen::Height()});
}

// Defined here because ServicesBack is complete only in this file, and the unique_ptr needs the
// complete type to delete it.
HeadlessRun::~HeadlessRun() = default;

bool HeadlessRun::Step() {
    // These checks come before anything is played, so calling Step() again after the end changes
    // nothing.
    if (over_ || frame_ >= frameLimit_ || !finger_->HasInput()) return false;
    finger_->Drive(frame_);
    runner_->Frame(kFrameTime);
    // Recorded after the frame, so that the joystick is what the game made of this pointer, and
    // before the count goes up, so that the file's frames start at 0.
    if (recorder_) recorder_->Record(frame_);
    ++frame_;
    const LevelWatch::Event event = watch_.Watch(kFrameTime);
    if (options_.trace) Trace();

    // A loss ends the run at once for a finger that does not retry, such as the idle one. For one
    // that does, the tally keeps its deaths across attempts, and the fifth death at a level is
    // final.
    if (event == LevelWatch::Event::Won) {
        LevelEnded(true);
    } else if (event == LevelWatch::Event::Lost &&
               (!finger_->RetriesLostLevels() || watch_.Tally().deaths >= kDeathsBeforeGivingUp)) {
        LevelEnded(false);
        over_ = true;  // nothing comes after a level lost for good
    }
    return !over_ && frame_ < frameLimit_ && finger_->HasInput();
}

// A line at every change of scene or game state, and the fighter and the world every 60 frames.
void HeadlessRun::Trace() {
    std::string state = StateLine(frame_);
    // Compares the text from the first colon on, so a difference before it, such as the frame
    // number, does not print a new line. StateLine() must contain a colon, or substr throws.
    std::string now = state.substr(state.find(':'));
    if (now != lastState_) {
        out_ << state << '\n';
        lastState_ = std::move(now);
    }
    if (frame_ % 60 == 0) out_ << TraceLine(frame_) << '\n';
}

// The tally is a reference into the watch, and Next() empties it, so everything is printed and
// added up before that call. The run is over once won and lost levels together reach the number
// asked for.
void HeadlessRun::LevelEnded(bool won) {
    const LevelTally& t = watch_.Tally();
    out_ << LevelLine(t, won) << '\n';
    (won ? totals_.won : totals_.lost) += 1;
    totals_.all.seconds += t.seconds;
    totals_.all.strikes += t.strikes;
    totals_.all.severed += t.severed;
    totals_.all.dodges += t.dodges;
    totals_.all.deaths += t.deaths;
    watch_.Next();
    if (totals_.won + totals_.lost == levels_) over_ = true;
}

void HeadlessRun::Finish() {
    while (Step()) {
    }
    // A second Finish() must not print the summary or count a lost level again.
    if (finished_) return;
    finished_ = true;
    PrintEnd();
}

void HeadlessRun::PrintEnd() {
    // A run cut short: a level left on its loss screen was lost; one still in play is not counted.
    const LevelTally& t = watch_.Tally();
    // Level 0 means that no level has been seen since the last one ended, so there is nothing left
    // to report.
    if (!over_ && t.level > 0) {
        const std::optional<PlayedLevel> level = PlayedLevel::Find();
        if (level && level->runtime->GameState == game::GameState::Lose) {
            LevelEnded(false);
        } else {
            out_ << "Stopped in level " << t.level << " (" << t.scene << ") after " << Seconds(t.seconds)
                 << " of play, " << Happenings(t) << ": "
                 << (finger_->HasInput() ? "the frame limit" : "the end of the recorded input") << ".\n";
        }
    }
    const LevelTally& all = totals_.all;
    out_ << Count(totals_.won + totals_.lost, "level", "levels") << " played: " << totals_.won << " won, "
         << totals_.lost << " lost; " << Seconds(all.seconds) << " in play, " << Happenings(all) << ", "
         << Count(all.deaths, "death", "deaths") << "; " << Count(static_cast<int>(frame_), "frame", "frames")
         << ".\n";
    if (const std::optional<std::string>& why = engine::Prefs::SaveError())
        out_ << "Progress was not saved: " << *why << ".\n";
}

bool HeadlessRun::ProgressSaved() const {
    return !engine::Prefs::SaveError();
}

}  // namespace app
