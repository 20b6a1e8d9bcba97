#pragma once

#include <vector>

#include "engine/core/App.h"
#include "engine/core/Object.h"

namespace engine {

class Renderer;
class Camera;
class ParticleEffect;

/// What there is to draw: the enabled renderers, cameras and particle effects in the order they were
/// enabled, kept for the backend. In the Late phase it advances every particle effect.
class Graphics : public Module {
  public:
    void Late(float dt) override;

    /// The live entries, in enable order. The pointers are valid until an object is disabled.
    std::vector<Renderer*> Renderers() const { return Live(renderers_); }
    std::vector<Camera*> Cameras() const { return Live(cameras_); }
    std::vector<ParticleEffect*> Particles() const { return Live(particles_); }

    // Called by the objects themselves when they are enabled and disabled.
    void Add(Renderer& r);
    void Remove(Renderer& r);
    void Add(Camera& c);
    void Remove(Camera& c);
    void Add(ParticleEffect& p);
    void Remove(ParticleEffect& p);

  private:
    template <class T>
    static std::vector<T*> Live(const std::vector<Ref<T>>& list) {
        std::vector<T*> out;
        for (const Ref<T>& r : list)
            if (T* t = r.Get()) out.push_back(t);
        return out;
    }
    template <class T>
    static void Erase(std::vector<Ref<T>>& list, T* item) {
        std::erase_if(list, [item](const Ref<T>& r) { return r.Get() == item || !r.Get(); });
    }

    std::vector<Ref<Renderer>> renderers_;
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<ParticleEffect>> particles_;
};

}  // namespace engine
