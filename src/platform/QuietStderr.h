#pragma once

namespace render {

/// Sends the process's stderr to /dev/null while it lives: audio and GL drivers print their own
/// diagnostics while SDL probes them, and the game says what went wrong in its own words instead.
class QuietStderr {
  public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

}  // namespace render
