#pragma once

#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/GameRunner.h"
#include "app/HeadlessOptions.h"
#include "app/InputDriver.h"
#include "app/InputRecord.h"
#include "app/LevelWatch.h"
#include "app/ScratchSave.h"

namespace app {

/// One headless run as its options ask: the game, the finger, the watch on each level and the lines it
/// prints. Frames are 1/60 s of game time. The engine's services it changes (the data folder, the save,
/// the log, the pointer, the screen) are put back when it ends.
class HeadlessRun {
  public:
    /// Opens the game and prints the run's first line on `out`; the engine's errors (a save lost or kept
    /// aside) go on `err`. Throws engine::DataError for bad data or a bad input file.
    HeadlessRun(const HeadlessOptions& options, std::ostream& out, std::ostream& err = std::cerr);
    ~HeadlessRun();
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    /// Plays one frame and prints what it brought: a level's line at its end, a trace line every 60
    /// frames. False once the run is over: its levels played, a level lost for good, the frame limit
    /// reached or the recorded input used up.
    bool Step();
    /// Plays to the end of the run and prints how it ended and the summary line.
    void Finish();
    /// False when the last save of the run failed: the summary said so.
    bool ProgressSaved() const;

    GameRunner& Runner() { return *runner_; }
    long Frames() const { return frame_; }

  private:
    struct Totals {
        int won = 0, lost = 0;
        LevelTally all;
    };
    void LevelEnded(bool won);
    void Trace();
    void PrintEnd();

    class ServicesBack;
    HeadlessOptions options_;
    std::ostream& out_;
    std::unique_ptr<ServicesBack> servicesBack_;
    std::unique_ptr<ScratchSave> scratch_;
    std::unique_ptr<GameRunner> runner_;
    std::unique_ptr<InputDriver> finger_;
    std::optional<InputRecorder> recorder_;
    LevelWatch watch_;
    Totals totals_;
    int levels_ = 0;
    long frame_ = 0;
    std::string lastState_;  // the scene and state of the last state line
    long frameLimit_ = 0;
    bool over_ = false;
    bool finished_ = false;
};

}  // namespace app
