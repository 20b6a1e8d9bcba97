#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class FieldBinder;

class Node;

/// Opacity and input switches for a whole UI subtree: the widgets below draw with their alpha times
/// the alphas of every enabled group above them (up to a group that ignores its parents).
class CanvasGroup : public Behaviour {
  public:
    static void Fields(FieldBinder& b);
    /// Opacity in [0, 1] (values outside are clamped where used).
    float alpha = 1;
    /// Off: the widgets below take no input.
    bool interactable = true;
    /// Off: the pointer passes through the widgets below to what lies under them.
    bool blocksRaycasts = true;
    /// On: groups above this one are not applied.
    bool ignoreParentGroups = false;

    /// The product of the alphas of the enabled groups on `node` and its ancestors.
    static float AlphaAt(const Node& node);
    /// Multiplies `alpha` by the alphas of the enabled groups on `node` alone, in order; false after one
    /// that ignores its parents, where a walk up the tree stops.
    static bool MultiplyAlphasOn(const Node& node, float& alpha);
    static bool InteractableAt(const Node& node);
    static bool BlocksRaycastsAt(const Node& node);
};

}  // namespace engine
