#include "engine/ui/Canvas.h"

#include "engine/core/Node.h"
#include "engine/data/FieldBinder.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiModule.h"

namespace engine {

void Canvas::Awake() {
    Rect* rect = node().Get<Rect>();
    if (!rect) rect = &node().Add<Rect>();
    rect->Stretch();
}

void Canvas::OnEnable() {
    ui_.Join(*this);
}

void Canvas::OnDisable() {
    ui_.Leave(*this);
}

void Canvas::Fields(FieldBinder& b) {
    b.Field("sortOrder", &Canvas::sortOrder);
}

}  // namespace engine
