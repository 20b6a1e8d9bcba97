#pragma once

#include <algorithm>
#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class FieldBinder;

/// A coloured (optionally textured) rectangle; a filled image shows only `fillAmount` of itself.
class Image : public Widget {
  public:
    static void Fields(FieldBinder& b);
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    /// The texture's name for the backend; empty draws a plain colour.
    std::string sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    /// Share shown, in [0, 1] (values outside are clamped where used), for Type::Filled.
    float fillAmount = 1;

    float ClampedFill() const { return std::clamp(fillAmount, 0.0f, 1.0f); }
};

}  // namespace engine
