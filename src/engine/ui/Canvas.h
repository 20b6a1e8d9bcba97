#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ModuleMembers.h"
#include "engine/math/Types.h"

namespace engine {

class FieldBinder;
class UiModule;
class Node;

/// The root of a UI tree. A screen canvas is drawn over the scene: its node's Rect covers the screen;
/// widgets below it are drawn, and hit by the pointer, in tree order (later on top), and canvases in
/// order of `sortOrder` (then of enabling). A canvas inside another is part of the outer.
///
/// A world canvas (`worldSpace`) is drawn in the 3D scene where its node stands: its Rect keeps its own
/// size (sizeDelta, centred on the node by its pivot), widgets are laid out in that plane in canvas
/// pixels, `pixelsPerUnit` of them to a world unit, turned to face the camera or along the node's own
/// right and up, and drawn kDepthPull units nearer the camera along the line of sight, so that a label
/// on a surface is not cut by it. Its widgets take no pointer presses and their nodes are not moved by
/// the layout.
class Canvas : public Behaviour {
  public:
    static void Fields(FieldBinder& b);
    static constexpr float kDepthPull = 0.5f;
    int sortOrder = 0;
    bool worldSpace = false;
    float pixelsPerUnit = 100;
    bool faceCamera = true;
    /// A world canvas with a pixel size above 0 keeps its size on screen: each canvas pixel is drawn
    /// this many screen pixels tall at any distance (pixelsPerUnit is then not used).
    float screenPixelSize = 0;
    /// How a screen canvas follows a screen of another size than its reference: by a blend of the
    /// screen's width and height (matchWidthOrHeight 0 is the width, 1 the height, on a log scale), or
    /// so that the reference's whole area fits the screen (Expand) or covers it (Shrink).
    enum class ScreenMatch { MatchWidthOrHeight, Expand, Shrink };
    /// Screen canvases: the screen size the layout was made for; widget sizes, offsets and font sizes
    /// scale with the screen as screenMatch says. A zero size turns scaling off (one canvas pixel per
    /// screen pixel).
    Vec2 referenceResolution{0, 0};
    ScreenMatch screenMatch = ScreenMatch::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.5f;

    /// Screen pixels per canvas pixel: 1 for world canvases and without a reference resolution.
    float ScaleFactor() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    ModuleLink<UiModule> ui_;
};

/// The outermost canvas at or above `node`, or null.
Canvas* RootCanvasOf(const Node& node);
/// Screen pixels per canvas pixel at `node`: its root canvas's scale factor, 1 without a canvas.
float CanvasScaleAt(const Node& node);

}  // namespace engine
