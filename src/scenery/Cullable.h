#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/PropertyBlock.h"

namespace engine {
class FieldBinder;
class Renderer;
}  // namespace engine

namespace game {

/// Scenery that fades while it is in the way: a shader value on its renderer moves towards `m_fadeTo`
/// while it is occluding and back towards `m_fadeFrom` when it is not, by `m_alphaChangeSpeed` a second.
class Cullable : public engine::Behaviour {
  public:
    float m_alphaChangeSpeed = 3;
    std::string m_shaderVariableName = "_PosSlider";
    float m_fadeTo = 0;
    float m_fadeFrom = 1;
    float m_currentAlpha = 1;
    engine::Ref<engine::Renderer> myRender;
    /// This object's own values on `myRender`, so that objects sharing a material fade apart.
    engine::PropertyBlock Block;

    bool Occluding() const { return m_occluding; }
    /// A change starts the fade unless one is running; the same value does nothing.
    void SetOccluding(bool occluding);
    void OnOccludingChanged();
    float GetTargetAlpha() const { return m_occluding ? m_fadeTo : m_fadeFrom; }
    /// Whether a fade is running for this object (at most one is).
    bool IsFading() const { return !fade_.expired(); }

    void Start() override;

    static void Fields(engine::FieldBinder& b);

  private:
    // One step a frame: towards the target read afresh, so a running fade follows a change of mind.
    bool FadeStep();

    bool m_occluding = false;
    // Held by the running fade: it expires when the engine ends the fade, also when the object goes
    // inactive, so the object can always fade again.
    std::weak_ptr<void> fade_;
};

}  // namespace game
