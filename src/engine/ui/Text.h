#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class FieldBinder;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// A text label drawn in its rectangle, `fontSize` canvas pixels a line. Labels let the pointer through
/// unless made raycast targets.
class Text : public Widget {
  public:
    static void Fields(FieldBinder& b);
    Text() { raycastTarget = false; }

    std::string text;
    /// Height of a line in canvas pixels.
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Lines wider than the rectangle break between words; off, they run over its sides.
    bool wrap = true;
    /// Each line stays whole (no wrapping) and is drawn smaller than fontSize where it would take more
    /// than nine tenths of the screen's width: for a label that grows, like a counter.
    bool fitOneLine = false;
    /// Drawn under the text, a little down and right, so that it reads over a bright sky; a clear
    /// colour draws none.
    Color shadowColor{0, 0, 0, 0.4f};
};

}  // namespace engine
