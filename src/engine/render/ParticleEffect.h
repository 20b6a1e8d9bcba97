#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourType.h"
#include "engine/core/ModuleMembers.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"
#include "engine/math/Types.h"

namespace engine {

class FieldBinder;
class Graphics;

/// A small CPU particle emitter: while playing it emits `rate` particles per second (and `burst` at
/// once when it starts) from its node, flying in a cone around the node's forward; they live in world
/// space and are advanced in the Late phase by the Graphics module. Deterministic: each effect draws
/// from its own random stream seeded by `seed`, so effects never disturb the game's random numbers.
class ParticleEffect : public Behaviour {
  public:
    /// What a data file may ask for: a cycle ("duration") from kMinDuration to kMaxDuration seconds, a
    /// lifetime up to kMaxDuration, a rate up to kMaxRate per second, a burst and a maximum of
    /// particles up to kMaxCount. Values set in code are not checked, but never make a step cost more
    /// than emitting a full effect.
    static constexpr float kMinDuration = 0.001f, kMaxDuration = 100000, kMaxRate = 100000;
    static constexpr int kMaxCount = 100000;
    static void Fields(FieldBinder& b);
    /// "Play", "Stop" (both with children, particles kept) and "Clear".
    static void Methods(MethodTable<ParticleEffect>& t);
    struct Particle {
        Vec3 position{0};
        Vec3 velocity{0};
        float age = 0;
        float lifetime = 1;
        float size = 0.1f;
    };

    bool playOnAwake = true;
    /// Seconds of one emission cycle; after it a looping effect starts the next, another one stops
    /// emitting and ends once its last particle has died.
    float duration = 5;
    bool loop = true;
    float rate = 10;         // particles per second
    int burst = 0;           // particles at the start of each cycle
    float lifetime = 1;      // seconds
    float speed = 1;         // world units per second
    float size = 0.1f;       // world units
    float spreadAngle = 25;  // half-angle of the emission cone in degrees; 180 emits all round
    Vec3 gravity{0};         // world units per second², added to every particle's velocity
    int maxParticles = 500;
    int seed = 1;
    Color startColor = Color::White();
    /// Multiplies startColor over each particle's life (white and opaque by default).
    Gradient colorOverLifetime;

    /// Starts emitting from the start of a cycle; a playing effect goes on unchanged. With
    /// `withChildren`, the effects on descendant nodes play too.
    void Play(bool withChildren = true);
    /// Stops emitting; particles in flight live out their lives unless `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear() { particles_.clear(); }
    /// Emitting now (between Play and Stop, or the end of a non-looping cycle).
    bool isPlaying() const { return playing_; }
    /// Playing, or with particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    /// Seconds into the current cycle.
    float time() const { return time_; }
    /// How many times emission has started (Play while stopped, also on enabling with playOnAwake).
    uint64_t StartCount() const { return starts_; }

    const std::vector<Particle>& Particles() const { return particles_; }
    /// A particle's colour at its age.
    Color ColorOf(const Particle& p) const;

    /// Advances the effect by `dt` seconds: emits, moves and ages particles, drops dead ones.
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;

  private:
    void Emit(int count);
    ModuleLink<Graphics> graphics_;
    float NextUnit();  // [0, 1)

    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0;
    float pending_ = 0;  // fractional particles owed by the rate
    uint64_t state_ = 0;
    bool seeded_ = false;
    uint64_t starts_ = 0;
};

}  // namespace engine
