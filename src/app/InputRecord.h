#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "app/InputDriver.h"
#include "engine/math/Types.h"

namespace app {

/// How a recorded run began: what it needs to play out the same way again.
struct RecordStart {
    uint64_t seed = 0;
    int level = 0;  // the stored level number
    int screenWidth = 720;
    int screenHeight = 1280;
};

/// One frame's input as the game saw it.
struct RecordedFrame {
    bool down = false;
    engine::Vec2 position{0};
    engine::Vec2 joystick{0};
};

/// Writes a run's input as JSON lines: first how it began,
/// `{"seed": 7, "level": 0, "screen": [720, 1280]}`, then one line for each frame,
/// `{"frame": 0, "down": true, "x": 360.0, "y": 640.0, "joystick": [0.5, 0.0]}`.
class InputRecorder {
  public:
    /// Throws engine::DataError when `path` cannot be written.
    InputRecorder(const std::string& path, const RecordStart& start);
    /// The pointer and the joystick of the frame just played.
    void Record(long frame);

  private:
    std::string path_;
    std::ofstream out_;
};

/// Plays a recorded run's input instead of a finger: frame by frame the pointer as it was.
class ReplayInput : public InputDriver {
  public:
    /// Reads the whole file; a missing or bad file throws engine::DataError naming the file, the line
    /// and what was expected there.
    explicit ReplayInput(const std::string& path);
    const RecordStart& Start() const { return start_; }
    const std::vector<RecordedFrame>& Frames() const { return frames_; }

    void Drive(long frame) override;
    bool HasInput() const override { return next_ < static_cast<long>(frames_.size()); }
    bool RetriesLostLevels() const override { return true; }

  private:
    RecordStart start_;
    std::vector<RecordedFrame> frames_;
    long next_ = 0;
};

}  // namespace app
