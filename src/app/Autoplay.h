#pragma once

#include <cstdint>
#include <memory>

#include "app/InputDriver.h"

namespace app {

/// How the bot plays.
struct AutoplayOptions {
    /// Like a new player: it reacts 0.55 s late, drags slowly, lifts its finger often, aims with a shaky hand
    /// and reads an enemy's wind-up only once the strike has begun.
    bool novice = false;
    /// Seeds the bot's own random numbers; the game's random stream is left alone.
    uint64_t seed = 0;
};

/// The autoplay bot. It plays through the finger a person has, choosing each move from what it sees in
/// the scene: it taps through the start and the intro, steers the aim onto a point it may strike, lifts
/// the finger to launch, dodges an enemy's strike by changing height band, taps in combo windows and
/// presses the win screen's button (and the loss screen's, to play a lost level again).
class Autoplay : public InputDriver {
  public:
    explicit Autoplay(AutoplayOptions options = {});
    ~Autoplay() override;
    Autoplay(Autoplay&&) noexcept;
    Autoplay& operator=(Autoplay&&) noexcept;

    /// Sets the pointer for the coming frame from the game as the last frame left it, in the current
    /// app; `frame` counts the frames driven (taps last some frames), and reactions go by the app's real
    /// time.
    void Drive(long frame) override;
    bool RetriesLostLevels() const override { return true; }

  private:
    struct Mind;
    std::unique_ptr<Mind> mind_;
};

}  // namespace app
