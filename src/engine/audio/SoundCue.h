#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {

class FieldBinder;
class ParticleEffect;

/// Plays the sound cue `cue` (through Audio) when its node is enabled (a screen shown, an effect object
/// switched on), or each time the particle effect on its node starts emitting. Effects that start
/// while the cue itself starts up (played on awake with the scene) make no sound, unless the node is
/// hidden before that start-up ends: then its next showing sounds.
class SoundCue : public Behaviour {
  public:
    static void Fields(FieldBinder& b);
    enum class When { Enabled, EffectStarts };

    std::string cue;
    When when = When::Enabled;

    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    Ref<ParticleEffect> effect_;  // found once, and again only when gone
    uint64_t seenStarts_ = 0;
    bool started_ = false;
    bool hiddenBeforeStart_ = false;
};

}  // namespace engine
