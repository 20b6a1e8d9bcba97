/*
 * Runs a particle emitter one step at a time. Play() opens a cycle with a burst, and Simulate()
 * first ages and moves the living particles, then emits what the rate owes and handles the end of
 * the cycle. Both emit through Emit(), which enforces the particle limit and draws directions from
 * the effect's own random stream. Enabling joins the Graphics module and disabling clears the
 * particles and leaves it.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Node.h"
#include "engine/data/FieldBinder.h"
#include "engine/render/Graphics.h"

namespace engine {

void ParticleEffect::Play(bool withChildren) {
    if (withChildren) {
        // The list already covers the descendants, so each is played without its own children;
        // this effect is handled once, below.
        for (ParticleEffect* e : node().GetAllInChildren<ParticleEffect>(true))
            if (e != this) e->Play(false);
    }
    // Keeps a repeated Play() from restarting the cycle or firing a second burst.
    if (playing_) return;
    playing_ = true;
    ++starts_;
    time_ = 0;
    pending_ = 0;
    Emit(burst);
}

void ParticleEffect::Stop(bool withChildren, bool clear) {
    if (withChildren) {
        for (ParticleEffect* e : node().GetAllInChildren<ParticleEffect>(true))
            if (e != this) e->Stop(false, clear);
    }
    playing_ = false;
    if (clear) particles_.clear();
}

Color ParticleEffect::ColorOf(const Particle& p) const {
    // A lifetime of 0 counts as fully aged, which avoids dividing by zero.
    float t = p.lifetime > 0 ? p.age / p.lifetime : 1;
    return startColor * colorOverLifetime.Evaluate(t);
}

void ParticleEffect::Simulate(float dt) {
    if (dt < 0) dt = 0;
    // 1. particles age and fly; the dead go
    for (Particle& p : particles_) {
        // Velocity changes before position, so gravity already acts on this step's movement.
        // Particles emitted later in the step stay at age 0 until the next one.
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    // A stopped effect still gets this far, so particles in flight finish their lives.
    if (!playing_) return;

    // 2. emission over this step, then the cycle's end. Counts are bounded by the room left, so that
    // a huge rate or a tiny duration set in code costs no more than a full effect.
    float emitTime = dt;
    // Only the part of the step inside the last cycle emits: duration 5, time 4.5 and dt 1 leave
    // 0.5 s, or 5 particles at rate 10.
    if (!loop && time_ + dt > duration) emitTime = std::max(duration - time_, 0.0f);
    pending_ = std::max(0.0f, pending_ + rate * emitTime);
    // The limit may have been lowered below the number alive, hence the floor at 0.
    const float room = static_cast<float>(std::max(0, maxParticles - static_cast<int>(particles_.size())));
    int count = static_cast<int>(std::min(pending_, room));
    // The fraction is carried over: rate 10 and dt 0.125 owe 1.25, so one is emitted and 0.25
    // kept. When the effect is full the debt is dropped, or it would burst out once room appeared.
    pending_ = pending_ > room ? 0 : pending_ - static_cast<float>(count);
    Emit(count);
    time_ += dt;
    if (duration > 0 && time_ >= duration) {
        if (!loop) {
            playing_ = false;
            time_ = duration;
            return;
        }
        // One long step can finish several cycles: duration 2 and time 5 give 2 cycles, time 1 and
        // two bursts.
        double cycles = std::floor(static_cast<double>(time_) / duration);
        time_ = std::fmod(time_, duration);
        // The cap is applied as a double, before the cast, so a huge cycle count cannot overflow
        // int.
        for (int i = 0; i < static_cast<int>(std::min(cycles, static_cast<double>(maxParticles))); ++i) {
            if (static_cast<int>(particles_.size()) >= maxParticles || burst <= 0) break;
            Emit(burst);
        }
    }
}

void ParticleEffect::Emit(int count) {
    const Node& n = node();
    Vec3 origin = n.Position();
    Quat rotation = n.Rotation();
    float maxAngle = std::clamp(spreadAngle, 0.0f, 180.0f) * std::numbers::pi_v<float> / 180;
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // A direction uniform over the spherical cap of half-angle maxAngle around +z.
        float cosTheta = 1 - NextUnit() * (1 - std::cos(maxAngle));
        // Rounding could push the difference just below 0, where the square root would be NaN.
        float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
        float phi = 2 * std::numbers::pi_v<float> * NextUnit();
        Vec3 local(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
        // Speed, lifetime and size are fixed at emission; later changes to the fields affect new
        // particles only.
        particles_.push_back({origin, rotation * local * speed, 0, lifetime, size});
    }
}

float ParticleEffect::NextUnit() {
    if (!seeded_) {
        // Seeded at the first draw, so changing `seed` afterwards has no effect, and replaying
        // continues the stream. The + 1 gives seed 0 a nonzero state; xorshift would stay at zero
        // forever.
        state_ = static_cast<uint64_t>(static_cast<uint32_t>(seed)) * 0x9E3779B97F4A7C15ULL + 1;
        seeded_ = true;
    }
    // xorshift64*: small, fast and repeatable.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    uint64_t r = state_ * 0x2545F4914F6CDD1DULL;
    // Keeps the top 24 bits, which a float holds exactly, so the result stays below 1.
    return static_cast<float>(r >> 40) / static_cast<float>(1 << 24);
}

void ParticleEffect::OnEnable() {
    graphics_.Join(*this);
    if (playOnAwake) Play(false);
}

void ParticleEffect::OnDisable() {
    // Clears `playing_` as well, so the next enable can start afresh.
    Stop(false, true);
    graphics_.Leave(*this);
}

void ParticleEffect::Fields(FieldBinder& b) {
    b.Field("playOnAwake", &ParticleEffect::playOnAwake);
    b.Field("duration", &ParticleEffect::duration, Limits::Between(kMinDuration, kMaxDuration));
    b.Field("loop", &ParticleEffect::loop);
    b.Field("rate", &ParticleEffect::rate, Limits::Between(0, kMaxRate));
    b.Field("burst", &ParticleEffect::burst, Limits::Between(0, kMaxCount));
    b.Field("lifetime", &ParticleEffect::lifetime, Limits::Between(0, kMaxDuration));
    b.Field("speed", &ParticleEffect::speed);
    b.Field("size", &ParticleEffect::size);
    b.Field("spreadAngle", &ParticleEffect::spreadAngle);
    b.Field("gravity", &ParticleEffect::gravity);
    b.Field("maxParticles", &ParticleEffect::maxParticles, Limits::Between(0, kMaxCount));
    b.Field("seed", &ParticleEffect::seed);
    b.Field("startColor", &ParticleEffect::startColor);
    b.Field("colorOverLifetime", &ParticleEffect::colorOverLifetime);
}

void ParticleEffect::Methods(MethodTable<ParticleEffect>& t) {
    // Lambdas supply the default arguments, which a member function pointer does not carry.
    t.Add("Play", [](ParticleEffect& e) { e.Play(); });
    t.Add("Stop", [](ParticleEffect& e) { e.Stop(); });
    t.Add("Clear", &ParticleEffect::Clear);
}

}  // namespace engine
