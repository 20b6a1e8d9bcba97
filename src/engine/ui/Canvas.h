#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ModuleMembers.h"

namespace engine {

class FieldBinder;
class UiModule;

/// The root of a UI tree drawn over the scene in screen pixels (scale factor 1). Its node's Rect covers
/// the screen; widgets below it are drawn, and hit by the pointer, in tree order (later on top), and
/// canvases in order of `sortOrder` (then of enabling). A canvas inside another is part of the outer.
class Canvas : public Behaviour {
  public:
    static void Fields(FieldBinder& b);
    int sortOrder = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    ModuleLink<UiModule> ui_;
};

}  // namespace engine
