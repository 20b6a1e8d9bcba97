#pragma once

namespace engine {

/// The pixel size of the screen (or window) that cameras and the UI draw into. The backend sets it when
/// it opens its window; headless, it stays at the phone-portrait default of 720 × 1280.
class Screen {
  public:
    static int Width() { return width_; }
    static int Height() { return height_; }
    /// Sizes below one pixel are raised to one.
    static void SetSize(int width, int height) {
        width_ = width < 1 ? 1 : width;
        height_ = height < 1 ? 1 : height;
    }
    static float Aspect() { return static_cast<float>(width_) / static_cast<float>(height_); }
    static void Reset() { SetSize(kDefaultWidth, kDefaultHeight); }

    static constexpr int kDefaultWidth = 720;
    static constexpr int kDefaultHeight = 1280;

  private:
    static inline int width_ = kDefaultWidth, height_ = kDefaultHeight;
};

}  // namespace engine
