/*
 * Computes how many screen pixels one canvas pixel takes and finds the outermost canvas above a
 * node, whose scale holds for the whole tree below it. Rect and Joystick take their scale from
 * here. An enabled canvas is joined to the UiModule and leaves it when disabled.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/data/FieldBinder.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiModule.h"

namespace engine {

float Canvas::ScaleFactor() const {
    if (worldSpace || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    const float byWidth = static_cast<float>(Screen::Width()) / referenceResolution.x;
    const float byHeight = static_cast<float>(Screen::Height()) / referenceResolution.y;
    switch (screenMatch) {
        case ScreenMatch::Expand:
            return std::min(byWidth, byHeight);
        case ScreenMatch::Shrink:
            return std::max(byWidth, byHeight);
        case ScreenMatch::MatchWidthOrHeight:
            break;
    }
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms makes opposite ratios cancel: with byWidth 2, byHeight 0.5 and match
    // 0.5, the logs 1 and -1 blend to 0, a scale of 1, where a plain average would give 1.25.
    return std::exp2(std::log2(byWidth) + (std::log2(byHeight) - std::log2(byWidth)) * match);
}

Canvas* RootCanvasOf(const Node& node) {
    Canvas* root = nullptr;
    // Goes on to the top of the tree, so that a later, outer canvas replaces an inner one.
    for (const Node* n = &node; n; n = n->Parent())
        if (Canvas* c = n->Get<Canvas>()) root = c;
    return root;
}

float CanvasScaleAt(const Node& node) {
    const Canvas* canvas = RootCanvasOf(node);
    return canvas ? canvas->ScaleFactor() : 1.0f;
}

void Canvas::Awake() {
    Rect* rect = node().Get<Rect>();
    if (!rect) rect = &node().Add<Rect>();
    // A screen canvas loses the anchors, size and offset its Rect had; a world canvas keeps them,
    // since its size comes from them.
    if (!worldSpace) rect->Stretch();
}

void Canvas::OnEnable() {
    ui_.Join(*this);
}

void Canvas::OnDisable() {
    ui_.Leave(*this);
}

void Canvas::Fields(FieldBinder& b) {
    b.Field("sortOrder", &Canvas::sortOrder);
    b.Field("worldSpace", &Canvas::worldSpace);
    b.Field("pixelsPerUnit", &Canvas::pixelsPerUnit);
    b.Field("faceCamera", &Canvas::faceCamera);
    b.Field("screenPixelSize", &Canvas::screenPixelSize);
    b.Field("referenceResolution", &Canvas::referenceResolution);
    b.Field("screenMatch", &Canvas::screenMatch, {"MatchWidthOrHeight", "Expand", "Shrink"});
    b.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

}  // namespace engine
