#pragma once

namespace engine {

/// Registers the UI behaviour types (Rect, Canvas, Widget, Text, Image, Button, Slider, CanvasGroup,
/// EventDispatcher, Joystick) with their designer fields; part of RegisterEngineTypes.
void RegisterUiTypes();

}  // namespace engine
