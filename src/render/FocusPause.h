#pragma once

#include <SDL.h>

namespace render {

/// Pauses the game while its window is out of use: losing the keyboard focus, being minimised or hidden
/// (a browser tab out of sight) or the app going to the background sets engine::Time's scale to 0;
/// getting the focus back (or being restored, shown or brought back) gives back the scale it had.
class FocusPause {
  public:
    void Handle(const SDL_Event& event);
    bool Paused() const { return paused_; }

  private:
    void Pause();
    void Resume();

    bool paused_ = false;
    float scale_ = 1;
};

}  // namespace render
