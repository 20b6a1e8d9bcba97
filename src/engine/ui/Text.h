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

/// A text label drawn in its rectangle. Labels let the pointer through unless made raycast targets.
class Text : public Widget {
  public:
    static void Fields(FieldBinder& b);
    Text() { raycastTarget = false; }

    std::string text;
    /// Pixel height of a line.
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
};

}  // namespace engine
