/*
 * Moves one shader value between two ends as the occluding state flips, using a routine that steps
 * m_currentAlpha and writes it to the renderer through Block.
 */
#include "scenery/Cullable.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/data/FieldBinder.h"
#include "engine/render/Renderer.h"

namespace game {

void Cullable::SetOccluding(bool occluding) {
    if (occluding == m_occluding) return;
    m_occluding = occluding;
    OnOccludingChanged();
}

void Cullable::OnOccludingChanged() {
    if (IsFading()) return;
    // The routine's copy keeps this token alive after the method returns. Without that copy fade_
    // would expire at once, and a second fade could start beside the first.
    auto running = std::make_shared<bool>(true);
    fade_ = running;
    engine::App::Current().StartRoutine(*this, [this, running] { return FadeStep(); });
}

void Cullable::Start() {
    m_currentAlpha = m_fadeFrom;
    myRender->GetPropertyBlock(Block);
}

bool Cullable::FadeStep() {
    float target = GetTargetAlpha();
    if (m_currentAlpha == target || !node().ActiveInHierarchy()) return false;
    float step = m_alphaChangeSpeed * engine::Time::DeltaTime();
    // The min and max land exactly on the target, which the equality test above needs to end the
    // fade. At speed 3 and 0.1 s frames, a fade from 1 to 0 goes 0.7, 0.4, 0.1, 0.
    m_currentAlpha = m_currentAlpha < target ? std::min(m_currentAlpha + step, target)
                                             : std::max(m_currentAlpha - step, target);
    Block.SetFloat(m_shaderVariableName, m_currentAlpha);
    myRender->SetPropertyBlock(Block);
    return true;
}

void Cullable::Fields(engine::FieldBinder& b) {
    // A fade that does not move never ends.
    b.Field("m_alphaChangeSpeed", &Cullable::m_alphaChangeSpeed, engine::Limits::Above(0));
    b.Field("m_shaderVariableName", &Cullable::m_shaderVariableName);
    b.Field("m_fadeTo", &Cullable::m_fadeTo);
    b.Field("m_fadeFrom", &Cullable::m_fadeFrom);
    b.Field("myRender", &Cullable::myRender);
}

}  // namespace game
