#pragma once

namespace engine {

/// Registers the UI behaviours under their names for scene and prefab files: Canvas, Rect, CanvasGroup,
/// Text, Image, Button, Slider, Joystick, EventDispatcher (and the render and camera ones). Calling it
/// again is harmless.
void RegisterUiTypes();

}  // namespace engine
