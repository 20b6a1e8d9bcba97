#include "engine/audio/SoundCue.h"

#include "engine/core/Audio.h"
#include "engine/core/Node.h"
#include "engine/data/FieldBinder.h"
#include "engine/render/ParticleEffect.h"

namespace engine {

void SoundCue::OnEnable() {
    if (when == When::Enabled) Audio::Play(cue);
}

void SoundCue::Start() {
    // What started with the cue's own start-up is silent; a cue hidden before that (a warning put away
    // as its scene starts) hears the starts of its next showing.
    started_ = true;
    if (hiddenBeforeStart_) return;
    if (const ParticleEffect* effect = node().Get<ParticleEffect>()) seenStarts_ = effect->StartCount();
}

void SoundCue::OnDisable() {
    if (started_) return;
    hiddenBeforeStart_ = true;
    if (const ParticleEffect* effect = node().Get<ParticleEffect>()) seenStarts_ = effect->StartCount();
}

void SoundCue::LateUpdate() {
    if (when != When::EffectStarts) return;
    if (!effect_ || effect_->IsDestroyRequested()) effect_ = node().Get<ParticleEffect>();
    const ParticleEffect* effect = effect_.Get();
    if (!effect || effect->StartCount() == seenStarts_) return;
    seenStarts_ = effect->StartCount();
    Audio::Play(cue);
}

void SoundCue::Fields(FieldBinder& b) {
    b.Field("cue", &SoundCue::cue);
    b.Field("when", &SoundCue::when, {"Enabled", "EffectStarts"});
}

}  // namespace engine
