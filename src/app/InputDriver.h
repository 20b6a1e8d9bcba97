#pragma once

namespace app {

/// Whatever holds the finger in a run: it sets the engine's pointer before each frame, through the
/// same input a person has (the finger down or up, and where it is).
class InputDriver {
  public:
    virtual ~InputDriver() = default;
    /// Sets the pointer for the coming frame; `frame` counts from 0.
    virtual void Drive(long frame) = 0;
    /// False once there is no more input to give (a replay at its end).
    virtual bool HasInput() const { return true; }
    /// Whether a lost level is played again through the loss screen's button.
    virtual bool RetriesLostLevels() const { return false; }
};

}  // namespace app
